#include "core/m3u/m3u_parser.h"

#include <QHash>
#include <QStringConverter>
#include <QStringDecoder>

#include "core/sync/name_rules.h"
#include "core/xtream/huge_page_hint.h"

namespace tavix {

namespace {

bool isSpaceOrBom(QChar c) {
    return c.isSpace() || c.unicode() == 0xFEFF;
}

QStringView trimLine(QStringView line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isSpaceOrBom(line[begin])) {
        ++begin;
    }
    while (end > begin && isSpaceOrBom(line[end - 1])) {
        --end;
    }
    return line.mid(begin, end - begin);
}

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

// Splits text at CR, LF or CRLF (an empty line between CR and LF is
// harmless: empty lines are skipped). Each terminator is searched once.
template <typename View, typename Char>
class LineSplitter {
public:
    explicit LineSplitter(View text) : m_text(text) {}

    bool next(View& line) {
        if (m_pos > m_text.size())
            return false;
        if (m_nextCr != -1 && m_nextCr < m_pos)
            m_nextCr = m_text.indexOf(Char('\r'), m_pos);
        if (m_nextLf != -1 && m_nextLf < m_pos)
            m_nextLf = m_text.indexOf(Char('\n'), m_pos);
        qsizetype end = m_text.size();
        if (m_nextCr >= 0)
            end = qMin(end, m_nextCr);
        if (m_nextLf >= 0)
            end = qMin(end, m_nextLf);
        line = m_text.sliced(m_pos, end - m_pos);
        m_pos = end + 1;
        return true;
    }

private:
    View m_text;
    qsizetype m_pos = 0;
    qsizetype m_nextCr = -2;
    qsizetype m_nextLf = -2;
};

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

QByteArrayView trimBytes(QByteArrayView line) {
    if (line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3);
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isAsciiSpace(line[begin]))
        ++begin;
    while (end > begin && isAsciiSpace(line[end - 1]))
        --end;
    return line.sliced(begin, end - begin);
}

// The playlist's lines as the reader wants them: trimmed, and as text.
struct TextLines {
    using View = QStringView;
    static View trim(View line) { return trimLine(line); }
    static bool isInfo(View line) { return line.startsWith(u"#EXTINF:"); }
    static bool isHeader(View line) { return line == u"#EXTM3U"; }
    static bool isDirective(View line) { return line.startsWith(u'#'); }
    static QString text(View line) { return line.toString(); }
    static qsizetype expectedEntries(View text) { return text.count(u"#EXTINF:"); }
};

struct Utf8Lines {
    using View = QByteArrayView;
    static View trim(View line) { return trimBytes(line); }
    static bool isInfo(View line) { return line.startsWith("#EXTINF:"); }
    static bool isHeader(View line) { return line == QByteArrayView("#EXTM3U"); }
    static bool isDirective(View line) { return line.startsWith('#'); }
    static QString text(View line) { return QString::fromUtf8(line); }
    static qsizetype expectedEntries(View text) { return text.count("#EXTINF:"); }
};

}  // namespace

template <typename Lines, typename Char>
QList<M3UEntry> parseLines(typename Lines::View text, int currentYear, ParseWarnings& warnings,
                           std::optional<M3UEntry> (*parseEntry)(QStringView, QStringView, int,
                                                                 ParseWarnings&)) {
    QList<M3UEntry> entries;
    // Sized once from the info lines: growing would move every entry so far.
    const qsizetype expected = Lines::expectedEntries(text);
    entries.reserve(expected);
    adviseHugePages(entries.data(), size_t(expected) * sizeof(M3UEntry));
    // The info line waiting for its address (an optional here trips GCC's
    // may-be-uninitialised warning).
    typename Lines::View pending;
    bool hasPending = false;
    LineSplitter<typename Lines::View, Char> lines(text);
    typename Lines::View raw;
    while (lines.next(raw)) {
        const typename Lines::View line = Lines::trim(raw);
        if (line.isEmpty() || Lines::isHeader(line))
            continue;
        if (Lines::isInfo(line)) {
            pending = line;
            hasPending = true;
            continue;
        }
        if (!hasPending || Lines::isDirective(line))
            continue;
        // An address past its bound is skipped before it is ever decoded.
        if (line.size() > IngestBounds::kMaxAddressBytes * 2) {
            ++warnings.longAddresses;
        } else if (auto entry = parseEntry(Lines::text(pending), Lines::text(line), currentYear, warnings)) {
            entries.append(std::move(*entry));
        }
        hasPending = false;
    }
    return entries;
}

QList<M3UEntry> M3UParser::parse(QStringView text, int currentYear, ParseWarnings* warnings) {
    ParseWarnings local;
    return parseLines<TextLines, QChar>(text, currentYear, warnings ? *warnings : local, &parseEntry);
}

QList<M3UEntry> M3UParser::parse(QByteArrayView bytes, int currentYear, ParseWarnings* warnings) {
    ParseWarnings local;
    ParseWarnings& counts = warnings ? *warnings : local;
    const std::optional<QStringConverter::Encoding> announced = QStringConverter::encodingForData(bytes);
    if (announced && *announced != QStringConverter::Utf8) {
        QStringDecoder decode(*announced);
        const QString text = decode(bytes);
        return parseLines<TextLines, QChar>(text, currentYear, counts, &parseEntry);
    }
    return parseLines<Utf8Lines, char>(bytes, currentYear, counts, &parseEntry);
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
