// The live catalogue view's own state over stand-in holders and virtual
// time: the effective selection (never written back), swipes between chips,
// the refresh throttle with its forced first run, the page holder of plain
// and merged categories, the stand-in channels while a page loads, paging,
// the batch growth of the chip row, play with the whole list, and the
// favourites feed leaving without a save.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <memory>

#include "core/live/live_catalogue_view_model.h"
#include "fakes/time/manual_clock.h"
#include "l10n/translations.h"
#include "message_capture.h"
#include "wait_for.h"

namespace tavix {
namespace live_catalogue_view_model_test {

// Every field but the fixed date, source and type follows from the id, so two calls with one id
// give equal channels.
Channel live(const QString& id) {
    return Channel(id, QStringLiteral("src"), QStringLiteral("Name ") + id, QStringLiteral("http://s/") + id,
                   QStringLiteral("live"), QDateTime::fromSecsSinceEpoch(0));
}

// A category without members is a plain one; a list of members makes it merged.
CategoryWithChannels category(const QString& id, QList<Channel> channels,
                              std::optional<QStringList> members = std::nullopt) {
    CategoryWithChannels c;
    c.id = id;
    c.name = QStringLiteral("Cat ") + id;
    c.type = QStringLiteral("live");
    c.channels = std::move(channels);
    // Counted from c.channels, because the parameter has been moved from.
    c.channelCount = c.channels.size();
    c.memberCategoryIds = std::move(members);
    return c;
}

Source source(const QString& id, bool active) {
    Source::Fields fields;
    fields.id = id;
    fields.isActive = active;
    return Source(fields);
}

QCoro::Task<void> refreshFails(QString text) {
    // The co_return below is not reached but makes this a coroutine, so the exception is kept in
    // the task and surfaces where it is awaited, not at the call.
    throw std::runtime_error(text.toStdString());
    co_return;
}

QCoro::Task<void> refreshSucceeds() {
    co_return;
}

struct Played {
    QString channel;
    qsizetype listSize;
    QString title;
    std::optional<QString> category;
};

// Replaces each holder the view depends on with a field of the fixture. The callbacks read the
// fields whenever the view asks, so a test changes a field, calls refreshState() and looks at the
// view; the counters and lists record what the view asked for. The view must not outlive the
// fixture, whose this pointer the callbacks hold.
class LiveCatalogueView : public testing::Test {
protected:
    void SetUp() override { installTranslations(QStringLiteral("en")); }

    std::unique_ptr<LiveCatalogueViewModel> make(bool active) {
        LiveCatalogueDependencies deps;
        deps.clock = clock;
        deps.categories = [this] { return categories; };
        deps.storedSelection = [this] { return stored; };
        // Plays the part of the stored selection's holder: it keeps the id, counts the write and
        // has the view read it back. model is null until make() has built the first view.
        deps.setCategory = [this](QString id) {
            stored = id;
            ++writes;
            if (model)
                model->refreshState();
        };
        // A merged category is keyed by its members and not by its id: merged:news with members 10
        // and 9 is read under merged:10,9. A key without an entry in pages counts as loading.
        deps.page = [this](const GuideChannelSource& source) {
            const QString key =
                source.merged ? QStringLiteral("merged:") + source.mergeKey : source.category->id;
            pageKeys << key;
            return pages.value(key, AsyncValue<CategoryPage>::loading());
        };
        deps.loadMore = [this](const GuideChannelSource& source) {
            loadMoreKeys << (source.merged ? source.mergeKey : source.category->id);
        };
        deps.reloadPage = [this](const GuideChannelSource&) { ++pageReloads; };
        deps.invalidateLive = [this] { ++invalidations; };
        // Runs the real kickGuideNetworkRefresh() over the fixture's sources. The source bad fails
        // with a login in its error text, which lets the refresh test check that the password
        // stays out of the log.
        deps.kickNetworkRefresh = [this] {
            kickGuideNetworkRefresh(
                QStringLiteral("p1"), sources,
                [this](QString sourceId, QString) -> QCoro::Task<void> {
                    // Noted before the outcome is known, so a failing source is listed too.
                    guideRefreshes << sourceId;
                    if (sourceId == QLatin1String("bad"))
                        return refreshFails(
                            QStringLiteral("http://panel/xmltv.php?username=u&password=hunter22"));
                    return refreshSucceeds();
                },
                QStringLiteral("live-tab"));
        };
        deps.syncFlags = [this] { return sync; };
        deps.growCategories = [this] { ++grows; };
        deps.openLive = [this](Channel channel, QList<Channel> zapping, QString title,
                               std::optional<QString> category) {
            played.push_back({channel.id(), zapping.size(), title, category});
        };
        deps.makeFavoritesFeed = [this](QObject* parent) {
            LiveFavoritesFeedDependencies feed;
            feed.favorites = [this] { return favorites; };
            feed.reorderByFavoriteId = [this](QStringList ids) -> QCoro::Task<void> {
                sent << ids;
                co_return;
            };
            // Both ways of saving an order end up in sent. The copy has to be made before feed is
            // moved into the model.
            feed.reorderByChannelId = feed.reorderByFavoriteId;
            return new LiveFavoritesFeedModel(std::move(feed), parent);
        };
        auto made = std::make_unique<LiveCatalogueViewModel>(std::move(deps), active);
        // Does not own the view; it points at the last one made, which setCategory tells about a
        // write.
        model = made.get();
        return made;
    }

    // An event can post another, so the queue is run twenty times. Objects left to deleteLater()
    // are then deleted explicitly, as no exec() loop is there to do it.
    static void settle() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // With the favourites first the chips are 0 favourites, 1 A, 2 B and 3 merged:news. The
    // members stand as 10, 9, which is text order and not number order.
    AsyncValue<QList<CategoryWithChannels>> categories = AsyncValue<QList<CategoryWithChannels>>::data(
        {category("A", {live("a1"), live("a2")}), category("B", {live("b1")}),
         category("merged:news", {live("n1")}, QStringList{"10", "9"})});
    std::optional<QString> stored;
    int writes = 0;
    QHash<QString, AsyncValue<CategoryPage>> pages;
    QStringList pageKeys;
    QStringList loadMoreKeys;
    int pageReloads = 0;
    int invalidations = 0;
    // One working source, one switched off and one whose refresh fails.
    std::optional<QList<Source>> sources =
        QList<Source>{source("s1", true), source("off", false), source("bad", true)};
    QStringList guideRefreshes;
    LiveSyncFlags sync;
    int grows = 0;
    std::vector<Played> played;
    AsyncValue<FavoritesList> favorites = AsyncValue<FavoritesList>::data(FavoritesList{});
    QList<QStringList> sent;
    LiveCatalogueViewModel* model = nullptr;
};

TEST_F(LiveCatalogueView, EffectiveSelectionIsNeverWrittenBack) {
    struct Case {
        const char* name;
        std::optional<QString> stored;
        QString effective;
        int chip;
    };
    const std::vector<Case> cases = {
        {"nothing stored: the first category, not the favourites", std::nullopt, "A", 1},
        {"a stored category that exists", QStringLiteral("B"), "B", 2},
        {"a category that vanished after a sync", QStringLiteral("gone"), "A", 1},
        {"the favourites entry", QStringLiteral("__live_favorites__"), "__live_favorites__", 0},
    };
    for (const Case& c : cases) {
        // Set before make(), so the view meets the stored value while it is built, and a write at
        // that point would show in writes.
        stored = c.stored;
        writes = 0;
        auto view = make(true);
        EXPECT_EQ(view->selectedId(), c.effective) << c.name;
        EXPECT_EQ(view->selectedIndex(), c.chip) << c.name;
        EXPECT_EQ(stored, c.stored) << c.name << ": the stored value stays";
        EXPECT_EQ(writes, 0) << c.name;
    }
    // The vanished category comes back into force when it reappears.
    stored = QStringLiteral("gone");
    auto view = make(true);
    categories = AsyncValue<QList<CategoryWithChannels>>::data(
        {category("A", {live("a1")}), category("gone", {live("g1")})});
    view->refreshState();
    EXPECT_EQ(view->selectedId(), "gone");
}

// Negative speeds go forward and positive ones back. The limit of 300 is included: -300 moves from
// A to B, -299 does not.
TEST_F(LiveCatalogueView, SwipesMoveOneChipFromThreeHundredPixelsPerSecond) {
    struct Case {
        const char* name;
        QString from;
        double velocity;
        QString to;
    };
    const std::vector<Case> cases = {
        {"slow drag to the left", "A", -299, "A"},
        {"swipe to the left", "A", -300, "B"},
        {"slow drag to the right", "B", 299.9, "B"},
        {"swipe to the right", "B", 300, "A"},
        {"backward from the first category", "A", 800, "__live_favorites__"},
        {"backward from the favourites", "__live_favorites__", 800, "__live_favorites__"},
        {"forward from the last category", "merged:news", -800, "merged:news"},
        {"forward from the favourites", "__live_favorites__", -300, "A"},
    };
    for (const Case& c : cases) {
        stored = c.from;
        auto view = make(true);
        // Cleared after make(), so that just the swipe is counted. At either end the view stays,
        // returns false and writes nothing.
        writes = 0;
        const bool moved = view->swipe(c.velocity);
        EXPECT_EQ(view->selectedId(), c.to) << c.name;
        EXPECT_EQ(moved, c.from != c.to) << c.name;
        EXPECT_EQ(writes, c.from != c.to ? 1 : 0) << c.name;
    }
}

TEST_F(LiveCatalogueView, RefreshIsForcedAtTheFirstFrameThenThrottledTo45Seconds) {
    test::MessageCapture capture;
    auto view = make(true);
    EXPECT_EQ(invalidations, 0) << "nothing before the first frame";
    view->firstFrameShown();
    EXPECT_EQ(invalidations, 1);
    EXPECT_EQ(guideRefreshes, (QStringList{"s1", "bad"})) << "one per active source";
    view->firstFrameShown();
    EXPECT_EQ(invalidations, 1) << "the forced run happens once";

    view->setActive(false);
    // Time counts from the last refresh that ran: the return at 44 s is refused and does not start
    // the wait again, so one more second makes 45, which is enough.
    clock->advance(std::chrono::seconds(44));
    view->setActive(true);
    EXPECT_EQ(invalidations, 1) << "back within 45 s";
    view->setActive(false);
    clock->advance(std::chrono::seconds(1));
    view->setActive(true);
    EXPECT_EQ(invalidations, 2) << "back after 45 s";
    EXPECT_EQ(guideRefreshes.size(), 4);
    settle();
    const QString lines = capture.joined();
    EXPECT_TRUE(lines.contains("live-tab EPG refresh failed for bad: ")) << lines.toStdString();
    EXPECT_FALSE(lines.contains("hunter22")) << lines.toStdString();

    // Created while another tab is shown: its first activation refreshes.
    invalidations = 0;
    // A view of its own keeps its own throttle: the clock has not moved since the last refresh,
    // yet this one refreshes when first shown.
    auto hidden = make(false);
    hidden->firstFrameShown();
    EXPECT_EQ(invalidations, 0);
    hidden->setActive(true);
    EXPECT_EQ(invalidations, 1);
}

// The list's rows: the page that follows the stand-in channels, and each page
// after it, only adds rows; another category replaces them.
TEST_F(LiveCatalogueView, PagesAddRowsToTheListAndAnotherCategoryReplacesThem) {
    stored = QStringLiteral("A");
    auto view = make(true);
    auto* rows = qobject_cast<QAbstractItemModel*>(view->channelRows());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->rowCount(), 2) << "the stand-in channels";
    // Attached after the first fill, so the spies see later changes only.
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);

    CategoryPage page;
    // The page starts with the same a1 and a2, so just a3 is inserted, at row 2. The next step
    // adds a4 and a5 in one insertion, rows 3 to 4.
    page.channels = {live("a1"), live("a2"), live("a3")};
    page.hasMore = true;
    pages.insert("A", AsyncValue<CategoryPage>::data(page));
    view->refreshState();
    page.channels << live("a4") << live("a5");
    pages.insert("A", AsyncValue<CategoryPage>::data(page));
    view->refreshState();
    ASSERT_EQ(inserted.size(), 2);
    // rowsInserted carries the parent, the first row and the last row, so argument 1 is the first
    // and 2 the last.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 3);
    EXPECT_EQ(inserted.at(1).at(2).toInt(), 4);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(rows->rowCount(), 5);

    view->selectCategory("B");
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(view->channelRows(), rows) << "one rows object for the view's life";
}

// The chip row: more categories add chips at the end; a changed category
// list replaces the row.
TEST_F(LiveCatalogueView, MoreCategoriesAddChipsAndAChangedListReplacesThem) {
    auto view = make(true);
    auto* chips = qobject_cast<LiveListRows*>(view->chipRows());
    ASSERT_NE(chips, nullptr);
    ASSERT_EQ(chips->rowCount(), 4) << "Favorites and three categories";
    EXPECT_EQ(chips->valueAt(0).toMap().value("favorites").toBool(), true);
    EXPECT_EQ(chips->valueAt(1).toMap().value("label").toString(), "Cat A");
    QSignalSpy inserted(chips, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(chips, &QAbstractItemModel::modelReset);

    QList<CategoryWithChannels> grown = *categories.valueOrNull();
    grown << category("C", {live("c1")});
    categories = AsyncValue<QList<CategoryWithChannels>>::data(grown);
    view->refreshState();
    ASSERT_EQ(inserted.size(), 1);
    // Chip 4 and not 3, as the favourites take chip 0.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 4);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(chips->valueAt(4).toMap().value("id").toString(), "C");

    // Removes B from the middle; the old row is no longer the start of the new one, so nothing can
    // be appended and the model resets. Favourites, A, merged:news and C remain.
    grown.removeAt(1);
    categories = AsyncValue<QList<CategoryWithChannels>>::data(grown);
    view->refreshState();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(chips->rowCount(), 4);
    EXPECT_EQ(view->chips().size(), 4);
}

TEST_F(LiveCatalogueView, PlainAndMergedCategoriesReadTheirOwnPageHolder) {
    stored = QStringLiteral("A");
    auto view = make(true);
    EXPECT_EQ(pageKeys.last(), "A");
    EXPECT_EQ(view->liveCategoryId(), "A");
    // While the page loads the category's first channels stand in.
    EXPECT_EQ(view->channelList().size(), 2);
    EXPECT_FALSE(view->hasMore());
    // 10 px is near the end, so what holds back the request is the page that is still loading.
    view->listScrolled(10);
    settle();
    EXPECT_TRUE(loadMoreKeys.isEmpty()) << "no paging from the stand-in list";

    view->selectCategory("merged:news");
    EXPECT_EQ(pageKeys.last(), "merged:10,9") << "members sorted as text";
    EXPECT_EQ(view->liveCategoryId(), "") << "a merged category limits no quality choice";

    CategoryPage page;
    for (int i = 0; i < 60; ++i)
        page.channels << live(QStringLiteral("m%1").arg(i));
    page.hasMore = true;
    pages.insert("merged:10,9", AsyncValue<CategoryPage>::data(page));
    view->refreshState();
    EXPECT_EQ(view->channelList().size(), 60);
    EXPECT_TRUE(view->hasMore());
    // The limit is excluded: 300 px does not ask, 299 px does.
    view->listScrolled(300);
    settle();
    EXPECT_TRUE(loadMoreKeys.isEmpty()) << "300 px left is not near the end";
    view->listScrolled(299);
    // The second call falls in before the request has gone out, and both lead to a single one.
    view->listScrolled(12);
    EXPECT_TRUE(loadMoreKeys.isEmpty()) << "asked once the view's own update is done";
    settle();
    EXPECT_EQ(loadMoreKeys, (QStringList{"10,9"}));

    // The index counts in the list on show, and the whole list of 60 goes along for zapping. A
    // merged category passes no category id.
    view->play(3);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].channel, "m3");
    EXPECT_EQ(played[0].listSize, 60);
    EXPECT_EQ(played[0].title, "Name m3");
    EXPECT_EQ(played[0].category, std::nullopt);

    view->selectCategory("A");
    view->play(1);
    EXPECT_EQ(played.back().category, QString("A"));
    EXPECT_EQ(played.back().listSize, 2);
}

TEST_F(LiveCatalogueView, FeedStatesOfACategory) {
    stored = QStringLiteral("A");
    pages.insert("A", AsyncValue<CategoryPage>::error(nullptr, QStringLiteral("disk")));
    auto view = make(true);
    EXPECT_EQ(view->feedStatus(), "error");
    view->retryPage();
    EXPECT_EQ(pageReloads, 1);

    pages.insert("A", AsyncValue<CategoryPage>::data(CategoryPage{}));
    view->refreshState();
    EXPECT_EQ(view->feedStatus(), "empty");
    // An empty page reads as waiting while live channels are being synchronised, since rows may
    // still come.
    sync.live = true;
    view->refreshState();
    EXPECT_EQ(view->feedStatus(), "waiting");
}

TEST_F(LiveCatalogueView, CatalogueStatesAndTheWaitingTexts) {
    categories = AsyncValue<QList<CategoryWithChannels>>::loading();
    EXPECT_EQ(make(true)->status(), "loading");
    categories = AsyncValue<QList<CategoryWithChannels>>::error(nullptr, QStringLiteral("boom"));
    EXPECT_EQ(make(true)->status(), "error");
    categories = AsyncValue<QList<CategoryWithChannels>>::data({});
    EXPECT_EQ(make(true)->status(), "empty");
    sync.live = true;
    auto view = make(true);
    EXPECT_EQ(view->status(), "waiting");
    EXPECT_EQ(view->waitingTexts().value("title").toString(), QStringLiteral("Les chaînes live arrivent"));
    sync = LiveSyncFlags{true, false};
    view->refreshState();
    EXPECT_EQ(view->waitingTexts().value("title").toString(), QStringLiteral("Le direct se prépare"));
    // The same French texts whatever the display language.
    installTranslations(QStringLiteral("tr"));
    EXPECT_EQ(view->waitingTexts().value("body").toString(),
              QStringLiteral("Le catalogue principal se termine, puis les chaînes live seront ajoutées "
                             "automatiquement."));
    // Puts back the language that SetUp() chose.
    installTranslations(QStringLiteral("en"));
}

TEST_F(LiveCatalogueView, TheChipRowGrowsTheBatchNearItsEndUntilNothingNewComes) {
    QList<CategoryWithChannels> list;
    for (int i = 0; i < 30; ++i)
        list << category(QStringLiteral("c%1").arg(i), {live(QStringLiteral("x%1").arg(i))});
    categories = AsyncValue<QList<CategoryWithChannels>>::data(list);
    auto view = make(true);
    // 31 chips (Favorites first): near the end means within five of chip 30.
    view->chipsShownUpTo(10);
    EXPECT_EQ(grows, 0);
    view->chipsShownUpTo(26);
    EXPECT_EQ(grows, 1);
    view->chipsShownUpTo(30);
    EXPECT_EQ(grows, 1) << "once per batch";

    for (int i = 30; i < 80; ++i)
        list << category(QStringLiteral("c%1").arg(i), {live(QStringLiteral("x%1").arg(i))});
    categories = AsyncValue<QList<CategoryWithChannels>>::data(list);
    view->refreshState();
    // 80 categories and the favourites make 81 chips, so the last is now 80 and chip 60 is far
    // from it.
    EXPECT_EQ(view->chips().size(), 81);
    view->chipsShownUpTo(60);
    EXPECT_EQ(grows, 1);
    view->chipsShownUpTo(80);
    EXPECT_EQ(grows, 2) << "the grown batch brought more: it may grow again";

    // The same categories loaded again: the chip row is not told (its
    // delegates, and the keys on one of them, stay).
    QSignalSpy chipsTold(view.get(), &LiveCatalogueViewModel::chipsChanged);
    // New objects with the same content: the view compares what the chips show and not whether the
    // list was replaced.
    QList<CategoryWithChannels> reloaded;
    for (const CategoryWithChannels& c : list)
        reloaded << category(c.id, c.channels);
    categories = AsyncValue<QList<CategoryWithChannels>>::data(reloaded);
    view->refreshState();
    EXPECT_EQ(chipsTold.count(), 0);
    // Chip 80 is at the end, but the second growth came back with the same 81 chips, so no third
    // one is asked for.
    view->chipsShownUpTo(80);
    EXPECT_EQ(grows, 2) << "a growth that brought nothing new ends the growing";
}

TEST_F(LiveCatalogueView, LeavingTheFavouritesDropsTheirUnsavedOrder) {
    FavoritesList list;
    list.channels = {live("f1"), live("f2")};
    // Saving sends favourite ids and not channel ids; this map turns f2, f1 into fav-2, fav-1.
    list.favoriteIdByChannelId = {{"f1", "fav-1"}, {"f2", "fav-2"}};
    favorites = AsyncValue<FavoritesList>::data(list);
    stored = QStringLiteral("__live_favorites__");
    auto view = make(true);
    EXPECT_EQ(view->title(), "Favorite Channels");
    ASSERT_NE(view->feedModel(), nullptr);
    view->setReorderMode(true);
    // The order is now f2, f1 in the feed alone.
    view->feedModel()->move(0, 1);

    view->selectCategory("B");
    EXPECT_FALSE(view->reorderMode());
    EXPECT_EQ(view->feedModel(), nullptr);
    EXPECT_EQ(view->title(), "Cat B");
    // Events run first, so a save that was merely queued would show up in sent.
    settle();
    EXPECT_TRUE(sent.isEmpty()) << "nothing is saved";

    // Back to the favourites: the stored order, outside reorder mode.
    view->selectCategory("__live_favorites__");
    // Another feed model, built from the stored list, so f1 is first again.
    ASSERT_NE(view->feedModel(), nullptr);
    EXPECT_FALSE(view->feedModel()->reorderMode());
    EXPECT_EQ(view->feedModel()->displayed().first().id(), "f1");

    // The OK button saves the order the user made.
    view->setReorderMode(true);
    view->feedModel()->move(0, 1);
    // Leaving reorder mode saves; leaving the favourites, as above, does not.
    view->setReorderMode(false);
    settle();
    EXPECT_EQ(sent, (QList<QStringList>{{"fav-2", "fav-1"}}));

    // Reorder mode belongs to the favourites only.
    view->selectCategory("A");
    view->setReorderMode(true);
    EXPECT_FALSE(view->reorderMode());
}

}  // namespace live_catalogue_view_model_test
}  // namespace tavix
