/*
 * Compares the NameRules functions with a slower statement of the same rules in regular
 * expressions. Each round glues a random name from awkward pieces and spaces, picks a category,
 * and asks both sides for the display name, year, quality, quality with format and live tag. The
 * patterns and the order in which Reference applies them decide the expected answer, so a change
 * of rule has to be made on both sides. The random generator has a fixed seed, which gives the
 * same names on every run.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

#include "core/sync/name_rules.h"

namespace tavix {
namespace {

// The name rules as written with their regular expressions. The catalogue
// code reads the hottest of them with hand-written scanners; on every name
// both must give the same answer, or a re-sync would rename titles and move
// their qualities. The corpus mixes tags, years, pluses, brackets, pipes,
// Unicode spaces and letters that PCRE2 folds onto ASCII (Kelvin sign, long s).
#define WS "[\\s\\p{Z}\\x{85}]"
// Alternatives are tried from left to right, and the word boundary after the group can reject one.
// In a trailing "HDR10+" the first HDR form takes the plus, but no boundary follows a plus at the
// end, so the match falls back to HDR10 and the optional plus after the group takes the sign.
const QString kTags = QStringLiteral(
    "FHD|UHD|2160p|1080p|720p|480p|4K|HD|SD|HQ|LQ|DV|HDR10\\+|HDR10|HDR|SDR|HEVC|X264|X\\.264|X265|X\\.265|"
    "H264|H\\.264|H265|H\\.265|AV1|MULTI|VOSTFR|VOST|VFF|VF|VO|TRUEFRENCH");

// Unicode properties are not switched on, so \s, \d and \b know ASCII only. That is why WS adds
// \p{Z} and U+0085, and why an accented letter counts as a non-word character at a boundary.
QRegularExpression re(const QString& pattern, bool caseless) {
    return QRegularExpression(
        pattern, caseless ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
}

// Holds each pattern as a member, compiled once per instance; the test builds one instance and
// uses it for all rounds.
struct Reference {
    // Takes a whole run of closed tags. In "|FR|EN| Film" it takes "|FR|" and stops, since "EN|"
    // does not open with a pipe; pipeResidue then takes the rest.
    QRegularExpression pipeTag = re(QStringLiteral("^(\\|[^|]*\\|" WS "*)+"), false);
    // One to six characters directly before a pipe, in either case. "FR | Film" stays, as a space
    // stands before the pipe.
    QRegularExpression pipeResidue = re(QStringLiteral("^[A-Z0-9+]{1,6}\\|" WS "*"), true);
    // One to ten characters in capitals, digits or dashes, and whitespace on both sides of the
    // separating dash: "US - CNN" loses its code, "us - CNN" keeps it.
    QRegularExpression dashPrefix = re(QStringLiteral("^[A-Z0-9][-A-Z0-9]{0,9}" WS "+-" WS "+"), false);
    // Needs a tag as a whole word inside the brackets, so "[MULTI 1080p]" goes and "(2010)" stays.
    // The opening and closing kinds need not match, and the whitespace before the bracket goes
    // too.
    QRegularExpression bracketTag = re(QStringLiteral(WS "*[\\[\\{(]" WS "*[^)\\]\\}]*\\b(?:") + kTags +
                                           QStringLiteral(")\\b[^)\\]\\}]*[\\]\\})]"),
                                       true);
    // A bare year counts only when nothing but tags follows it to the end: 2019 in "Le Film 2019
    // FHD", but not 2021 in "Le Film 2021". The lookahead leaves the tags in place for
    // trailingTag.
    QRegularExpression bareYear = re(QStringLiteral(WS "+\\b(19\\d{2}|20\\d{2})\\b(?=(?:" WS "+\\b(?:") +
                                         kTags + QStringLiteral(")\\b\\+?)+" WS "*$)"),
                                     true);
    // One match covers the complete run of tags at the end, so removing the first match is enough.
    QRegularExpression trailingTag =
        re(QStringLiteral("(?:" WS "+\\b(?:") + kTags + QStringLiteral(")\\b\\+?)+" WS "*$"), true);
    QRegularExpression singleLetter = re(QStringLiteral(WS "+\\([A-Z]\\)$"), false);
    QRegularExpression yearInParens = re(QStringLiteral("\\((19\\d{2}|20\\d{2})\\)"), false);
    // Has no 480p, unlike liveRun: "News 480p" has the live tag "480P" but an empty quality.
    QRegularExpression quality = re(QStringLiteral("\\b(FHD|UHD|2160p|1080p|720p|4K|HD|SD|HQ|LQ)\\b"), true);
    QRegularExpression dv = re(QStringLiteral("\\bDV\\b"), true);
    QRegularExpression sdr = re(QStringLiteral("\\bSDR\\b"), true);
    // One resolution with an optional plus, then at most one format, reaching the end of the name.
    // A resolution inside brackets does not qualify, because the closing bracket follows it.
    QRegularExpression liveRun =
        re(QStringLiteral("\\b((?:FHD|UHD|2160p|1080p|720p|480p|4K|HD|SD|HQ|LQ)\\+?(?:" WS
                          "+(?:HDR10\\+|HDR10|HDR|DV|SDR))?)" WS "*$"),
           true);
    QRegularExpression whiteRun = re(QStringLiteral(WS "+"), false);

    // Returns the text unchanged when nothing matches, which is also the result for text that is
    // not valid UTF-16.
    static QString removeFirst(const QString& text, const QRegularExpression& r) {
        const auto m = r.match(text);
        QString out = text;
        if (m.hasMatch()) {
            out.remove(m.capturedStart(), m.capturedLength());
        }
        return out;
    }
    // Narrows the half-open range [b, e) from both sides; the second loop stops at b, so text of
    // spaces only gives an empty string.
    static QString trim(const QString& text) {
        qsizetype b = 0;
        qsizetype e = text.size();
        while (b < e && text[b].isSpace()) {
            ++b;
        }
        while (e > b && text[e - 1].isSpace()) {
            --e;
        }
        return text.mid(b, e - b);
    }

    // The order matters. Leading codes go first because their patterns are anchored at the start.
    // Years are rewritten while the tags that prove them are still there, and the single letter
    // goes after the tags, so "Show (A) HD" becomes "Show". "|FR| Le Film 2019 FHD HDR" passes
    // through "Le Film 2019 FHD HDR" and "Le Film (2019) FHD HDR" to "Le Film (2019)".
    QString cleanDisplayName(const QString& raw, int currentYear) const {
        QString s = trim(removeFirst(raw, pipeTag));
        s = removeFirst(s, pipeResidue);
        s = removeFirst(s, dashPrefix);
        // Goes before the year step, so that "Film 2019 [MULTI 1080p] HD" becomes "Film 2019 HD"
        // and its year is followed by tags alone.
        s.replace(bracketTag, QString());
        QString out;
        qsizetype last = 0;
        auto it = bareYear.globalMatch(s);
        while (it.hasNext()) {
            const auto m = it.next();
            out += QStringView(s).mid(last, m.capturedStart() - last);
            // Next year's films are accepted: with 2026 the limit is 2027. A later year is copied
            // back with its whitespace, so "Dune 2099 4K" ends as "Dune 2099".
            out += m.captured(1).toInt() <= currentYear + 1
                       ? QStringLiteral(" (") + m.captured(1) + QLatin1Char(')')
                       : m.captured(0);
            last = m.capturedEnd();
        }
        // Copies what follows the last match, or the whole name when no year matched.
        out += QStringView(s).mid(last);
        s = removeFirst(out, trailingTag);
        s = removeFirst(s, singleLetter);
        return trim(s);
    }
    // A year in parentheses wins and has no upper limit. Otherwise the name is stripped much as
    // for display, but a dashed code stays: "US - 2019 HD" gives 2019 here, while its display name
    // is the bare "2019", because with the code gone no whitespace is left before the year.
    std::optional<int> extractYear(const QString& raw, int currentYear) const {
        const auto inParens = yearInParens.match(raw);
        if (inParens.hasMatch()) {
            return inParens.captured(1).toInt();
        }
        QString s = trim(removeFirst(raw, pipeTag));
        s = removeFirst(s, pipeResidue);
        s.replace(bracketTag, QString());
        const auto m = bareYear.match(s);
        if (m.hasMatch() && m.captured(1).toInt() <= currentYear + 1) {
            return m.captured(1).toInt();
        }
        return std::nullopt;
    }
    // Takes the leftmost quality word and maps it to one of four labels. SD and LQ reach the last
    // return.
    QString extractQuality(const QString& name) const {
        const auto m = quality.match(name);
        if (!m.hasMatch()) {
            return QString();
        }
        const QString q = m.captured(1).toUpper();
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
    // The resolution comes from the name first and from the category only as a fallback, while the
    // format is looked for in both together.
    QString qualityWithFormat(const QString& name, const QString& category) const {
        QString resolution = extractQuality(name);
        const QString both = (name + QLatin1Char(' ') + category).toUpper();
        QString format;
        // DV must be a whole word, or "DVD" would count. It is tested before the HDR forms, so a
        // name with both is DV.
        if (both.contains("DOLBY VISION") || both.contains("DOLBY VIS") || dv.match(both).hasMatch()) {
            format = QStringLiteral("DV");
        } else if (both.contains("HDR10+")) {
            // The longer forms come first, since "HDR10+" also contains "HDR10" and "HDR".
            format = QStringLiteral("HDR10+");
        } else if (both.contains("HDR10")) {
            format = QStringLiteral("HDR10");
        } else if (both.contains("HDR")) {
            format = QStringLiteral("HDR");
        } else if (sdr.match(both).hasMatch()) {
            format = QStringLiteral("SDR");
        }
        if (resolution.isEmpty()) {
            const QString cat = category.toUpper();
            if (cat.contains("4K")) {
                resolution = QStringLiteral("4K");
            } else if (cat.contains("HEVC") || cat.contains("X265")) {
                // Returns at once, so the format is dropped: "Title HDR" in category "HEVC" gives
                // "HEVC".
                return QStringLiteral("HEVC");
            } else if (cat.contains("SD") &&
                       (cat.contains("FILM") || cat.contains("WEBRIP") || cat.contains("HDCAM"))) {
                return QStringLiteral("SD");
            }
        }
        // A format without a resolution is not reported: "Title" in "Dolby Vision" gives an empty
        // string.
        return !resolution.isEmpty() && !format.isEmpty() ? resolution + QLatin1Char(' ') + format
                                                          : resolution;
    }
    QString liveTag(const QString& raw) const {
        QString s = trim(removeFirst(removeFirst(raw, pipeTag), pipeResidue));
        const auto m = liveRun.match(s);
        if (!m.hasMatch()) {
            return QString();
        }
        // Brings the tag to one form: "uhd   hdr" becomes "UHD HDR".
        QString tag = m.captured(1).toUpper();
        tag.replace(whiteRun, QStringLiteral(" "));
        return trim(tag);
    }
};

// Joins one to six pieces. Many are near misses: "20190" and "HDRip" run on past a year or tag,
// "_HD" and "HD_" lose their word boundary to the underscore, and 2099 lies beyond the plausible
// years.
QString randomName(QRandomGenerator& rng) {
    static const QStringList kPieces = {"Le",
                                        "Film",
                                        "Dune",
                                        "|FR|",
                                        "FR|",
                                        "US -",
                                        "us -",
                                        "(2010)",
                                        "[MULTI 1080p]",
                                        "{4K}",
                                        "(A)",
                                        "2019",
                                        "1999",
                                        "2099",
                                        "2150",
                                        "20190",
                                        "FHD",
                                        "fhd",
                                        "HD",
                                        "HD+",
                                        "UHD",
                                        "4K",
                                        "4k",
                                        "HDR",
                                        "HDR10",
                                        "HDR10+",
                                        "DV",
                                        "SDR",
                                        "HEVC",
                                        "x265",
                                        "X.264",
                                        "H.265",
                                        "1080p",
                                        "720P",
                                        "480p",
                                        "2160p",
                                        "SD",
                                        "HQ",
                                        "LQ",
                                        "VOSTFR",
                                        "TRUEFRENCH",
                                        "MULTI",
                                        "VF",
                                        "VO",
                                        "HDRip",
                                        "Dolby",
                                        "Vision",
                                        "+",
                                        "++",
                                        "-",
                                        "|",
                                        "|EN|",
                                        "(",
                                        ")",
                                        "X",
                                        QString::fromUtf8("4\u212A"),
                                        QString::fromUtf8("\u017FD"),
                                        QString::fromUtf8("Étoile"),
                                        "_HD",
                                        "HD_",
                                        "BEIN",
                                        "SPORTS",
                                        "1",
                                        "TF1"};
    // The plain space is listed three times to be drawn more often. The empty entry glues two
    // pieces together, which makes words no piece contains.
    static const QStringList kSpaces = {
        " ", " ", " ", "  ", "\t", QString(QChar(0xA0)), QString(QChar(0x2003)), ""};
    QString name;
    const int count = 1 + int(rng.bounded(6));
    for (int i = 0; i < count; ++i) {
        if (i > 0 || rng.bounded(8) == 0) {
            name += kSpaces[int(rng.bounded(kSpaces.size()))];
        }
        name += kPieces[int(rng.bounded(kPieces.size()))];
    }
    if (rng.bounded(6) == 0) {
        name += kSpaces[int(rng.bounded(kSpaces.size()))];
    }
    return name;
}

TEST(NameRulesEquivalence, ScannersAgreeWithThePatternsOnRandomNames) {
    const Reference ref;
    const QStringList categories = {"", "FILMS SD", "4K UHD", "HEVC", "Dolby Vision", "SDR zone", "dv"};
    QRandomGenerator rng(20240305);
    for (int round = 0; round < 40000; ++round) {
        const QString name = randomName(rng);
        const QString category = categories[int(rng.bounded(categories.size()))];
        SCOPED_TRACE(("name <" + name + "> category <" + category + ">").toStdString());
        // ASSERT ends the test at the first difference, and the trace above shows the name and
        // category that caused it.
        ASSERT_EQ(NameRules::cleanDisplayName(name, 2026), ref.cleanDisplayName(name, 2026));
        ASSERT_EQ(NameRules::extractYearFromName(name, 2026), ref.extractYear(name, 2026));
        ASSERT_EQ(NameRules::extractQuality(name), ref.extractQuality(name));
        ASSERT_EQ(NameRules::extractQualityWithFormat(name, category), ref.qualityWithFormat(name, category));
        ASSERT_EQ(NameRules::extractLiveQualityTag(name), ref.liveTag(name));
    }
}

}  // namespace
}  // namespace tavix
