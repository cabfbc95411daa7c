#include "core/sync/name_rules.h"

#include <QRegularExpression>
#include <QStringList>
#include <string_view>

namespace tavix {

namespace {

using RE = QRegularExpression;

// \s of the rules is any Unicode white space; PCRE's own \s is ASCII only here.
#define TAVIX_WS "[\\s\\p{Z}\\x{85}]"

const QString kReleaseTags = QStringLiteral(
    "FHD|UHD|2160p|1080p|720p|480p|4K|HD|SD|HQ|LQ|DV|HDR10\\+|HDR10|HDR|SDR|HEVC|X264|X\\.264|X265|X\\.265|"
    "H264|H\\.264|H265|H\\.265|AV1|MULTI|VOSTFR|VOST|VFF|VF|VO|TRUEFRENCH");

RE compile(const QString& pattern, bool caseInsensitive) {
    RE re(pattern, caseInsensitive ? RE::CaseInsensitiveOption : RE::NoPatternOption);
    re.optimize();
    return re;
}

struct Patterns {
    RE pipeTag = compile(QStringLiteral("^(\\|[^|]*\\|" TAVIX_WS "*)+"), false);
    RE pipeResidue = compile(QStringLiteral("^[A-Z0-9+]{1,6}\\|" TAVIX_WS "*"), true);
    RE dashPrefix = compile(QStringLiteral("^[A-Z0-9][-A-Z0-9]{0,9}" TAVIX_WS "+-" TAVIX_WS "+"), false);
    RE bracketTag = compile(QStringLiteral(TAVIX_WS "*[\\[\\{(]" TAVIX_WS "*[^)\\]\\}]*\\b(?:") +
                                kReleaseTags + QStringLiteral(")\\b[^)\\]\\}]*[\\]\\})]"),
                            true);
    RE trailingSingleLetterParen = compile(QStringLiteral(TAVIX_WS "+\\([A-Z]\\)$"), false);
    RE yearInParens = compile(QStringLiteral("\\((19\\d{2}|20\\d{2})\\)"), false);
    RE whiteRun = compile(QStringLiteral(TAVIX_WS "+"), false);

    RE leadingPipeTag = compile(QStringLiteral("^(?:\\|[^|]*\\|" TAVIX_WS "*)+"), false);
    RE separators = compile(QStringLiteral("[|\\x{2551}]"), false);
    RE nonNameChar = compile(QStringLiteral("[^A-Za-z0-9 +/_\\-\\x{00C0}-\\x{00FF}]"), false);
    RE slashCount = compile(QStringLiteral("\\b\\d{1,2}/\\d{1,2}\\b"), false);
    RE qualityToken =
        compile(QStringLiteral("\\b(?:FHD\\+?|UHD\\+?|HD-?SD|HD\\+?|SD|LQ|HQ|4K|2160P|1080P|720P|"
                               "480P|H\\.?265|H\\.?264|HEVC|X265|X264|VIP|RAW)\\b"),
                true);
    RE trailingTvLive = compile(QStringLiteral("\\b(?:TV|LIVE)\\b" TAVIX_WS "*$"), true);
    RE edgePunct = compile(QStringLiteral("^[+/_\\-\\s\\p{Z}]+|[+/_\\-\\s\\p{Z}]+$"), false);
    RE langCode = compile(QStringLiteral("^[a-z]{2}$"), false);
};

const Patterns& patterns() {
    thread_local const Patterns p;
    return p;
}

QString removeFirst(const QString& text, const RE& re) {
    const auto m = re.match(text);
    if (!m.hasMatch()) {
        return text;
    }
    QString out = text;
    out.remove(m.capturedStart(), m.capturedLength());
    return out;
}

QString removeAll(QString text, const RE& re) {
    return text.replace(re, QString());
}

// Trim of every Unicode white space, like QString::trimmed but also U+00A0 & co.
QString trimAll(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).isSpace()) {
        ++begin;
    }
    while (end > begin && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.mid(begin, end - begin);
}

// Hand-written forms of the hottest patterns. They read text exactly as the
// patterns above do (PCRE2 in UTF mode without Unicode properties): a word
// character is an ASCII letter, digit or "_"; white space is what
// QChar::isSpace() says (the same set as TAVIX_WS); letters compare without
// case, where "K" also matches the Kelvin sign and "S" the long s, as PCRE2's
// caseless sets have it (both of which are no word characters for \b).

bool isWord(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

bool sameLetter(QChar c, char upper) {
    const char16_t u = c.unicode();
    if (upper >= 'A' && upper <= 'Z') {
        if (u == char16_t(upper) || u == char16_t(upper + 32)) {
            return true;
        }
        return (upper == 'K' && u == 0x212A) || (upper == 'S' && u == 0x017F);
    }
    return u == char16_t(upper);
}

// \b: a word character on exactly one side of position `i`.
bool boundaryAt(QStringView s, qsizetype i) {
    const bool before = i > 0 && isWord(s[i - 1]);
    const bool after = i < s.size() && isWord(s[i]);
    return before != after;
}

// Whether `s` holds `word` (upper-case ASCII) at `at`, without regard to case.
bool holdsAt(QStringView s, qsizetype at, std::string_view word) {
    if (at < 0 || at + qsizetype(word.size()) > s.size()) {
        return false;
    }
    for (size_t k = 0; k < word.size(); ++k) {
        if (!sameLetter(s[at + qsizetype(k)], word[k])) {
            return false;
        }
    }
    return true;
}

constexpr std::string_view kReleaseTagWords[] = {
    "FHD",  "UHD",   "2160P", "1080P", "720P",   "480P", "4K",    "HD",   "SD",    "HQ",        "LQ",
    "DV",   "HDR10", "HDR",   "SDR",   "HEVC",   "X264", "X.264", "X265", "X.265", "H264",      "H.264",
    "H265", "H.265", "AV1",   "MULTI", "VOSTFR", "VOST", "VFF",   "VF",   "VO",    "TRUEFRENCH"};

bool isReleaseTag(QStringView token) {
    for (std::string_view tag : kReleaseTagWords) {
        if (qsizetype(tag.size()) == token.size() && holdsAt(token, 0, tag)) {
            return true;
        }
    }
    return false;
}

// Where the trailing run of release tags begins (with the white space before
// it), or -1: the match of _trailingTagRegex.
qsizetype trailingTagStart(QStringView s) {
    qsizetype pos = s.size();
    while (pos > 0 && s[pos - 1].isSpace()) {
        --pos;
    }
    qsizetype start = -1;
    for (;;) {
        qsizetype tagEnd = pos;
        if (tagEnd > 0 && s[tagEnd - 1] == u'+') {
            --tagEnd;
        }
        qsizetype tagStart = tagEnd;
        while (tagStart > 0 && !s[tagStart - 1].isSpace()) {
            --tagStart;
        }
        if (tagStart == tagEnd || tagStart == 0 || !boundaryAt(s, tagStart) || !boundaryAt(s, tagEnd) ||
            !isReleaseTag(s.mid(tagStart, tagEnd - tagStart))) {
            return start;
        }
        pos = tagStart;
        while (pos > 0 && s[pos - 1].isSpace()) {
            --pos;
        }
        start = pos;
    }
}

// The bare year right before the trailing release tags: where its white
// space begins, and the year's own position; the match of
// _bareYearBeforeTagsRegex, or false.
bool findBareYearBeforeTags(QStringView s, qsizetype* matchStart, qsizetype* yearStart) {
    const qsizetype tags = trailingTagStart(s);
    if (tags <= 0) {
        return false;
    }
    const qsizetype year = tags - 4;
    if (year < 1 || !s[year - 1].isSpace()) {
        return false;
    }
    const char16_t a = s[year].unicode();
    const char16_t b = s[year + 1].unicode();
    const bool digits = s[year + 2].unicode() >= '0' && s[year + 2].unicode() <= '9' &&
                        s[year + 3].unicode() >= '0' && s[year + 3].unicode() <= '9';
    if (!digits || !((a == '1' && b == '9') || (a == '2' && b == '0'))) {
        return false;
    }
    qsizetype begin = year - 1;
    while (begin > 0 && s[begin - 1].isSpace()) {
        --begin;
    }
    *matchStart = begin;
    *yearStart = year;
    return true;
}

// The first whole-word quality of _qualityRegex, upper-cased, or empty.
std::string_view firstQualityWord(QStringView s) {
    static constexpr std::string_view kWords[] = {"FHD", "UHD", "2160P", "1080P", "720P",
                                                  "4K",  "HD",  "SD",    "HQ",    "LQ"};
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!boundaryAt(s, i)) {
            continue;
        }
        for (std::string_view word : kWords) {
            if (holdsAt(s, i, word) && boundaryAt(s, i + qsizetype(word.size()))) {
                // The rule upper-cases the matched text before naming it, and
                // the Kelvin sign stays itself: "4" + Kelvin names no
                // resolution of the list and falls through to "SD".
                if (word == "4K" && s[i + 1].unicode() == 0x212A) {
                    return "SD";
                }
                return word;
            }
        }
    }
    return {};
}

// Whether `word` stands in `s` as a whole word (\bWORD\b).
bool holdsWord(QStringView s, std::string_view word) {
    for (qsizetype i = 0; i + qsizetype(word.size()) <= s.size(); ++i) {
        if (boundaryAt(s, i) && holdsAt(s, i, word) && boundaryAt(s, i + qsizetype(word.size()))) {
            return true;
        }
    }
    return false;
}

// A live quality tag ending at `tagEnd` with a word boundary before it: the
// leftmost start, or -1.
qsizetype liveTagStartEndingAt(QStringView s, qsizetype tagEnd) {
    static constexpr std::string_view kTags[] = {"FHD", "UHD", "2160P", "1080P", "720P", "480P",
                                                 "4K",  "HD",  "SD",    "HQ",    "LQ"};
    qsizetype best = -1;
    for (std::string_view tag : kTags) {
        const qsizetype start = tagEnd - qsizetype(tag.size());
        if (start >= 0 && (best < 0 || start < best) && boundaryAt(s, start) && holdsAt(s, start, tag)) {
            best = start;
        }
    }
    return best;
}

// The run _liveQualityRunRegex captures at the end of `s`: [start, end), or false.
bool findLiveQualityRun(QStringView s, qsizetype* runStart, qsizetype* runEnd) {
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].isSpace()) {
        --end;
    }
    auto tagBefore = [&](qsizetype at) {
        if (at > 0 && s[at - 1] == u'+') {
            --at;
        }
        return liveTagStartEndingAt(s, at);
    };
    // With a dynamic-range word after white space: it starts further left,
    // so it is the match when it fits.
    static constexpr std::string_view kFormats[] = {"HDR10+", "HDR10", "HDR", "DV", "SDR"};
    for (std::string_view format : kFormats) {
        const qsizetype at = end - qsizetype(format.size());
        if (!holdsAt(s, at, format)) {
            continue;
        }
        qsizetype gap = at;
        while (gap > 0 && s[gap - 1].isSpace()) {
            --gap;
        }
        if (gap == at) {
            continue;
        }
        const qsizetype start = tagBefore(gap);
        if (start >= 0) {
            *runStart = start;
            *runEnd = end;
            return true;
        }
    }
    const qsizetype start = tagBefore(end);
    if (start < 0) {
        return false;
    }
    *runStart = start;
    *runEnd = end;
    return true;
}

// Each bare year followed only by release tags becomes " (year)" when plausible.
QString parenthesiseBareYears(const QString& text, int currentYear) {
    qsizetype matchStart = 0;
    qsizetype yearStart = 0;
    if (!findBareYearBeforeTags(text, &matchStart, &yearStart)) {
        return text;
    }
    const QStringView year = QStringView(text).mid(yearStart, 4);
    if (!NameRules::plausibleReleaseYear(year.toInt(), currentYear)) {
        return text;
    }
    QString out;
    out.reserve(text.size() + 2);
    out.append(QStringView(text).left(matchStart));
    out.append(QStringLiteral(" ("));
    out.append(year);
    out.append(QLatin1Char(')'));
    out.append(QStringView(text).mid(yearStart + 4));
    return out;
}

// A bar within the first seven characters: the only place a pipe code can end.
bool hasEarlyBar(const QString& s) {
    const qsizetype bar = s.indexOf(QLatin1Char('|'));
    return bar >= 1 && bar <= 6;
}

bool hasBracket(const QString& s) {
    for (const QChar c : s) {
        if (c == u'(' || c == u'[' || c == u'{') {
            return true;
        }
    }
    return false;
}

// "19" or "20" followed by two digits somewhere: the only years the rules read.
bool hasYearDigits(const QString& s) {
    for (qsizetype i = 0; i + 3 < s.size(); ++i) {
        const char16_t a = s[i].unicode();
        const char16_t b = s[i + 1].unicode();
        if (((a == '1' && b == '9') || (a == '2' && b == '0')) && s[i + 2].isDigit() && s[i + 3].isDigit()) {
            return true;
        }
    }
    return false;
}

QString cleanSegment(const QString& segment) {
    const Patterns& p = patterns();
    QString s = segment;
    s.replace(p.nonNameChar, QStringLiteral(" "));
    s.replace(p.slashCount, QStringLiteral(" "));
    s.replace(p.qualityToken, QStringLiteral(" "));
    s.replace(p.trailingTvLive, QStringLiteral(" "));
    s.replace(p.whiteRun, QStringLiteral(" "));
    s = trimAll(s);
    s.remove(p.edgePunct);
    return trimAll(s);
}

bool isGenericWord(const QString& lower) {
    return lower == QLatin1String("tv") || lower == QLatin1String("live") ||
           lower == QLatin1String("channels") || lower == QLatin1String("chaines") ||
           lower == QStringLiteral("chaînes");
}

}  // namespace

QString NameRules::cleanDisplayName(const QString& raw, int currentYear) {
    const Patterns& p = patterns();
    // Cheap tests skip the patterns that cannot match; most names need few.
    QString s = raw.contains(QLatin1Char('|')) ? trimAll(removeFirst(raw, p.pipeTag)) : trimAll(raw);
    if (hasEarlyBar(s)) {
        s = removeFirst(s, p.pipeResidue);
    }
    if (s.contains(QLatin1Char('-'))) {
        s = removeFirst(s, p.dashPrefix);
    }
    if (hasBracket(s)) {
        s = removeAll(s, p.bracketTag);
    }
    if (hasYearDigits(s)) {
        s = parenthesiseBareYears(s, currentYear);
    }
    const qsizetype tags = trailingTagStart(s);
    if (tags >= 0) {
        s.truncate(tags);
    }
    if (s.endsWith(QLatin1Char(')'))) {
        s = removeFirst(s, p.trailingSingleLetterParen);
    }
    return trimAll(s);
}

std::optional<int> NameRules::extractYearFromName(const QString& raw, int currentYear) {
    if (!hasYearDigits(raw)) {
        return std::nullopt;
    }
    const Patterns& p = patterns();
    if (raw.contains(QLatin1Char('('))) {
        const auto inParens = p.yearInParens.match(raw);
        if (inParens.hasMatch()) {
            return inParens.captured(1).toInt();
        }
    }
    QString s = raw.contains(QLatin1Char('|')) ? trimAll(removeFirst(raw, p.pipeTag)) : trimAll(raw);
    if (hasEarlyBar(s)) {
        s = removeFirst(s, p.pipeResidue);
    }
    if (hasBracket(s)) {
        s = removeAll(s, p.bracketTag);
    }
    qsizetype matchStart = 0;
    qsizetype yearStart = 0;
    if (findBareYearBeforeTags(s, &matchStart, &yearStart)) {
        const int year = QStringView(s).mid(yearStart, 4).toInt();
        if (plausibleReleaseYear(year, currentYear)) {
            return year;
        }
    }
    return std::nullopt;
}

QString NameRules::extractQuality(const QString& name) {
    const std::string_view q = firstQualityWord(name);
    if (q.empty()) {
        return QString();
    }
    if (q == "FHD" || q == "1080P") {
        return QStringLiteral("1080p");
    }
    if (q == "UHD" || q == "2160P" || q == "4K") {
        return QStringLiteral("4K");
    }
    if (q == "HD" || q == "720P" || q == "HQ") {
        return QStringLiteral("720p");
    }
    return QStringLiteral("SD");
}

QString NameRules::extractQualityWithFormat(const QString& name, const QString& category) {
    // Rows of one category come together: its upper-case form is kept.
    thread_local bool primed = false;
    thread_local QString lastCategory;
    thread_local QString lastCategoryUpper;
    if (!primed || category != lastCategory) {
        primed = true;
        lastCategory = category;
        lastCategoryUpper = category.toUpper();
    }
    const QString& cat = lastCategoryUpper;
    QString resolution = extractQuality(name);
    if (resolution.isEmpty()) {
        if (cat.contains(QLatin1String("4K"))) {
            resolution = QStringLiteral("4K");
        } else if (cat.contains(QLatin1String("HEVC")) || cat.contains(QLatin1String("X265"))) {
            return QStringLiteral("HEVC");
        } else if (cat.contains(QLatin1String("SD")) &&
                   (cat.contains(QLatin1String("FILM")) || cat.contains(QLatin1String("WEBRIP")) ||
                    cat.contains(QLatin1String("HDCAM")))) {
            return QStringLiteral("SD");
        } else {
            // Without a resolution the format is never part of the answer.
            return QString();
        }
    }
    // Upper case maps character by character, so the name and the category
    // can be upper-cased apart and joined; the buffer is reused per thread.
    thread_local QString both;
    both.resize(0);
    bool ascii = true;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        both.reserve(name.size() + 1 + cat.size());
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            both.append(QChar(u >= 'a' && u <= 'z' ? char16_t(u - 32) : u));
        }
    } else {
        both = name.toUpper();
    }
    both.append(QLatin1Char(' '));
    both.append(cat);
    QString format;
    if (both.contains(QLatin1String("DOLBY VIS")) || holdsWord(both, "DV")) {
        format = QStringLiteral("DV");
    } else if (both.contains(QLatin1String("HDR10+"))) {
        format = QStringLiteral("HDR10+");
    } else if (both.contains(QLatin1String("HDR10"))) {
        format = QStringLiteral("HDR10");
    } else if (both.contains(QLatin1String("HDR"))) {
        format = QStringLiteral("HDR");
    } else if (holdsWord(both, "SDR")) {
        format = QStringLiteral("SDR");
    }
    if (!format.isEmpty()) {
        return resolution + QLatin1Char(' ') + format;
    }
    return resolution;
}

QString NameRules::extractLiveQualityTag(const QString& raw) {
    // The leading pipe blocks and code that the rules remove first end in a
    // bar or white space, never inside the run at the end, and leave a word
    // boundary where they end: the run is found in the raw name directly.
    qsizetype start = 0;
    qsizetype end = 0;
    if (!findLiveQualityRun(raw, &start, &end)) {
        return QString();
    }
    QString tag = QStringView(raw).mid(start, end - start).toString().toUpper();
    tag.replace(patterns().whiteRun, QStringLiteral(" "));
    return trimAll(tag);
}

QString NameRules::cleanCategoryName(const QString& name) {
    const Patterns& p = patterns();
    const QString stripped = removeFirst(name, p.leadingPipeTag);
    const QStringList segments = stripped.split(p.separators);
    for (const QString& segment : segments) {
        const QString cleaned = cleanSegment(segment);
        if (cleaned.isEmpty()) {
            continue;
        }
        const QString lower = cleaned.toLower();
        if (isGenericWord(lower) || p.langCode.match(lower).hasMatch()) {
            continue;
        }
        return cleaned;
    }
    return QString();
}

}  // namespace tavix
