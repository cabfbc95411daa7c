/*
 * Checks how one copy of a title is picked out of several, given a preferred quality, the last
 * label used and the last variant id. The table walks the order of choice: a lone candidate, the
 * remembered id, the whole remembered label, the quality part of that label, the preferred family,
 * then the best candidate overall. Rows are built so that the earlier steps find nothing and the
 * named one decides. Two shorter tests cover the empty list, the payload, and the labels a
 * candidate derives from its own texts.
 */
#include <gtest/gtest.h>

#include "core/quality/quality_matcher.h"

namespace tavix {
namespace {

// The display name defaults to the raw name, so most rows give one text for both. A row passes the
// fourth argument when the two must differ, as with an empty raw name beside "Zeta" and "Alpha".
QualityCandidate copy(const QString& id, const QString& quality, const QString& rawName,
                      const QString& name = {}) {
    QualityCandidate candidate;
    candidate.id = id;
    candidate.quality = quality;
    candidate.rawName = rawName;
    candidate.name = name.isEmpty() ? rawName : name;
    return candidate;
}

// The spaces on both sides belong to the separator: a remembered label equals an enriched label
// only if they are there too.
const QString kDot = QStringLiteral(" \u00B7 ");

TEST(PreferredVariantTest, RulesInOrder) {
    struct Case {
        const char* name;
        QList<QualityCandidate> candidates;
        std::optional<QString> preferred;
        std::optional<QString> lastLabel;
        std::optional<QString> lastVariant;
        // The id of the expected candidate. Ids differ within a row, so comparing ids is enough to
        // tell which copy won.
        QString chosen;
    };
    // Both copies are 1080p, so the quality alone cannot separate them. Only the language part of
    // "1080p · VF" leads to the second one.
    const QList<QualityCandidate> multiAndVf = {copy("multi", "1080p", "Film MULTI"),
                                                copy("vf", "1080p", "Film VF")};
    // Best overall compares rank, then language, then name by character code: "Film" precedes
    // "film" because 'F' is 0x46 and 'f' is 0x66. With "HEVC" preferred and only 1080p and 4K on
    // offer, the family is empty and 4K wins by rank. When the remembered label yields just its
    // quality part, as with "1080p · VF" and no VF copy, the 1080p copies compete on language and
    // name, and a 4K DV copy stays out.
    const std::vector<Case> cases = {
        {"one candidate whatever is remembered",
         {copy("only", "SD", "Film")},
         "4K",
         "4K" + kDot + "VF",
         "gone",
         "only"},
        {"the last variant wins", {copy("a", "4K", "A"), copy("b", "SD", "B")}, "4K", "4K", "b", "b"},
        {"a vanished last variant falls through to the label",
         {copy("a", "4K", "A"), copy("b", "SD", "B")},
         std::nullopt,
         "SD",
         "gone",
         "b"},
        {"an empty last variant is ignored",
         {copy("", "SD", "B"), copy("a", "4K", "A")},
         std::nullopt,
         std::nullopt,
         "",
         "a"},
        {"the exact enriched label", multiAndVf, std::nullopt, "1080p" + kDot + "VF", std::nullopt, "vf"},
        {"the quality part with the language order",
         {copy("vo", "1080p", "Film VO"), copy("multi", "1080p", "Film MULTI")},
         std::nullopt,
         "1080p" + kDot + "VF",
         std::nullopt,
         "multi"},
        {"the quality part ignores rank: it is one label",
         {copy("4k", "4K DV", "Film"), copy("b", "1080p", "Film B"), copy("a", "1080p", "Film A")},
         std::nullopt,
         "1080p" + kDot + "VF",
         std::nullopt,
         "a"},
        {"no candidate of the remembered quality goes on to the family",
         {copy("4k", "4K", "Film 4K"), copy("hd", "720p", "Film 720p")},
         "720p",
         "1080p" + kDot + "VF",
         std::nullopt,
         "hd"},
        {"the empty label is in the 1080p family",
         {copy("4k", "4K", "Film"), copy("plain", "", "Film")},
         "1080p",
         std::nullopt,
         std::nullopt,
         "plain"},
        {"the family takes its best rank",
         {copy("hdr", "4K HDR", "A"), copy("dv", "4K DV", "B"), copy("four", "4K", "C")},
         "4K",
         std::nullopt,
         std::nullopt,
         "dv"},
        {"a preference no candidate matches gives the best overall",
         {copy("hd", "1080p", "Film"), copy("4k", "4K", "Film")},
         "HEVC",
         std::nullopt,
         std::nullopt,
         "4k"},
        {"best overall: rank first",
         {copy("sd", "SD", "Film VF"), copy("720", "720p", "Film VO")},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "720"},
        {"best overall: language breaks a rank tie",
         {copy("vo", "4K", "Film VO"), copy("vostfr", "4K", "Film VOSTFR"), copy("none", "4K", "Film")},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "vostfr"},
        {"best overall: display names by character codes",
         {copy("b", "4K", "film"), copy("a", "4K", "Film")},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "a"},
        {"the name stands in for an empty raw name",
         {copy("b", "4K", "", "Zeta"), copy("a", "4K", "", "Alpha")},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "a"},
        {"a full tie keeps the earlier",
         {copy("first", "4K", "Film"), copy("second", "4K", "Film")},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "first"},
        {"labels are guessed from the names when there is no quality text",
         {copy("hd", "", "Film 720p"), copy("uhd", "", "Film UHD")},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "uhd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chosen = pickPreferredVariant(c.candidates, c.preferred, c.lastLabel, c.lastVariant);
        // Must be an ASSERT: the next line dereferences the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->id, c.chosen);
    }
}

TEST(PreferredVariantTest, AnEmptyListGivesNoneAndThePayloadTravels) {
    EXPECT_FALSE(pickPreferredVariant({}, "4K", "4K", "a").has_value());
    QualityCandidate candidate = copy("a", "4K", "Film");
    // The payload plays no part in the choice. It has to come back with the chosen candidate,
    // since the caller gets a candidate and not an index.
    candidate.payload = QVariant(QStringLiteral("launch-target"));
    const auto chosen = pickPreferredVariant({candidate}, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->payload.toString(), "launch-target");
}

TEST(PreferredVariantTest, CandidateLabelsUseEveryText) {
    // Starts with no quality text and no raw name, so the label has to be guessed from the texts
    // filled in below.
    QualityCandidate candidate = copy("a", "", "", "Film");
    candidate.groupTitle = QStringLiteral("Films");
    candidate.extraTokens = {QStringLiteral("UHD HDR10")};
    candidate.rawName = QStringLiteral("|FR| Film VOSTFR");
    // Only the extra token speaks of quality: "UHD" gives 4K and "HDR10" the suffix. The tag comes
    // from VOSTFR in the raw name, not from the leading |FR|.
    EXPECT_EQ(candidate.label(), "4K HDR10");
    EXPECT_EQ(candidate.languageTag(), QStringLiteral("VOSTFR"));
    EXPECT_EQ(candidate.enrichedLabel(), "4K HDR10" + kDot + "VOSTFR");
    candidate.rawName.clear();
    EXPECT_EQ(candidate.languageTag(), std::nullopt);
}

}  // namespace
}  // namespace tavix
