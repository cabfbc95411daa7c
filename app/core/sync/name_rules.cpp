#include "core/sync/name_rules.h"

#include <QRegularExpression>
#include <QStringList>
#include <span>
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
    RE bracketTag = compile(QStringLiteral(TAVIX_WS "*[\\[\\{(]" TAVIX_WS "*[^)\\]\\}]*\\b(?:") +
                                kReleaseTags + QStringLiteral(")\\b[^)\\]\\}]*[\\]\\})]"),
                            true);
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
// Words of the list differ in their first two letters, so at most one of
// them starts at a position: the first letter picks the words to try.
std::string_view firstQualityWord(QStringView s) {
    static constexpr std::string_view kF[] = {"FHD"};
    static constexpr std::string_view kU[] = {"UHD"};
    static constexpr std::string_view k2[] = {"2160P"};
    static constexpr std::string_view k1[] = {"1080P"};
    static constexpr std::string_view k7[] = {"720P"};
    static constexpr std::string_view k4[] = {"4K"};
    static constexpr std::string_view kH[] = {"HD", "HQ"};
    static constexpr std::string_view kS[] = {"SD"};
    static constexpr std::string_view kL[] = {"LQ"};
    for (qsizetype i = 0; i < s.size(); ++i) {
        std::span<const std::string_view> words;
        switch (s[i].unicode()) {
            case 'F':
            case 'f':
                words = kF;
                break;
            case 'U':
            case 'u':
                words = kU;
                break;
            case '2':
                words = k2;
                break;
            case '1':
                words = k1;
                break;
            case '7':
                words = k7;
                break;
            case '4':
                words = k4;
                break;
            case 'H':
            case 'h':
                words = kH;
                break;
            case 'S':
            case 's':
            case 0x017F:  // the long s, an "s" to the caseless patterns
                words = kS;
                break;
            case 'L':
            case 'l':
                words = kL;
                break;
            default:
                continue;
        }
        if (!boundaryAt(s, i)) {
            continue;
        }
        for (std::string_view word : words) {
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

// Hand-written forms of the leading-code patterns (pipeTag, pipeResidue,
// dashPrefix): where each one's match at the start of `s` ends, or 0.

// pipeTag: blocks of "|code|", each with the white space after it.
qsizetype pipeBlocksEnd(QStringView s) {
    qsizetype end = 0;
    qsizetype at = 0;
    while (at < s.size() && s[at] == u'|') {
        const qsizetype close = s.indexOf(u'|', at + 1);
        if (close < 0) {
            break;
        }
        at = close + 1;
        while (at < s.size() && s[at].isSpace()) {
            ++at;
        }
        end = at;
    }
    return end;
}

// pipeResidue: one to six letters, digits or "+" (letters without case),
// a bar, white space. The class holds no bar, so the run must end at it.
qsizetype pipeResidueEnd(QStringView s) {
    auto inClass = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' ||
               u == 0x212A || u == 0x017F;
    };
    qsizetype run = 0;
    while (run < s.size() && run <= 6 && inClass(s[run])) {
        ++run;
    }
    if (run < 1 || run > 6 || run >= s.size() || s[run] != u'|') {
        return 0;
    }
    qsizetype at = run + 1;
    while (at < s.size() && s[at].isSpace()) {
        ++at;
    }
    return at;
}

// dashPrefix: a capital or digit, up to nine more capitals, digits or
// hyphens, white space, a hyphen, white space. White space is outside the
// code's class, so the code must end where the white space begins.
qsizetype dashPrefixEnd(QStringView s) {
    auto inClass = [](QChar c, bool hyphen) {
        const char16_t u = c.unicode();
        return (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || (hyphen && u == '-');
    };
    if (s.isEmpty() || !inClass(s[0], false)) {
        return 0;
    }
    qsizetype run = 1;
    while (run < s.size() && run <= 10 && inClass(s[run], true)) {
        ++run;
    }
    if (run > 10 || run >= s.size() || !s[run].isSpace()) {
        return 0;
    }
    qsizetype at = run;
    while (at < s.size() && s[at].isSpace()) {
        ++at;
    }
    if (at >= s.size() || s[at] != u'-') {
        return 0;
    }
    const qsizetype gap = ++at;
    while (at < s.size() && s[at].isSpace()) {
        ++at;
    }
    return at > gap ? at : 0;
}

// trailingSingleLetterParen on a text that ends in ")": where its white
// space before "(X)" begins, or -1.
qsizetype singleLetterParenStart(QStringView s) {
    const qsizetype n = s.size();
    if (n < 4 || s[n - 1] != u')' || s[n - 3] != u'(' || s[n - 2].unicode() < 'A' ||
        s[n - 2].unicode() > 'Z' || !s[n - 4].isSpace()) {
        return -1;
    }
    qsizetype start = n - 4;
    while (start > 0 && s[start - 1].isSpace()) {
        --start;
    }
    return start;
}

// A surrogate without its partner: the patterns refuse such a text (it is
// not valid UTF-16) and match nothing in it, so neither may the scanners.
bool hasLoneSurrogate(QStringView s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            return true;
        }
    }
    return false;
}

// `text` without its first `length` characters, the match a scanner found.
QStringView withoutStart(QStringView text, qsizetype length) {
    if (length <= 0 || hasLoneSurrogate(text)) {
        return text;
    }
    return text.sliced(length);
}

QStringView trimView(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].isSpace()) {
        ++begin;
    }
    while (end > begin && text[end - 1].isSpace()) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// Each bare year followed only by release tags becomes " (year)" when plausible.
// The new text, or none when nothing changes.
std::optional<QString> parenthesiseBareYears(QStringView text, int currentYear) {
    qsizetype matchStart = 0;
    qsizetype yearStart = 0;
    if (!findBareYearBeforeTags(text, &matchStart, &yearStart)) {
        return std::nullopt;
    }
    const QStringView year = text.mid(yearStart, 4);
    if (!NameRules::plausibleReleaseYear(year.toInt(), currentYear)) {
        return std::nullopt;
    }
    QString out;
    out.reserve(text.size() + 2);
    out.append(text.left(matchStart));
    out.append(QStringLiteral(" ("));
    out.append(year);
    out.append(QLatin1Char(')'));
    out.append(text.mid(yearStart + 4));
    return out;
}

// A bar within the first seven characters: the only place a pipe code can end.
bool hasEarlyBar(QStringView s) {
    const qsizetype bar = s.indexOf(QLatin1Char('|'));
    return bar >= 1 && bar <= 6;
}

bool hasBracket(QStringView s) {
    for (const QChar c : s) {
        if (c == u'(' || c == u'[' || c == u'{') {
            return true;
        }
    }
    return false;
}

// "19" or "20" followed by two digits somewhere: the only years the rules read.
bool hasYearDigits(QStringView s) {
    for (qsizetype i = 0; i + 3 < s.size(); ++i) {
        const char16_t a = s[i].unicode();
        const char16_t b = s[i + 1].unicode();
        if (((a == '1' && b == '9') || (a == '2' && b == '0')) && s[i + 2].isDigit() && s[i + 3].isDigit()) {
            return true;
        }
    }
    return false;
}

// `raw` without its leading pipe blocks, trimmed, then without a pipe code
// and (with `dash`) a dashed code: a view of `raw`, nothing copied.
QStringView withoutLeadingCodes(const QString& raw, bool dash) {
    QStringView s = raw;
    if (s.contains(QLatin1Char('|'))) {
        s = withoutStart(s, pipeBlocksEnd(s));
    }
    s = trimView(s);
    if (hasEarlyBar(s)) {
        s = withoutStart(s, pipeResidueEnd(s));
    }
    if (dash && s.contains(QLatin1Char('-'))) {
        s = withoutStart(s, dashPrefixEnd(s));
    }
    return s;
}

// The text `view` reads: `base` itself when the view spans all of it.
QString textOf(QStringView view, const QString& base) {
    return view.size() == base.size() ? base : view.toString();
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

// The dynamic-range format an upper-cased "NAME CATEGORY" names, in one
// pass: "DV" when it holds "DOLBY VIS" or the word DV, else "HDR10+",
// "HDR10" or "HDR" when it holds that text, else "SDR" for the word SDR.
std::string_view formatOf(QStringView both) {
    bool hdr10Plus = false;
    bool hdr10 = false;
    bool hdr = false;
    bool sdr = false;
    for (qsizetype i = 0; i < both.size(); ++i) {
        const char16_t c = both[i].unicode();
        if (c == 'D' || c == 'd') {
            if ((c == 'D' && both.sliced(i).startsWith(u"DOLBY VIS")) ||
                (boundaryAt(both, i) && holdsAt(both, i, "DV") && boundaryAt(both, i + 2))) {
                return "DV";
            }
        } else if (c == 'H') {
            if (both.sliced(i).startsWith(u"HDR")) {
                hdr = true;
                if (both.sliced(i).startsWith(u"HDR10+")) {
                    hdr10Plus = true;
                } else if (both.sliced(i).startsWith(u"HDR10")) {
                    hdr10 = true;
                }
            }
        } else if ((c == 'S' || c == 's' || c == 0x017F) && !sdr) {
            sdr = boundaryAt(both, i) && holdsAt(both, i, "SDR") && boundaryAt(both, i + 3);
        }
    }
    if (hdr10Plus) {
        return "HDR10+";
    }
    if (hdr10) {
        return "HDR10";
    }
    if (hdr) {
        return "HDR";
    }
    return sdr ? "SDR" : "";
}

// The resolution a quality word of firstQualityWord names, or empty.
std::string_view resolutionOf(std::string_view word) {
    if (word.empty()) {
        return {};
    }
    if (word == "FHD" || word == "1080P") {
        return "1080p";
    }
    if (word == "UHD" || word == "2160P" || word == "4K") {
        return "4K";
    }
    if (word == "HD" || word == "720P" || word == "HQ") {
        return "720p";
    }
    return "SD";
}

// "resolution format" (or the resolution alone) as text. There are few of
// them, all held as literals, so no name builds its own.
QString qualityText(std::string_view resolution, std::string_view format) {
    static constexpr std::string_view kResolutions[] = {"1080p", "4K", "720p", "SD"};
    static constexpr std::string_view kFormats[] = {"", "DV", "HDR10+", "HDR10", "HDR", "SDR"};
    static const QString kTexts[4][6] = {
        {QStringLiteral("1080p"), QStringLiteral("1080p DV"), QStringLiteral("1080p HDR10+"),
         QStringLiteral("1080p HDR10"), QStringLiteral("1080p HDR"), QStringLiteral("1080p SDR")},
        {QStringLiteral("4K"), QStringLiteral("4K DV"), QStringLiteral("4K HDR10+"),
         QStringLiteral("4K HDR10"), QStringLiteral("4K HDR"), QStringLiteral("4K SDR")},
        {QStringLiteral("720p"), QStringLiteral("720p DV"), QStringLiteral("720p HDR10+"),
         QStringLiteral("720p HDR10"), QStringLiteral("720p HDR"), QStringLiteral("720p SDR")},
        {QStringLiteral("SD"), QStringLiteral("SD DV"), QStringLiteral("SD HDR10+"),
         QStringLiteral("SD HDR10"), QStringLiteral("SD HDR"), QStringLiteral("SD SDR")},
    };
    if (resolution.empty()) {
        return QString();
    }
    size_t r = 0;
    while (kResolutions[r] != resolution) {
        ++r;
    }
    size_t f = 0;
    while (kFormats[f] != format) {
        ++f;
    }
    return kTexts[r][f];
}

// Appends the upper case of `text` to `out` when every character of it is
// Latin-1 and upper-cases to one character (all but "ß", "µ" and "ÿ"), as
// QString::toUpper would, without a copy of its own; false (and `out`
// untouched) otherwise.
bool upperLatin1(const QString& text, QString& out) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0xFF || u == 0xDF || u == 0xB5 || u == 0xFF) {
            return false;
        }
    }
    const qsizetype at = out.size();
    out.resize(at + text.size());
    const QChar* in = text.constData();
    QChar* to = out.data() + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = in[i].unicode();
        const bool lower = (u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7);
        to[i] = QChar(lower ? char16_t(u - 32) : u);
    }
    return true;
}

}  // namespace

QString NameRules::cleanDisplayName(const QString& raw, int currentYear) {
    // Cheap tests skip the patterns that cannot match; most names need few.
    // The steps narrow a view of the name; a text is built only where a
    // step changes its middle (brackets, years) and once at the end.
    QString held = raw;
    QStringView s = withoutLeadingCodes(raw, true);
    if (hasBracket(s)) {
        held = removeAll(s.toString(), patterns().bracketTag);
        s = held;
    }
    if (hasYearDigits(s)) {
        if (std::optional<QString> years = parenthesiseBareYears(s, currentYear)) {
            held = std::move(*years);
            s = held;
        }
    }
    const qsizetype tags = trailingTagStart(s);
    if (tags >= 0) {
        s.truncate(tags);
    }
    const qsizetype letter = singleLetterParenStart(s);
    if (letter >= 0 && !hasLoneSurrogate(s)) {
        s.truncate(letter);
    }
    return textOf(trimView(s), held);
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
    QString held;
    QStringView s = withoutLeadingCodes(raw, false);
    if (hasBracket(s)) {
        held = removeAll(s.toString(), p.bracketTag);
        s = held;
    }
    qsizetype matchStart = 0;
    qsizetype yearStart = 0;
    if (findBareYearBeforeTags(s, &matchStart, &yearStart)) {
        const int year = s.mid(yearStart, 4).toInt();
        if (plausibleReleaseYear(year, currentYear)) {
            return year;
        }
    }
    return std::nullopt;
}

QString NameRules::extractQuality(const QString& name) {
    return qualityText(resolutionOf(firstQualityWord(name)), {});
}

QString NameRules::extractQualityWithFormat(const QString& name, const QString& category) {
    // Rows of one category come together: its upper-case form is kept, with
    // what it names when the name holds no resolution.
    enum class Fallback { None, Resolution4K, Hevc, Sd };
    thread_local bool primed = false;
    thread_local QString lastCategory;
    thread_local QString lastCategoryUpper;
    thread_local Fallback fallback = Fallback::None;
    if (!primed || category != lastCategory) {
        primed = true;
        lastCategory = category;
        lastCategoryUpper = category.toUpper();
        const QString& cat = lastCategoryUpper;
        if (cat.contains(QLatin1String("4K"))) {
            fallback = Fallback::Resolution4K;
        } else if (cat.contains(QLatin1String("HEVC")) || cat.contains(QLatin1String("X265"))) {
            fallback = Fallback::Hevc;
        } else if (cat.contains(QLatin1String("SD")) &&
                   (cat.contains(QLatin1String("FILM")) || cat.contains(QLatin1String("WEBRIP")) ||
                    cat.contains(QLatin1String("HDCAM")))) {
            fallback = Fallback::Sd;
        } else {
            fallback = Fallback::None;
        }
    }
    const QString& cat = lastCategoryUpper;
    std::string_view resolution = resolutionOf(firstQualityWord(name));
    if (resolution.empty()) {
        switch (fallback) {
            case Fallback::Resolution4K:
                resolution = "4K";
                break;
            case Fallback::Hevc:
                return QStringLiteral("HEVC");
            case Fallback::Sd:
                return QStringLiteral("SD");
            case Fallback::None:
                // Without a resolution the format is never part of the answer.
                return QString();
        }
    }
    // Upper case maps character by character, so the name and the category
    // can be upper-cased apart and joined; the buffer is reused per thread.
    thread_local QString both;
    both.resize(0);
    if (upperLatin1(name, both)) {
        both.append(QLatin1Char(' '));
    } else {
        both = name.toUpper() + QLatin1Char(' ');
    }
    both.append(cat);
    const std::string_view format = formatOf(both);
    return qualityText(resolution, format);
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
    // The run holds tag letters, "+" and white space only, all valid UTF-16:
    // each white run becomes one space as whiteRun would make it.
    const QString upper = QStringView(raw).mid(start, end - start).toString().toUpper();
    QString tag(upper.size(), Qt::Uninitialized);
    QChar* out = tag.data();
    qsizetype used = 0;
    for (qsizetype i = 0; i < upper.size(); ++i) {
        if (!upper[i].isSpace()) {
            out[used++] = upper[i];
        } else if (i == 0 || !upper[i - 1].isSpace()) {
            out[used++] = QLatin1Char(' ');
        }
    }
    tag.truncate(used);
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
