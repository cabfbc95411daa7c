/*
 * Checks how a list of copies gets labels that a user can tell apart. Every entry starts from its
 * base label, and only entries whose labels collide are refined: first by language tag, then by
 * alternate label, then by the words that set the raw names apart. The result has one label per
 * entry in the input order. Copies that no pass can separate keep equal labels.
 */
#include <gtest/gtest.h>

#include "core/quality/variant_labels.h"

namespace tavix {
namespace {

// The alternate label is empty unless given, which keeps the alternate pass out of rows that are
// about tags or raw names.
VariantLabelEntry entry(const QString& quality, std::optional<QString> tag, const QString& rawName,
                        const QString& alternate = {}) {
    return VariantLabelEntry{quality, std::move(tag), rawName, alternate};
}

// Can be nested for labels refined twice: the tag goes on first and the raw name's words after it,
// as in "1080p · VF · Web".
QString dotted(const QString& a, const QString& b) {
    return a + QStringLiteral(" \u00B7 ") + b;
}

TEST(VariantLabelsTest, CollidingLabelsAreToldApartStepByStep) {
    struct Case {
        const char* name;
        QList<VariantLabelEntry> entries;
        QStringList labels;
    };
    // Equal tags add nothing: two MULTI copies become "1080p · AMZN" and "1080p · NF", without the
    // tag. In the three-copy 4K row, "NF" stays in "NF Remux" because the AMZN copy lacks it; only
    // words that all the others have are removed. A residue longer than 20 characters keeps 19
    // plus the ellipsis. When the 19th is a blank, as after "Abcdefghijklmnopqr", it goes too and
    // 18 remain.
    const std::vector<Case> cases = {
        {"an empty list", {}, {}},
        {"one entry keeps its base label", {entry("1080p", "VF", "Film 1080p VF")}, {"1080p"}},
        {"distinct labels stay", {entry("1080p", "VF", "A"), entry("4K", "VF", "B")}, {"1080p", "4K"}},
        {"the tag pass changes only the member with a tag",
         {entry("1080p", "VF", "Film VF"), entry("1080p", std::nullopt, "Film")},
         {dotted("1080p", "VF"), "1080p"}},
        {"equal tags fall through to the raw names",
         {entry("1080p", "MULTI", "FR| Film 1080p MULTI AMZN"),
          entry("1080p", "MULTI", "FR| Film 1080p MULTI NF")},
         {dotted("1080p", "AMZN"), dotted("1080p", "NF")}},
        {"alternate labels replace the label when all differ and none is empty",
         {entry("4K", std::nullopt, "Film", "Films 4K"), entry("4K", std::nullopt, "Film", "Films")},
         {"Films 4K", "Films"}},
        {"one empty alternate label stops that pass",
         {entry("4K", std::nullopt, "Film A", "Films 4K"), entry("4K", std::nullopt, "Film B", "")},
         {dotted("4K", "A"), dotted("4K", "B")}},
        {"equal raw names keep equal labels",
         {entry("720p", std::nullopt, "News HD"), entry("720p", std::nullopt, "News HD")},
         {"720p", "720p"}},
        {"raw names differing in case keep equal labels",
         {entry("720p", std::nullopt, "News HD"), entry("720p", std::nullopt, "NEWS hd")},
         {"720p", "720p"}},
        {"raw names differing only in redundant words keep equal labels",
         {entry("HEVC", std::nullopt, "Film HEVC"), entry("HEVC", std::nullopt, "Film x265")},
         {"HEVC", "HEVC"}},
        {"an empty quality takes the alternate label as its base",
         {entry("", std::nullopt, "X", "Cinema"), entry("1080p", std::nullopt, "Y", "Cinema")},
         {"Cinema", "1080p"}},
        {"empty labels never collide",
         {entry("", std::nullopt, "Film VF"), entry("", std::nullopt, "Film VO")},
         {"", ""}},
        {"a 25-character residue is cut to 19 characters and an ellipsis",
         {entry("SD", std::nullopt, "Film Abcdefghij Klmnopqrstu Vw"), entry("SD", std::nullopt, "Film")},
         {dotted("SD", QStringLiteral("Abcdefghij Klmnopqr\u2026")), "SD"}},
        {"trailing blanks before the cut go",
         {entry("SD", std::nullopt, "Film Abcdefghijklmnopqr Stuvwx"), entry("SD", std::nullopt, "Film")},
         {dotted("SD", QStringLiteral("Abcdefghijklmnopqr\u2026")), "SD"}},
        {"a residue of exactly 20 characters stays whole",
         {entry("SD", std::nullopt, "Film Abcdefghij Klmnopqrs"), entry("SD", std::nullopt, "Film")},
         {dotted("SD", "Abcdefghij Klmnopqrs"), "SD"}},
        {"the common words are those every other copy has",
         {entry("4K", std::nullopt, "Film 4K NF Remux"), entry("4K", std::nullopt, "Film 4K NF"),
          entry("4K", std::nullopt, "Film 4K AMZN")},
         {dotted("4K", "NF Remux"), dotted("4K", "NF"), dotted("4K", "AMZN")}},
        {"groups are refined again after the tag pass",
         {entry("1080p", "VF", "Film VF Web"), entry("1080p", "VF", "Film VF Bluray"),
          entry("1080p", std::nullopt, "Film")},
         {dotted(dotted("1080p", "VF"), "Web"), dotted(dotted("1080p", "VF"), "Bluray"), "1080p"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the whole list, so a label in the wrong place or a missing entry fails as well
        // as a wrong text.
        EXPECT_EQ(buildVariantLabels(c.entries), c.labels);
    }
}

}  // namespace
}  // namespace tavix
