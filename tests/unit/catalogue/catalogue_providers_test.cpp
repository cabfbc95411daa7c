/*
 * Runs the catalogue providers against seeded sources, categories and channels and a fake backend,
 * and compares the lists they publish. A test first seeds rows and backend state, then calls
 * makeContainer, reads providers with await, and after a change reads them again with
 * awaitSettled. Changes arrive through action objects, a profile switch, a preference, a batch
 * limit or invalidation by name. The expected lists pin down how ordering, hiding, limits,
 * deduplication and merging combine, and the order in which filters and limits apply. The last
 * tests guard the names used for reloads, because an unknown name is ignored without an error.
 */
#include <QJsonArray>
#include <QJsonDocument>

#include "catalogue_test_support.h"
#include "core/api/offline_action_exception.h"
#include "core/api/request_error.h"
#include "fakes/backend/fake_sync_routes.h"
#include "providers/catalogue_providers.h"
#include "providers/epg_providers.h"
#include "providers/category_order_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/history_providers.h"
#include "providers/home_feed_providers.h"
#include "providers/live_merge_providers.h"
#include "providers/shell/foreground_steps.h"
#include "providers/source_providers.h"

namespace tavix {
namespace {

using fakes::InjectedFailure;

QStringList namesOf(const QList<CategoryWithChannels>& list) {
    QStringList names;
    for (const CategoryWithChannels& c : list)
        names << c.name;
    return names;
}

QStringList idsOf(const QList<Channel>& channels) {
    QStringList ids;
    for (const Channel& c : channels)
        ids << c.id();
    return ids;
}

class CatalogueProvidersTest : public test::CatalogueHoldersTest {
protected:
    // Two sources of profile A: films, series and live categories in both.
    void seedTwoSources() {
        // The order of these two calls matters: the tests expect the first source added to come
        // first in the list.
        s1 = addSource(profileA, QStringLiteral("One"));
        s2 = addSource(profileA, QStringLiteral("Two"));
        // The display orders are picked so that the two sorting rules disagree. Source by source
        // the films read Action (1), Drama (2), Comedy (0); sorted across sources Comedy moves to
        // the front. Changing these numbers can make the order tests pass without telling the
        // rules apart.
        addCategory("m-action", s1, "Action", "movie", 1);
        addCategory("m-drama", s1, "Drama", "movie", 2);
        addCategory("m-comedy", s2, "Comedy", "movie", 0);
        addCategory("s-crime", s1, "Crime", "series", 3);
        addCategory("s-anime", s2, "Anime", "series", 1);
        addCategory("l-sports", s1, "Sports", "live", 4);
        addCategory("l-news", s2, "News", "live", 1);
        // Each category gets one channel because a category with nothing to show is left out of
        // the catalogue.
        addChannel("f1", s1, "movie", 1, "m-action");
        addChannel("f2", s1, "movie", 2, "m-drama");
        addChannel("f3", s2, "movie", 1, "m-comedy");
        addChannel("t1", s1, "series", 1, "s-crime");
        addChannel("t2", s2, "series", 1, "s-anime");
        addChannel("c1", s1, "live", 1, "l-sports");
        addChannel("c2", s2, "live", 1, "l-news");
    }

    // Empty until seedTwoSources or the test itself stores the ids that addSource returns, so a
    // category must not be added before its source.
    QString s1;
    QString s2;
};

TEST_F(CatalogueProvidersTest, CatalogueOrderWithoutAndWithCustomOrders) {
    seedTwoSources();
    makeContainer();
    EXPECT_EQ(namesOf(await(moviesCatalogueProvider)), (QStringList{"Action", "Drama", "Comedy"}))
        << "sources in list order, inside one by display order";
    EXPECT_EQ(namesOf(await(seriesCatalogueProvider)), (QStringList{"Crime", "Anime"}));
    const auto live = await(liveCatalogueProvider);
    EXPECT_EQ(namesOf(live), (QStringList{"Sports", "News"}));
    EXPECT_EQ(live.first().channels.first().id(), QStringLiteral("c1"));
    // One channel was seeded in Sports, and a category that was not merged carries no member ids.
    EXPECT_EQ(live.first().channelCount, 1);
    EXPECT_FALSE(live.first().memberCategoryIds);

    // A Sports position for live re-sorts every type by display order across sources.
    const auto actions = container->read(categoryOrderActionsProvider);
    // The position saved is the index in the passed list, so the single entry gets 0, which the
    // order map below shows under the local category id.
    tavix::test::waitFor(actions->saveOrder(QStringLiteral("live"), {{"l-sports", "Sports", s1}}));
    EXPECT_EQ(catalogueRoutes.orders(profileA).size(), 1);
    // Films have no position of their own here, so display order alone decides: Comedy 0, Action
    // 1, Drama 2. The series change in the same way, Anime 1 before Crime 3.
    EXPECT_EQ(namesOf(awaitSettled(moviesCatalogueProvider)), (QStringList{"Comedy", "Action", "Drama"}));
    EXPECT_EQ(namesOf(awaitSettled(seriesCatalogueProvider)), (QStringList{"Anime", "Crime"}));
    // By display order News (1) would precede Sports (4), so this result can only come from the
    // saved position.
    EXPECT_EQ(namesOf(awaitSettled(liveCatalogueProvider)), (QStringList{"Sports", "News"}))
        << "the positioned category leads";
    EXPECT_EQ(awaitSettled(categoryOrderMapProvider), (QHash<QString, qint64>{{"l-sports", 0}}));

    // Once no position is left, the films return to source by source order.
    tavix::test::waitFor(actions->resetOrder(QStringLiteral("live")));
    EXPECT_EQ(namesOf(awaitSettled(moviesCatalogueProvider)), (QStringList{"Action", "Drama", "Comedy"}));
}

TEST_F(CatalogueProvidersTest, HiddenCategoriesTakeNoPlaceAndTheBatchGrows) {
    s1 = addSource(profileA, QStringLiteral("One"));
    for (int i = 0; i < 140; ++i) {
        // Category ids are padded to three digits, while the film ids below are not, so film f-1
        // belongs to cat-001.
        const QString id = QStringLiteral("cat-%1").arg(i, 3, 10, QLatin1Char('0'));
        addCategory(id, s1, QStringLiteral("Cat %1").arg(i, 3, 10, QLatin1Char('0')), "movie", i);
        addChannel(QStringLiteral("f-%1").arg(i), s1, "movie", i, id);
    }
    // cat-000 is hidden; the only film of cat-001 also sits in a hidden
    // category, so cat-001 has nothing left to show.
    addCategory("hidden-extra", s1, "Extra", "series", 0);
    // A film in two categories disappears from both when one of them is hidden, even though the
    // hidden one here is of type series.
    link("f-1", "hidden-extra");
    backend.setProfileState(profileA, QStringLiteral("hidden"),
                            QJsonArray{fakes::FakeSyncRoutes::hiddenEntry("cat-000", s1),
                                       fakes::FakeSyncRoutes::hiddenEntry("hidden-extra", s1)});
    makeContainer();

    auto movies = await(moviesCatalogueProvider);
    // The batch of 30 is counted after hidden categories are removed but before emptied ones are
    // dropped. It therefore spans cat-001 to cat-030, and losing cat-001 leaves 29.
    EXPECT_EQ(movies.size(), 29) << "30 categories after the hidden one, one of them emptied by hiding";
    EXPECT_EQ(movies.first().id, QStringLiteral("cat-002"));
    EXPECT_EQ(movies.last().id, QStringLiteral("cat-030"))
        << "the hidden category took no place in the batch";

    auto& limit = container->notifier(categoryBatchLimitProvider(QStringLiteral("movie")));
    // grow adds 50 and returns the new limit, 30 to 80 and then 130. The emptied cat-001 still
    // uses one place each time, hence 79 and 129 rows.
    EXPECT_EQ(limit.grow(), 80);
    movies = awaitSettled(moviesCatalogueProvider);
    EXPECT_EQ(movies.size(), 79);
    EXPECT_EQ(limit.grow(), 130);
    EXPECT_EQ(awaitSettled(moviesCatalogueProvider).size(), 129);
    EXPECT_EQ(container->read(categoryBatchLimitProvider(QStringLiteral("series"))), 30)
        << "each type has its own batch";
}

TEST_F(CatalogueProvidersTest, KidsRowsStayFifteenPerCategory) {
    s1 = addSource(profileA, QStringLiteral("One"));
    addCategory("m-mixed", s1, "Mixed", "movie", 0);
    for (int i = 0; i < 40; ++i) {
        // Even numbers are rated 16 and not kids safe, odd ones 6 and kids safe, so 20 of the 40
        // films suit the age limit of 8 set below.
        const bool adult = i % 2 == 0;
        addChannel(QStringLiteral("f-%1").arg(i, 2, 10, QLatin1Char('0')), s1, "movie", i, "m-mixed",
                   [adult](LocalChannelsCompanion& row) {
                       row.tmdbCertificationAge = std::optional<qint64>(adult ? 16 : 6);
                       row.tmdbIsKidsSafe = std::optional<bool>(!adult);
                   });
    }
    kidsAge = 8;
    makeContainer();
    const auto movies = await(moviesCatalogueProvider);
    ASSERT_EQ(movies.size(), 1);
    // A full row of 15 shows that the age filter runs before the row limit. Cutting to the first
    // 15 films first would leave only the 7 odd ones among f-00 to f-14.
    EXPECT_EQ(movies.first().channels.size(), 15);
    // mid(2) drops the "f-" prefix, so the parity of the remaining number tells which rating the
    // film was seeded with.
    for (const Channel& channel : movies.first().channels)
        EXPECT_EQ(channel.id().mid(2).toInt() % 2, 1) << channel.id().toStdString() << " is not for kids";
}

TEST_F(CatalogueProvidersTest, RecentlyAddedRowsKeepOneCopyPerTitle) {
    s1 = addSource(profileA, QStringLiteral("One"));
    s2 = addSource(profileA, QStringLiteral("Two"));
    addCategory("m-all", s1, "All", "movie", 0);
    addCategory("m-hidden", s2, "Hidden", "movie", 0);
    const QDateTime now = clock->now();
    auto added = [now](qint64 minutesAgo, std::optional<qint64> tmdb, const QString& quality) {
        // The returned function runs inside addChannel, after this call has ended, so it must hold
        // copies of the arguments; capturing quality by reference would leave it dangling.
        return [=](LocalChannelsCompanion& row) {
            row.addedAt = std::optional<QDateTime>(now.addSecs(-60 * minutesAgo));
            row.tmdbId = tmdb;
            row.quality = quality;
        };
    };
    // The copies of title 7 sit in different sources, so deduplication has to work across sources.
    // The newer one is 1080p, the older one 4K.
    addChannel("new-1080", s1, "movie", 5, "m-all", added(1, 7, "1080p"));
    addChannel("other", s1, "movie", 6, "m-all", added(2, 8, "SD"));
    // This row and several below have no category, which must not keep them out of the rows.
    addChannel("old-4k", s2, "movie", 9, "", added(3, 7, "4K"));
    addChannel("show", s1, "series", 1, "", added(4, 11, "HD"));
    addChannel("hidden", s2, "movie", 1, "m-hidden", added(5, 12, "HD"));
    // 60 * 24 * 40 minutes is 40 days, old enough to fall outside the recently added rows.
    addChannel("ancient", s1, "movie", 1, "", added(60 * 24 * 40, 13, "HD"));
    // Its source id was never added to the profile, so being one minute old does not bring it into
    // the list.
    addChannel("foreign", QStringLiteral("not-mine"), "movie", 1, "", added(1, 14, "HD"));
    backend.setProfileState(profileA, QStringLiteral("hidden"),
                            QJsonArray{fakes::FakeSyncRoutes::hiddenEntry("m-hidden", s2)});
    makeContainer();
    // old-4k wins title 7 by quality and takes the place of new-1080, the newest row. It therefore
    // stands before "other", although it was itself added a minute earlier than that film.
    EXPECT_EQ(idsOf(await(recentlyAddedMoviesProvider)), (QStringList{"old-4k", "other"}));
    EXPECT_EQ(idsOf(await(recentlyAddedSeriesProvider)), (QStringList{"show"}));
    // The mixed list follows the same rules over both types; the show, added four minutes ago,
    // comes after the two films.
    EXPECT_EQ(idsOf(await(newContentProvider)), (QStringList{"old-4k", "other", "show"}));
}

TEST_F(CatalogueProvidersTest, HideAndShowActions) {
    seedTwoSources();
    addCategory("m-group", s2, "Playlist group", "m3u_group", 5);
    // The third argument makes this source inactive. Its category serves as the control for the
    // bulk action further down.
    const QString inactive = addSource(profileA, QStringLiteral("Off"), false);
    addCategory("m-off", inactive, "Off films", "movie", 0);
    makeContainer();
    ASSERT_EQ(namesOf(await(moviesCatalogueProvider)), (QStringList{"Action", "Drama", "Comedy"}));
    const auto actions = container->read(hiddenCategoryActionsProvider);
    const QString byLocal = QStringLiteral("/profiles/%1/hidden-categories/by-local").arg(profileA);
    const QString list = QStringLiteral("/profiles/%1/hidden-categories").arg(profileA);

    // Degraded backend: refused before any request.
    container->read(apiHealthTrackerProvider)->recordFailure();
    try {
        tavix::test::waitFor(actions->hideByLocal("m-drama", "Drama", s1, "movie"));
        ADD_FAILURE() << "no OfflineActionException";
    } catch (const OfflineActionException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("unavailable_offline"));
    }
    EXPECT_THROW(tavix::test::waitFor(actions->hideAllByType("movie")), OfflineActionException);
    EXPECT_EQ(backend.requests(byLocal).size(), 0);
    // Without this the following calls would still be refused locally and would never meet the
    // injected 422.
    container->read(apiHealthTrackerProvider)->recordSuccess();

    // A refused request reaches the caller and nothing is read again.
    const int readsBefore = backend.requestCount("GET", list);
    // Failures are registered by route template with {p}, while the request counters take the path
    // with the real profile id. times(1) lets the identical call further down succeed.
    backend.injectFailure("POST", QStringLiteral("/profiles/{p}/hidden-categories/by-local"),
                          InjectedFailure::status(422).times(1));
    EXPECT_THROW(tavix::test::waitFor(actions->hideByLocal("m-drama", "Drama", s1, "movie")), RequestError);
    // Gives a wrongly triggered reload time to reach the backend; comparing the counts at once
    // could miss it.
    settle();
    EXPECT_EQ(backend.requestCount("GET", list), readsBefore);

    tavix::test::waitFor(actions->hideByLocal("m-drama", "Drama", s1, "movie"));
    EXPECT_EQ(namesOf(awaitSettled(moviesCatalogueProvider)), (QStringList{"Action", "Comedy"}));
    EXPECT_EQ(awaitSettled(hiddenCategoryLocalIdsProvider), (QSet<QString>{"m-drama"}));

    // Showing a category again uses the same path as hiding it, with DELETE and a body that names
    // the source and the local category id.
    tavix::test::waitFor(actions->unhideByLocal("m-drama", s1));
    const QJsonObject unhideBody = backend.requests(byLocal).last().json().object();
    EXPECT_EQ(backend.requests(byLocal).last().method, QByteArray("DELETE"));
    EXPECT_EQ(unhideBody, (QJsonObject{{"source_id", s1}, {"local_category_id", "m-drama"}}));
    EXPECT_EQ(namesOf(awaitSettled(moviesCatalogueProvider)), (QStringList{"Action", "Drama", "Comedy"}));

    // Bulk "movie" also hides the playlist groups, never an inactive source's.
    tavix::test::waitFor(actions->hideAllByType("movie"));
    QSet<QString> hiddenIds;
    // Reads what the backend stored rather than what the app believes, so requests that were never
    // sent would be noticed.
    for (const QJsonValue& entry : catalogueRoutes.hidden(profileA))
        hiddenIds << entry.toObject().value("local_category_id").toString();
    EXPECT_EQ(hiddenIds, (QSet<QString>{"m-action", "m-drama", "m-comedy", "m-group"}));
    EXPECT_TRUE(awaitSettled(moviesCatalogueProvider).isEmpty());

    // Single failures of a bulk action are ignored; the lists are read again.
    backend.injectFailure("DELETE", QStringLiteral("/profiles/{p}/hidden-categories/by-local"),
                          InjectedFailure::status(500).times(1));
    // Must be read before the bulk call, since the reload may already have started when that call
    // returns.
    const int readsBeforeBulk = backend.requestCount("GET", list);
    tavix::test::waitFor(actions->unhideAllByTypeAndSource("movie", s1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return backend.requestCount("GET", list) > readsBeforeBulk; }, 5000))
        << "the hidden list is read again";
    // Source one has two hidden film categories, so two DELETE requests go out and one fails. Of
    // the four hidden entries, 4 - 1 = 3 remain.
    EXPECT_EQ(catalogueRoutes.hidden(profileA).size(), 3) << "one of the two requests failed";
}

TEST_F(CatalogueProvidersTest, MergedLiveCategories) {
    s1 = addSource(profileA, QStringLiteral("One"));
    s2 = addSource(profileA, QStringLiteral("Two"));
    // The three Sports names differ in prefix and letter case but give one merge key. TV gives no
    // key and stays on its own.
    addCategory("l-fr", s1, "FR | Sports", "live", 7);
    addCategory("l-uk", s2, "UK | Sports", "live", 2);
    addCategory("l-sp", s2, "|DE| SPORTS", "live", 9);
    addCategory("l-tv", s1, "TV", "live", 5);
    // 40 live groups across the three: the first 20 in two copies each.
    for (int i = 0; i < 40; ++i) {
        const QString key = QStringLiteral("group-%1").arg(i, 2, 10, QLatin1Char('0'));
        // Channels with the same group key count as one channel with several qualities. The key is
        // captured by value because the loop makes a new one each round.
        auto withKey = [key](LocalChannelsCompanion& row) { row.liveGroupKey = std::optional<QString>(key); };
        addChannel(QStringLiteral("a-%1").arg(i, 2, 10, QLatin1Char('0')), s1, "live", i, "l-fr", withKey);
        if (i < 20)
            addChannel(QStringLiteral("b-%1").arg(i, 2, 10, QLatin1Char('0')), s2, "live", 100 + i, "l-sp",
                       withKey);
    }
    addChannel("tv-1", s1, "live", 1, "l-tv");
    addChannel("uk-1", s2, "live", 1, "l-uk");
    addCategory("l-hide", s1, "Hide", "series", 0);
    // Hides a-00, the representative of the first group, through a second category, although l-fr
    // itself stays visible.
    link("a-00", "l-hide");
    backend.setProfileState(profileA, QStringLiteral("hidden"),
                            QJsonArray{fakes::FakeSyncRoutes::hiddenEntry("l-hide", s1)});
    makeContainer();

    const auto merged = await(mergedLiveCatalogueProvider);
    ASSERT_EQ(merged.size(), 2);
    const CategoryWithChannels& sports = merged.first();
    EXPECT_EQ(sports.id, QStringLiteral("merged:sports"));
    // The merged category takes the lowest display order of its members, here 2 out of 7, 2 and 9.
    EXPECT_EQ(sports.displayOrder, 2);
    EXPECT_EQ(sports.name, QStringLiteral("Sports")) << "the shortest cleaned member name";
    // Members keep the catalogue walk: source one first, then source two by display order, so l-uk
    // (2) precedes l-sp (9).
    EXPECT_EQ(sports.memberCategoryIds, (QStringList{"l-fr", "l-uk", "l-sp"}));
    // The hidden group-00 is still counted here, unlike in the channel row below.
    EXPECT_EQ(sports.channelCount, 41) << "40 groups and the one of the UK member";
    EXPECT_EQ(sports.channels.size(), 14) << "15 groups, the hidden representative dropped after the limit";
    EXPECT_EQ(sports.channels.first().id(), QStringLiteral("a-01"));
    // a-01 and b-01 share group-01, so the row shows one channel with two variants.
    EXPECT_EQ(sports.channels.first().qualityVariantCount(), 2);
    EXPECT_EQ(sports.effectiveCategoryIds().size(), 3);
    EXPECT_EQ(merged.at(1).id, QStringLiteral("l-tv")) << "an unkeyed category is never merged";

    tavix::test::waitFor(preferences->setString(QStringLiteral("live_auto_merge"), QStringLiteral("false")));
    // The preference is written directly, so the provider has to be invalidated by hand to read
    // the new value.
    container->invalidate(liveAutoMergeProvider);
    // The four plain categories are l-fr, l-tv, l-uk and l-sp; l-hide is a series category and
    // does not count.
    EXPECT_EQ(awaitSettled(mergedLiveCatalogueProvider).size(), 4)
        << "auto-merge off: the plain live catalogue";
}

TEST_F(CatalogueProvidersTest, LiveAutoMergeIsOffOnlyForExactlyFalse) {
    makeContainer();
    // The stored text is compared as it stands, not parsed as a boolean: "False" and "0" both
    // leave merging on.
    for (const auto& [text, expected] : std::vector<std::pair<QString, bool>>{
             {"false", false}, {"False", true}, {"0", true}, {"", true}, {"true", true}}) {
        tavix::test::waitFor(preferences->setString(QStringLiteral("live_auto_merge"), text));
        container->invalidate(liveAutoMergeProvider);
        EXPECT_EQ(awaitSettled(liveAutoMergeProvider), expected) << text.toStdString();
    }
}

TEST_F(CatalogueProvidersTest, AProfileSwitchChangesEveryList) {
    seedTwoSources();
    const QString sB = addSource(profileB, QStringLiteral("Bee"));
    addCategory("b-western", sB, "Western", "movie", 0);
    addChannel("bf1", sB, "movie", 1, "b-western");
    addCategory("b-live", sB, "Bee live", "live", 0);
    addChannel("bl1", sB, "live", 1, "b-live");
    // Profile B gets hidden and order entries before anything is read, so the empty hidden set of
    // profile A below shows that the state is kept per profile.
    backend.setProfileState(profileB, QStringLiteral("hidden"),
                            QJsonArray{fakes::FakeSyncRoutes::hiddenEntry("b-live", sB)});
    catalogueRoutes.setOrders(
        profileB, "movie",
        QJsonArray{QJsonObject{
            {"category_id", "b-western"}, {"custom_order", 0}, {"name", "Western"}, {"type", "movie"}}});
    makeContainer();
    EXPECT_EQ(namesOf(await(moviesCatalogueProvider)).size(), 3);
    EXPECT_EQ(await(profileLiveSourceIdsProvider), (QStringList{s1, s2}));
    EXPECT_TRUE(await(hiddenCategoryLocalIdsProvider).isEmpty());

    // The container is kept, so the providers must notice the switch themselves; nothing is
    // invalidated by hand.
    setProfile(profileB);
    EXPECT_EQ(awaitSettled(sourcesProvider).size(), 1);
    EXPECT_EQ(namesOf(awaitSettled(moviesCatalogueProvider)), (QStringList{"Western"}));
    EXPECT_TRUE(awaitSettled(liveCatalogueProvider).isEmpty()) << "profile B hides its live category";
    EXPECT_EQ(awaitSettled(profileLiveSourceIdsProvider), (QStringList{sB}));
    EXPECT_EQ(awaitSettled(categoryOrderMapProvider), (QHash<QString, qint64>{{"b-western", 0}}));
}

// Every name the sync, boot-sync, freshness, guide-refresh and foreground
// paths reload resolves to a registered holder; the few the app has not built
// yet are listed by name and are really absent, so building one forces the
// list to shrink.
TEST_F(CatalogueProvidersTest, EveryReloadedCatalogueNameIsARegisteredHolder) {
    makeContainer();
    // The feed and history holders register from their own files.
    ASSERT_FALSE(popularMoviesProvider.name().isEmpty());
    ASSERT_FALSE(watchHistoryProvider.name().isEmpty());
    const QStringList pending = catalogueHoldersNotBuiltYet();
    QStringList names = catalogueViewHolders();
    names << catalogueHoldersAfterExternalSync() << catalogueHoldersAfterBootSync()
          << holdersReloadedAfterGuideRefresh() << liveCatalogueHolders();
    // The lists may overlap, and one check per name is enough.
    names.removeDuplicates();
    for (const QString& name : std::as_const(names)) {
        // Asking for one name at a time makes the result readable: one step means the holder is
        // registered, none means it is unknown.
        const auto steps = catalogueInvalidations(*container, {name});
        if (pending.contains(name))
            EXPECT_TRUE(steps.isEmpty()) << name.toStdString() << " is built now: take it off the pending list";
        else
            EXPECT_EQ(steps.size(), 1) << name.toStdString() << " is not registered";
    }
    // Unknown names are skipped without an error, so a typing mistake in a reload list would go
    // unnoticed at run time. The loop above exists to catch that.
    EXPECT_TRUE(catalogueInvalidations(*container, {QStringLiteral("moviesCatalogProvider")}).isEmpty())
        << "a misspelt name reloads nothing";
}

TEST_F(CatalogueProvidersTest, ASyncReloadsTheCatalogueViewsByName) {
    seedTwoSources();
    makeContainer();
    for (const QString& name : catalogueViewHolders()) {
        if (name.startsWith(QLatin1String("popular")) || name.startsWith(QLatin1String("recommendations")))
            continue;
        EXPECT_EQ(catalogueInvalidations(*container, {name}).size(), 1)
            << name.toStdString() << " is not registered";
    }
    for (const QString& name : catalogueHoldersAfterExternalSync()) {
        if (name.startsWith(QLatin1String("hidden")) || name == QLatin1String("allCategoriesProvider")) {
            EXPECT_EQ(catalogueInvalidations(*container, {name}).size(), 1) << name.toStdString();
        }
    }
    // Loads the list before the new rows are added, so the later result has to come from a reload
    // and not from a first read.
    ASSERT_EQ(await(moviesCatalogueProvider).size(), 3);
    addCategory("m-new", s2, "New", "movie", 9);
    addChannel("f-new", s2, "movie", 9, "m-new");
    // Keeps a listener on the list during the reload; the subscription has to stay in scope until
    // the end of the test.
    ProviderSubscription watching = container->listen(moviesCatalogueProvider, [] {});
    invalidateAfterBootSync(*container);
    // With no custom order, source two comes last and its display orders are Comedy 0 and New 9,
    // so the new category ends the list.
    EXPECT_EQ(namesOf(awaitSettled(moviesCatalogueProvider)).last(), QStringLiteral("New"));
}

}  // namespace
}  // namespace tavix
