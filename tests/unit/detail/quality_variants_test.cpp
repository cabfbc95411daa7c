/*
 * Checks which stored rows count as copies of a film or live channel, as seen by the detail page
 * and by the player. A test first adds rows, categories, links and hidden entries, then calls
 * makeContainer, and only then awaits a provider with the id of its own row. The detail provider
 * returns the other copies together with the own row's names; the player provider returns a plain
 * list that includes the own row. The two also differ over hidden categories and live channels.
 */
#include "detail_test_support.h"
#include "providers/channel_detail_providers.h"

namespace tavix::test {
namespace {

class QualityVariantsTest : public DetailHoldersTest {
protected:
    // Sorting makes the comparison independent of the provider's order, so expected lists must be
    // in sorted order too.
    static QStringList idsOf(const QList<QualityVariant>& variants) {
        QStringList ids;
        for (const QualityVariant& variant : variants)
            ids.append(variant.channelId);
        ids.sort();
        return ids;
    }
};

TEST_F(QualityVariantsTest, CopiesFollowTheTmdbIdThenNameAndYear) {
    struct Case {
        const char* id;
        const char* source;
        const char* name;
        std::optional<qint64> tmdbId;
        std::optional<qint64> year;
        bool isCopy;
    };
    // The own row is 603, "The Matrix", 1999. An equal id is enough under another name, while a
    // different id rules a row out even with equal name and year. Without an id, name and year
    // decide, so 1999 matches and 2003 does not. The row in source Z is left out although id, name
    // and year all agree.
    const std::vector<Case> cases{
        {"b-other-name", "B", "The Matrix Reloaded?", 603, 1999, true},
        {"b-same-name-other-id", "B", "The Matrix", 604, 1999, false},
        {"b-same-name-no-id", "B", "The Matrix", std::nullopt, 1999, true},
        {"b-same-name-no-id-other-year", "B", "The Matrix", std::nullopt, 2003, false},
        {"z-foreign-source", "Z", "The Matrix", 603, 1999, false},
    };
    addRow("own", "A", "movie", "The Matrix", [](auto& r) {
        r.tmdbId = std::optional<qint64>(603);
        r.year = std::optional<qint64>(1999);
    });
    QStringList expected;
    for (const Case& c : cases) {
        addRow(c.id, c.source, "movie", c.name, [&](auto& r) {
            r.tmdbId = c.tmdbId;
            r.year = c.year;
        });
        if (c.isCopy)
            expected.append(c.id);
    }
    expected.sort();
    makeContainer();

    const ChannelQualityVariants detail = await(channelQualityVariantsProvider("own"));
    EXPECT_EQ(idsOf(detail.variants), expected);
    EXPECT_EQ(detail.ownRawName, "Raw own");
    const QList<QualityVariant> player = await(playerQualityVariantsProvider("own"));
    expected.append("own");
    expected.sort();
    EXPECT_EQ(idsOf(player), expected);
    // Player entries carry a source name but no category names. The detail copies are the other
    // way round, as the test on hidden category names shows.
    for (const QualityVariant& variant : player) {
        EXPECT_EQ(variant.sourceName, "Source " + variant.sourceId);
        EXPECT_TRUE(variant.categoryNames.isEmpty());
    }
}

TEST_F(QualityVariantsTest, FilmWithoutIdOrYearOnlyMatchesRowsWithoutYear) {
    addRow("own", "A", "movie", "Nameless");
    // The own row has no id to conflict with 77, so the name decides. A missing year matches only
    // a missing year, which excludes the 2001 row.
    addRow("no-year", "B", "movie", "Nameless", [](auto& r) { r.tmdbId = std::optional<qint64>(77); });
    addRow("with-year", "B", "movie", "Nameless", [](auto& r) { r.year = std::optional<qint64>(2001); });
    makeContainer();

    EXPECT_EQ(idsOf(await(channelQualityVariantsProvider("own")).variants), QStringList{"no-year"});
}

TEST_F(QualityVariantsTest, HiddenCopyLeavesTheDetailValueEmptyButThePlayerListWhole) {
    addCategory("cat-a", "A", "Films", "movie", 1);
    addCategory("cat-b", "B", "Adult films", "movie", 1);
    addRow("own", "A", "movie", "Heat", [](auto& r) { r.tmdbId = std::optional<qint64>(949); });
    addRow("copy", "B", "movie", "Heat", [](auto& r) { r.tmdbId = std::optional<qint64>(949); });
    link("own", "cat-a");
    link("copy", "cat-b");
    // Only the copy's category is hidden; the own row sits in "Films", which stays visible.
    sync.setHidden(
        profileId,
        QJsonArray{QJsonObject{{"local_category_id", "cat-b"}, {"source_id", "B"}, {"name", "Adult films"}}});
    makeContainer();

    const ChannelQualityVariants detail = await(channelQualityVariantsProvider("own"));
    // The hidden copy is not just filtered out: the own category names and raw name come back
    // empty as well, although the own row has both a visible category and a raw name.
    EXPECT_TRUE(detail.variants.isEmpty());
    EXPECT_TRUE(detail.ownCategoryNames.isEmpty());
    EXPECT_TRUE(detail.ownRawName.isEmpty());
    EXPECT_EQ(idsOf(await(playerQualityVariantsProvider("own"))), (QStringList{"copy", "own"}));
}

TEST_F(QualityVariantsTest, HiddenCategoryNamesAreDroppedFromTheCopiesNames) {
    addCategory("a1", "A", "Action", "movie", 1);
    addCategory("b1", "B", "Thriller", "movie", 1);
    addCategory("b2", "B", "Private", "movie", 2);
    addCategory("b3", "B", "Classics", "movie", 3);
    // This is the category that gets hidden, and no row is linked to it. It shares only its name
    // with b2 in source B.
    addCategory("a9", "A", "Private", "movie", 9);
    addRow("own", "A", "movie", "Heat", [](auto& r) { r.tmdbId = std::optional<qint64>(949); });
    addRow("copy", "B", "movie", "Heat VOSTFR", [](auto& r) {
        r.tmdbId = std::optional<qint64>(949);
        r.rawName = QStringLiteral("Heat VOSTFR 1080p");
        r.quality = QStringLiteral("1080p");
    });
    link("own", "a1");
    link("copy", "b1");
    link("copy", "b2");
    link("copy", "b3");
    sync.setHidden(profileId, QJsonArray{QJsonObject{
                                  {"local_category_id", "a9"}, {"source_id", "A"}, {"name", "Private"}}});
    makeContainer();

    const ChannelQualityVariants detail = await(channelQualityVariantsProvider("own"));
    ASSERT_EQ(detail.variants.size(), 1);
    const QualityVariant& copy = detail.variants.first();
    // "Private" goes because its name equals a hidden one, even across sources, but the copy
    // itself stays. The list comparison also fixes the order: Thriller, then Classics.
    EXPECT_EQ(copy.categoryNames, (QStringList{"Thriller", "Classics"}));
    EXPECT_EQ(copy.rawName, "Heat VOSTFR 1080p");
    // The test sets no tag on the row; VOSTFR appears only in its name and raw name.
    EXPECT_EQ(copy.languageTag, "VOSTFR");
    EXPECT_EQ(copy.quality, "1080p");
    EXPECT_TRUE(copy.sourceName.isEmpty());
    EXPECT_EQ(detail.ownCategoryNames, QStringList{"Action"});
}

TEST_F(QualityVariantsTest, ProfileWithoutSourcesHasNoCopies) {
    addRow("own", "A", "movie", "Heat", [](auto& r) { r.tmdbId = std::optional<qint64>(949); });
    addRow("copy", "B", "movie", "Heat", [](auto& r) { r.tmdbId = std::optional<qint64>(949); });
    // The sources must be cleared before makeContainer so that the container is built without
    // them. The player list then lacks even the own row.
    sourceIds.clear();
    makeContainer();

    EXPECT_TRUE(await(channelQualityVariantsProvider("own")).variants.isEmpty());
    EXPECT_TRUE(await(playerQualityVariantsProvider("own")).isEmpty());
}

TEST_F(QualityVariantsTest, LiveCopiesFollowTheEffectiveGroupKey) {
    addRow("l1", "A", "live", "News");
    addRow("l2", "B", "live", "News", [](auto& r) { r.liveGroupKey = std::optional<QString>("news"); });
    addRow("l3", "A", "live", "News HD", [](auto& r) { r.liveGroupKey = std::optional<QString>("news"); });
    makeContainer();

    // l1 has no group key of its own and stays alone, although its name differs from "news" only
    // in case. l2 and l3 share the key and belong together despite their different names.
    EXPECT_EQ(idsOf(await(playerQualityVariantsProvider("l1"))), QStringList{"l1"});
    EXPECT_EQ(idsOf(await(playerQualityVariantsProvider("l2"))), (QStringList{"l2", "l3"}));
    // The detail list uses the film rule for live rows too: same name and no year.
    EXPECT_EQ(idsOf(await(channelQualityVariantsProvider("l1")).variants), QStringList{"l2"});
}

}  // namespace
}  // namespace tavix::test
