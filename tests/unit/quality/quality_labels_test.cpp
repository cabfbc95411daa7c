/*
 * Pins down the text rules that choosing a copy rests on: guessing a quality label from names,
 * ranking labels, matching a label to a preferred family, finding a language tag, and joining
 * label and tag. The functions take plain texts and are checked through tables of input and
 * expected result. Their results feed one another by exact spelling, so a changed label such as
 * "4K DV" has to change in the ranks and families as well.
 */
#include <gtest/gtest.h>

#include "core/quality/language_tag.h"
#include "core/quality/quality_matcher.h"

namespace tavix {
namespace {

const QString kLabelDot = QStringLiteral(" \u00B7 ");

TEST(QualityLabelsTest, ResolveQualityNamesTheCopy) {
    struct Case {
        // An empty text and a missing one are treated alike: both lead to a guess from the other
        // texts.
        std::optional<QString> quality;
        QString name;
        QString group;
        QStringList extra;
        QString label;
    };
    // Where several marks appear, the order of the checks decides. 4K comes first, and within it
    // DV beats HDR10+, HDR10 and HDR, so "Movie.4K.DV.HDR10" is "4K DV". HEVC comes before 1080p,
    // so "Show HEVC 1080p" is "HEVC". Marks count as whole words, which keeps "SDR" from being
    // read as SD.
    const std::vector<Case> cases = {
        // An explicit text passes unchanged, whatever the name says.
        {"FHD", "Film 4K", "", {}, "FHD"},
        {"1080p HDR", "Film", "", {}, "1080p HDR"},
        {"", "Film FHD", "", {}, "1080p"},
        {std::nullopt, "Film FHD", "", {}, "1080p"},
        {std::nullopt, "Movie 4K HDR10+ MULTI", "", {}, "4K HDR10+"},
        {std::nullopt, "Movie 4K HDR10", "", {}, "4K HDR10"},
        {std::nullopt, "Movie 4K HDR", "", {}, "4K HDR"},
        {std::nullopt, "Movie UHD DV", "", {}, "4K DV"},
        {std::nullopt, "Movie 2160p Dolby Vision", "", {}, "4K DV"},
        {std::nullopt, "Movie 2160p dolby vis.", "", {}, "4K DV"},
        {std::nullopt, "Movie.4K.DV.HDR10", "", {}, "4K DV"},
        // "DV" inside a word is no Dolby Vision.
        {std::nullopt, "DVD Movie 4K", "", {}, "4K"},
        {std::nullopt, "Film 4k", "", {}, "4K"},
        {std::nullopt, "Show x265", "", {}, "HEVC"},
        {std::nullopt, "Show HEVC 1080p", "", {}, "HEVC"},
        {std::nullopt, "Show 1080", "", {}, "1080p"},
        {std::nullopt, "News HD", "", {}, "720p"},
        {std::nullopt, "News 720p", "", {}, "720p"},
        {std::nullopt, "HD|News", "", {}, "720p"},
        // HDR outside a 4K name says nothing.
        {std::nullopt, "News HDR", "", {}, ""},
        {std::nullopt, "Kids SD", "", {}, "SD"},
        {std::nullopt, "Kids SDR", "", {}, ""},
        {std::nullopt, "Kids", "", {}, ""},
        // UHD and FHD contain HD but are 4K and 1080p.
        {std::nullopt, "UHD", "", {}, "4K"},
        {std::nullopt, "FHD", "", {}, "1080p"},
        // The group title and the extra texts join the subject.
        {std::nullopt, "Film", "Films 4K", {}, "4K"},
        {std::nullopt, "Film", "", {"Cinema", "HD"}, "720p"},
        {std::nullopt, "", "", {"", ""}, ""},
    };
    for (const Case& c : cases) {
        // The failure message prints "(none)" for a missing quality, so it can be told from an
        // empty one.
        EXPECT_EQ(resolveQuality(c.quality, c.name, c.group, c.extra), c.label)
            << c.name.toStdString() << " / " << c.quality.value_or("(none)").toStdString();
    }
}

TEST(QualityLabelsTest, RankComparesExactlyOrByPrefix) {
    // A lower number is better and 10 is the rank of unknown labels. "4K SDR" gets 5 and "1080p
    // HDR" gets 7 through their prefixes, while "HEVC 1080p" falls to 10 because HEVC has to match
    // exactly. Case counts too: "4k" and "sd" are unknown. An explicit text such as "FHD", which
    // resolveQuality passes unchanged, therefore ranks last.
    const std::vector<std::pair<QString, int>> cases = {
        {"4K DV", 1}, {"4K HDR10+", 2},   {"4K HDR10", 3},  {"4K HDR", 4}, {"4K", 5}, {"4K SDR", 5},
        {"HEVC", 6},  {"1080p", 7},       {"1080p HDR", 7}, {"720p", 8},   {"SD", 9}, {"", 10},
        {"FHD", 10},  {"HEVC 1080p", 10}, {"4k", 10},       {"sd", 10},
    };
    for (const auto& [label, rank] : cases)
        EXPECT_EQ(qualityRank(label), rank) << label.toStdString();
}

TEST(QualityLabelsTest, FamilyOfAPreferredQuality) {
    struct Case {
        std::optional<QString> preferred;
        QString label;
        bool matches;
    };
    // A wide preference takes in its narrower labels, not the reverse: "4K" accepts "4K DV", but
    // "4K HDR" refuses plain "4K". An empty label belongs to 1080p alone among these preferences.
    // An empty or missing preference matches nothing, not even an empty label.
    const std::vector<Case> cases = {
        {"1080p", "", true},          {"1080p", "1080p", true},
        {"1080p", "1080p HDR", true}, {"1080p", "720p", false},
        {"720p", "", false},          {"720p", "720p", true},
        {"4K", "4K DV", true},        {"4K", "4K", true},
        {"4K", "HEVC", false},        {"4K HDR", "4K", false},
        {"4K HDR", "4K HDR", true},   {"HEVC", "4K", false},
        {"SD", "SD", true},           {"", "", false},
        {std::nullopt, "", false},    {std::nullopt, "4K", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesQualityFamily(c.preferred, c.label), c.matches)
            << c.preferred.value_or("(none)").toStdString() << " / " << c.label.toStdString();
    }
}

TEST(QualityLabelsTest, LanguageTagOfARawName) {
    // A tag has to stand as a word of its own, bounded by blanks, dots, underscores or brackets,
    // so "AVF" and "VF2" give none. Codes between two bars at the start are skipped, which is why
    // "|FR| Film" has no tag while "FR| Film", lacking the first bar, gives VF. TrueFrench, VFF,
    // VFQ and VFI all become VF, and "vost" becomes VOSTFR.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {"Film.2021.VOSTFR.1080p", "VOSTFR"},
        {"Film TrueFrench", "VF"},
        {"Film vost", "VOSTFR"},
        {"Film VO VF", "VO"},
        {"Film [MULTI]", "MULTI"},
        {"Film_vff_1080p", "VF"},
        {"Film VFQ", "VF"},
        {"Film VFI", "VF"},
        {"AVF Film", std::nullopt},
        {"Film VF2", std::nullopt},
        {"|FR| Film", std::nullopt},
        {"|FR| |EN| Film", std::nullopt},
        {"|FR| Film FRENCH", "VF"},
        {"|FR| Film VOSTFR", "VOSTFR"},
        {"FR| Film", "VF"},
        {"Film (FR)", "VF"},
        {"Film french", "VF"},
        {"Film FRA", std::nullopt},
        {"", std::nullopt},
        {"Film", std::nullopt},
    };
    for (const auto& [name, tag] : cases)
        EXPECT_EQ(extractLanguageTag(name), tag) << name.toStdString();
}

TEST(QualityLabelsTest, EnrichedLabel) {
    EXPECT_EQ(enrichedQualityLabel("1080p", QStringLiteral("VF")), QStringLiteral("1080p \u00B7 VF"));
    EXPECT_EQ(enrichedQualityLabel("1080p", std::nullopt), "1080p");
    // Without a quality there is nothing to enrich, so the tag is dropped and the result stays
    // empty.
    EXPECT_EQ(enrichedQualityLabel("", QStringLiteral("VF")), "");
    // A tag that is present but empty still adds the separator. Only a missing optional leaves the
    // label bare.
    EXPECT_EQ(enrichedQualityLabel("4K", QString()), "4K" + kLabelDot);
}

}  // namespace
}  // namespace tavix
