/*
 * Checks the home tab's view model, the small rules it builds on, and the refresh of the tab's
 * holders. HomeTabWorld plays the holders: its plain fields are read through callbacks, so a test
 * changes a field, calls rebuild() and compares the view, the section items or the recorded calls.
 * Time comes from a manual clock, which lets the waiting view run out without real delay. The last
 * test leaves the view model aside and uses a provider container to see which holders a refresh
 * recomputes and in what order.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "base/state/providers.h"
#include "core/home/home_tab_view_model.h"
#include "core/widgets/channel_value.h"
#include "fakes/time/manual_clock.h"
#include "providers/catalogue_providers.h"
#include "providers/custom_list_providers.h"
#include "providers/history_providers.h"
#include "providers/home_feed_providers.h"
#include "providers/home_tab_view_models.h"
#include "providers/source_providers.h"

namespace tavix {
namespace {

using HS = HomeSection;

// Fills in what the age rule looks at: whether the source is active, when it was created and when
// it was last synced. Without lastSynced the source counts as never synced.
Source homeTabSource(const QString& id, const QDateTime& createdAt, bool active = true,
                     std::optional<QDateTime> lastSynced = std::nullopt) {
    Source::Fields fields;
    fields.id = id;
    fields.name = id;
    fields.isActive = active;
    fields.createdAt = createdAt;
    fields.lastSyncedAt = lastSynced;
    return Source(fields);
}

// The creation time is a fixed instant, so channels made here differ only in id, title and type.
Channel homeTabChannel(const QString& id, const QString& type = QStringLiteral("movie")) {
    return Channel(id, QStringLiteral("s1"), QStringLiteral("Title ") + id, QString(), type,
                   QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
}

// Ids count from 1, not 0: prefix "f" with 25 gives f1 to f25, and the channel at index 1 is f2.
QList<Channel> homeTabChannels(int count, const QString& prefix,
                               const QString& type = QStringLiteral("movie")) {
    QList<Channel> channels;
    for (int i = 0; i < count; ++i)
        channels << homeTabChannel(prefix + QString::number(i + 1), type);
    return channels;
}

// Unpacks the ChannelValue in each variant. An entry of another type would yield a default value
// here, so this is meant for lists of channels.
QStringList homeTabIds(const QVariantList& values) {
    QStringList ids;
    for (const QVariant& value : values)
        ids << value.value<ChannelValue>().channel->id();
    return ids;
}

// What the fake holders of a home tab hold; the test changes it and rebuilds.
struct HomeTabWorld {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // The default is a known, empty list; nullopt stands for a list that is not known yet.
    std::optional<QList<Source>> sources = QList<Source>();
    // Left unset, the order and the hidden set count as not loaded, and the model falls back to
    // the default order.
    std::optional<QList<HomeSection>> order;
    std::optional<QList<HomeSection>> hidden;
    bool hasContent = false;
    bool isLoading = false;
    bool hasHero = false;
    // Set by hand and not derived from feeds, so a test can make the two disagree.
    QList<HomeSection> visible;
    HomeTabFeeds feeds;
    int refreshes = 0;
    QStringList activated;
    QList<std::pair<QString, QVariant>> pushes;

    // The callbacks hold a pointer to this world, so it must outlive the model and stay in place.
    // Tests declare the world first, which makes the model go first at the end of the test.
    std::unique_ptr<HomeTabViewModel> makeModel(const QString& language = QStringLiteral("en")) {
        HomeTabViewDependencies deps;
        deps.sources = [this] { return sources; };
        deps.sectionOrder = [this] { return order; };
        deps.hiddenSections = [this] { return hidden; };
        deps.hasContent = [this] { return hasContent; };
        deps.isLoading = [this] { return isLoading; };
        deps.hasHero = [this] { return hasHero; };
        deps.visibleSections = [this] { return visible; };
        deps.feeds = [this] { return feeds; };
        // A reduced card with just the id, enough to count cards and tell them apart.
        deps.historyCard = [](const WatchHistoryItem& item) {
            return QVariantMap{{QStringLiteral("id"), item.channel().id()}};
        };
        deps.refresh = [this] { ++refreshes; };
        deps.activateHistory = [this](WatchHistoryItem item) { activated << item.channel().id(); };
        deps.push = [this](QString address, QVariant extra) { pushes.append({address, extra}); };
        deps.clock = clock;
        auto model = std::make_unique<HomeTabViewModel>(std::move(deps), language);
        // The first build is done here, so the returned model is ready to query. Later changes to
        // the world show up after another rebuild(), unless the model's own timer acts.
        model->rebuild();
        return model;
    }
};

// Names every section item the model holds, in order, including those whose shown() is false.
QStringList sectionNamesOf(const HomeTabViewModel& model) {
    QStringList names;
    for (HomeSectionItem* item : model.sectionItems())
        names << item->name();
    return names;
}

TEST(HomeTabRulesTest, RecentUnsyncedSourceTable) {
    // A fixed instant, so that the ages in the table are exact to the second.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-01-05T12:00:00Z"), Qt::ISODate);
    struct Case {
        const char* what;
        QList<Source> sources;
        bool expected;
    };
    // The limit is exclusive: 59 s still counts as recent and 60 s does not. One fresh source is
    // enough, and a sync ends the state whatever the age.
    const QList<Case> cases{
        {"none", {}, false},
        {"created 59 s ago, never synced", {homeTabSource("a", now.addSecs(-59))}, true},
        {"created 60 s ago", {homeTabSource("a", now.addSecs(-60))}, false},
        {"created 61 s ago", {homeTabSource("a", now.addSecs(-61))}, false},
        {"59 s ago but synced", {homeTabSource("a", now.addSecs(-59), true, now)}, false},
        {"one old, one new",
         {homeTabSource("a", now.addDays(-3)), homeTabSource("b", now.addSecs(-5))},
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasRecentUnsyncedSource(c.sources, now), c.expected) << c.what;
    // The sources are 50 s and 10 s old and so run out in 10 s and 50 s. The later moment is
    // returned, because the condition holds as long as one of them is fresh.
    EXPECT_EQ(recentUnsyncedSourceExpiry(
                  {homeTabSource("a", now.addSecs(-50)), homeTabSource("b", now.addSecs(-10))}, now),
              now.addSecs(50));
    // With no source that is still fresh there is no moment to wait for.
    EXPECT_EQ(recentUnsyncedSourceExpiry({homeTabSource("a", now.addSecs(-61))}, now), std::nullopt);
}

TEST(HomeTabRulesTest, TvInsetIsHalfTheSpareHeightAndNeverNegative) {
    // Viewport height minus the two paddings and the row, divided by two: (800 - 0 - 0 - 330) / 2
    // = 235, and with paddings of 20 and 30 it is 210.
    EXPECT_DOUBLE_EQ(tvRowViewportInset(800, 0, 0, 330), 235);
    EXPECT_DOUBLE_EQ(tvRowViewportInset(800, 20, 30, 330), 210);
    // Here the row is taller than the viewport; 300 - 330 is -30, which is held at 0 instead of
    // giving a negative inset.
    EXPECT_DOUBLE_EQ(tvRowViewportInset(300, 0, 0, 330), 0);
    EXPECT_DOUBLE_EQ(tvRowViewportInset(330, 0, 0, 330), 0);
}

TEST(HomeTabRulesTest, SectionTitlesInTheFourLanguages) {
    const AppLocalizations en = AppLocalizations::lookup(QStringLiteral("en"));
    const AppLocalizations es = AppLocalizations::lookup(QStringLiteral("es"));
    const AppLocalizations fr = AppLocalizations::lookup(QStringLiteral("fr"));
    const AppLocalizations tr = AppLocalizations::lookup(QStringLiteral("tr"));
    // Samples from the four languages rather than the full table; the uniqueness check further
    // down goes through the English titles.
    EXPECT_EQ(homeSectionLabel(HS::continueWatching, en), QStringLiteral("Continue Watching"));
    EXPECT_EQ(homeSectionLabel(HS::continueWatching, tr), QStringLiteral("İzlemeye Devam Et"));
    EXPECT_EQ(homeSectionLabel(HS::recommendations, es), QStringLiteral("Recomendados para ti"));
    EXPECT_EQ(homeSectionLabel(HS::comingSoon, fr), QStringLiteral("Arrive bientôt"));
    EXPECT_EQ(homeSectionLabel(HS::recentSeries, fr), QStringLiteral("Séries ajoutées récemment"));
    EXPECT_EQ(homeSectionLabel(HS::recentlyWatched, es), QStringLiteral("Visto recientemente"));
    EXPECT_EQ(homeSectionLabel(HS::newContent, en), QStringLiteral("New"));
    // A set drops repeats, so its size equals the number of sections only if no two share a title.
    QSet<QString> english;
    for (HomeSection section : allHomeSections())
        english.insert(homeSectionLabel(section, en));
    EXPECT_EQ(english.size(), kHomeSectionCount) << "every section has its own title";
    // Catches a text key being shown in place of its title.
    EXPECT_FALSE(english.contains(QStringLiteral("home_section_new")));
}

TEST(HomeTabViewModelTest, WaitingViewForAFreshUnsyncedSourceUntilItsMinuteRunsOut) {
    HomeTabWorld world;
    // The source has one second of its minute left, so the model has to wake itself up to leave
    // the waiting view.
    world.sources = QList<Source>{homeTabSource("fresh", world.clock->now().addSecs(-59))};
    auto model = world.makeModel();
    EXPECT_EQ(model->view(), QStringLiteral("waiting")) << "59 s";
    // Attached after the first build, so that it counts only the change caused by the clock.
    QSignalSpy changed(model.get(), &HomeTabViewModel::changed);
    // Takes the age from 59 s to 61 s. No rebuild() follows: the model must have scheduled the
    // change on the clock it was given.
    world.clock->advance(std::chrono::seconds(2));
    EXPECT_EQ(model->view(), QStringLiteral("empty")) << "61 s, with no holder changing";
    EXPECT_EQ(changed.count(), 1);

    // At 5 s old this source would give the waiting view if it were active.
    world.sources = QList<Source>{homeTabSource("off", world.clock->now().addSecs(-5), /*active=*/false)};
    model->rebuild();
    EXPECT_EQ(model->view(), QStringLiteral("empty")) << "an inactive source does not count";

    world.sources = std::nullopt;
    model->rebuild();
    EXPECT_EQ(model->view(), QStringLiteral("empty")) << "an unknown list counts as empty";
}

TEST(HomeTabViewModelTest, FeedWhenThereIsContentOrSomethingLoads) {
    HomeTabWorld world;
    // The source stays fresh throughout, so each "feed" below shows that loading or content takes
    // precedence over waiting, and the last step shows waiting coming back once both are off.
    world.sources = QList<Source>{homeTabSource("fresh", world.clock->now().addSecs(-1))};
    world.isLoading = true;
    auto model = world.makeModel();
    EXPECT_EQ(model->view(), QStringLiteral("feed"));
    world.isLoading = false;
    world.hasContent = true;
    model->rebuild();
    EXPECT_EQ(model->view(), QStringLiteral("feed"));
    world.hasContent = false;
    model->rebuild();
    EXPECT_EQ(model->view(), QStringLiteral("waiting"));
    EXPECT_EQ(AppLocalizations::lookup(QStringLiteral("fr")).text("home_empty_title"),
              QStringLiteral("Votre écran d'accueil"));
    // The model was made with the default language, English; the French lookup above does not
    // depend on it.
    EXPECT_EQ(model->emptyMessage(), QStringLiteral("Favorites and watch history will appear here"));
}

TEST(HomeTabViewModelTest, DefaultOrderUntilTheStoredOneIsKnownAndHiddenSectionsNeverShow) {
    HomeTabWorld world;
    // The hidden set is known while the order is not, so the default order is used with the hidden
    // sections already taken out.
    world.hidden = QList<HomeSection>{HS::myLists, HS::comingSoon};
    // Gives myLists something to show, so that its absence can only be due to hiding.
    world.feeds.customLists = AsyncValue<QList<CustomList>>::data({CustomList::fromJson(
        QJsonObject{{QStringLiteral("id"), QStringLiteral("l1")},
                    {QStringLiteral("name"), QStringLiteral("Mine")},
                    {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}})});
    auto model = world.makeModel();
    QStringList expected;
    for (HomeSection section : defaultHomeSectionOrder()) {
        if (section != HS::myLists && section != HS::comingSoon)
            expected << homeSectionName(section);
    }
    EXPECT_EQ(sectionNamesOf(*model), expected);

    // Kept across the rebuild to compare addresses later. A view bound to the item would lose its
    // state if the object were replaced.
    HomeSectionItem* popular = model->sectionItem(HS::popularMovies);
    QSignalSpy reordered(model.get(), &HomeTabViewModel::sectionsChanged);
    // The model shows the order it is handed and adds no missing sections: three are named, one of
    // them is hidden, and two remain.
    world.order = QList<HomeSection>{HS::recentSeries, HS::popularMovies, HS::myLists};
    model->rebuild();
    EXPECT_EQ(sectionNamesOf(*model), (QStringList{"recentSeries", "popularMovies"}));
    // The whole reordering is announced with a single signal, not one for each section that comes
    // or goes.
    EXPECT_EQ(reordered.count(), 1);
    EXPECT_EQ(model->sectionItem(HS::popularMovies), popular) << "a kept section keeps its object";
}

TEST(HomeTabViewModelTest, TvLabelsNameTheShownSectionsWithContentInOrder) {
    HomeTabWorld world;
    // The order, the hidden set and the visible list disagree on purpose. The labels follow the
    // order, leave out the hidden favoriteMovies, and so put series before films although visible
    // has them reversed.
    world.order = QList<HomeSection>{HS::popularSeries, HS::favoriteMovies, HS::popularMovies};
    world.hidden = QList<HomeSection>{HS::favoriteMovies};
    world.visible = {HS::popularMovies, HS::popularSeries, HS::favoriteMovies};
    auto model = world.makeModel(QStringLiteral("fr"));
    EXPECT_EQ(model->tvSectionLabels(), (QStringList{"Séries populaires", "Films populaires"}));
}

TEST(HomeTabViewModelTest, FavouriteRowsCapAtTwentyAndSeeAllCarriesTheWholeList) {
    HomeTabWorld world;
    // 25 is more than the row's limit of 20, so the capped row and the full list can be told
    // apart.
    world.feeds.homeFavorites.movies = homeTabChannels(25, "f");
    auto model = world.makeModel(QStringLiteral("es"));
    HomeSectionItem* favorites = model->sectionItem(HS::favoriteMovies);
    ASSERT_NE(favorites, nullptr);
    EXPECT_TRUE(favorites->shown());
    // The limit is handed to the view as a number; the model itself still holds the full list,
    // which seeAll() passes on.
    EXPECT_EQ(favorites->maxCount(), 20);
    EXPECT_EQ(favorites->seeAll(), QStringLiteral("favorites"));

    model->seeAll(QStringLiteral("favoriteMovies"));
    ASSERT_EQ(world.pushes.size(), 1);
    EXPECT_EQ(world.pushes[0].first, QStringLiteral("/favorites"));
    const QVariantMap extra = world.pushes[0].second.toMap();
    EXPECT_EQ(extra.value("title").toString(), QStringLiteral("Películas favoritas"));
    // All 25 channels travel with the address, up to f25, so the page is not limited to the 20 in
    // the row.
    EXPECT_EQ(homeTabIds(extra.value("channels").toList()).size(), 25);
    EXPECT_EQ(homeTabIds(extra.value("channels").toList()).last(), QStringLiteral("f25"));

    // popularMovies is a real section without this action and "nonsense" is no section at all;
    // both are ignored without a push.
    model->seeAll(QStringLiteral("popularMovies"));
    model->seeAll(QStringLiteral("nonsense"));
    EXPECT_EQ(world.pushes.size(), 1) << "only the favourite rows open the favourites page";
}

TEST(HomeTabViewModelTest, RecentlyWatchedShowsChannelsCappedAndExpandsInPlace) {
    HomeTabWorld world;
    // Each history item is built from its channel alone, leaving the remaining fields at their
    // defaults.
    for (const Channel& channel : homeTabChannels(25, "w", QStringLiteral("live")))
        world.feeds.recentlyWatched << WatchHistoryItem(WatchHistoryItem::Fields{channel});
    auto model = world.makeModel();
    HomeSectionItem* row = model->sectionItem(HS::recentlyWatched);
    // The row carries all 25 channels beside a limit of 20. That is what allows it to expand in
    // place without another page or load.
    EXPECT_EQ(homeTabIds(row->channels()).size(), 25);
    EXPECT_EQ(row->maxCount(), 20);
    EXPECT_EQ(row->seeAll(), QStringLiteral("expand"));
    model->seeAll(QStringLiteral("recentlyWatched"));
    // The "expand" kind opens no page, so asking for it through the model must not push an
    // address.
    EXPECT_TRUE(world.pushes.isEmpty());
}

TEST(HomeTabViewModelTest, ComingSoonOnlyShowsBesideOtherContent) {
    HomeTabWorld world;
    // The section has three items of its own, so only the lack of other content keeps it from
    // being shown.
    world.feeds.comingSoon = AsyncValue<QList<Channel>>::data(homeTabChannels(3, "c"));
    auto model = world.makeModel();
    EXPECT_FALSE(model->sectionItem(HS::comingSoon)->shown());
    world.hasContent = true;
    model->rebuild();
    EXPECT_TRUE(model->sectionItem(HS::comingSoon)->shown());
}

TEST(HomeTabViewModelTest, PlaceholderTable) {
    using CL = QList<Channel>;
    // Three starting points shared by the table. toLoading() on the loaded ones gives a reload
    // that still carries its list, with or without items.
    const auto loading = AsyncValue<CL>::loading();
    const auto loaded = AsyncValue<CL>::data(homeTabChannels(2, "x"));
    const auto emptyLoaded = AsyncValue<CL>::data({});
    // Each case changes the feeds through arrange and then looks at one section. An empty
    // placeholder means that the section is not waiting.
    struct Case {
        const char* what;
        std::function<void(HomeTabFeeds&)> arrange;
        HomeSection section;
        QString placeholder;
        bool shown;
    };
    // A section gets a placeholder while a feed it depends on is loading and it has no items yet.
    // Items on hand win over a reload, and a failure ends the waiting.
    const QList<Case> cases{
        {"popular films loading", [&](HomeTabFeeds& f) { f.popularMovies = loading; }, HS::popularMovies,
         "content", false},
        {"popular films reloading with items shows them",
         [&](HomeTabFeeds& f) { f.popularMovies = loaded.toLoading(); }, HS::popularMovies, "", true},
        {"popular films reloading an empty list",
         [&](HomeTabFeeds& f) { f.popularMovies = emptyLoaded.toLoading(); }, HS::popularMovies, "content",
         false},
        {"failure without items shows nothing",
         [&](HomeTabFeeds& f) { f.popularMovies = AsyncValue<CL>::error(nullptr, "x"); }, HS::popularMovies,
         "", false},
        {"new waits for recently added films",
         [&](HomeTabFeeds& f) {
             // The section's own feed has finished and is empty, so the placeholder comes solely
             // from the films that are still loading.
             f.newContent = emptyLoaded;
             f.recentMovies = loading;
         },
         HS::newContent, "content", false},
        {"new waits for recently added series",
         [&](HomeTabFeeds& f) {
             // The same with the recently added series: either feed alone is enough to keep the
             // section waiting.
             f.newContent = emptyLoaded;
             f.recentSeries = loading;
         },
         HS::newContent, "content", false},
        {"continue watching waits for the history",
         [&](HomeTabFeeds& f) { f.watchHistory = AsyncValue<QList<WatchHistoryItem>>::loading(); },
         HS::continueWatching, "continueWatching", false},
        {"favourite films wait for the favourites",
         [&](HomeTabFeeds& f) { f.favorites = AsyncValue<FavoritesList>::loading(); }, HS::favoriteMovies,
         "content", false},
        {"favourite series never wait",
         [&](HomeTabFeeds& f) { f.favorites = AsyncValue<FavoritesList>::loading(); }, HS::favoriteSeries, "",
         false},
        {"lists wait for the lists",
         [&](HomeTabFeeds& f) { f.customLists = AsyncValue<QList<CustomList>>::loading(); }, HS::myLists,
         "content", false},
        {"recently watched never waits", [&](HomeTabFeeds& f) { f.watchHistory = {}; }, HS::recentlyWatched,
         "", false},
    };
    for (const Case& c : cases) {
        HomeTabWorld world;
        // Starts with each feed loaded and empty, so that a placeholder in a case can only come
        // from what that case arranges.
        world.feeds.continueWatching = AsyncValue<QList<WatchHistoryItem>>::data({});
        world.feeds.watchHistory = AsyncValue<QList<WatchHistoryItem>>::data({});
        world.feeds.customLists = AsyncValue<QList<CustomList>>::data({});
        world.feeds.favorites = AsyncValue<FavoritesList>::data({});
        for (auto* feed : {&world.feeds.newContent, &world.feeds.popularMovies, &world.feeds.popularSeries,
                           &world.feeds.recommendations, &world.feeds.comingSoon, &world.feeds.recentMovies,
                           &world.feeds.recentSeries})
            *feed = emptyLoaded;
        // Must come after the baseline, which would otherwise overwrite the feeds the case has
        // set.
        c.arrange(world.feeds);
        auto model = world.makeModel();
        HomeSectionItem* item = model->sectionItem(c.section);
        // A section missing from the model would be a null pointer in the checks below, so the
        // test stops here.
        ASSERT_NE(item, nullptr) << c.what;
        EXPECT_EQ(item->placeholder(), c.placeholder) << c.what;
        EXPECT_EQ(item->shown(), c.shown) << c.what;
    }
}

TEST(HomeTabViewModelTest, ContinueWatchingCardsActivateTheirItemAndAskForQuickActions) {
    HomeTabWorld world;
    QList<WatchHistoryItem> items;
    // Three channels, cw1 to cw3, at indexes 0 to 2.
    for (const Channel& channel : homeTabChannels(3, "cw"))
        items << WatchHistoryItem(WatchHistoryItem::Fields{channel});
    world.feeds.continueWatching = AsyncValue<QList<WatchHistoryItem>>::data(items);
    auto model = world.makeModel();
    HomeSectionItem* row = model->sectionItem(HS::continueWatching);
    EXPECT_TRUE(row->shown());
    EXPECT_EQ(row->rowKey(), QStringLiteral("home_continue_watching"));
    EXPECT_EQ(row->historyItems().size(), 3);
    QSignalSpy quick(model.get(), &HomeTabViewModel::quickActionsRequested);
    // Index 1 is the second card, cw2. Index 3 is one past the end and is ignored, so nothing else
    // is recorded as activated.
    model->activateContinueWatching(1);
    model->activateContinueWatching(3);
    // Index 2 asks for quick actions on cw3. The -1 that follows emits nothing, which leaves a
    // single signal.
    model->requestQuickActions(2);
    model->requestQuickActions(-1);
    EXPECT_EQ(world.activated, QStringList{"cw2"});
    ASSERT_EQ(quick.count(), 1);
    // The first emission's first argument carries the channel itself, so the receiver needs no
    // lookup by index.
    EXPECT_EQ(quick.at(0).at(0).value<ChannelValue>().channel->id(), QStringLiteral("cw3"));
}

TEST(HomeTabViewModelTest, RefreshAsksOnceAndReturnsAtOnce) {
    HomeTabWorld world;
    auto model = world.makeModel();
    // The callback is called straight from refresh(); neither the clock nor the event loop has to
    // move before the count is checked.
    model->refresh();
    EXPECT_EQ(world.refreshes, 1);
}

TEST(HomeTabRefreshTest, ReloadsTheTabsHoldersInOrder) {
    // Fixes the full sequence by name. The run below then checks the relative order of five of
    // these holders on a live container.
    EXPECT_EQ(
        homeRefreshHolderNames(),
        (QStringList{"sourcesProvider", "favoritesListProvider", "watchHistoryProvider",
                     "continueWatchingProvider", "recentlyAddedMoviesProvider", "recentlyAddedSeriesProvider",
                     "popularMoviesProvider", "popularSeriesProvider", "recommendationsProvider",
                     "recommendationsForTypeProvider(movie)", "recommendationsForTypeProvider(series)",
                     "comingSoonProvider", "customListsProvider"}));

    // Stand-ins that note each computation; the refresh must recompute every
    // one that exists, in the listed order.
    auto computed = std::make_shared<QStringList>();
    const auto noting = [computed](const char* name) {
        return [computed, name](Ref&) -> QCoro::Task<QList<Channel>> {
            computed->append(QString::fromLatin1(name));
            co_return QList<Channel>();
        };
    };
    auto clock = std::make_shared<ManualClock>();
    ProviderContainer container(
        clock,
        {
            sourcesProvider.overrideWith([computed](Ref&) -> QCoro::Task<QList<Source>> {
                computed->append(QStringLiteral("sourcesProvider"));
                co_return QList<Source>();
            }),
            continueWatchingProvider.overrideWith([computed](Ref&) -> QCoro::Task<QList<WatchHistoryItem>> {
                computed->append(QStringLiteral("continueWatchingProvider"));
                co_return QList<WatchHistoryItem>();
            }),
            recentlyAddedMoviesProvider.overrideWith(noting("recentlyAddedMoviesProvider")),
            popularSeriesProvider.overrideWith(noting("popularSeriesProvider")),
            comingSoonProvider.overrideWith(noting("comingSoonProvider")),
        });
    // Holds the subscriptions until the end of the test, so that the holders stay in use while the
    // refresh runs.
    std::vector<ProviderSubscription> keep;
    // Listened to in a different order from the one the refresh should use, so the expected
    // sequence can't arise from the order of creation.
    for (const ProviderBase* holder : std::initializer_list<const ProviderBase*>{
             &comingSoonProvider, &popularSeriesProvider, &continueWatchingProvider,
             &recentlyAddedMoviesProvider, &sourcesProvider})
        keep.push_back(container.listen(*holder, [] {}));
    // Lets the first computations finish. Their entries are then cleared, so what is noted
    // afterwards comes from the refresh.
    clock->runDue();
    QCoreApplication::processEvents();
    computed->clear();
    refreshHomeTab(container);
    // The recomputation may be deferred, so due work and posted events are both run before the
    // list is compared.
    clock->runDue();
    QCoreApplication::processEvents();
    // The five names in their relative order from the full list above, each exactly once: a holder
    // computed twice would add an entry and fail the comparison.
    EXPECT_EQ(*computed,
              (QStringList{"sourcesProvider", "continueWatchingProvider", "recentlyAddedMoviesProvider",
                           "popularSeriesProvider", "comingSoonProvider"}));
}

}  // namespace
}  // namespace tavix
