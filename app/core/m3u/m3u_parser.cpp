#include "core/m3u/m3u_parser.h"

#include <QHash>
#include <functional>

#include "core/m3u/m3u_stream_reader.h"
#include "core/sync/name_rules.h"
#include "core/xtream/huge_page_hint.h"

namespace tavix {

namespace {

bool isWordChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

bool isAsciiDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Every name="value" pair of the line (a name is a word character followed by
// word characters or hyphens); a later pair of the same name wins.
QHash<QString, QString> scanAttributes(QStringView line) {
    QHash<QString, QString> attributes;
    qsizetype minStart = 0;
    qsizetype pos = 0;
    const qsizetype n = line.size();
    while (pos + 1 < n) {
        const qsizetype eq = line.indexOf(u"=\"", pos);
        if (eq < 0) {
            break;
        }
        qsizetype start = eq;
        while (start > minStart && (isWordChar(line[start - 1]) || line[start - 1] == u'-')) {
            --start;
        }
        while (start < eq && !isWordChar(line[start])) {
            ++start;
        }
        if (start == eq) {
            pos = eq + 1;
            continue;
        }
        const qsizetype close = line.indexOf(u'"', eq + 2);
        if (close < 0) {
            break;
        }
        attributes.insert(line.mid(start, eq - start).toString(),
                          line.mid(eq + 2, close - eq - 2).toString());
        minStart = close + 1;
        pos = close + 1;
    }
    return attributes;
}

// Where "S<1-2 digits><spaces>E<1-2 digits>" begins after at least one
// character, with its captures; -1 when the name holds none.
qsizetype findSeriesMarker(const QString& name, int* season, int* episode) {
    const qsizetype n = name.size();
    for (qsizetype i = 1; i < n; ++i) {
        const QChar c = name[i];
        if (c != u's' && c != u'S') {
            continue;
        }
        qsizetype j = i + 1;
        const qsizetype seasonStart = j;
        while (j < n && j - seasonStart < 2 && isAsciiDigit(name[j])) {
            ++j;
        }
        if (j == seasonStart) {
            continue;
        }
        const qsizetype seasonEnd = j;
        while (j < n && name[j].isSpace()) {
            ++j;
        }
        if (j >= n || (name[j] != u'e' && name[j] != u'E')) {
            continue;
        }
        ++j;
        const qsizetype episodeStart = j;
        while (j < n && j - episodeStart < 2 && isAsciiDigit(name[j])) {
            ++j;
        }
        if (j == episodeStart) {
            continue;
        }
        if (season) {
            *season = QStringView(name).mid(seasonStart, seasonEnd - seasonStart).toInt();
        }
        if (episode) {
            *episode = QStringView(name).mid(episodeStart, j - episodeStart).toInt();
        }
        return i;
    }
    return -1;
}

bool containsAny(const QString& text, std::initializer_list<const char16_t*> needles) {
    for (const char16_t* needle : needles) {
        if (text.contains(QStringView(needle))) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

QList<M3UEntry> readWholePlaylist(int currentYear, ParseWarnings* warnings, qsizetype expected,
                                  const std::function<void(M3uStreamReader&)>& feed) {
    ParseWarnings local;
    QList<M3UEntry> entries;
    // Sized once from the info lines: growing would move every entry so far.
    entries.reserve(expected);
    adviseHugePages(entries.data(), size_t(expected) * sizeof(M3UEntry));
    M3uStreamReader reader(currentYear, warnings ? *warnings : local,
                           [&entries](M3UEntry&& entry) { entries.append(std::move(entry)); });
    feed(reader);
    reader.finish();
    return entries;
}

}  // namespace

QList<M3UEntry> M3UParser::parse(QStringView text, int currentYear, ParseWarnings* warnings) {
    return readWholePlaylist(currentYear, warnings, text.count(u"#EXTINF:"),
                             [text](M3uStreamReader& reader) { reader.feedText(text); });
}

QList<M3UEntry> M3UParser::parse(QByteArrayView bytes, int currentYear, ParseWarnings* warnings) {
    return readWholePlaylist(currentYear, warnings, bytes.count("#EXTINF:"),
                             [bytes](M3uStreamReader& reader) { reader.feed(bytes); });
}

std::optional<M3UEntry> M3UParser::parseEntry(QStringView info, QStringView address, int currentYear,
                                              ParseWarnings& warnings) {
    const QHash<QString, QString> attributes = scanAttributes(info);
    const qsizetype comma = info.lastIndexOf(u',');
    QString rawName =
        comma >= 0 ? info.mid(comma + 1).trimmed().toString() : attributes.value(QStringLiteral("tvg-name"));
    if (rawName.isEmpty()) {
        return std::nullopt;
    }
    if (utf8Length(address) > IngestBounds::kMaxAddressBytes) {
        ++warnings.longAddresses;
        return std::nullopt;
    }
    if (!isPlayableStreamAddress(address)) {
        ++warnings.unsafeStreams;
        return std::nullopt;
    }
    auto bounded = [&warnings](const QString& text) {
        bool cut = false;
        QString kept = boundedText(text, IngestBounds::kMaxNameBytes, &cut);
        if (cut)
            ++warnings.cutTexts;
        return kept;
    };
    M3UEntry entry;
    entry.rawName = bounded(rawName);
    entry.streamUrl = address.toString();
    entry.tvgId = bounded(attributes.value(QStringLiteral("tvg-id")));
    entry.logo = attributes.value(QStringLiteral("tvg-logo"));
    if (!entry.logo.isEmpty()) {
        if (utf8Length(entry.logo) > IngestBounds::kMaxAddressBytes) {
            ++warnings.longAddresses;
            entry.logo.clear();
        } else if (!isWebImageAddress(entry.logo)) {
            ++warnings.unsafeImages;
            entry.logo.clear();
        }
    }
    entry.groupTitle = bounded(attributes.value(QStringLiteral("group-title")));
    entry.quality = NameRules::extractQualityWithFormat(entry.rawName, entry.groupTitle);
    entry.name = NameRules::cleanDisplayName(entry.rawName, currentYear);
    entry.year = NameRules::extractYearFromName(entry.rawName, currentYear);
    entry.type = detectType(entry.groupTitle, entry.name);
    return entry;
}

QString M3UParser::detectType(const QString& groupTitle, const QString& displayName) {
    const QString group = groupTitle.toLower();
    if (containsAny(group, {u"series", u"serie", u"séries", u"tv show", u"shows"})) {
        return QStringLiteral("series");
    }
    if (findSeriesMarker(displayName, nullptr, nullptr) >= 0) {
        return QStringLiteral("series");
    }
    if (containsAny(group, {u"movie", u"movies", u"film", u"films", u"vod", u"cinema"})) {
        return QStringLiteral("movie");
    }
    return QStringLiteral("live");
}

SeriesInfo M3UParser::parseSeriesInfo(const QString& displayName) {
    SeriesInfo info;
    const qsizetype at = findSeriesMarker(displayName, &info.season, &info.episode);
    if (at < 0) {
        return SeriesInfo{};
    }
    info.showName = displayName.left(at).trimmed();
    return info;
}

}  // namespace tavix
