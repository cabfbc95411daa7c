// The TV guide's own state over fake holders: category fallback, rows per
// category kind, the favourites list kept as one object until an input
// changes, the preview, the panels' hand-offs, play with the whole list,
// the refresh throttle with the forced first run, and quick actions that
// open nothing once the guide is gone.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <Qt>
#include <memory>

#include "core/guide/tv_guide_controller.h"
#include "fakes/time/manual_clock.h"
#include "l10n/translations.h"
#include "wait_for.h"

namespace tavix {
namespace tv_guide_controller_test {

Channel live(const QString& id, qint64 variants = 1) {
    Channel::Details details;
    details.qualityVariantCount = variants;
    return Channel(id, QStringLiteral("src"), QStringLiteral("Name ") + id, QStringLiteral("http://s/") + id,
                   QStringLiteral("live"), QDateTime::fromSecsSinceEpoch(0), details);
}

// Appends the live channels c<from> .. c<to - 1> to a page of the category.
void appendChannels(CategoryPage& page, int from, int to) {
    for (int i = from; i < to; ++i)
        page.channels.append(live(QStringLiteral("c%1").arg(i)));
}

CategoryWithChannels category(const QString& id, QList<Channel> channels,
                              std::optional<QStringList> members = std::nullopt) {
    CategoryWithChannels c;
    c.id = id;
    c.name = id;
    c.channels = std::move(channels);
    c.channelCount = c.channels.size();
    c.memberCategoryIds = std::move(members);
    return c;
}

struct Played {
    QString channel;
    qsizetype listSize;
    std::optional<QString> category;
};

class GuideController : public testing::Test {
protected:
    void SetUp() override { installTranslations(QStringLiteral("en")); }

    // Category "A" with its first 60 channels loaded and more to come.
    CategoryPage firstPageOfA() {
        CategoryPage page;
        appendChannels(page, 0, 60);
        page.hasMore = true;
        pages.insert("A", page);
        return page;
    }

    std::unique_ptr<TvGuideController> make(bool active) {
        TvGuideDependencies deps;
        deps.clock = clock;
        deps.categories = [this] { return categories; };
        deps.page = [this](const GuideChannelSource& source) -> std::optional<CategoryPage> {
            pageKeys << (source.merged ? QStringLiteral("merged:") + source.mergeKey : source.category->id);
            return pages.value(source.merged ? source.mergeKey : source.category->id);
        };
        deps.loadMore = [this](const GuideChannelSource&) { ++loadMoreCalls; };
        deps.favorites = [this] { return favorites; };
        deps.openLive = [this](Channel channel, QList<Channel> zapping, QString,
                               std::optional<QString> category) {
            played.push_back({channel.id(), zapping.size(), category});
        };
        deps.invalidate = [this](const std::optional<QString>& selected) {
            invalidated << selected.value_or(QStringLiteral("-"));
        };
        deps.kickNetworkRefresh = [this] { ++kicks; };
        return std::make_unique<TvGuideController>(std::move(deps), active);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    AsyncValue<QList<CategoryWithChannels>> categories = AsyncValue<QList<CategoryWithChannels>>::data(
        {category("A", {live("a1"), live("a2")}), category("B", {live("b1")}),
         category("merged:m", {live("m1")}, QStringList{"9", "10"})});
    QHash<QString, std::optional<CategoryPage>> pages;
    GuideFavoritesInputs favorites;
    QStringList pageKeys;
    int loadMoreCalls = 0;
    std::vector<Played> played;
    QStringList invalidated;
    int kicks = 0;
};

TEST_F(GuideController, StatusPerCatalogueState) {
    categories = AsyncValue<QList<CategoryWithChannels>>::loading();
    EXPECT_EQ(make(true)->status(), "loading");
    categories = AsyncValue<QList<CategoryWithChannels>>::data({});
    EXPECT_EQ(make(true)->status(), "empty");
    categories = AsyncValue<QList<CategoryWithChannels>>::error(nullptr, QStringLiteral("boom"));
    EXPECT_EQ(make(true)->status(), "error");
}

TEST_F(GuideController, SelectsTheFirstCategoryAndFallsBackFromAStaleOne) {
    auto guide = make(true);
    EXPECT_EQ(guide->selectedId(), "A");
    EXPECT_EQ(guide->channelList().size(), 2);
    // Without a page the category's own channels stand in; with one, its channels.
    CategoryPage page;
    page.channels = {live("b1"), live("b2"), live("b3")};
    page.hasMore = true;
    pages.insert("B", page);
    guide->selectCategory("B");
    EXPECT_EQ(guide->channelList().size(), 3);
    EXPECT_TRUE(guide->hasMore());
    EXPECT_EQ(guide->source().liveCategoryId, QString("B"));

    // B disappears after a sync: back to the first category.
    categories = AsyncValue<QList<CategoryWithChannels>>::data({category("A", {live("a1")})});
    guide->refreshState();
    EXPECT_EQ(guide->selectedId(), "A");

    // The favourites id never falls back.
    guide->selectCategory(kLiveFavoritesId);
    guide->refreshState();
    EXPECT_EQ(guide->selectedId(), kLiveFavoritesId);
    EXPECT_EQ(guide->selectedIndex(), 0);
}

TEST_F(GuideController, MergedCategoryUsesTheMergedPageAndNoCategoryId) {
    auto guide = make(true);
    guide->selectCategory("merged:m");
    EXPECT_EQ(pageKeys.last(), "merged:10,9");
    EXPECT_FALSE(guide->source().liveCategoryId);
    EXPECT_EQ(guide->channelList().size(), 1);
}

TEST_F(GuideController, FavouritesListIsRebuiltOnlyForANewInputVersion) {
    favorites.favorites = {live("f1"), live("f2")};
    favorites.version = 1;
    auto guide = make(true);
    guide->selectCategory(kLiveFavoritesId);
    const QList<Channel> first = guide->channelList();
    ASSERT_EQ(first.size(), 2);
    EXPECT_FALSE(guide->hasMore());

    // Same version: the grid keeps the very same list object.
    guide->refreshState();
    EXPECT_EQ(guide->channelList().constData(), first.constData());

    favorites.favorites = {live("f1")};
    favorites.version = 2;
    guide->refreshState();
    EXPECT_EQ(guide->channelList().size(), 1);
}

TEST_F(GuideController, PreviewOnceThenSelectAChannelAfterACategoryChange) {
    auto guide = make(true);
    EXPECT_TRUE(guide->banner().value("hasChannel").toBool());
    EXPECT_EQ(guide->banner().value("title").toString(), "Name a1");
    EXPECT_EQ(guide->banner().value("badge").toString(), "LIVE");
    guide->selectCategory("B");
    EXPECT_FALSE(guide->banner().value("hasChannel").toBool());
    guide->rowFocused(0);
    EXPECT_EQ(guide->banner().value("title").toString(), "Name b1");
}

TEST_F(GuideController, PanelHandOffs) {
    auto guide = make(true);
    QSignalSpy rowFocus(guide.get(), &TvGuideController::rowFocusRequested);
    QSignalSpy sidebarFocus(guide.get(), &TvGuideController::sidebarFocusRequested);
    QSignalSpy toMenu(guide.get(), &TvGuideController::moveLeftToMenuRequested);
    EXPECT_EQ(guide->focusPanel(), "categories");

    // Select on B keeps focus in the sidebar; Right enters B's first row.
    EXPECT_TRUE(guide->sidebarKey(Qt::Key_Select, 2, true));
    EXPECT_EQ(guide->selectedId(), "B");
    EXPECT_EQ(guide->focusPanel(), "categories");
    EXPECT_EQ(rowFocus.count(), 0);
    EXPECT_TRUE(guide->sidebarKey(Qt::Key_Up, 2, true));
    EXPECT_EQ(sidebarFocus.takeLast().at(0).toInt(), 1);
    EXPECT_TRUE(guide->sidebarKey(Qt::Key_Right, 1, true));
    EXPECT_EQ(guide->focusPanel(), "channels");
    EXPECT_EQ(rowFocus.takeLast().at(0).toInt(), 0);
    guide->rowFocused(0);

    // Left at live goes back to the selected item (B), not the one focused last.
    EXPECT_TRUE(guide->gridKey(Qt::Key_Left, true, false));
    EXPECT_EQ(guide->focusPanel(), "categories");
    EXPECT_EQ(sidebarFocus.takeLast().at(0).toInt(), 2);

    // Left in the sidebar goes to the side menu, or on when there is none.
    EXPECT_TRUE(guide->sidebarKey(Qt::Key_Left, 2, true));
    EXPECT_EQ(toMenu.count(), 1);
    EXPECT_FALSE(guide->sidebarKey(Qt::Key_Left, 2, false));
}

TEST_F(GuideController, SelectPlaysWithTheWholeListAndTheCategory) {
    auto guide = make(true);
    guide->moveToChannels();
    guide->rowFocused(1);
    guide->gridKey(Qt::Key_Return, true, false);
    guide->gridKey(Qt::Key_Return, false, false);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].channel, "a2");
    EXPECT_EQ(played[0].listSize, 2);
    EXPECT_EQ(played[0].category, QString("A"));
}

TEST_F(GuideController, LoadMoreAsksTheCategoryNotTheFavourites) {
    CategoryPage page = firstPageOfA();
    auto guide = make(true);
    guide->rowFocused(54);
    EXPECT_EQ(loadMoreCalls, 0);
    guide->rowFocused(55);
    EXPECT_EQ(loadMoreCalls, 1);
    guide->selectCategory(kLiveFavoritesId);
    guide->gridScrolled(100, 100);
    EXPECT_EQ(loadMoreCalls, 1);
}

// A category of thousands of channels is held once: the rows, the loader
// and the controller read the page's list without each taking a copy of
// its own, through focus moves, plays and pages appended.
TEST_F(GuideController, TheRowsTheLoaderAndTheControllerShareThePagesChannels) {
    CategoryPage page = firstPageOfA();
    auto guide = make(true);
    guide->moveToChannels();
    const auto walk = [&] {
        for (int row : {3, 4, 5}) {
            guide->rowFocused(row);
            guide->gridKey(Qt::Key_Right, true, false);
            guide->gridKey(Qt::Key_Right, false, false);
        }
        guide->gridKey(Qt::Key_Return, true, false);
        guide->gridKey(Qt::Key_Return, false, false);
    };
    const auto sharedWithThePage = [&] {
        const std::optional<CategoryPage> stored = pages.value("A");
        const QList<Channel>& held = stored->channels;
        EXPECT_TRUE(guide->channelList().isSharedWith(held));
        EXPECT_TRUE(guide->rowsModel().channels().isSharedWith(held));
        EXPECT_TRUE(guide->loader().channels().isSharedWith(held));
    };
    walk();
    sharedWithThePage();

    appendChannels(page, 60, 120);
    pages.insert("A", page);
    guide->refreshState();
    ASSERT_EQ(guide->channelList().size(), 120);
    walk();
    sharedWithThePage();
    EXPECT_EQ(played.size(), 2u);
}

// The last loaded row's Down while the next page loads: when the page
// arrives, the grid is asked to focus the row after it, not the same row.
TEST_F(GuideController, ADownAtTheLoadedEndFocusesTheNextRowWhenThePageArrives) {
    CategoryPage page = firstPageOfA();
    auto guide = make(true);
    guide->moveToChannels();
    guide->rowFocused(59);
    QSignalSpy focusRequests(guide.get(), &TvGuideController::rowFocusRequested);
    EXPECT_TRUE(guide->gridKey(Qt::Key_Down, true, false));
    guide->gridKey(Qt::Key_Down, false, false);
    EXPECT_EQ(focusRequests.count(), 0);

    appendChannels(page, 60, 120);
    pages.insert("A", page);
    guide->refreshState();
    ASSERT_EQ(focusRequests.count(), 1);
    EXPECT_EQ(focusRequests.first().first().toInt(), 60);
}

// A page landing between a Down and the row taking the focus: the grid is
// asked again for the row the Down went to, not the one it left.
TEST_F(GuideController, APageLandingBeforeTheNextRowTakesTheFocusKeepsTheDown) {
    CategoryPage page = firstPageOfA();
    auto guide = make(true);
    guide->moveToChannels();
    guide->rowFocused(56);
    QSignalSpy focusRequests(guide.get(), &TvGuideController::rowFocusRequested);
    EXPECT_TRUE(guide->gridKey(Qt::Key_Down, true, false));
    ASSERT_EQ(focusRequests.count(), 1);
    EXPECT_EQ(focusRequests.last().first().toInt(), 57);

    appendChannels(page, 60, 120);
    pages.insert("A", page);
    guide->refreshState();
    ASSERT_EQ(focusRequests.count(), 2);
    EXPECT_EQ(focusRequests.last().first().toInt(), 57);
    guide->rowFocused(57);
    EXPECT_TRUE(guide->gridKey(Qt::Key_Down, true, false));
    EXPECT_EQ(focusRequests.last().first().toInt(), 58);
}

TEST_F(GuideController, RefreshThrottleAndTheForcedFirstRun) {
    auto guide = make(true);
    EXPECT_EQ(kicks, 0);
    guide->firstFrameShown();
    EXPECT_EQ(kicks, 1);
    EXPECT_EQ(invalidated, (QStringList{"A"}));
    guide->firstFrameShown();  // once only
    EXPECT_EQ(kicks, 1);

    // Away and back within 45 s: no refresh; after 45 s: one.
    guide->setActive(false);
    clock->advance(std::chrono::seconds(30));
    guide->setActive(true);
    EXPECT_EQ(kicks, 1);
    guide->setActive(false);
    clock->advance(std::chrono::seconds(15));
    guide->setActive(true);
    EXPECT_EQ(kicks, 2);

    // Created inactive: the first activation refreshes.
    kicks = 0;
    auto hidden = make(false);
    hidden->firstFrameShown();
    EXPECT_EQ(kicks, 0);
    hidden->setActive(true);
    EXPECT_EQ(kicks, 1);
}

QCoro::Task<std::optional<Channel>> answerLater(std::shared_ptr<ManualClock> clock,
                                                std::optional<Channel> channel) {
    co_await clock->sleep(std::chrono::milliseconds(220));
    co_return channel;
}

TEST_F(GuideController, ReplayResolvesTheVariantAndNothingOpensOnceTheGuideIsGone) {
    QStringList catchups;
    QStringList resolved;
    QList<bool> qualityOffered;
    auto build = [&] {
        TvGuideDependencies deps;
        deps.clock = clock;
        deps.categories = [this] { return categories; };
        deps.quickActions.showSheet = [&](Channel channel, std::function<void()> onChangeQuality) {
            qualityOffered << static_cast<bool>(onChangeQuality);
            return answerLater(clock, channel);
        };
        deps.quickActions.resolveQuality = [&](std::optional<QString> category, Channel channel, bool force) {
            resolved << channel.id() + "|" + category.value_or("-") + "|" + (force ? "forced" : "saved");
            return answerLater(clock, live(channel.id() + "-hd"));
        };
        deps.quickActions.showCatchup = [&](Channel channel) { catchups << channel.id(); };
        return std::make_unique<TvGuideController>(std::move(deps), true);
    };
    auto guide = build();
    // One variant: straight to the catch-up sheet, no quality change offered.
    auto one = guide->openChannelQuickActions(live("x"), QStringLiteral("A"));
    clock->advance(std::chrono::milliseconds(220));
    test::waitFor(std::move(one));
    EXPECT_EQ(catchups, (QStringList{"x"}));
    // Two variants: the saved choice first, then the sheet of that variant.
    auto two = guide->openChannelQuickActions(live("y", 2), QStringLiteral("A"));
    clock->advance(std::chrono::milliseconds(220));
    clock->advance(std::chrono::milliseconds(220));
    test::waitFor(std::move(two));
    EXPECT_EQ(resolved, (QStringList{"y|A|saved"}));
    EXPECT_EQ(catchups, (QStringList{"x", "y-hd"}));
    EXPECT_EQ(qualityOffered, (QList<bool>{false, true}));

    // Gone while the sheet is open: nothing more.
    auto three = guide->openChannelQuickActions(live("z"), std::nullopt);
    guide.reset();
    clock->advance(std::chrono::milliseconds(220));
    test::waitFor(std::move(three));
    EXPECT_EQ(catchups, (QStringList{"x", "y-hd"}));
}

}  // namespace tv_guide_controller_test
}  // namespace tavix
