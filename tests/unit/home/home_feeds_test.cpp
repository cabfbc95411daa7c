/*
 * Runs the providers behind the home feeds (popular, recommendations, coming soon, custom lists
 * and the visible sections) against a fake backend and a real catalogue database. A test first
 * sets up sources, rows and backend answers, then calls makeHomeContainer(), and then reads a feed
 * through settleFeed() or await(). The results are checked by channel ids, by the requests the
 * backend logged and, in some tests, by the SQL statements the database ran. The profile and kids
 * age are fixture state that the profile provider reads when it runs. Virtual time is shared by
 * the cache, the container and the tests, so ageing a stored answer means advancing the clock.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include "core/api/cache/cache_service.h"
#include "core/home/popular_feed.h"
#include "data/local/sql/sqlite_connection.h"
#include "fakes/backend/fake_home_feed_routes.h"
#include "fakes/backend/fake_sync_routes.h"
#include "models/custom_list.h"
#include "models/json_read_error.h"
#include "providers/cache_providers.h"
#include "providers/catalogue_providers.h"
#include "providers/custom_list_providers.h"
#include "providers/history_providers.h"
#include "providers/home_content_providers.h"
#include "providers/home_feed_providers.h"
#include "providers/virtual_favorite_providers.h"
#include "unit/catalogue/catalogue_test_support.h"

namespace tavix {
namespace {

using fakes::FakeHomeFeedRoutes;
using fakes::InjectedFailure;

QStringList feedIds(const QList<Channel>& channels) {
    QStringList ids;
    for (const Channel& c : channels)
        ids << c.id();
    return ids;
}

// The home feeds over a FakeBackend, a real catalogue file, an initialised
// response cache and virtual time.
class HomeFeedsTest : public test::CatalogueHoldersTest {
protected:
    // Builds the container the feeds run in and returns once the sources are loaded, so a feed
    // read afterwards does not start on an unfinished source list. Rows and backend answers are
    // normally set before this call. Entries in extra are added after the standard overrides,
    // which lets a test pin single providers to fixed values.
    void makeHomeContainer(std::vector<ProviderOverride> extra = {}) {
        AppConfig config;
        config.backendUrl = backend.apiBaseUrl();
        config.dataDir = dir.filePath(QStringLiteral("data"));
        config.configDir = dir.filePath(QStringLiteral("config"));
        cache = std::make_shared<CacheService>(config.dataDir, backend.apiBaseUrl(), clock);
        // The response cache has to be ready before the container hands it to a provider.
        test::waitFor(cache->init());
        std::vector<ProviderOverride> overrides{
            appConfigProvider.overrideWithValue(config),
            preferenceStoreProvider.overrideWithValue(preferences),
            secureStoreProvider.overrideWithValue(secrets),
            appDatabaseProvider.overrideWithValue(database),
            cacheServiceProvider.overrideWithValue(cache),
            currentProfileProvider.overrideWith([this](Ref&) -> QCoro::Task<Profile> {
                // currentProfile and kidsAge are read when this body runs, not when the container
                // is built. A test can therefore change them later, but the change shows only once
                // the provider runs again.
                QJsonObject json{{QStringLiteral("id"), currentProfile},
                                 {QStringLiteral("name"), QStringLiteral("Viewer")},
                                 {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}};
                // Without a kids age both fields stay out of the JSON, which gives an ordinary
                // profile.
                if (kidsAge) {
                    json.insert(QStringLiteral("is_kids"), true);
                    json.insert(QStringLiteral("kids_age"), *kidsAge);
                }
                co_return Profile::fromJson(json);
            }),
        };
        for (auto& override : extra)
            overrides.push_back(std::move(override));
        container = std::make_unique<ProviderContainer>(clock, std::move(overrides));
        await(sourcesProvider);
    }

    // Steps virtual time over the feeds' fixed waits until the holder settles.
    template <typename P>
    typename P::ValueType settleFeed(const P& provider) {
        // The first read starts the load; without it there would be nothing for the steps below to
        // move along.
        container->read(provider);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Each poll moves virtual time by 250 ms, while the limit of 10000 ms below is
                // real time. How far the clock moves thus depends on the number of polls, so a
                // test must not expect the time to be unchanged after this call.
                clock->advance(std::chrono::milliseconds(250));
                return !container->read(provider).isLoading();
            },
            10000));
        // The holder has settled by now, so this hands back its value, or throws if it settled on
        // an error.
        return await(provider);
    }

    // A film or series row with a TMDB id, title (cleaned name), rating and year.
    void title(const QString& id, const QString& sourceId, const QString& type, std::optional<qint64> tmdbId,
               const QString& name, double rating = 5.0, const QString& category = QString(),
               std::optional<qint64> year = 2020) {
        // The name goes into cleanedName, the column the name lookups are tested with. The year
        // defaults to 2020 unless the caller passes another, which matters for the match by title
        // and year below.
        addChannel(id, sourceId, type, 1, category, [&](LocalChannelsCompanion& row) {
            row.tmdbId = tmdbId;
            row.cleanedName = name;
            row.sourceRating = rating;
            row.year = year;
        });
    }

    // Hides the category for profileA only, whichever source it belongs to. The tests call it
    // before the container is built, so the hidden state is there when the feeds first load.
    void hideCategory(const QString& categoryId, const QString& sourceId) {
        backend.setProfileState(profileA, QStringLiteral("hidden"),
                                QJsonArray{fakes::FakeSyncRoutes::hiddenEntry(categoryId, sourceId)});
    }

    int requestsTo(const QString& path) { return backend.requestCount("GET", path); }

    // Writes a popular answer as if it had been stored ageMs ago by the virtual clock. There is
    // one entry per type, so a second call replaces the first. The write is waited for, so a feed
    // rebuilt right afterwards finds it.
    void storePopularCache(const QString& type, const QJsonArray& items, qint64 ageMs) {
        const QJsonObject entry{{QStringLiteral("timestamp"), clock->nowMs() - ageMs},
                                {QStringLiteral("items"), items}};
        test::waitFor(
            preferences->setString(popularCacheKey(type), QString::fromUtf8(QJsonDocument(entry).toJson())));
    }

    static QJsonObject comingSoonChannel(const QString& id, std::optional<qint64> tmdbId,
                                         const QString& type) {
        QJsonObject json{{QStringLiteral("id"), id},
                         {QStringLiteral("source_id"), QString()},
                         {QStringLiteral("name"), QStringLiteral("Soon ") + id},
                         {QStringLiteral("type"), type},
                         {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}};
        // A missing id leaves the key out altogether instead of storing a null.
        if (tmdbId)
            json.insert(QStringLiteral("tmdb_id"), *tmdbId);
        return json;
    }

    // Returns the statements seen so far that mention the channel table, so queries on other
    // tables do not disturb a count. The lock is needed because the observers can append from a
    // database thread while the test reads.
    QStringList catalogueStatements() {
        QMutexLocker lock(&statementsMutex);
        return statements.filter(QRegularExpression(QStringLiteral("local_channels")));
    }
    // Records the SQL from this call on. Tests call it after makeHomeContainer(), so the
    // statements for setting up and loading the sources are not counted.
    void observeStatements() {
        std::function<void(SqliteConnection&)> install = [this](SqliteConnection& connection) {
            connection.setStatementObserver([this](const QString& sql) {
                QMutexLocker lock(&statementsMutex);
                statements << sql;
            });
        };
        // Reads run on the read-only connection, writes on the writer.
        test::waitFor(database->runOnWriter<void>(install));
        test::waitFor(database->runOnReader<void>(install));
    }

    FakeHomeFeedRoutes feeds{backend};
    std::shared_ptr<CacheService> cache;
    QMutex statementsMutex;
    QStringList statements;
    QString s1;
};

TEST_F(HomeFeedsTest, PopularKeepsTitlesTheSourcesHoldInBackendOrder) {
    s1 = addSource(profileA, QStringLiteral("One"));
    addCategory("m-all", s1, "All", "movie", 0);
    // This category exists to be hidden further down; a row placed in it is one the profile must
    // not see.
    addCategory("m-hidden", s1, "Hidden", "movie", 1);
    QJsonArray items;
    // The loop gives TMDB ids 101 to 120 in order, so array index n holds id 101 + n. The
    // replacements below rely on this: index 14 is 115 and index 3 is 104.
    for (int i = 1; i <= 20; ++i)
        items.append(FakeHomeFeedRoutes::popularItem(100 + i, "movie", QStringLiteral("Film %1").arg(i)));
    // Held by TMDB id: 103, 107, 111 and 119 (a copy of 111 hidden).
    for (int tmdb : {103, 107, 111, 119})
        title(QStringLiteral("f%1").arg(tmdb), s1, "movie", tmdb, QStringLiteral("Film"), 5, "m-all");
    // Title 111 has a visible row as well, yet it is absent from the expected list: one copy in a
    // hidden category is enough to drop the title.
    title("f111-copy", s1, "movie", 111, "Film", 5, "m-hidden");
    // Held by its French title plus year only.
    QJsonObject french = FakeHomeFeedRoutes::popularItem(115, "movie", "The Hunt", 2019);
    // The row below matches neither by id nor by the main title "The Hunt", so only title_fr can
    // find it. Its year column keeps the default 2020 while the item says 2019; the matching year
    // stands in the name itself.
    french.insert(QStringLiteral("title_fr"), QStringLiteral("La Chasse"));
    items[14] = french;
    title("f-chasse", s1, "movie", std::nullopt, QStringLiteral("La Chasse (2019)"), 5, "m-all");
    // No TMDB id: cached but never kept, even with a row of its name.
    QJsonObject untracked{{QStringLiteral("channel_id"), QStringLiteral("ch-9")},
                          {QStringLiteral("title"), QStringLiteral("Film 4")}};
    // Replacing 104 leaves nineteen of the twenty items with a TMDB id. A row named "Film 4"
    // exists, so a lookup by name alone would wrongly bring this title in.
    items[3] = untracked;
    title("f-4", s1, "movie", std::nullopt, QStringLiteral("Film 4"), 5, "m-all");
    hideCategory("m-hidden", s1);
    feeds.setPopular(profileA, "movie", items);
    makeHomeContainer();
    observeStatements();

    const QList<Channel> popular = settleFeed(popularMoviesProvider);
    EXPECT_EQ(feedIds(popular), (QStringList{"tmdb:103", "tmdb:107", "tmdb:115", "tmdb:119"}));
    // The nineteen tracked titles are looked up together: one statement for
    // their TMDB ids, one for the names of those no row holds by id.
    EXPECT_EQ(catalogueStatements().size(), 2) << catalogueStatements().join('\n').toStdString();
    // A popular title comes from the backend's item and not from the local row: its id is "tmdb:"
    // plus the number, and its detail address uses the TMDB id.
    EXPECT_TRUE(popular.first().isRemote());
    EXPECT_EQ(popular.first().detailRoute(), QStringLiteral("/detail/movie/103"));
    const auto request = backend.requests(QStringLiteral("/profiles/%1/popular_v3").arg(profileA)).first();
    EXPECT_EQ(request.queryValue("type"), QStringLiteral("movie"));
    EXPECT_EQ(request.queryValue("limit"), QStringLiteral("20"));
    const auto stored = readPopularCache(*preferences, "movie", clock->nowMs());
    ASSERT_TRUE(stored);
    // The whole list of twenty is kept, not the four that passed, so the filter can be applied
    // again when the copy is read later.
    EXPECT_EQ(*stored, items) << "the raw answer is stored, untracked item included";
}

TEST_F(HomeFeedsTest, PopularFallsBackToTheBestRatedTitlesAndToAWeekOldCopy) {
    s1 = addSource(profileA, QStringLiteral("One"));
    addCategory("s-all", s1, "All", "series", 0);
    // The rows go in out of rating order, so the expected order 9.0, 6.5, 3.0, 0 can only come
    // from sorting. A rating of 0 puts a title last but does not exclude it.
    title("t1", s1, "series", 201, "Low", 3.0, "s-all");
    title("t2", s1, "series", 202, "High", 9.0, "s-all");
    title("t3", s1, "series", 203, "Mid", 6.5, "s-all");
    title("t4", s1, "series", 204, "Unrated", 0, "s-all");
    makeHomeContainer();

    // An empty answer: the local best-rated titles, and the empty answer is stored.
    QList<Channel> popular = settleFeed(popularSeriesProvider);
    EXPECT_EQ(feedIds(popular), (QStringList{"tmdb:202", "tmdb:203", "tmdb:201", "tmdb:204"}));
    // An empty array is a stored answer and differs from having no entry at all, which would read
    // as an empty optional and fail this check.
    EXPECT_EQ(readPopularCache(*preferences, "series", clock->nowMs()), QJsonArray());

    // A failing backend: a copy of six days stands in, one of eight does not.
    // The HTTP layer's own stored answer would stand in first; without it
    // (emptied, as after a TMDB matching) the feed's copy decides.
    test::waitFor(cache->clear());
    backend.injectFailure("GET", QStringLiteral("/profiles/{p}/popular_v3"), InjectedFailure::status(503));
    struct Case {
        const char* what;
        qint64 ageDays;
        QStringList expected;
    };
    const QList<Case> cases{
        {"six days", 6, {"tmdb:203"}},
        {"eight days", 8, {"tmdb:202", "tmdb:203", "tmdb:201", "tmdb:204"}},
    };
    for (const Case& c : cases) {
        // Title 999 has no local row, so a copy that is used yields only 203. The fallback yields
        // all four rows, which makes the two outcomes easy to tell apart. Storing here also
        // overwrites the empty answer left by the first part.
        storePopularCache("series",
                          {FakeHomeFeedRoutes::popularItem(203, "series", "Mid"),
                           FakeHomeFeedRoutes::popularItem(999, "series", "Elsewhere")},
                          c.ageDays * 24 * 3600 * 1000);
        // The holder still has its earlier result; without this the loop would compare that
        // instead of reading the new copy.
        container->invalidate(popularSeriesProvider);
        EXPECT_EQ(feedIds(settleFeed(popularSeriesProvider)), c.expected) << c.what;
    }
}

TEST_F(HomeFeedsTest, PopularFollowsAProfileSwitchAndTheKidsRule) {
    s1 = addSource(profileA, QStringLiteral("One"));
    const QString s2 = addSource(profileB, QStringLiteral("Two"));
    addCategory("m-a", s1, "A", "movie", 0);
    addCategory("m-b", s2, "B", "movie", 0);
    title("fa", s1, "movie", 301, "Grown", 8, "m-a");
    // These rows are added directly because title() does not set the certification columns the age
    // rule needs.
    addChannel("fb", s2, "movie", 1, "m-b", [](LocalChannelsCompanion& row) {
        row.tmdbId = 302;
        row.tmdbCertificationAge = 16;
    });
    addChannel("fb-kids", s2, "movie", 2, "m-b", [](LocalChannelsCompanion& row) {
        row.tmdbId = 303;
        row.tmdbCertificationAge = 6;
        row.tmdbIsKidsSafe = true;
    });
    feeds.setPopular(profileA, "movie", {FakeHomeFeedRoutes::popularItem(301, "movie", "Grown")});
    feeds.setPopular(profileB, "movie",
                     {FakeHomeFeedRoutes::popularItem(302, "movie", "Teen"),
                      FakeHomeFeedRoutes::popularItem(303, "movie", "Kids")});
    makeHomeContainer();
    EXPECT_EQ(feedIds(settleFeed(popularMoviesProvider)), QStringList{"tmdb:301"});

    // A kids profile: the previous profile's titles go, and the age rule holds.
    kidsAge = 10;
    setProfile(profileB);
    container->invalidate(sourcesProvider);
    await(sourcesProvider);
    EXPECT_EQ(feedIds(settleFeed(popularMoviesProvider)), QStringList{"tmdb:303"});
}

TEST_F(HomeFeedsTest, RecommendationsResolveEachIdOnceFromItsFirstEntry) {
    s1 = addSource(profileA, QStringLiteral("One"));
    addCategory("m-all", s1, "All", "movie", 0);
    addCategory("s-all", s1, "All S", "series", 0);
    addCategory("m-hidden", s1, "Hidden", "movie", 1);
    // 401 is listed twice by the backend, 402 is held both as film and as series, 403 sits in the
    // hidden category, and 405 is held as a film but first offered as "tv". Nothing is held for
    // 404 and 406.
    title("m-dup", s1, "movie", 401, "Dup", 7, "m-all");
    title("m-both", s1, "movie", 402, "Both film", 7, "m-all");
    title("s-both", s1, "series", 402, "Both series", 7, "s-all");
    title("m-hid", s1, "movie", 403, "Hidden", 7, "m-hidden");
    title("m-tv", s1, "movie", 405, "Via tv", 6, "m-all");
    hideCategory("m-hidden", s1);
    // A null type leaves the key out, which is how the typeless entry is made.
    const auto entry = [](qint64 tmdbId, const QJsonValue& type, const QString& title) {
        QJsonObject json{{QStringLiteral("tmdb_id"), tmdbId}, {QStringLiteral("title"), title}};
        if (!type.isNull())
            json.insert(QStringLiteral("type"), type);
        return json;
    };
    feeds.setRecommendations(profileA, {
                                           entry(405, "tv", "TV first"),
                                           entry(401, "movie", "First"),
                                           entry(401, "movie", "Second"),
                                           entry(402, "movie", "Film entry"),
                                           entry(404, "movie", "Not held"),
                                           entry(402, "series", "Series entry"),
                                           entry(403, "movie", "Hidden"),
                                           entry(405, "movie", "Movie entry"),
                                           entry(406, QJsonValue::Null, "Typeless"),
                                       });
    makeHomeContainer();

    const QList<Channel> recommended = settleFeed(recommendationsProvider);
    // Order follows the first place of each id in the answer: 405, 401, 402. The second 401 adds
    // nothing, 404 and 406 have no row and 403 is hidden. Unlike in the popular feed, the ids are
    // those of the local rows.
    EXPECT_EQ(feedIds(recommended), (QStringList{"m-tv", "m-dup", "s-both"}));
    // The "tv" entry only holds the place in the order; the name comes from the later "movie"
    // entry.
    EXPECT_EQ(recommended.at(0).name(), QStringLiteral("Movie entry"))
        << "a tv entry takes the supported one";
    EXPECT_EQ(recommended.at(1).name(), QStringLiteral("First"));
    // 402 mixes its two entries: the type, and so the row s-both, comes from the later one, while
    // the name still comes from the first.
    EXPECT_EQ(recommended.at(2).type(), QStringLiteral("series")) << "the later type wins";
    EXPECT_EQ(recommended.at(2).name(), QStringLiteral("Film entry")) << "built from the first entry";
    EXPECT_FALSE(recommended.at(0).isRemote());
    const auto request =
        backend.requests(QStringLiteral("/profiles/%1/recommendations").arg(profileA)).first();
    EXPECT_EQ(request.queryValue("v"), QStringLiteral("2"));
    EXPECT_EQ(request.queryValue("limit"), QStringLiteral("30"));
    // The general feed sends no type; the feed for a single type below does.
    EXPECT_FALSE(request.query.hasQueryItem(QStringLiteral("type")));

    EXPECT_EQ(feedIds(settleFeed(recommendationsForTypeProvider(QStringLiteral("series")))),
              QStringList{"s-both"});
    // The request log still holds the earlier request without a type, so the last entry is the one
    // to look at.
    EXPECT_EQ(backend.requests(QStringLiteral("/profiles/%1/recommendations").arg(profileA))
                  .last()
                  .queryValue("type"),
              QStringLiteral("series"));
}

TEST_F(HomeFeedsTest, EmptyOrFailingRecommendationsAskNothingOfTheCatalogue) {
    s1 = addSource(profileA, QStringLiteral("One"));
    makeHomeContainer();
    observeStatements();
    // No recommendations were set for this profile, so the backend answers with none. The feed
    // must then stop before it queries the catalogue for an empty set of ids.
    EXPECT_TRUE(settleFeed(recommendationsProvider).isEmpty());
    EXPECT_EQ(requestsTo(QStringLiteral("/profiles/%1/recommendations").arg(profileA)), 1);
    EXPECT_TRUE(catalogueStatements().isEmpty()) << catalogueStatements().join('\n').toStdString();

    backend.injectFailure("GET", QStringLiteral("/profiles/{p}/recommendations"),
                          InjectedFailure::status(500));
    container->invalidate(recommendationsProvider);
    // The state is read after settling, since hasError() says nothing useful while the feed is
    // loading. Looking at the state also tells a swallowed failure from one that is kept as an
    // error.
    const auto state = [&] {
        settleFeed(recommendationsProvider);
        return container->read(recommendationsProvider);
    }();
    EXPECT_FALSE(state.hasError()) << "a failure reads as an empty list";
    EXPECT_TRUE(state.value().isEmpty());
}

TEST_F(HomeFeedsTest, ComingSoonLeavesOutHeldTitlesAndAsksOnceAWeek) {
    s1 = addSource(profileA, QStringLiteral("One"));
    const QString other = addSource(profileB, QStringLiteral("Other profile"));
    // The row belongs to a source of profileB while the feed is read as profileA, which shows that
    // the check for held titles looks beyond the current profile.
    title("held", other, "movie", 501, "Held", 5);
    feeds.setComingSoon(profileA, {comingSoonChannel("coming_soon_501", 501, "movie"),
                                   comingSoonChannel("coming_soon_501s", 501, "series"),
                                   comingSoonChannel("coming_soon_x", std::nullopt, "movie"),
                                   comingSoonChannel("coming_soon_502", 502, "movie")});
    makeHomeContainer();
    const QString path = QStringLiteral("/profiles/%1/coming-soon").arg(profileA);

    // Film 501 is held and goes. Series 501 shares the number but not the type, and the title
    // without a TMDB id cannot be matched to a row, so both stay along with 502.
    EXPECT_EQ(feedIds(settleFeed(comingSoonProvider)),
              (QStringList{"coming_soon_501s", "coming_soon_x", "coming_soon_502"}))
        << "a copy in any source of the device removes the title, of its own type only";
    EXPECT_EQ(requestsTo(path), 1);
    EXPECT_EQ(backend.requests(path).first().queryValue("limit"), QStringLiteral("20"));

    clock->advance(std::chrono::hours(24 * 3));
    container->invalidate(comingSoonProvider);
    EXPECT_EQ(settleFeed(comingSoonProvider).size(), 3);
    // The count is read only after settling, so a request sent in the background would have a
    // chance to show up.
    settle();
    EXPECT_EQ(requestsTo(path), 1) << "within a week the stored answer serves";

    // Three days plus five make eight since the first answer, which is past the week.
    clock->advance(std::chrono::hours(24 * 5));
    container->invalidate(comingSoonProvider);
    settleFeed(comingSoonProvider);
    // The feed may settle before the new request reaches the backend, so the log is polled instead
    // of read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return requestsTo(path) >= 2; }, 5000))
        << "a week on, it asks the network again (the token is renewed on the way)";
}

TEST_F(HomeFeedsTest, KidsProfilesGetNoComingSoonAndNoRequest) {
    // The age has to be set before the container is built, because the profile is read while the
    // sources load.
    kidsAge = 8;
    feeds.setComingSoon(profileA, {comingSoonChannel("coming_soon_1", 1, "movie")});
    makeHomeContainer();
    // The backend does have a title to offer, so the empty result comes from the kids rule. A
    // plain await() is enough, with no virtual time to step through.
    EXPECT_TRUE(await(comingSoonProvider).isEmpty());
    EXPECT_EQ(requestsTo(QStringLiteral("/profiles/%1/coming-soon").arg(profileA)), 0);
}

TEST_F(HomeFeedsTest, ListsAndTheirPreviewPictures) {
    s1 = addSource(profileA, QStringLiteral("One"));
    addCategory("m-all", s1, "All", "movie", 0);
    title("local-film", s1, "movie", 601, "Local", 5, "m-all");
    // The three lists cover the preview cases: an address of its own, an address that is present
    // but empty, and no address at all.
    feeds.setLists(profileA, {FakeHomeFeedRoutes::listObject("l-own", "Own picture", 2, "https://p/own.jpg"),
                              FakeHomeFeedRoutes::listObject("l-empty", "Empty picture", 0, QString()),
                              FakeHomeFeedRoutes::listObject("l-items", "From items", 2)});
    QJsonObject withPoster = comingSoonChannel("remote-1", 700, "movie");
    withPoster.insert(QStringLiteral("tmdb_poster_url"), QStringLiteral("https://p/700.jpg"));
    // The items come as two arrays: full channels, then references by TMDB id. Of the references
    // 601 has a local row, 999 has none, and the bare number 3 is not an object; the last two are
    // left out without failing the read.
    feeds.setListItems(
        profileA, "l-items", {comingSoonChannel("remote-0", 699, "movie"), withPoster},
        {QJsonObject{{QStringLiteral("tmdb_id"), 601}, {QStringLiteral("content_type"), "movie"}},
         QJsonObject{{QStringLiteral("tmdb_id"), 999}, {QStringLiteral("content_type"), "movie"}},
         QJsonValue(3)});
    makeHomeContainer();

    const QList<CustomList> lists = await(customListsProvider);
    ASSERT_EQ(lists.size(), 3);
    EXPECT_EQ(lists.at(0).itemCount(), 2);
    EXPECT_EQ(feedIds(await(customListItemsProvider(QStringLiteral("l-items")))),
              (QStringList{"remote-0", "remote-1", "local-film"}))
        << "channels first, then the references the catalogue resolves";
    EXPECT_EQ(await(listPreviewUrlProvider(QStringLiteral("l-own"))), QStringLiteral("https://p/own.jpg"));
    EXPECT_EQ(await(listPreviewUrlProvider(QStringLiteral("l-empty"))), QString())
        << "an empty address is kept, the items are not asked";
    EXPECT_EQ(requestsTo(QStringLiteral("/profiles/%1/lists/l-empty/items").arg(profileA)), 0);
    // remote-0 comes first but has no poster, so the preview moves on to remote-1, the first item
    // with a picture.
    EXPECT_EQ(await(listPreviewUrlProvider(QStringLiteral("l-items"))), QStringLiteral("https://p/700.jpg"));
    // An unknown list gives no value, which is distinct from the empty address of l-empty above.
    EXPECT_EQ(await(listPreviewUrlProvider(QStringLiteral("unknown"))), std::nullopt);
}

TEST_F(HomeFeedsTest, AListWithoutCreationTimeFailsTheWholeRead) {
    QJsonObject broken = FakeHomeFeedRoutes::listObject("l-2", "Broken", 1);
    // A single bad entry makes the read throw, so the intact list l-1 is not delivered either.
    // Callers get all lists or an error, never a part.
    broken.remove(QStringLiteral("created_at"));
    feeds.setLists(profileA, {FakeHomeFeedRoutes::listObject("l-1", "Fine", 1), broken});
    makeHomeContainer();
    EXPECT_THROW(await(customListsProvider), JsonReadError);
}

TEST_F(HomeFeedsTest, ComingSoonIsNotLoadedWhileTheLeadingFeedsAreEmpty) {
    // The source has no rows, so the popular feeds find nothing to fall back on and stay empty.
    s1 = addSource(profileA, QStringLiteral("One"));
    feeds.setComingSoon(profileA, {comingSoonChannel("coming_soon_1", 1, "movie")});
    // These six feeds are fixed to empty values. The remaining ones run for real and are empty
    // because the backend was given nothing for them.
    makeHomeContainer({
        continueWatchingProvider.overrideWithValue({}),
        recentlyWatchedProvider.overrideWithValue({}),
        homeFavoritesByTypeProvider.overrideWithValue({}),
        newContentProvider.overrideWithValue({}),
        recentlyAddedMoviesProvider.overrideWithValue({}),
        recentlyAddedSeriesProvider.overrideWithValue({}),
    });
    // The real feeds are loaded to the end first, so the sections are judged on feeds known to be
    // empty and not on feeds still loading.
    settleFeed(popularMoviesProvider);
    settleFeed(popularSeriesProvider);
    await(recommendationsProvider);
    await(customListsProvider);
    EXPECT_TRUE(container->read(homeVisibleSectionsProvider).isEmpty());
    EXPECT_FALSE(container->read(homeHasContentProvider));
    settle();
    const QString path = QStringLiteral("/profiles/%1/coming-soon").arg(profileA);
    // The backend has a coming soon title ready, so zero requests means the feed was never asked,
    // not that it came back empty.
    EXPECT_EQ(requestsTo(path), 0);

    // A list makes my lists show, and with it coming soon.
    feeds.setLists(profileA, {FakeHomeFeedRoutes::listObject("l-1", "Mine", 1)});
    // The lists were already read as empty; they must be loaded again before the new one can make
    // its section appear.
    container->invalidate(customListsProvider);
    await(customListsProvider);
    container->read(homeVisibleSectionsProvider);
    settleFeed(comingSoonProvider);
    EXPECT_EQ(container->read(homeVisibleSectionsProvider),
              (QList<HomeSection>{HomeSection::myLists, HomeSection::comingSoon}));
    // The screen can show sections and still report no content: these two sections do not count
    // towards it.
    EXPECT_FALSE(container->read(homeHasContentProvider)) << "lists and coming soon are no content";
    // This is the first request on this path, as the count above was still zero.
    EXPECT_EQ(requestsTo(path), 1);
}

}  // namespace
}  // namespace tavix
