/*
 * Checks the grids that page through a profile's titles, and the genre list beside them. Without a
 * filter a grid reads the local catalogue 60 rows at a time; with a genre or platform it asks the
 * backend for a page of titles and keeps those it can match to visible local rows of the profile.
 * Each test fills the catalogue and the fake backend, then calls makeContainer, picks a filter
 * with choose and reads the grid through result, which waits for loading to end. loadMore appends
 * the next page, and the backend's request log shows what was asked.
 */
#include <QJsonArray>
#include <QUrlQuery>

#include "catalogue_test_support.h"
#include "fakes/backend/fake_browse_routes.h"
#include "fakes/backend/fake_sync_routes.h"
#include "providers/browse_providers.h"

namespace tavix {
namespace {

using Query = QList<std::pair<QString, QString>>;
using fakes::FakeBrowseRoutes;

// The browse holders over a real catalogue file and a FakeBackend that
// answers genres_v3 and browse_v3.
class BrowseHoldersTest : public test::CatalogueHoldersTest {
protected:
    BrowseNotifier& grid(const QString& type) { return container->notifier(browseProvider(type)); }

    // Waits until the grid holds a settled state (data or error).
    BrowseNotifier& settled(const QString& type) {
        // Loading a further page is tracked apart from the grid's own loading state, so both must
        // be over. On a timeout the failure is recorded and the notifier is still returned.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                settle();
                return !grid(type).state().isLoading() && !grid(type).isLoadingPage();
            },
            10000));
        return grid(type);
    }
    BrowseResult result(const QString& type) {
        BrowseNotifier& notifier = settled(type);
        // An error fails the test but does not stop it; the empty result returned then keeps
        // value() from being called on a state that has none.
        if (notifier.state().hasError())
            ADD_FAILURE() << notifier.state().errorText().toStdString();
        return notifier.state().hasValue() ? notifier.state().value() : BrowseResult();
    }
    void choose(const QString& type, const BrowseFilter& filter) {
        // copyWith puts the grid's type into the filter, so tests need to set only the genre,
        // platform or country.
        container->notifier(browseFilterCacheProvider(type)).set(filter.copyWith(type));
    }
    void addFilm(const QString& id, const QString& sourceId, qint64 tmdbId, qint64 order) {
        // The tmdbId is what ties a local row to a title in the server's answer; the film gets no
        // category, so hiding a category does not touch it.
        addChannel(id, sourceId, QStringLiteral("movie"), order, QString(),
                   [tmdbId](LocalChannelsCompanion& row) { row.tmdbId = std::optional<qint64>(tmdbId); });
    }
    // The query items of the browse requests so far, in the order sent.
    QList<Query> browseQueries() const {
        // Only requests for profileA are taken. Values are decoded and kept in sending order, so
        // tests can compare plain text and also notice a changed order.
        QList<Query> queries;
        for (const auto& request :
             backend.requests(QStringLiteral("/profiles/%1/catalogue/browse_v3").arg(profileA))) {
            Query items;
            for (const auto& [key, value] : QUrlQuery(request.url).queryItems(QUrl::FullyDecoded))
                items.append({key, value});
            queries.append(items);
        }
        return queries;
    }
    static QStringList idsOf(const QList<Channel>& channels) {
        QStringList ids;
        for (const Channel& channel : channels)
            ids.append(channel.id());
        return ids;
    }

    // Built after the base class, so the backend it adds its routes to already exists.
    FakeBrowseRoutes browse{backend};
};

TEST(BrowseFilterTest, CopyWithSetsClearsOrKeepsEachField) {
    BrowseFilter start;
    start.genre = QStringLiteral("Drama");
    start.providerID = 8;
    start.country = QStringLiteral("FR");
    start.sort = QStringLiteral("rating");
    struct Case {
        const char* name;
        // Fields left out of the initialiser keep their defaults, which means "no change" for that
        // field.
        BrowseFilter::Changes changes;
        std::optional<QString> genre;
        std::optional<qint64> provider;
        std::optional<QString> country;
    };
    // For each field a given value wins, else its clear flag empties it, else the old value stays.
    // With genre "War" and clearGenre both set, the result is "War", while provider 8 and country
    // FR are kept.
    const QList<Case> cases{
        {"nothing given keeps all", {}, QStringLiteral("Drama"), 8, QStringLiteral("FR")},
        {"values replace",
         {.genre = QStringLiteral("Comedy"), .providerID = 9, .country = QStringLiteral("US")},
         QStringLiteral("Comedy"),
         9,
         QStringLiteral("US")},
        {"clear flags remove",
         {.clearGenre = true, .clearProviderID = true, .clearCountry = true},
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"a value wins over its clear flag",
         {.genre = QStringLiteral("War"), .clearGenre = true},
         QStringLiteral("War"),
         8,
         QStringLiteral("FR")},
        {"genre chosen, platform cleared",
         {.genre = QStringLiteral("Crime"), .clearProviderID = true, .clearCountry = true},
         QStringLiteral("Crime"),
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        const BrowseFilter next = start.copyWith(QStringLiteral("series"), c.changes);
        EXPECT_EQ(next.channelType, QStringLiteral("series")) << c.name;
        EXPECT_EQ(next.genre, c.genre) << c.name;
        EXPECT_EQ(next.providerID, c.provider) << c.name;
        EXPECT_EQ(next.country, c.country) << c.name;
        // The sort is not carried over: "rating" in the start filter comes out as "year" in each
        // case.
        EXPECT_EQ(next.sort, QStringLiteral("year")) << c.name;
    }
    // A default filter means the local catalogue; `start`, which copyWith has left as it was,
    // still needs the server.
    EXPECT_FALSE(BrowseFilter().isServerFiltered());
    EXPECT_TRUE(start.isServerFiltered());
}

TEST(BrowseServerQueryTest, ParametersGoInTheirOrder) {
    BrowseFilter genre;
    genre.genre = QStringLiteral("Action & Adventure");
    BrowseFilter platform;
    platform.providerID = 337;
    BrowseFilter platformFr = platform;
    platformFr.country = QStringLiteral("FR");
    QStringList asked;
    // Notes each call as type/country/id, so the test can check what the query builder asked for
    // as well as what it did with the answer.
    const PlatformNameLookup known = [&asked](const QString& type, const QString& country, qint64 id) {
        asked.append(QStringLiteral("%1/%2/%3").arg(type, country).arg(id));
        return std::optional<QString>(QStringLiteral("Disney Plus"));
    };
    // Stands for a platform list that has not arrived: the lookup can be called but knows no name.
    const PlatformNameLookup notLoaded = [](const QString&, const QString&, qint64) {
        return std::optional<QString>();
    };
    const Query head{{"type", "movie"}, {"limit", "60"}, {"sort", "year_desc"}};
    struct Case {
        const char* name;
        BrowseFilter filter;
        int page;
        QString cursor;
        PlatformNameLookup lookup;
        Query tail;
    };
    // The cursor is sent only from page 2 on and only if there is one. The provider goes out by
    // name, so an id whose name cannot be found is left out. In the case without a lookup the
    // empty function must not be called, and the cursor still goes out.
    const QList<Case> cases{
        {"genre, page 1", genre, 1, QString(), known, {{"genre", "Action & Adventure"}}},
        {"genre, page 1 ignores a stored cursor",
         genre,
         1,
         "after-60",
         known,
         {{"genre", "Action & Adventure"}}},
        {"genre, page 2 carries the cursor",
         genre,
         2,
         "after-60",
         known,
         {{"genre", "Action & Adventure"}, {"cursor", "after-60"}}},
        {"page 2 without a cursor sends none", genre, 2, QString(), known, {{"genre", "Action & Adventure"}}},
        {"platform by its name", platform, 1, QString(), known, {{"provider", "Disney Plus"}}},
        {"platform list not loaded: no provider", platform, 1, QString(), notLoaded, {}},
        {"no lookup at all: no provider",
         platform,
         3,
         "after-120",
         PlatformNameLookup(),
         {{"cursor", "after-120"}}},
        {"platform of a French list", platformFr, 1, QString(), known, {{"provider", "Disney Plus"}}},
    };
    // Query is a list, so the comparison also fixes the order: the three head items first, then
    // genre or provider, then cursor.
    for (const Case& c : cases)
        EXPECT_EQ(browseServerQuery(c.filter, "movie", c.page, c.cursor, c.lookup), head + c.tail) << c.name;
    // Two entries only: the genre cases were given the same lookup but have no provider id, so it
    // was not called for them.
    EXPECT_EQ(asked, (QStringList{"movie/US/337", "movie/FR/337"})) << "the country defaults to US";
}

TEST_F(BrowseHoldersTest, LocalCatalogueOf120TitlesPagesThreeTimes) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    const QString s2 = addSource(profileA, QStringLiteral("Two"));
    // Ids f-000 to f-119 with tmdbIds 1000 to 1119: two full pages of 60 and nothing left over,
    // the case where the grid cannot tell from page 2 that it has reached the end.
    for (int i = 0; i < 120; ++i)
        addFilm(QStringLiteral("f-%1").arg(i, 3, 10, QLatin1Char('0')), s1, 1000 + i, i);
    // A second copy of a title is one entry, not two; a series is another grid.
    addFilm(QStringLiteral("copy-of-0"), s2, 1000, 0);
    addChannel(QStringLiteral("s-1"), s1, QStringLiteral("series"), 0, QString());
    makeContainer();

    BrowseResult page = result("movie");
    EXPECT_EQ(page.channels.size(), 60);
    EXPECT_EQ(page.page, 1);
    EXPECT_TRUE(page.hasMore);
    EXPECT_EQ(page.total, 60) << "the local total is what is loaded";
    EXPECT_TRUE(page.channels.first().sourceId().isEmpty()) << "a light channel";
    EXPECT_EQ(page.channels.first().qualityVariantCount(), 1);

    // Two calls while the first runs append one page (page 2); no page is
    // ever appended twice.
    auto a = grid("movie").loadMore();
    auto b = grid("movie").loadMore();
    test::waitFor(a);
    test::waitFor(b);
    page = result("movie");
    EXPECT_EQ(page.channels.size(), 120);
    // The page is 2 if the second call was dropped, or 3 if it ran after page 2 was in. Page 3 is
    // empty, so there are 120 channels either way.
    EXPECT_GE(page.page, 2);
    const QStringList ids = idsOf(page.channels);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 120) << "no page appended twice";

    // Page 2 held exactly 60 rows, so page 3 is asked for: it is empty and ends paging.
    if (page.page == 2) {
        EXPECT_TRUE(page.hasMore) << "exactly 60 rows: there may be more";
        test::waitFor(grid("movie").loadMore());
        page = result("movie");
    }
    EXPECT_EQ(page.channels.size(), 120);
    EXPECT_EQ(page.page, 3);
    EXPECT_FALSE(page.hasMore);
    EXPECT_EQ(page.total, 120);
    // Once hasMore is false, a further call completes without moving the page number.
    test::waitFor(grid("movie").loadMore());
    EXPECT_EQ(result("movie").page, 3) << "the last page asks for nothing more";
    EXPECT_TRUE(browseQueries().isEmpty()) << "no filter: the backend is not asked";
}

TEST_F(BrowseHoldersTest, GenrePagesResolveWithinTheProfileAndFollowTheCursor) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    const QString foreign = addSource(profileB, QStringLiteral("Bob's"));
    addCategory("hidden-cat", s1, "Hidden", "movie", 0);
    QList<FakeBrowseRoutes::Title> titles;
    // 130 dramas, newest first by id; every fifth is not in the catalogue,
    // one only in another profile's source, one hidden.
    for (int i = 0; i < 130; ++i) {
        // Years fall as i grows, so the server's newest-first order is the order of i, and page 1
        // holds i = 0 to 59.
        const qint64 tmdbId = 5000 + i;
        titles.append({tmdbId, "movie", QStringLiteral("Drama %1").arg(i), 2030 - i, 6.5, {"Drama"}, {}});
        if (i % 5 == 4)
            continue;
        // Profile B owns this row, so the title is known to the catalogue file but must not appear
        // for profile A.
        if (i == 1)
            addFilm(QStringLiteral("foreign-%1").arg(i), foreign, tmdbId, i);
        else if (i == 2)
            addChannel(QStringLiteral("hidden-2"), s1, "movie", i, "hidden-cat",
                       [tmdbId](LocalChannelsCompanion& row) { row.tmdbId = std::optional<qint64>(tmdbId); });
        else
            addFilm(QStringLiteral("d-%1").arg(i, 3, 10, QLatin1Char('0')), s1, tmdbId, i);
    }
    // Has another genre, so the server must leave it out: the total below is 130, not 131.
    titles.append({9000, "movie", "Comedy", 2020, 7.0, {"Comedy"}, {}});
    browse.setTitles(titles);
    // The category is hidden in the profile's state on the backend and not in the local rows, so
    // the grid learns of it only once that state arrives.
    backend.setProfileState(profileA, QStringLiteral("hidden"),
                            QJsonArray{fakes::FakeSyncRoutes::hiddenEntry("hidden-cat", s1)});
    makeContainer();
    BrowseFilter drama;
    drama.genre = QStringLiteral("Drama");
    choose("movie", drama);

    BrowseResult page = result("movie");
    const QStringList first = idsOf(page.channels);
    // Of i = 0 to 59, the twelve with i % 5 == 4 have no local row, i = 1 is foreign and i = 2
    // hidden, which leaves 46. The page is not topped up from the next one.
    EXPECT_EQ(first.size(), 60 - 12 - 2) << "12 unknown ids, one foreign, one hidden";
    EXPECT_EQ(first.first(), QStringLiteral("d-000"));
    EXPECT_FALSE(first.contains(QStringLiteral("foreign-1")));
    EXPECT_FALSE(first.contains(QStringLiteral("hidden-2")));
    // The total counts the server's titles, including those the profile cannot show, so it stays
    // above the 102 channels found in the end.
    EXPECT_EQ(page.total, 130) << "the server's total shows before every page is in";
    EXPECT_TRUE(page.hasMore);
    // Title and year were given only to the backend's titles and not to addFilm, so the channel
    // takes them from the reply while its id is that of the local row.
    const Channel& shown = page.channels.first();
    EXPECT_EQ(shown.name(), QStringLiteral("Drama 0"));
    EXPECT_EQ(shown.tmdbTitleFr(), QStringLiteral("Drama 0 (VF)"));
    EXPECT_EQ(shown.tmdbYear(), 2030);
    EXPECT_TRUE(shown.streamUrl().isEmpty());

    // Each call is awaited before the next, since overlapping calls may be merged into one. Page 2
    // brings titles 60 to 119, page 3 the last 10.
    test::waitFor(grid("movie").loadMore());
    test::waitFor(grid("movie").loadMore());
    page = result("movie");
    EXPECT_EQ(page.page, 3);
    EXPECT_FALSE(page.hasMore) << "an empty next_cursor ends paging";
    // 130 titles less 26 without a local row (one in five), one foreign and one hidden: 102.
    EXPECT_EQ(page.channels.size(), 130 - 26 - 2);
    // Page 1 may be asked again when the hidden set arrives; later pages
    // follow the cursor of the page before.
    const Query head{{"type", "movie"}, {"limit", "60"}, {"sort", "year_desc"}, {"genre", "Drama"}};
    QList<Query> withCursor;
    // A query as long as the head is a page 1 request, which may occur more than once; a longer
    // one carries a cursor.
    for (const Query& query : browseQueries()) {
        if (query.size() == head.size())
            EXPECT_EQ(query, head);
        else
            withCursor.append(query);
    }
    // Each cursor must occur exactly once and in this order, so no later page is skipped or
    // fetched twice.
    EXPECT_EQ(withCursor, (QList<Query>{head + Query({{"cursor", "after-60"}}),
                                        head + Query({{"cursor", "after-120"}})}));
    const qsizetype asked = browseQueries().size();
    test::waitFor(grid("movie").loadMore());
    EXPECT_EQ(browseQueries().size(), asked) << "the last page asks for nothing more";
}

TEST_F(BrowseHoldersTest, AFailedServerPageKeepsTheChannelsWithoutAnError) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    QList<FakeBrowseRoutes::Title> titles;
    // 90 titles make one full page and a second of 30, so a further page really exists when the
    // failure comes.
    for (int i = 0; i < 90; ++i) {
        titles.append({7000 + i, "movie", QStringLiteral("War %1").arg(i), 2000, 6.0, {"War"}, {}});
        addFilm(QStringLiteral("w-%1").arg(i, 2, 10, QLatin1Char('0')), s1, 7000 + i, i);
    }
    browse.setTitles(titles);
    // The replies now carry no total, so the grid reports the 60 loaded channels although 90
    // titles match.
    browse.setReportsTotal(false);
    makeContainer();
    BrowseFilter war;
    war.genre = QStringLiteral("War");
    choose("movie", war);
    BrowseResult page = result("movie");
    ASSERT_EQ(page.channels.size(), 60);
    EXPECT_EQ(page.total, 60) << "without a server total: the number loaded";

    // Injected only after page 1 has settled, so it meets the request for page 2. The path is the
    // route's pattern and not the address of one profile.
    backend.injectFailure("GET", QStringLiteral("/profiles/{p}/catalogue/browse_v3"),
                          fakes::InjectedFailure::status(500));
    test::waitFor(grid("movie").loadMore());
    BrowseNotifier& notifier = settled("movie");
    EXPECT_FALSE(notifier.state().hasError());
    page = notifier.state().value();
    EXPECT_EQ(page.channels.size(), 60);
    EXPECT_EQ(page.total, 60);
    // The failed page is counted although it added nothing. With hasMore false, the grid does not
    // keep asking for it while the user scrolls.
    EXPECT_EQ(page.page, 2);
    EXPECT_FALSE(page.hasMore) << "the grid stops paging";
}

TEST_F(BrowseHoldersTest, AReplyOfAnotherShapeIsTheGridsError) {
    addSource(profileA, QStringLiteral("One"));
    // Takes the place of the browse route set up by the fixture. The reply succeeds as HTTP, but
    // `items` is a string where a list of titles is expected.
    backend.route(
        "GET", QStringLiteral("/profiles/{p}/catalogue/browse_v3"), [](const fakes::BackendRequest&) {
            return fakes::FakeResponse::json(QJsonObject{{QStringLiteral("items"), QStringLiteral("soon")}});
        });
    makeContainer();
    BrowseFilter crime;
    crime.genre = QStringLiteral("Crime");
    choose("series", crime);
    BrowseNotifier& notifier = settled("series");
    EXPECT_TRUE(notifier.state().hasError());
    // The grid holds no channels beside the error, so value() must not be called here.
    EXPECT_FALSE(notifier.state().hasValue());
}

TEST_F(BrowseHoldersTest, LiveIgnoresFiltersAndPagesBySourceOrder) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    // Id order and source order run against each other: l-00 has order 60 and l-60 has order 0.
    // Sorting by id would therefore put l-00 first and fail the check below.
    for (int i = 0; i < 61; ++i)
        addChannel(QStringLiteral("l-%1").arg(i, 2, 10, QLatin1Char('0')), s1, "live", 60 - i, QString());
    makeContainer();
    BrowseFilter news;
    news.genre = QStringLiteral("News");
    choose("live", news);
    BrowseResult page = result("live");
    ASSERT_EQ(page.channels.size(), 60);
    EXPECT_EQ(page.channels.first().id(), QStringLiteral("l-60")) << "lowest source order first";
    EXPECT_TRUE(page.hasMore);
    // Unlike the film grid, which reports the loaded 60 at this point, the live grid gives -1
    // until its last page is in.
    EXPECT_EQ(page.total, -1) << "not counted while more may follow";
    test::waitFor(grid("live").loadMore());
    page = result("live");
    EXPECT_EQ(page.channels.size(), 61);
    // Page 2 held one row, fewer than 60, so paging ends at once and no empty third page is
    // needed.
    EXPECT_FALSE(page.hasMore);
    EXPECT_EQ(page.total, 61);
    EXPECT_TRUE(browseQueries().isEmpty());
}

TEST_F(BrowseHoldersTest, ANewFilterStartsAgainAndRefreshShowsLoading) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    addFilm("a", s1, 1, 0);
    addFilm("b", s1, 2, 1);
    // The backend knows only tmdbId 2, so with the genre set just "b" can be matched, while the
    // local catalogue holds both films.
    browse.setTitles({{2, "movie", "B", 2001, 5.0, {"Drama"}, {"Netflix"}}});
    makeContainer();
    EXPECT_EQ(idsOf(result("movie").channels).size(), 2);

    BrowseFilter drama;
    drama.genre = QStringLiteral("Drama");
    choose("movie", drama);
    // The new filter can be read from the grid at once, before its titles have loaded.
    EXPECT_EQ(grid("movie").filter().genre, QStringLiteral("Drama"));
    EXPECT_EQ(idsOf(result("movie").channels), QStringList{"b"});

    // Not awaited yet, because the loading state can be seen only while the refresh is running.
    auto refreshing = grid("movie").refresh();
    EXPECT_TRUE(grid("movie").state().isLoading()) << "a refresh shows the loading state";
    test::waitFor(refreshing);
    // The refresh keeps the chosen filter: the same single title comes back, not the whole
    // catalogue.
    EXPECT_EQ(idsOf(result("movie").channels), QStringList{"b"});

    container->notifier(browseFilterCacheProvider("movie")).clear();
    EXPECT_FALSE(grid("movie").filter().isServerFiltered());
    EXPECT_EQ(idsOf(result("movie").channels).size(), 2) << "the local catalogue again";
}

TEST_F(BrowseHoldersTest, GenresOfFilmsAndSeriesOnlyAndEmptyOnFailure) {
    addSource(profileA, QStringLiteral("One"));
    browse.setGenres("movie", {"Action", "Drama"});
    makeContainer();
    const QString path = QStringLiteral("/profiles/%1/genres_v3").arg(profileA);
    EXPECT_EQ(await(genresProvider(GenresKey{"movie", "fr"})), (QStringList{"Action", "Drama"}));
    // Must stop the test on failure, since the next check takes the first request from this list.
    ASSERT_EQ(backend.requests(path).size(), 1);
    EXPECT_EQ(QUrlQuery(backend.requests(path).first().url).queryItems(),
              (QList<std::pair<QString, QString>>{{"type", "movie"}, {"lang", "fr"}}));
    // Live has no genre list: the answer is empty and the request count stays at 1.
    EXPECT_TRUE(await(genresProvider(GenresKey{"live", "en"})).isEmpty());
    EXPECT_EQ(backend.requests(path).size(), 1) << "no request for live";

    backend.injectFailure("GET", QStringLiteral("/profiles/{p}/genres_v3"),
                          fakes::InjectedFailure::status(500));
    // This type and language have not been read before, so the holder asks the backend, and the
    // 500 turns into an empty list, not an error.
    EXPECT_TRUE(await(genresProvider(GenresKey{"series", "en"})).isEmpty());
    // Holders are looked up by their names as plain text, so the compiler does not notice when one
    // is renamed; the count of 2 shows that both names are still found.
    EXPECT_EQ(catalogueInvalidations(*container,
                                     {QStringLiteral("genresProvider"), QStringLiteral("browseProvider")})
                  .size(),
              2)
        << "the boot sync reloads both by name";
}

}  // namespace
}  // namespace tavix
