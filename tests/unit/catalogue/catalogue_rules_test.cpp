/*
 * Checks the catalogue's rules as plain functions and small state holders, with no container,
 * database or backend. Rows and categories are built by hand with only the fields a rule reads,
 * and results are mostly compared as lists of ids, so both selection and order are tested. The
 * rules cover quality ranking and deduplication, conversion to light channels, custom order, live
 * merging, and the reading and writing of hidden and order entries. Input order carries meaning
 * throughout: it breaks ties, decides which duplicate entry wins and sets saved positions.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/catalogue/catalogue_builder.h"
#include "core/catalogue/category_order_entry.h"
#include "core/catalogue/hidden_category_info.h"
#include "core/catalogue/live_category_merge.h"
#include "core/catalogue/live_zapping_state.h"
#include "core/catalogue/recently_added_rows.h"
#include "models/json_read_error.h"

namespace tavix {
namespace {

// The type is a parameter because deduplication treats equal TMDB ids of different types as
// different titles. The name is derived from the id so that conversions can be checked against it.
LocalChannel recentRow(const QString& id, std::optional<qint64> tmdbId, const QString& quality, qint64 order,
                       const QString& type = QStringLiteral("movie")) {
    LocalChannel row;
    row.id = id;
    row.sourceId = QStringLiteral("s1");
    row.type = type;
    row.cleanedName = QStringLiteral("Title ") + id;
    row.tmdbId = tmdbId;
    row.quality = quality;
    row.sourceOrder = order;
    return row;
}

QStringList idsOf(const std::vector<LocalChannel>& rows) {
    QStringList ids;
    for (const LocalChannel& row : rows)
        ids << row.id;
    return ids;
}

CategoryWithChannels category(const QString& id, const QString& name, const QString& type, qint64 order) {
    CategoryWithChannels c;
    c.id = id;
    c.name = name;
    c.type = type;
    c.displayOrder = order;
    return c;
}

QStringList idsOf(const QList<CategoryWithChannels>& list) {
    QStringList ids;
    for (const CategoryWithChannels& c : list)
        ids << c.id;
    return ids;
}

// Matching is case-sensitive and covers the whole text, so "4k" and "4K HDR" rank 0, below "SD".
// Two spellings can share a rank, as FHD and 1080p do with 3.
TEST(CatalogueRulesTest, QualityRankComparesTheStoredTextExactly) {
    const std::vector<std::pair<QString, int>> cases = {
        {"4K", 4}, {"FHD", 3}, {"1080p", 3}, {"HD", 2},     {"720p", 2}, {"SD", 1},
        {"4k", 0}, {"fhd", 0}, {"", 0},      {"4K HDR", 0}, {"HEVC", 0},
    };
    for (const auto& [quality, rank] : cases)
        EXPECT_EQ(catalogueQualityRank(quality), rank) << quality.toStdString();
}

TEST(CatalogueRulesTest, DedupKeepsTheBestCopyAtTheTitlesFirstPlace) {
    struct Case {
        const char* name;
        std::vector<LocalChannel> rows;
        QStringList expected;
    };
    // Rows come newest first. In the first case new-1080 (rank 3) opens place 0 and "other" place
    // 1; old-4k (rank 4) then replaces the former in place 0, giving old-4k, other. On equal rank
    // only a strictly lower source order replaces the kept row, as 7 does with 12.
    const std::vector<Case> cases = {
        {"higher rank wins at the newer copy's place",
         {recentRow("new-1080", 7, "1080p", 1), recentRow("other", 8, "SD", 1),
          recentRow("old-4k", 7, "4K", 5)},
         {"old-4k", "other"}},
        {"equal rank: lower source order",
         {recentRow("hd-12", 9, "HD", 12), recentRow("hd-7", 9, "HD", 7)},
         {"hd-7"}},
        {"equal rank and order: the newer stays",
         {recentRow("first", 9, "SD", 3), recentRow("second", 9, "SD", 3)},
         {"first"}},
        {"lower-case 4k ranks like nothing",
         {recentRow("lower", 5, "4k", 1), recentRow("empty", 5, "", 0)},
         {"empty"}},
        {"rows without a TMDB id never merge",
         {recentRow("a", std::nullopt, "SD", 1), recentRow("b", std::nullopt, "SD", 1)},
         {"a", "b"}},
        {"same id of another type is another title",
         {recentRow("film", 3, "SD", 1), recentRow("show", 3, "4K", 1, QStringLiteral("series"))},
         {"film", "show"}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since the cases share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(dedupByTmdb(c.rows)), c.expected);
    }
}

TEST(CatalogueRulesTest, LightChannelOfTheHomeRows) {
    LocalChannel row = recentRow("c1", 42, "4K", 3);
    row.sourcePosterUrl = QStringLiteral("http://img.test/p.png");
    row.sourceRating = 7.5;
    row.year = 2020;
    row.streamUrl = QStringLiteral("http://stream.test/1.mkv");
    row.addedAt = QDateTime::fromSecsSinceEpoch(1700000000);
    // Set to true on purpose, so that the false expected below shows the flag is left out of the
    // conversion and not merely unset.
    row.tvArchive = true;
    const Channel channel = localToChannel(row);
    // Name and title both come from the cleaned name, just as poster and logo below share the
    // source's poster.
    EXPECT_EQ(channel.name(), QStringLiteral("Title c1"));
    EXPECT_EQ(channel.tmdbTitle(), QStringLiteral("Title c1"));
    EXPECT_EQ(channel.tmdbPosterUrl(), row.sourcePosterUrl);
    EXPECT_EQ(channel.logoUrl(), row.sourcePosterUrl);
    EXPECT_EQ(channel.tmdbRating(), 7.5);
    EXPECT_EQ(channel.tmdbYear(), 2020);
    EXPECT_EQ(channel.createdAt(), *row.addedAt);
    EXPECT_FALSE(channel.tvArchive()) << "the home rows never offer catch-up";
    EXPECT_EQ(channel.quality(), QStringLiteral("4K"));

    row.addedAt.reset();
    row.streamUrl.reset();
    const Channel undated = localToChannel(row);
    // A missing date becomes the epoch rather than an invalid date, so an undated row counts as
    // the oldest when sorted by date.
    EXPECT_EQ(undated.createdAt().toSecsSinceEpoch(), 0);
    EXPECT_EQ(undated.streamUrl(), QString());
}

TEST(CatalogueRulesTest, CustomOrderSortsEveryTypeOnceAnyPositionExists) {
    // Walk order: source 1 (display orders 1, 5), then source 2 (0, 3).
    const QList<CategoryWithChannels> walk = {
        category("s1-news", "News", "movie", 1), category("s1-sports", "Sports", "movie", 5),
        category("s2-kids", "Kids", "movie", 0), category("s2-docs", "Docs", "movie", 3)};
    EXPECT_EQ(idsOf(orderCatalogue(walk, {})), idsOf(walk)) << "no position: sources in list order";

    // The key holds name and type, so "Sports" for live matches none of these films. The map is
    // merely not empty, which switches the sort to display order: 0, 1, 3, 5.
    EXPECT_EQ(idsOf(orderCatalogue(walk, {{categoryOrderKey("Sports", "live"), 0}})),
              (QStringList{"s2-kids", "s1-news", "s2-docs", "s1-sports"}))
        << "a live position re-sorts the films by display order across sources";
    // Positioned categories lead by position, Docs 0 and Sports 1. The others follow by display
    // order, Kids 0 and News 1.
    EXPECT_EQ(idsOf(orderCatalogue(
                  walk, {{categoryOrderKey("Sports", "movie"), 1}, {categoryOrderKey("Docs", "movie"), 0}})),
              (QStringList{"s2-docs", "s1-sports", "s2-kids", "s1-news"}));

    // Both Sports entries get position 0, and "a" stays ahead although its display order 4 is
    // higher than the 1 of "b". Display order therefore does not break ties between equal
    // positions; the walk order does, which needs a stable sort.
    const QList<CategoryWithChannels> tie = {
        category("a", "Sports", "live", 4), category("b", "Sports", "live", 1),
        category("c", "Other", "live", 4), category("d", "Misc", "live", 4)};
    EXPECT_EQ(idsOf(orderCatalogue(tie, {{categoryOrderKey("Sports", "live"), 0}})),
              (QStringList{"a", "b", "c", "d"}))
        << "every category named Sports takes the position; equal display orders keep the walk order";
}

TEST(CatalogueRulesTest, MergeKeyAndDisplayName) {
    // The key ignores the country prefix in either notation, letter case and, as the next line
    // shows, accents.
    EXPECT_EQ(liveMergeKey(QStringLiteral("FR | Sports")), liveMergeKey(QStringLiteral("|UK| SPORTS")));
    EXPECT_EQ(liveMergeKey(QStringLiteral("Café")), liveMergeKey(QStringLiteral("CAFE")));
    // An empty key means the category must not be merged. Without that rule, unrelated names that
    // clean to nothing would fall into one group.
    EXPECT_TRUE(liveMergeKey(QStringLiteral("TV")).isEmpty());

    struct Case {
        const char* name;
        QStringList members;
        QString expected;
    };
    // Lengths are compared after cleaning: "News" and "NEWS" both have 4 letters, so the first
    // stays. If no member has a cleaned name, the first raw name is used, so a merged category is
    // not left without a title.
    const std::vector<Case> cases = {
        {"equal length: the first member", {"FR | News", "UK | NEWS"}, "News"},
        {"a strictly shorter name wins wherever it stands", {"Cinema Plus", "Cinema"}, "Cinema"},
        {"all empty: the first raw name", {"TV", "LIVE"}, "TV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<CategoryWithChannels> members;
        for (const QString& name : c.members)
            members << category(name, name, "live", 0);
        EXPECT_EQ(mergedDisplayName(members), c.expected);
    }
}

TEST(CatalogueRulesTest, HiddenEntriesAndTheirSets) {
    // The three entries differ in how much they say about their source: complete, with an empty
    // source id, and with neither source nor type. All three must still be read.
    const auto body = QJsonDocument::fromJson(R"({"hidden": [
        {"category_id": "c1", "name": "News", "type": "live", "source_id": "s1", "local_category_id": "l1"},
        {"category_id": "c2", "name": "Kids", "type": "movie", "source_id": "", "local_category_id": "l2"},
        {"category_id": "c3", "name": null, "local_category_id": "l3"}
    ]})")
                          .object();
    const QList<HiddenCategoryInfo> hidden = hiddenCategoriesFromReply(body);
    ASSERT_EQ(hidden.size(), 3);
    EXPECT_EQ(hidden.at(2).name, QString()) << "null reads as the empty text";
    EXPECT_EQ(hiddenCategoryIdsOf(hidden), (QSet<QString>{"c1", "c2", "c3"}));
    EXPECT_EQ(hiddenCategoryNamesOf(hidden), (QSet<QString>{"News", "Kids", ""}));
    // A local id needs a source id beside it, so l2 and l3 are left out here, although their
    // entries still count in the id and name sets above.
    EXPECT_EQ(hiddenCategoryLocalIdsOf(hidden), (QSet<QString>{"l1"}))
        << "entries without their source hide nothing locally";

    // A missing key is an error and not an empty list, so a malformed reply cannot pass for
    // "nothing is hidden".
    EXPECT_THROW(hiddenCategoriesFromReply(QJsonObject{}), JsonReadError) << "no \"hidden\" key";
    EXPECT_THROW(hiddenCategoriesFromReply(QJsonObject{{"hidden", QJsonArray{1}}}), JsonReadError);
}

TEST(CatalogueRulesTest, OrderEntriesMapsAndSaveBody) {
    // Category "a" appears twice to show which entry wins, and "b" lacks name and type, which the
    // key by name needs.
    const auto body = QJsonDocument::fromJson(R"({"orders": [
        {"category_id": "a", "custom_order": 2, "name": "News", "type": "live"},
        {"category_id": "b", "custom_order": 0},
        {"category_id": "a", "custom_order": 5, "name": "News", "type": "live"}
    ]})")
                          .object();
    const QList<CategoryOrderEntry> entries = categoryOrdersFromReply(body);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(categoryOrderByName(entries), (QHash<QString, qint64>{{"News|live", 5}}))
        << "an entry without name or type counts only by id; a later entry wins";
    EXPECT_EQ(categoryOrderById(entries), (QHash<QString, qint64>{{"a", 5}, {"b", 0}}));
    // Absent fields are left out when written back, not sent as null.
    EXPECT_EQ(entries.at(1).toJson(), (QJsonObject{{"category_id", "b"}, {"custom_order", 0}}));
    // Unlike the hidden list, a null "orders" value is accepted and means no custom order.
    EXPECT_TRUE(categoryOrdersFromReply(QJsonObject{{"orders", QJsonValue::Null}}).isEmpty());
    EXPECT_THROW(
        categoryOrdersFromReply(QJsonObject{{"orders", QJsonArray{QJsonObject{{"category_id", "x"}}}}}),
        JsonReadError)
        << "custom_order is required";

    const QJsonObject save =
        categoryOrderSaveBody({{"c1", "News", "s1"}, {"c2", "Sports", "s2"}, {"c3", "Kids", "s1"}});
    const QJsonArray orders = save.value("orders").toArray();
    ASSERT_EQ(orders.size(), 3);
    // The position is the index in the whole list and does not restart per source: Kids, the
    // second entry of s1, gets 2.
    EXPECT_EQ(
        orders.at(1).toObject(),
        (QJsonObject{{"category_id", "c2"}, {"custom_order", 1}, {"name", "Sports"}, {"source_id", "s2"}}));
    EXPECT_EQ(orders.at(2).toObject().value("custom_order").toInt(), 2);
}

TEST(CatalogueRulesTest, ZappingAndLiveBrowseState) {
    const QList<Channel> list = {Channel("a", "s", "A", "", "live", QDateTime()),
                                 Channel("b", "s", "B", "", "live", QDateTime())};
    EXPECT_EQ(LiveTvState::opening(list, "b").currentIndex, 1);
    // An unknown id falls back to the first channel, so the index stays valid for a list that is
    // not empty.
    EXPECT_EQ(LiveTvState::opening(list, "missing").currentIndex, 0);

    LiveTvNotifier zapping;
    zapping.replace(LiveTvState::opening(list, "a"));
    // constData reads the list without detaching it, so equal pointers before and after the update
    // prove that changing the index left the channel data shared.
    const auto* before = zapping.state().channels.constData();
    zapping.updateIndex(1);
    EXPECT_EQ(zapping.state().currentIndex, 1);
    EXPECT_EQ(zapping.state().channels.constData(), before) << "the same list, not a copy";

    LiveBrowseNotifier browse;
    EXPECT_FALSE(browse.state().selectedCategoryId);
    browse.setCategory(QStringLiteral("cat-1"));
    // copyWith without arguments keeps the selection, so clearing it takes an explicit absent id,
    // as the next call passes.
    EXPECT_EQ(browse.state().copyWith().selectedCategoryId, QStringLiteral("cat-1"));
    browse.setCategory(std::nullopt);
    EXPECT_FALSE(browse.state().selectedCategoryId) << "an absent id clears the selection";
}

}  // namespace
}  // namespace tavix
