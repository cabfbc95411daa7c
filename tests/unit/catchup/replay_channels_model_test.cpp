/*
 * Drives ReplayChannelsModel with hand-made catalogue and page states in place of the real
 * holders. The catalogue decides which categories are offered, the selected one's id goes out
 * through watchPage, and the page state for that id supplies the feed. What the model asks for in
 * return, such as more pages, a refresh or a retry, lands in lists and a counter on the fixture.
 * Tests set the state, build the model or call refresh() on it, then compare both sides.
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "core/catchup/replay_channels_model.h"
#include "l10n/translations.h"

namespace tavix {
namespace {

Channel channel(const QString& id, bool archive, std::optional<qint64> xtreamId,
                const QString& type = "live") {
    QJsonObject json{{"id", id},
                     {"source_id", "s1"},
                     {"name", "Name " + id},
                     {"type", type},
                     {"created_at", "2026-01-01T00:00:00Z"},
                     {"tv_archive", archive}};
    // Without an id the key is left out altogether, as for a playlist channel.
    if (xtreamId)
        json.insert("xtream_id", *xtreamId);
    return Channel::fromJson(json);
}

CategoryWithChannels categoryOf(const QString& id, QList<Channel> channels) {
    CategoryWithChannels category;
    category.id = id;
    category.name = QStringLiteral("Cat ") + id;
    category.type = QStringLiteral("live");
    category.channels = std::move(channels);
    // Read from the member, because the parameter has been moved from by now.
    category.channelCount = category.channels.size();
    return category;
}

// The total counts just the channels passed in, even when hasMore is set, so the flag alone tells
// that further pages exist.
CategoryPage pageOf(QList<Channel> channels, bool hasMore) {
    CategoryPage page;
    page.channels = std::move(channels);
    page.total = page.channels.size();
    page.hasMore = hasMore;
    return page;
}

QStringList idsOf(const QList<Channel>& channels) {
    QStringList ids;
    for (const Channel& c : channels)
        ids.append(c.id());
    return ids;
}

// The first channel meets all the conditions and each of the others breaks a single one: no
// archive, no panel id, not live.
TEST(ReplayRulesTest, CatchupCapableNeedsLiveArchiveAndPanelId) {
    EXPECT_TRUE(ReplayChannelsModel::isCatchupCapable(channel("a", true, 5)));
    EXPECT_FALSE(ReplayChannelsModel::isCatchupCapable(channel("b", false, 5)));
    EXPECT_FALSE(ReplayChannelsModel::isCatchupCapable(channel("c", true, std::nullopt)))
        << "playlist channels carry no panel id";
    EXPECT_FALSE(ReplayChannelsModel::isCatchupCapable(channel("d", true, 5, "movie")));
}

class ReplayModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        deps.catalogue = [this] { return catalogue; };
        deps.page = [this](const QString& id) -> std::optional<AsyncValue<CategoryPage>> {
            // A hash lookup would give a default-made state for an unknown id. Returning nothing
            // instead tells the model that no page state exists yet, and it then shows the
            // channels listed in the catalogue.
            if (!pages.contains(id))
                return std::nullopt;
            return pages.value(id);
        };
        deps.watchPage = [this](const QString& id) { watched.append(id); };
        deps.loadMore = [this](const QString& id) { loadMores.append(id); };
        deps.refresh = [this](const QString& id) { refreshed.append(id); };
        deps.retryCatalogue = [this] { ++catalogueRetries; };
        deps.retryPage = [this](const QString& id) { pageRetries.append(id); };
    }
    void setCatalogue(QList<CategoryWithChannels> list) {
        catalogue = AsyncValue<QList<CategoryWithChannels>>::data(std::move(list));
    }
    // The model reads the catalogue as it is built, so set that first, or call refresh() after a
    // later change.
    std::unique_ptr<ReplayChannelsModel> make() { return std::make_unique<ReplayChannelsModel>(deps); }

    ReplayChannelsDependencies deps;
    AsyncValue<QList<CategoryWithChannels>> catalogue;
    QHash<QString, AsyncValue<CategoryPage>> pages;
    QStringList watched, loadMores, refreshed, pageRetries;
    int catalogueRetries = 0;
};

TEST_F(ReplayModelTest, OnlyCategoriesListingAnArchivedChannelGetAPill) {
    // Category 1 has no archive and category 2 has one but no panel id, which leaves category 3
    // with its channel "d". Indexes count the pills shown, so category 3 is at 0 although it is
    // third in the catalogue.
    setCatalogue({categoryOf("1", {channel("a", false, 1)}),
                  categoryOf("2", {channel("b", true, std::nullopt)}),
                  categoryOf("3", {channel("c", false, 3), channel("d", true, 4)})});
    auto model = make();
    EXPECT_EQ(model->status(), QStringLiteral("ready"));
    ASSERT_EQ(model->categories().size(), 1);
    EXPECT_EQ(model->categories().first().toMap().value("id").toString(), QStringLiteral("3"));
    // It starts on that third category and follows its pages.
    EXPECT_EQ(model->selectedIndex(), 0);
    EXPECT_EQ(model->selectedName(), QStringLiteral("Cat 3"));
    // The watch has to start by itself, with no selection made by the user.
    EXPECT_EQ(watched, QStringList{"3"});
    // While its first page loads: the listed archived channels, no load-more row.
    EXPECT_EQ(idsOf(model->feedChannels()), QStringList{"d"});
    EXPECT_FALSE(model->hasMore());
    const QVariantMap tile = model->channels().first().toMap();
    EXPECT_EQ(tile.value("title").toString(), QStringLiteral("Name d"));
    EXPECT_EQ(tile.value("accessibleName").toString(), QStringLiteral("Name d, Replay"));
}

TEST_F(ReplayModelTest, NothingArchivedShowsTheEmptyView) {
    setCatalogue({categoryOf("1", {channel("a", false, 1)})});
    // Each state gets a newly built model, so the status must be right from the start without a
    // refresh().
    EXPECT_EQ(make()->status(), QStringLiteral("empty"));
    catalogue = AsyncValue<QList<CategoryWithChannels>>::loading();
    EXPECT_EQ(make()->status(), QStringLiteral("loading"));
    catalogue =
        AsyncValue<QList<CategoryWithChannels>>::error(std::make_exception_ptr(std::runtime_error("x")), "x");
    auto failed = make();
    EXPECT_EQ(failed->status(), QStringLiteral("error"));
    // With the catalogue itself failed, the retry has to go there; no category is selected whose
    // page could be asked for again.
    failed->retry();
    EXPECT_EQ(catalogueRetries, 1);
}

TEST_F(ReplayModelTest, SelectionFallsBackWhenItsCategoryIsHiddenAndSwipesStopAtTheEnds) {
    setCatalogue({categoryOf("1", {channel("a", true, 1)}), categoryOf("2", {channel("b", true, 2)}),
                  categoryOf("3", {channel("c", true, 3)})});
    auto model = make();
    // The argument is the swipe's speed with its sign: negative goes to the next category,
    // positive to the previous one. A speed of 299 is still too slow, 320 is enough.
    model->swipeEnded(299);
    model->swipeEnded(-299);
    EXPECT_EQ(model->selectedIndex(), 0) << "slow swipes change nothing";
    model->swipeEnded(320);
    EXPECT_EQ(model->selectedIndex(), 0) << "no category before the first";
    // Two fast swipes go from 0 over 1 to 2, one category for each, whatever the speed.
    model->swipeEnded(-320);
    model->swipeEnded(-320);
    EXPECT_EQ(model->selectedIndex(), 2);
    model->swipeEnded(-900);
    EXPECT_EQ(model->selectedIndex(), 2) << "no category after the last";
    model->selectCategory(1);
    EXPECT_EQ(model->selectedName(), QStringLiteral("Cat 2"));
    // Category 2 hidden elsewhere: the catalogue no longer lists it.
    setCatalogue({categoryOf("1", {channel("a", true, 1)}), categoryOf("3", {channel("c", true, 3)})});
    // Selection follows the category and not the index. Keeping index 1 would silently move the
    // user to "Cat 3"; the model goes back to the first one instead.
    model->refresh();
    EXPECT_EQ(model->selectedName(), QStringLiteral("Cat 1"));
}

TEST_F(ReplayModelTest, FeedReadsThePagesAndLoadsMoreNearTheEnd) {
    setCatalogue({categoryOf("1", {channel("a", true, 1)})});
    // Channel "x" has no archive, so the page holds three channels while the feed shows two.
    pages.insert("1", AsyncValue<CategoryPage>::data(pageOf(
                          {channel("a", true, 1), channel("x", false, 9), channel("b", true, 2)}, true)));
    auto model = make();
    EXPECT_EQ(idsOf(model->feedChannels()), (QStringList{"a", "b"}));
    EXPECT_TRUE(model->hasMore());
    // The argument is the distance left to the end of the list: 301 is too far away to ask for
    // more, 120 is near enough.
    model->scrollEnded(301);
    EXPECT_TRUE(loadMores.isEmpty());
    model->scrollEnded(120);
    EXPECT_EQ(loadMores, QStringList{"1"});
    // Not to be confused with refresh(): this one asks the holder to load the category's pages
    // afresh, while refresh() makes the model read the current states again.
    model->refreshFeed();
    EXPECT_EQ(refreshed, QStringList{"1"});

    pages.insert("1",
                 AsyncValue<CategoryPage>::error(std::make_exception_ptr(std::runtime_error("db")), "db"));
    model->refresh();
    EXPECT_EQ(model->feedStatus(), QStringLiteral("error"));
    // Goes to the selected category's page, unlike retry(), which asks for the catalogue.
    model->retryFeed();
    EXPECT_EQ(pageRetries, QStringList{"1"});
}

// A page of channels without archive, more pages behind it: the view would
// show only its spinner row and wait for a scroll that cannot come.
TEST_F(ReplayModelTest, PageWithoutArchivedChannelsLoadsTheNextByItself) {
    setCatalogue({categoryOf("1", {channel("a", true, 1)})});
    pages.insert("1", AsyncValue<CategoryPage>::data(pageOf({channel("x", false, 9)}, true)));
    auto model = make();
    // The feed has no tile yet, but it is not "empty" while further pages may still bring one.
    EXPECT_EQ(model->feedStatus(), QStringLiteral("ready"));
    EXPECT_EQ(loadMores, QStringList{"1"});
    // The next page brings one: nothing more is asked.
    loadMores.clear();
    pages.insert(
        "1", AsyncValue<CategoryPage>::data(pageOf({channel("x", false, 9), channel("a", true, 1)}, true)));
    // The list of requests was cleared, so it shows what this refresh causes. One archived channel
    // is enough to stop the model from loading on by itself.
    model->refresh();
    EXPECT_TRUE(loadMores.isEmpty());
    // A short list in a tall view asks for the next page too.
    model->viewportUnfilled();
    EXPECT_EQ(loadMores, QStringList{"1"});
    // The last page, still without archive: the empty view, nothing asked.
    loadMores.clear();
    pages.insert("1", AsyncValue<CategoryPage>::data(pageOf({channel("x", false, 9)}, false)));
    model->refresh();
    // With hasMore false even an unfilled view must not ask again, or it would keep asking for a
    // page that does not exist.
    model->viewportUnfilled();
    EXPECT_EQ(model->feedStatus(), QStringLiteral("empty"));
    EXPECT_TRUE(loadMores.isEmpty());
}

}  // namespace
}  // namespace tavix
