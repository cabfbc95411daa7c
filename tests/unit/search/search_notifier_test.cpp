// SearchNotifier over FakeBackend on loopback and a real catalogue file.
#include "search_test_support.h"

namespace tavix::test {
namespace {

using SearchNotifierTest = SearchHoldersTest;
using fakes::FakeSearchRoutes;

// The text is kept in the state as typed, but its length is judged and it is sent without the
// outer spaces. " a " therefore counts as one letter and reaches neither the server nor the local
// rows, while " ab " counts as two and goes out as q=ab.
TEST_F(SearchNotifierTest, OneLetterBetweenSpacesSearchesNothing) {
    addRow("n1", "A", "movie", "Ab Film");
    makeContainer();
    tavix::test::waitFor(notifier().search(QStringLiteral(" a ")));
    EXPECT_EQ(state().query, " a ");
    EXPECT_FALSE(state().isLoading);
    EXPECT_TRUE(state().results.isEmpty());
    EXPECT_EQ(searchRequests(), 0);

    const SearchState two = searchFully(QStringLiteral(" ab "));
    EXPECT_EQ(two.query, " ab ");
    EXPECT_EQ(namesOf(two.results), QStringList{"Ab Film"});
    // Stops the test here if nothing was sent, because first() below needs a list that is not
    // empty.
    ASSERT_EQ(searchRequests(), 1);
    EXPECT_EQ(
        backend.requests(QStringLiteral("/profiles/") + profileId + "/search_v3").first().queryValue("q"),
        "ab");
}

// One server title meets three local rows named Dune. The first shares its TMDB id, the second has
// no id but the same name and year, so both give way to the server's entry. The 1984 row differs
// in year and stays, after the server's title.
TEST_F(SearchNotifierTest, MergesServerAndLocalResults) {
    addRow("dune-local", "A", "movie", "Dune", [](LocalChannelsCompanion& r) {
        r.tmdbId = 438631;
        r.year = 2021;
    });
    addRow("dune-nameonly", "A", "movie", "Dune", [](LocalChannelsCompanion& r) { r.year = 2021; });
    addRow("dune-1984", "B", "movie", "Dune", [](LocalChannelsCompanion& r) { r.year = 1984; });
    backend.search().addTitle(serverTitle(438631, "movie", "Dune", 2021));
    makeContainer();
    const SearchState found = searchFully(QStringLiteral("dune"));
    EXPECT_EQ(idsOf(found.results), (QStringList{"tmdb:438631", "dune-1984"}));
    // The total is that of the merged list: one server title and one local row, not the four
    // entries that went in.
    EXPECT_EQ(found.total, 2);
    EXPECT_FALSE(found.isLocalSearch);
    EXPECT_EQ(found.page, 1);
    EXPECT_FALSE(found.hasMore);
}

// Two rows with one TMDB id become a single result that counts both copies. "4K" ranks 4 and
// "1080p" ranks 3, so the 4K row stands for the title.
TEST_F(SearchNotifierTest, GroupsLocalCopiesUnderTheBestQuality) {
    addRow("dune-1080", "A", "movie", "Dune", [](LocalChannelsCompanion& r) {
        r.tmdbId = 438631;
        r.quality = QStringLiteral("1080p");
        // This copy has the lower source order, 1 against 5, so it would be shown if order were
        // compared before quality.
        r.sourceOrder = 1;
    });
    addRow("dune-4k", "B", "movie", "Dune", [](LocalChannelsCompanion& r) {
        r.tmdbId = 438631;
        r.quality = QStringLiteral("4K");
        r.sourceOrder = 5;
    });
    makeContainer();
    const SearchState found = searchFully(QStringLiteral("dune"));
    ASSERT_EQ(found.results.size(), 1);
    EXPECT_EQ(found.results[0].id(), "dune-4k");
    EXPECT_EQ(found.results[0].qualityVariantCount(), 2);
}

// Rows that share a live group key become one entry, shown by the row with the lowest source
// order. The film is added last yet listed first, because live groups come after the titles.
TEST_F(SearchNotifierTest, LiveGroupsFollowTheTitlesWithTheirVariantCount) {
    addRow("news-hd", "A", "live", "World News", [](LocalChannelsCompanion& r) {
        r.liveGroupKey = QStringLiteral("world news");
        r.sourceOrder = 1;
    });
    addRow("news-sd", "A", "live", "World News", [](LocalChannelsCompanion& r) {
        r.liveGroupKey = QStringLiteral("world news");
        r.sourceOrder = 2;
    });
    addRow("film", "A", "movie", "News Film");
    makeContainer();
    const SearchState found = searchFully(QStringLiteral("news"));
    EXPECT_EQ(idsOf(found.results), (QStringList{"film", "news-hd"}));
    EXPECT_EQ(found.results[1].qualityVariantCount(), 2);
    EXPECT_EQ(found.live().size(), 1);
    EXPECT_EQ(found.movies().size(), 1);
}

// Live channels come from the local rows alone, so this filter must not cost a request. "News
// Film" matches the text too, and only its type keeps it out.
TEST_F(SearchNotifierTest, LiveFilterAsksTheBackendNothing) {
    addRow("news", "A", "live", "World News");
    addRow("film", "A", "movie", "News Film");
    makeContainer();
    // The filter is set while the query is still empty, so it is already in force when the first
    // search starts.
    tavix::test::waitFor(notifier().setTypeFilter(QStringLiteral("live")));
    const SearchState found = searchFully(QStringLiteral("news"));
    EXPECT_EQ(idsOf(found.results), QStringList{"news"});
    EXPECT_EQ(found.typeFilter, "live");
    EXPECT_EQ(searchRequests(), 0);
}

// With the "actors" filter the search fills the actors and leaves the results empty, even though
// "Ada Film" would match the text.
TEST_F(SearchNotifierTest, CastFilterCallsOnlyTheActorRoute) {
    addRow("film", "A", "movie", "Ada Film");
    backend.search().addActor(QJsonObject{{"id", 7}, {"name", "Ada Lovelace"}, {"known_for", "Engines"}});
    makeContainer();
    tavix::test::waitFor(notifier().setTypeFilter(QStringLiteral("actors")));
    // Awaiting the search is enough here: the actors are read straight afterwards, without waiting
    // for legsDone().
    tavix::test::waitFor(notifier().search(QStringLiteral("ada")));
    const SearchState found = state();
    ASSERT_EQ(found.actors.size(), 1);
    EXPECT_EQ(found.actors[0].name, "Ada Lovelace");
    EXPECT_FALSE(found.isLoadingActors);
    EXPECT_TRUE(found.results.isEmpty());
    EXPECT_EQ(searchRequests(), 0);
    EXPECT_EQ(backend.requestCount("GET", QStringLiteral("/profiles/") + profileId + "/search/actors"), 1);
}

// After a server error the local rows are still shown and flagged as a local search. When there
// are no local matches either, the flag stays false, and loading must still come to an end.
TEST_F(SearchNotifierTest, ServerFailureWithAndWithoutLocalResults) {
    addRow("a1", "A", "movie", "Storm One");
    addRow("a2", "A", "movie", "Storm Two");
    addRow("a3", "B", "series", "Storm Three");
    backend.injectFailure("GET", "/profiles/{p}/search_v3", fakes::InjectedFailure::status(500));
    makeContainer();
    const SearchState some = searchFully(QStringLiteral("storm"));
    EXPECT_EQ(some.results.size(), 3);
    EXPECT_TRUE(some.isLocalSearch);

    const SearchState none = searchFully(QStringLiteral("nothing here"));
    EXPECT_TRUE(none.results.isEmpty());
    EXPECT_FALSE(none.isLocalSearch);
    EXPECT_FALSE(none.isLoading);
}

// The reply arrives as valid JSON with the wrong shape, which searchItemsOf rejects with a
// JsonReadError. That has to end like a failed request, with the local rows kept and flagged as
// local.
TEST_F(SearchNotifierTest, MalformedServerReplyKeepsTheLocalResults) {
    addRow("a1", "A", "movie", "Storm One");
    backend.search().setSearchReply(QJsonObject{{"items", "not a list"}});
    makeContainer();
    const SearchState found = searchFully(QStringLiteral("storm"));
    EXPECT_EQ(idsOf(found.results), QStringList{"a1"});
    EXPECT_TRUE(found.isLocalSearch);
}

// A one-letter query finds nothing itself, but it must still make the older "ab" search outdated.
// Otherwise the results of "ab" would turn up under the query "a".
TEST_F(SearchNotifierTest, StaleSearchNeverPublishes) {
    addRow("ab", "A", "movie", "Ab Film");
    backend.search().addTitle(serverTitle(1, "movie", "Ab Server"));
    backend.search().setSearchDelay(std::chrono::milliseconds(300));
    makeContainer();
    // "ab" starts, then the second letter is deleted while its legs run.
    auto first = notifier().search(QStringLiteral("ab"));
    tavix::test::waitFor(notifier().search(QStringLiteral("a")));
    // The older search is awaited as well, so that anything it publishes is recorded before the
    // checks.
    tavix::test::waitFor(std::move(first));
    // This is longer than the 300 ms set as the search delay, and the event loop keeps running
    // meanwhile, so late replies can still come in.
    QTest::qWait(400);
    settle();
    EXPECT_EQ(state().query, "a");
    EXPECT_TRUE(state().results.isEmpty());
    // Looking at the final state alone would miss results that appeared for a moment and were then
    // replaced, so each published state is checked.
    for (const SearchState& seen : published)
        EXPECT_TRUE(seen.results.isEmpty()) << seen.query.toStdString();
}

// Two server titles carry the name of the hidden film. The one with TMDB id 55 matches the hidden
// row by id and is dropped; "remote-9" has no TMDB id, and the shared name alone does not hide it.
TEST_F(SearchNotifierTest, HiddenRowsAndServerTitlesWithAHiddenCopyAreLeftOut) {
    addRow("hidden-film", "A", "movie", "Secret Garden", [](LocalChannelsCompanion& r) { r.tmdbId = 55; });
    addRow("shown-film", "A", "movie", "Secret Life");
    // Must come before makeContainer(), which loads the hidden set while it sets up the container.
    hide("hidden-film", "A");
    backend.search().addTitle(serverTitle(55, "movie", "Secret Garden"));
    QJsonObject noId{{"id", "remote-9"}, {"type", "movie"}, {"title", "Secret Garden"}, {"year", 1993}};
    backend.search().addTitle(noId);
    makeContainer();
    const SearchState found = searchFully(QStringLiteral("secret"));
    EXPECT_EQ(idsOf(found.results), (QStringList{"remote-9", "shown-film"}));
}

// For age 8, the copy rated 6 passes and the one rated 18 does not. Server title 10 stays because
// its local copy passes, while title 12 is also rated 6 but has no copy here. Live rows are judged
// by tmdbIsKidsSafe instead of an age.
TEST_F(SearchNotifierTest, KidsProfileKeepsServerTitlesWithAPassingLocalCopyOnly) {
    // Has to precede makeContainer(), since the profile is read from kidsAge when its provider
    // runs there.
    makeKids(8);
    addRow("kids-film", "A", "movie", "Happy Bears", [](LocalChannelsCompanion& r) {
        r.tmdbId = 10;
        r.tmdbCertificationAge = 6;
    });
    addRow("grown-film", "A", "movie", "Happy Killers", [](LocalChannelsCompanion& r) {
        r.tmdbId = 11;
        r.tmdbCertificationAge = 18;
    });
    addRow("kids-live", "A", "live", "Happy Kids TV",
           [](LocalChannelsCompanion& r) { r.tmdbIsKidsSafe = true; });
    addRow("grown-live", "A", "live", "Happy Hour TV",
           [](LocalChannelsCompanion& r) { r.tmdbIsKidsSafe = false; });
    // The backend rates these for an 8-year-old; only one has a copy here.
    backend.search().addTitle(serverTitle(10, "movie", "Happy Bears", 2020, 6));
    backend.search().addTitle(serverTitle(12, "movie", "Happy Elsewhere", 2020, 6));
    makeContainer();
    const SearchState found = searchFully(QStringLiteral("happy"));
    EXPECT_EQ(idsOf(found.results), (QStringList{"tmdb:10", "kids-live"}));
}

TEST_F(SearchNotifierTest, ProfileSwitchPutsTheInitialStateBack) {
    addRow("a1", "A", "movie", "Storm One");
    makeContainer();
    searchFully(QStringLiteral("storm"));
    ASSERT_EQ(state().results.size(), 1);
    // The order matters: the overridden provider reads profileId when it runs, so the id must
    // change before invalidate() makes it run again.
    profileId = otherProfileId;
    container->invalidate(currentProfileProvider);
    tavix::test::waitFor(container->future(currentProfileProvider));
    settle();
    EXPECT_TRUE(state().query.isEmpty());
    EXPECT_TRUE(state().results.isEmpty());
}

// Choosing the filter that is already set is not ignored: it sends the current query again, which
// takes the count from 1 to 2.
TEST_F(SearchNotifierTest, SameFilterAgainRepeatsTheSearch) {
    addRow("a1", "A", "movie", "Storm One");
    makeContainer();
    tavix::test::waitFor(notifier().setTypeFilter(QStringLiteral("movie")));
    // The filter set before this had no query to send, so this search makes the first request.
    searchFully(QStringLiteral("storm"));
    ASSERT_EQ(searchRequests(), 1);
    tavix::test::waitFor(notifier().setTypeFilter(QStringLiteral("movie")));
    EXPECT_EQ(searchRequests(), 2);
    EXPECT_EQ(
        backend.requests(QStringLiteral("/profiles/") + profileId + "/search_v3").last().queryValue("type"),
        "movie");
    // With a one-letter query only the filter changes.
    tavix::test::waitFor(notifier().search(QStringLiteral("s")));
    tavix::test::waitFor(notifier().setTypeFilter(std::nullopt));
    // Still 2, because "s" is too short to send and taking the filter away does not change that.
    EXPECT_EQ(searchRequests(), 2);
    EXPECT_FALSE(state().typeFilter.has_value());
}

// The text is full of characters that mean something in a URL. It must arrive whole as the value
// of q, so "%41" may not turn into "A" and "&type=live" may not become a parameter.
TEST_F(SearchNotifierTest, TypedTextCannotChangeTheRequest) {
    makeContainer();
    const QString typed = QStringLiteral("a&type=live+b=c#d%41 é");
    searchFully(typed);
    const auto requests = backend.requests(QStringLiteral("/profiles/") + profileId + "/search_v3");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].queryValue("q"), typed.trimmed());
    // An unescaped "&" would split the text and show up here as extra items.
    EXPECT_EQ(requests[0].query.queryItems().size(), 2);
    EXPECT_TRUE(requests[0].queryValue("type").isEmpty());
}

// clear() takes effect before it returns, so the state is read with no waiting in between.
TEST_F(SearchNotifierTest, ClearPutsTheInitialStateBack) {
    addRow("a1", "A", "movie", "Storm One");
    makeContainer();
    searchFully(QStringLiteral("storm"));
    notifier().clear();
    EXPECT_TRUE(state().query.isEmpty());
    EXPECT_TRUE(state().results.isEmpty());
    EXPECT_FALSE(state().isLoading);
}

}  // namespace
}  // namespace tavix::test
