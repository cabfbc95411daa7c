/*
 * Pins the name rules with hand-written tables, each row giving a raw provider name or category
 * and the answers expected for it. The title table runs four functions on the same name, which
 * shows where they differ, for instance a quality found inside brackets that is no live tag.
 * Separate tests cover the year limit, the quality taken from a category and the cleaning of
 * category names.
 */
#include <gtest/gtest.h>

#include "core/sync/name_rules.h"

namespace tavix {
namespace {

// Passed in rather than read from the clock, so the expected years do not change with time; bare
// years up to 2027 are accepted.
constexpr int kYear = 2026;

TEST(NameRules, Titles) {
    struct Case {
        const char* raw;
        const char* display;
        std::optional<int> year;
        const char* quality;
        const char* liveTag;
    };
    // "Le Film 2021" has no year because no tag follows it. In the Inception row 1080p counts as
    // quality, but the closing bracket after it leaves the live tag empty. 2099 is past the limit
    // and stays part of the title.
    const Case cases[] = {
        {"|FR| Le Film 2019 FHD HDR", "Le Film (2019)", 2019, "1080p HDR", "FHD HDR"},
        {"FR - Inception (2010) [MULTI 1080p]", "Inception (2010)", 2010, "1080p", ""},
        {"Dune 2099 4K", "Dune 2099", std::nullopt, "4K", "4K"},
        {"The Movie (A)", "The Movie", std::nullopt, "", ""},
        {"US - CNN HD", "CNN", std::nullopt, "720p", "HD"},
        {"us - CNN HD", "us - CNN", std::nullopt, "720p", "HD"},
        {"FR| TF1 FHD+", "TF1", std::nullopt, "1080p", "FHD+"},
        {"Avatar 2009 x265 HEVC", "Avatar (2009)", 2009, "", ""},
        {"Le Film 2021", "Le Film 2021", std::nullopt, "", ""},
        {"Matrix (1999) 4K", "Matrix (1999)", 1999, "4K", "4K"},
        {"Movie HDRip", "Movie HDRip", std::nullopt, "", ""},
        {"BEIN SPORTS 1 4K HDR", "BEIN SPORTS 1", std::nullopt, "4K HDR", "4K HDR"},
        {"Élan Vital 2027 HD", "Élan Vital (2027)", 2027, "720p", "HD"},
        {"Plain name", "Plain name", std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        const QString raw = QString::fromUtf8(c.raw);
        EXPECT_EQ(NameRules::cleanDisplayName(raw, kYear), QString::fromUtf8(c.display)) << c.raw;
        EXPECT_EQ(NameRules::extractYearFromName(raw, kYear), c.year) << c.raw;
        EXPECT_EQ(NameRules::extractQualityWithFormat(raw, QString()), QString::fromUtf8(c.quality)) << c.raw;
        EXPECT_EQ(NameRules::extractLiveQualityTag(raw), QString::fromUtf8(c.liveTag)) << c.raw;
    }
}

TEST(NameRules, YearPlausibilityFollowsTheGivenYear) {
    // The limit is the given year plus one: 2027 passes with 2026 and fails with 2025, where 2026
    // is the last year accepted.
    EXPECT_EQ(NameRules::extractYearFromName(QStringLiteral("Film 2027 HD"), 2026), 2027);
    EXPECT_EQ(NameRules::extractYearFromName(QStringLiteral("Film 2027 HD"), 2025), std::nullopt);
    // The refused year stays in the title without parentheses, while the tag after it is still
    // removed.
    EXPECT_EQ(NameRules::cleanDisplayName(QStringLiteral("Film 2027 HD"), 2025), QStringLiteral("Film 2027"));
    // A year in parentheses needs no plausibility.
    EXPECT_EQ(NameRules::extractYearFromName(QStringLiteral("Film (2099)"), 2025), 2099);
}

TEST(NameRules, QualityFromCategory) {
    struct Case {
        const char* name;
        const char* category;
        const char* quality;
    };
    // A bare "SD" category proves nothing, but "FILMS SD" does. A category can add a format to the
    // name's resolution, as in "1080p DV", or a resolution to the name's format, as in "4K HDR".
    const Case cases[] = {
        {"Title", "FILMS SD", "SD"},
        {"Title", "SD", ""},
        {"Title", "4K UHD", "4K"},
        {"Title HDR", "4K", "4K HDR"},
        {"Title", "HEVC", "HEVC"},
        {"Title", "X265 films", "HEVC"},
        {"Title", "Dolby Vision", ""},
        {"Title FHD", "DOLBY VISION", "1080p DV"},
        {"Title UHD", "HDR10+", "4K HDR10+"},
        {"Title HD SDR", "", "720p SDR"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            NameRules::extractQualityWithFormat(QString::fromUtf8(c.name), QString::fromUtf8(c.category)),
            QString::fromUtf8(c.quality))
            << c.name << " / " << c.category;
    }
}

TEST(NameRules, Categories) {
    struct Case {
        const char* name;
        const char* cleaned;
    };
    // A name made only of a code and filler words, such as "UK | LIVE TV", cleans to an empty
    // string, so callers must expect one. Codes go at the front and at the end, and the
    // box-drawing bar separates like a pipe; before a colon the code stays and only the colon
    // goes.
    const Case cases[] = {
        {"|FR| SPORTS FHD", "SPORTS"},
        {"FR | Sport HD", "Sport"},
        {"FR║ CINEMA 24/7", "CINEMA"},
        {"UK | LIVE TV", ""},
        {"DE: Sport HD+", "DE Sport"},
        {"|EN| News 4K | US", "News"},
        {"VIP | FR | Documentaires", "Documentaires"},
        {"Kids TV", "Kids"},
        {"Movies - HEVC", "Movies"},
        {"★ SPORTS ★", "SPORTS"},
        {"Chaînes | Séries", "Séries"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameRules::cleanCategoryName(QString::fromUtf8(c.name)), QString::fromUtf8(c.cleaned))
            << c.name;
    }
}

}  // namespace
}  // namespace tavix
