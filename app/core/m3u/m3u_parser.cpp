#include "core/m3u/m3u_parser.h"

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

// The values of the attributes an entry reads, as spans of its info line;
// unset when the line has no such pair.
struct EntryAttributes {
    std::optional<QStringView> tvgId;
    std::optional<QStringView> tvgName;
    std::optional<QStringView> tvgLogo;
    std::optional<QStringView> groupTitle;

    static QString text(std::optional<QStringView> value) { return value ? value->toString() : QString(); }
};

// Where the first "=\"" at or after `from` begins, or -1. Found by its quote:
// a search for one character runs far faster than one for two.
qsizetype findPairStart(QStringView line, qsizetype from) {
    for (qsizetype quote = line.indexOf(u'"', from + 1); quote >= 0; quote = line.indexOf(u'"', quote + 1)) {
        if (line[quote - 1] == u'=') {
            return quote - 1;
        }
    }
    return -1;
}

// How many times `text` holds "#EXTINF:", found by its "#" (a one-character
// search) and then compared.
template <typename View, typename Char>
qsizetype countInfoLines(View text, Char hash, View marker) {
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(hash); at >= 0; at = text.indexOf(hash, at + 1)) {
        if (text.sliced(at).startsWith(marker)) {
            ++count;
        }
    }
    return count;
}

// Whether an address is longer than its bound in UTF-8. A UTF-16 unit never
// takes more than three bytes, so short addresses are not measured.
bool overAddressBound(QStringView address) {
    return address.size() * 3 > IngestBounds::kMaxAddressBytes &&
           utf8Length(address) > IngestBounds::kMaxAddressBytes;
}

// Every name="value" pair of the line (a name is a word character followed by
// word characters or hyphens); a later pair of the same name wins. Only the
// four names an entry reads are kept, as spans: nothing is copied per pair.
EntryAttributes scanAttributes(QStringView line) {
    EntryAttributes attributes;
    qsizetype minStart = 0;
    qsizetype pos = 0;
    const qsizetype n = line.size();
    while (pos + 1 < n) {
        const qsizetype eq = findPairStart(line, pos);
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
        const QStringView name = line.sliced(start, eq - start);
        const QStringView value = line.sliced(eq + 2, close - eq - 2);
        if (name == u"tvg-id") {
            attributes.tvgId = value;
        } else if (name == u"tvg-name") {
            attributes.tvgName = value;
        } else if (name == u"tvg-logo") {
            attributes.tvgLogo = value;
        } else if (name == u"group-title") {
            attributes.groupTitle = value;
        }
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

enum class GroupKind { Series, Movie, Other };

// What a group title says of its entries' type. Entries of one group come
// together, so the last title's answer is kept per thread.
GroupKind groupKindOf(const QString& groupTitle) {
    thread_local bool primed = false;
    thread_local QString lastTitle;
    thread_local GroupKind lastKind = GroupKind::Other;
    if (!primed || groupTitle != lastTitle) {
        primed = true;
        lastTitle = groupTitle;
        const QString group = groupTitle.toLower();
        if (containsAny(group, {u"series", u"serie", u"séries", u"tv show", u"shows"})) {
            lastKind = GroupKind::Series;
        } else if (containsAny(group, {u"movie", u"movies", u"film", u"films", u"vod", u"cinema"})) {
            lastKind = GroupKind::Movie;
        } else {
            lastKind = GroupKind::Other;
        }
    }
    return lastKind;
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
    return readWholePlaylist(currentYear, warnings, countInfoLines(text, u'#', QStringView(u"#EXTINF:")),
                             [text](M3uStreamReader& reader) { reader.feedText(text); });
}

QList<M3UEntry> M3UParser::parse(QByteArrayView bytes, int currentYear, ParseWarnings* warnings) {
    return readWholePlaylist(currentYear, warnings, countInfoLines(bytes, '#', QByteArrayView("#EXTINF:")),
                             [bytes](M3uStreamReader& reader) { reader.feed(bytes); });
}

std::optional<M3UEntry> M3UParser::parseEntry(QStringView info, QStringView address, int currentYear,
                                              ParseWarnings& warnings, GroupMemo& group) {
    const EntryAttributes attributes = scanAttributes(info);
    const qsizetype comma = info.lastIndexOf(u',');
    QString rawName =
        comma >= 0 ? info.sliced(comma + 1).trimmed().toString() : EntryAttributes::text(attributes.tvgName);
    if (rawName.isEmpty()) {
        return std::nullopt;
    }
    if (overAddressBound(address)) {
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
    entry.tvgId = bounded(EntryAttributes::text(attributes.tvgId));
    if (attributes.tvgLogo && !attributes.tvgLogo->isEmpty()) {
        const QStringView logo = *attributes.tvgLogo;
        if (overAddressBound(logo)) {
            ++warnings.longAddresses;
        } else if (!isWebImageAddress(logo)) {
            ++warnings.unsafeImages;
        } else {
            entry.logo = logo.toString();
        }
    }
    if (attributes.groupTitle) {
        // Entries of one group share its text instead of each holding a copy.
        if (!group.primed || *attributes.groupTitle != group.raw) {
            group.primed = true;
            group.raw = attributes.groupTitle->toString();
            group.kept = boundedText(group.raw, IngestBounds::kMaxNameBytes, &group.cut);
        }
        if (group.cut)
            ++warnings.cutTexts;
        entry.groupTitle = group.kept;
    }
    entry.quality = NameRules::extractQualityWithFormat(entry.rawName, entry.groupTitle);
    entry.name = NameRules::cleanDisplayName(entry.rawName, currentYear);
    entry.year = NameRules::extractYearFromName(entry.rawName, currentYear);
    entry.type = detectType(entry.groupTitle, entry.name);
    return entry;
}

QString M3UParser::detectType(const QString& groupTitle, const QString& displayName) {
    const GroupKind group = groupKindOf(groupTitle);
    if (group == GroupKind::Series) {
        return QStringLiteral("series");
    }
    if (findSeriesMarker(displayName, nullptr, nullptr) >= 0) {
        return QStringLiteral("series");
    }
    if (group == GroupKind::Movie) {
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
