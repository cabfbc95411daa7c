#include "core/sync/name_rules.h"

#include <QRegularExpression>
#include <QStringList>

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
    RE bareYearBeforeTags =
        compile(QStringLiteral(TAVIX_WS "+\\b(19\\d{2}|20\\d{2})\\b(?=(?:" TAVIX_WS "+\\b(?:") +
                    kReleaseTags + QStringLiteral(")\\b\\+?)+" TAVIX_WS "*$)"),
                true);
    RE trailingTag = compile(
        QStringLiteral("(?:" TAVIX_WS "+\\b(?:") + kReleaseTags + QStringLiteral(")\\b\\+?)+" TAVIX_WS "*$"),
        true);
    RE trailingSingleLetterParen = compile(QStringLiteral(TAVIX_WS "+\\([A-Z]\\)$"), false);
    RE yearInParens = compile(QStringLiteral("\\((19\\d{2}|20\\d{2})\\)"), false);
    RE quality = compile(QStringLiteral("\\b(FHD|UHD|2160p|1080p|720p|4K|HD|SD|HQ|LQ)\\b"), true);
    RE dvFormat = compile(QStringLiteral("\\bDV\\b"), true);
    RE sdrFormat = compile(QStringLiteral("\\bSDR\\b"), true);
    RE liveQualityRun =
        compile(QStringLiteral("\\b((?:FHD|UHD|2160p|1080p|720p|480p|4K|HD|SD|HQ|LQ)\\+?(?:" TAVIX_WS
                               "+(?:HDR10\\+|HDR10|HDR|DV|SDR))?)" TAVIX_WS "*$"),
                true);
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

// Each bare year followed only by release tags becomes " (year)" when plausible.
QString parenthesiseBareYears(const QString& text, int currentYear) {
    const Patterns& p = patterns();
    auto it = p.bareYearBeforeTags.globalMatch(text);
    if (!it.hasNext()) {
        return text;
    }
    QString out;
    qsizetype last = 0;
    while (it.hasNext()) {
        const auto m = it.next();
        const int year = m.captured(1).toInt();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        if (NameRules::plausibleReleaseYear(year, currentYear)) {
            out += QStringLiteral(" (") + m.captured(1) + QLatin1Char(')');
        } else {
            out += m.captured(0);
        }
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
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
    s = removeFirst(s, p.trailingTag);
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
    const auto bare = p.bareYearBeforeTags.match(s);
    if (bare.hasMatch()) {
        const int year = bare.captured(1).toInt();
        if (plausibleReleaseYear(year, currentYear)) {
            return year;
        }
    }
    return std::nullopt;
}

QString NameRules::extractQuality(const QString& name) {
    const auto m = patterns().quality.match(name);
    if (!m.hasMatch()) {
        return QString();
    }
    const QString q = m.captured(1).toUpper();
    if (q == QLatin1String("FHD") || q == QLatin1String("1080P")) {
        return QStringLiteral("1080p");
    }
    if (q == QLatin1String("UHD") || q == QLatin1String("2160P") || q == QLatin1String("4K")) {
        return QStringLiteral("4K");
    }
    if (q == QLatin1String("HD") || q == QLatin1String("720P") || q == QLatin1String("HQ")) {
        return QStringLiteral("720p");
    }
    return QStringLiteral("SD");
}

QString NameRules::extractQualityWithFormat(const QString& name, const QString& category) {
    const Patterns& p = patterns();
    QString resolution = extractQuality(name);
    const QString both = (name + QLatin1Char(' ') + category).toUpper();
    QString format;
    if (both.contains(QLatin1String("DOLBY VISION")) || both.contains(QLatin1String("DOLBY VIS"))) {
        format = QStringLiteral("DV");
    } else if (p.dvFormat.match(both).hasMatch()) {
        format = QStringLiteral("DV");
    } else if (both.contains(QLatin1String("HDR10+"))) {
        format = QStringLiteral("HDR10+");
    } else if (both.contains(QLatin1String("HDR10"))) {
        format = QStringLiteral("HDR10");
    } else if (both.contains(QLatin1String("HDR"))) {
        format = QStringLiteral("HDR");
    } else if (p.sdrFormat.match(both).hasMatch()) {
        format = QStringLiteral("SDR");
    }
    if (resolution.isEmpty()) {
        const QString cat = category.toUpper();
        if (cat.contains(QLatin1String("4K"))) {
            resolution = QStringLiteral("4K");
        } else if (cat.contains(QLatin1String("HEVC")) || cat.contains(QLatin1String("X265"))) {
            return QStringLiteral("HEVC");
        } else if (cat.contains(QLatin1String("SD")) &&
                   (cat.contains(QLatin1String("FILM")) || cat.contains(QLatin1String("WEBRIP")) ||
                    cat.contains(QLatin1String("HDCAM")))) {
            return QStringLiteral("SD");
        }
    }
    if (!resolution.isEmpty() && !format.isEmpty()) {
        return resolution + QLatin1Char(' ') + format;
    }
    return resolution;
}

QString NameRules::extractLiveQualityTag(const QString& raw) {
    const Patterns& p = patterns();
    QString s = removeFirst(raw, p.pipeTag);
    s = trimAll(removeFirst(s, p.pipeResidue));
    const auto m = p.liveQualityRun.match(s);
    if (!m.hasMatch()) {
        return QString();
    }
    QString tag = m.captured(1).toUpper();
    tag.replace(p.whiteRun, QStringLiteral(" "));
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
