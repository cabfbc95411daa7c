// Discovery: the query's key and parameters, item reading, the per-profile
// holder over FakeBackend, and the wizard's choices.
#include <QJsonArray>

#include "core/search/discover_query.h"
#include "core/search/discover_wizard_model.h"
#include "models/json_read_error.h"
#include "providers/discover_providers.h"
#include "search_test_support.h"

namespace tavix::test {
namespace {

// Joins the parameters in the order the query returns them, so a comparison checks order as well
// as content. The 20 passed in is the page size that appears as limit.
QString parameterText(const DiscoverQuery& query) {
    QStringList pairs;
    for (const auto& [key, value] : query.parameters(20))
        pairs.append(key + QLatin1Char('=') + value);
    return pairs.join(QLatin1Char('&'));
}

TEST(DiscoverQueryTest, CacheKeyAndEquality) {
    DiscoverQuery query;
    query.type = QStringLiteral("series");
    query.genres = {18, 35};
    query.excludeGenres = {16};
    // Unset choices keep their place as "any", "false" or an empty part, so two different choices
    // cannot shift into the same key. The page number closes the key.
    EXPECT_EQ(query.cacheKey(), "series|18,35|ex16|any|any|false||false|false|1");
    DiscoverQuery same;
    same.type = QStringLiteral("series");
    same.genres = {18, 35};
    same.excludeGenres = {16};
    EXPECT_TRUE(query == same);
    // The page counts towards equality, so each page of the same choices is held as a separate
    // answer.
    same.page = 2;
    EXPECT_FALSE(query == same);
}

TEST(DiscoverQueryTest, ParametersInOrderAndOnlyWhenChosen) {
    DiscoverQuery plain;
    // Type, limit and page are sent even when nothing was chosen; the other parameters appear only
    // once set.
    EXPECT_EQ(parameterText(plain), "type=any&limit=20&page=1");
    DiscoverQuery full;
    full.type = QStringLiteral("movie");
    full.genres = {28, 35};
    full.excludeGenres = {16};
    full.runtime = QStringLiteral("short");
    full.year = QStringLiteral("recent");
    full.goodOnly = true;
    full.langOrigin = QStringLiteral("ja");
    full.excludeWatched = true;
    full.recoBoost = true;
    full.page = 3;
    EXPECT_EQ(
        parameterText(full),
        "type=movie&limit=20&page=3&genres=28,35&exclude_genres=16&runtime=short&year=recent&good_only=1&"
        "lang_origin=ja&exclude_watched=1&reco_boost=1");
}

TEST(DiscoverItemTest, ReadsItemsAsTmdbOnlyTitles) {
    // Four entries give three items, as the plain string is skipped. In the first, media_type
    // fills in for the missing type and the id 12.7 is cut to 12. The second has neither type nor
    // id. In the last, type "movie" wins over media_type "tv".
    const QList<DiscoverItem> items = discoverItemsOf(QJsonObject{
        {"items", QJsonArray{QJsonObject{{"media_type", "tv"}, {"title", "Show"}, {"tmdb_id", 12.7}},
                             QJsonObject{{"title", "Nothing"}, {"poster_url", ""}}, "not an object",
                             QJsonObject{{"type", "movie"},
                                         {"media_type", "tv"},
                                         {"tmdb_id", 5},
                                         {"year", 1999},
                                         {"poster_url", "http://p/5.jpg"},
                                         {"runtime", 100},
                                         {"genres", QJsonArray{18}}}}}});
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].type, "tv");
    EXPECT_EQ(items[0].tmdbId, 12);
    EXPECT_EQ(items[1].type, "");
    const Channel none = items[1].toChannel();
    // A missing id reads as 0 and an empty poster address as no poster, so the item still converts
    // to a channel.
    EXPECT_EQ(none.id(), "tmdb:0");
    EXPECT_FALSE(none.tmdbPosterUrl().has_value());
    const Channel film = items[2].toChannel();
    EXPECT_EQ(film.id(), "tmdb:5");
    EXPECT_EQ(film.type(), "movie");
    EXPECT_EQ(film.tmdbPosterUrl(), "http://p/5.jpg");
    EXPECT_EQ(film.tmdbYear(), 1999);
    EXPECT_FALSE(film.isRemote());
    EXPECT_EQ(film.qualityVariantCount(), 1);
    EXPECT_EQ(film.detailRoute(), "/detail/movie/5");

    // An absent list is a valid empty answer, whereas a field of the wrong JSON type throws: a
    // number for the list, text for the runtime, or a single number for the genres.
    EXPECT_TRUE(discoverItemsOf(QJsonObject{}).isEmpty());
    EXPECT_THROW(discoverItemsOf(QJsonObject{{"items", 3}}), JsonReadError);
    EXPECT_THROW(discoverItemsOf(QJsonObject{{"items", QJsonArray{QJsonObject{{"runtime", "long"}}}}}),
                 JsonReadError);
    EXPECT_THROW(discoverItemsOf(QJsonObject{{"items", QJsonArray{QJsonObject{{"genres", 18}}}}}),
                 JsonReadError);
}

// Adds to the shared search fixture a way to await a discovery answer and to count the requests
// behind it, so tests can tell a held answer from a new fetch.
class DiscoverHoldersTest : public SearchHoldersTest {
protected:
    // The profile is part of the path, so requests are counted for each profile separately.
    int discoverRequests(const QString& profile) {
        return backend.requestCount("GET", QStringLiteral("/profiles/") + profile + "/discover");
    }
    // Builds a new key on each call. An earlier answer is found again because profile and query
    // compare equal, not because the same object is passed.
    DiscoverAnswer answer(const QString& profile, const DiscoverQuery& query) {
        return tavix::test::waitFor(container->future(discoverProvider(DiscoverKey{profile, query})));
    }
};

TEST_F(DiscoverHoldersTest, OneFetchPerProfileAndQuery) {
    // With 20 picks to a page, 25 titles give a full first page, 5 on the second and none on the
    // third.
    for (int i = 0; i < 25; ++i)
        backend.search().addTitle(serverTitle(100 + i, "movie", QStringLiteral("Pick %1").arg(i), 2020, 6));
    makeContainer();
    DiscoverQuery query;
    query.type = QStringLiteral("movie");
    EXPECT_EQ(answer(profileId, query).items.size(), 20);
    // Built separately but equal to the first query, so it is served without a second request.
    DiscoverQuery again;
    again.type = QStringLiteral("movie");
    EXPECT_EQ(answer(profileId, again).items.size(), 20);
    EXPECT_EQ(discoverRequests(profileId), 1);
    // Another profile with the same choices asks for its own picks.
    answer(otherProfileId, query);
    EXPECT_EQ(discoverRequests(otherProfileId), 1);
    query.page = 2;
    EXPECT_EQ(answer(profileId, query).items.size(), 5);
    // Past the end the page is empty but not marked as failed, which keeps the end of the list
    // apart from an error.
    query.page = 3;
    EXPECT_TRUE(answer(profileId, query).items.isEmpty());
    EXPECT_FALSE(answer(profileId, query).failed);
}

TEST_F(DiscoverHoldersTest, AFailureIsAnEmptyPageFetchedAgainWhenShown) {
    backend.search().addTitle(serverTitle(100, "movie", "Pick", 2020, 6));
    // Only the first request fails, so a second fetch of the same query can succeed.
    backend.injectFailure("GET", "/profiles/{p}/discover", fakes::InjectedFailure::status(500).times(1));
    makeContainer();
    const DiscoverQuery query;
    const DiscoverAnswer failed = answer(profileId, query);
    // The server error arrives as an ordinary answer with its failed mark set; waiting for it does
    // not throw.
    EXPECT_TRUE(failed.failed);
    EXPECT_TRUE(failed.items.isEmpty());

    // With nothing chosen, the wizard asks for the same default query that has just failed. The
    // count of two requests below proves that the failed answer was not reused.
    std::unique_ptr<DiscoverWizardModel> wizard(makeDiscoverWizardModel(
        *container, "en", [](QString) {}, nullptr));
    wizard->seeResults();
    EXPECT_TRUE(QTest::qWaitFor([&] { return wizard->resultsStatus() == "data"; }, 10000));
    EXPECT_EQ(wizard->picks().size(), 1);
    EXPECT_EQ(discoverRequests(profileId), 2);
}

TEST_F(DiscoverHoldersTest, NewPicksPastTheLastPageStepsBack) {
    // Exactly one full page, so the second page exists only as an empty answer.
    for (int i = 0; i < 20; ++i)
        backend.search().addTitle(serverTitle(100 + i, "movie", QStringLiteral("Pick %1").arg(i), 2020, 6));
    makeContainer();
    QStringList opened;
    std::unique_ptr<DiscoverWizardModel> wizard(makeDiscoverWizardModel(
        *container, "en", [&](QString address) { opened.append(address); }, nullptr));
    wizard->seeResults();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->resultsStatus() == "data"; }, 10000));
    wizard->newPicks();
    // The page number moves at once, before the answer for that page has arrived.
    EXPECT_EQ(wizard->page(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->resultsStatus() != "loading"; }, 10000));
    // Work that is due on the manual clock runs only when asked, so it is run here before checking
    // that the wizard went back.
    clock->runDue();
    EXPECT_EQ(wizard->page(), 1);
    EXPECT_EQ(wizard->resultsStatus(), "data");
    // One request for each of the two pages. Returning to page one uses the answer already held.
    EXPECT_EQ(discoverRequests(profileId), 2);
    // The index starts at zero and the titles start at id 100, so pick 3 opens 103.
    wizard->openPick(3);
    EXPECT_EQ(opened, QStringList{"/detail/movie/103"});
}

TEST_F(DiscoverHoldersTest, KidsProfilesGetPicksRatedForTheirAge) {
    backend.search().addTitle(serverTitle(1, "movie", "Bears", 2020, 6));
    backend.search().addTitle(serverTitle(2, "movie", "Knives", 2020, 18));
    // Set before the container is built. The last argument of each title is its age rating: with a
    // limit of 8, the title rated 6 stays and the one rated 18 is left out.
    makeKids(8);
    makeContainer();
    const DiscoverAnswer picks = answer(profileId, DiscoverQuery());
    ASSERT_EQ(picks.items.size(), 1);
    EXPECT_EQ(picks.items[0].title, "Bears");
}

// The wizard's steps and the query it builds, on a stand-in answer source.
class DiscoverWizardTest : public ::testing::Test {
protected:
    DiscoverWizardTest() {
        DiscoverWizardInputs inputs;
        // An empty optional stands for an answer that has not arrived, so these tests see the
        // wizard's own state and never a result list.
        inputs.answer = [](const DiscoverQuery&) { return std::optional<DiscoverAnswer>(); };
        // Records the key of each query the wizard wants shown, which lets a test compare a whole
        // query as one string.
        inputs.show = [this](const DiscoverQuery& query) { shown.append(query.cacheKey()); };
        inputs.push = [](QString) {};
        inputs.clock = clock;
        wizard = std::make_unique<DiscoverWizardModel>(std::move(inputs), "tr");
    }
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    QStringList shown;
    // Declared after the list its callback appends to, so the wizard is destroyed before that
    // list.
    std::unique_ptr<DiscoverWizardModel> wizard;
};

TEST_F(DiscoverWizardTest, NothingChosenAsksForAnything) {
    // Two calls lead from step one to step three, the last step before the results.
    wizard->next();
    wizard->next();
    wizard->seeResults();
    EXPECT_EQ(shown, QStringList{"any||ex|any|any|false||false|false|1"});
}

TEST_F(DiscoverWizardTest, LengthFollowsTheTypeRules) {
    wizard->chooseType("movie");
    wizard->chooseRuntime("short");
    // The chosen length survives the change from "movie" to "any" but goes back to "any" for
    // "series".
    wizard->chooseType("any");
    EXPECT_EQ(wizard->query().runtime, "short");
    wizard->chooseType("series");
    EXPECT_EQ(wizard->query().runtime, "any");
}

TEST_F(DiscoverWizardTest, MoodsAreSortedAndAnimationCanBeExcluded) {
    wizard->toggleMood(35);
    wizard->toggleMood(28);
    wizard->toggleMood(16);
    // The second toggle of 16 takes it out again, leaving 28 and 35, sorted although 35 was chosen
    // first.
    wizard->toggleMood(16);
    EXPECT_EQ(wizard->query().genres, (QList<qint64>{28, 35}));
    wizard->toggleMood(16);
    // Hiding animation adds 16 to the excluded genres and leaves the mood choice alone, so 16 then
    // stands in both lists.
    wizard->setToggle("hideAnimation", true);
    EXPECT_EQ(wizard->query().genres, (QList<qint64>{16, 28, 35}));
    EXPECT_EQ(wizard->query().excludeGenres, QList<qint64>{16});
}

TEST_F(DiscoverWizardTest, BackRequestAtEachStep) {
    wizard->next();
    wizard->next();
    wizard->seeResults();
    // False means the wizard used the request itself. The first one only closes the results and
    // stays on step three; the next two go down a step each. True at step one tells the caller
    // that there is nothing left to go back to.
    EXPECT_FALSE(wizard->backRequest());
    EXPECT_FALSE(wizard->resultsShown());
    EXPECT_EQ(wizard->step(), 3);
    EXPECT_FALSE(wizard->backRequest());
    EXPECT_EQ(wizard->step(), 2);
    EXPECT_FALSE(wizard->backRequest());
    EXPECT_EQ(wizard->step(), 1);
    EXPECT_TRUE(wizard->backRequest());
}

TEST_F(DiscoverWizardTest, RefineReturnsToStepOneOnPageOne) {
    wizard->chooseEra("classic");
    wizard->next();
    wizard->next();
    wizard->seeResults();
    wizard->newPicks();
    // No answer ever arrives in this fixture, so nothing takes the wizard back from page two
    // before refine does.
    EXPECT_EQ(wizard->page(), 2);
    wizard->refine();
    EXPECT_EQ(wizard->step(), 1);
    EXPECT_EQ(wizard->page(), 1);
    EXPECT_FALSE(wizard->resultsShown());
    // Refining resets the position, not the choices.
    EXPECT_EQ(wizard->era(), "classic");
}

TEST_F(DiscoverWizardTest, MoodLabelsFollowTheLanguage) {
    const QVariantList moods = wizard->moods();
    ASSERT_EQ(moods.size(), 15);
    EXPECT_EQ(moods[0].toMap().value("label").toString(), "Komedi");
    // This emoji lies outside the 16-bit range, so it is built from UCS-4, which gives QString the
    // surrogate pair it needs.
    EXPECT_EQ(moods[12].toMap().value("emoji").toString(), QString::fromUcs4(U"\U0001F575\uFE0F"));
    // The show and push callbacks stay unset, as this wizard is only asked for its moods.
    DiscoverWizardInputs inputs;
    inputs.answer = [](const DiscoverQuery&) { return std::optional<DiscoverAnswer>(); };
    inputs.clock = clock;
    DiscoverWizardModel german(std::move(inputs), "de");
    // There are no German labels, so the English one is used.
    EXPECT_EQ(german.moods()[0].toMap().value("label").toString(), "Comedy");
}

}  // namespace
}  // namespace tavix::test
