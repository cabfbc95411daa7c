// The search page's model: the typing pause on virtual time, chips, filters
// and opening results.
#include <gtest/gtest.h>
#include <QVariantMap>

#include "core/search/search_screen_model.h"
#include "fakes/time/manual_clock.h"

namespace tavix {
namespace {

// Name, title and French title are all built from the id but start differently, so a check on the
// shown text reveals which of the three the model picked.
Channel entry(const QString& id, const QString& type, std::optional<qint64> tmdbId = std::nullopt,
              bool remote = false) {
    Channel::Details details;
    details.tmdbId = tmdbId;
    details.isRemote = remote;
    details.tmdbTitleFr = QStringLiteral("Titre ") + id;
    details.tmdbTitle = QStringLiteral("Title ") + id;
    return Channel(id, QStringLiteral("A"), QStringLiteral("Name ") + id, QString(), type,
                   QDateTime::fromSecsSinceEpoch(0), details);
}

// Each input of the model is a lambda that notes its call in a member, so a test can compare what
// the model asked for. The state is a plain member: a test changes it and then calls refresh() to
// have the model read it.
class SearchScreenModelTest : public ::testing::Test {
protected:
    SearchScreenModelTest() {
        SearchScreenInputs inputs;
        inputs.state = [this] { return state; };
        inputs.recents = [this] { return recents; };
        // A QCoro task starts at once and this one never suspends, so the query is on the list
        // before the call returns and the tests need no event loop.
        inputs.search = [this](QString query) -> QCoro::Task<void> {
            searches.append(query);
            co_return;
        };
        inputs.setTypeFilter = [this](std::optional<QString> filter) -> QCoro::Task<void> {
            // No filter is noted as "<all>", so that a call which takes the filter away still
            // leaves a visible entry.
            filters.append(filter.value_or(QStringLiteral("<all>")));
            co_return;
        };
        inputs.clear = [this] { ++clears; };
        inputs.addRecent = [this](QString query) { added.append(query); };
        inputs.removeRecent = [this](QString query) { removed.append(query); };
        inputs.clearRecents = [this] { ++recentClears; };
        inputs.push = [this](QString address) { pushed.append(address); };
        inputs.openLive = [this](QPointer<QObject>, Channel channel, QList<Channel> zapping, QString title) {
            liveOpened = channel.id();
            // Only the ids are kept, in the order handed over, which is enough to check the
            // zapping list.
            for (const Channel& c : zapping)
                liveZapping.append(c.id());
            liveTitle = title;
        };
        // The model and the test share this clock, so the typing pause ends only when a test
        // advances it.
        inputs.clock = clock;
        inputs.language = QStringLiteral("fr");
        model = std::make_unique<SearchScreenModel>(std::move(inputs));
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    SearchState state;
    QStringList recents;
    QStringList searches;
    QStringList filters;
    int clears = 0;
    QStringList added;
    QStringList removed;
    int recentClears = 0;
    QStringList pushed;
    QString liveOpened;
    QStringList liveZapping;
    QString liveTitle;
    // Declared last and so destroyed first, while the members that the model's lambdas write to
    // still exist.
    std::unique_ptr<SearchScreenModel> model;
};

// Each edit starts the 400 ms pause again. The letters come at 0, 150 and 300 ms, so the search is
// due at 700. At 699 nothing has run; one millisecond later a single search runs, with the last
// text.
TEST_F(SearchScreenModelTest, ThreeQuickLettersMakeOneSearchAfterThePause) {
    model->textEdited(QStringLiteral("n"));
    clock->advance(std::chrono::milliseconds(150));
    model->textEdited(QStringLiteral("ne"));
    clock->advance(std::chrono::milliseconds(150));
    model->textEdited(QStringLiteral("new"));
    clock->advance(std::chrono::milliseconds(399));
    EXPECT_TRUE(searches.isEmpty());
    EXPECT_TRUE(model->searchPending());
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(searches, QStringList{"new"});
    EXPECT_FALSE(model->searchPending());
}

// The cross does not wait for the pause and also cancels it. The second that follows is well over
// 400 ms, so a timer left running would show up as a search for "dune".
TEST_F(SearchScreenModelTest, TheCrossClearsAtOnceAndDropsThePendingSearch) {
    model->textEdited(QStringLiteral("dune"));
    model->clearField();
    EXPECT_EQ(clears, 1);
    clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(searches.isEmpty());
}

// Choosing a chip searches at once and replaces the pending "du". The second check, after the
// pause would have ended, shows that the typed text is not searched later.
TEST_F(SearchScreenModelTest, ARecentChipSearchesWithoutThePause) {
    model->textEdited(QStringLiteral("du"));
    model->chooseRecent(QStringLiteral("Dune"));
    EXPECT_EQ(searches, QStringList{"Dune"});
    clock->advance(std::chrono::seconds(1));
    EXPECT_EQ(searches, QStringList{"Dune"});
}

// close() has to stop the running pause, or a search would start for a page that has been left.
TEST_F(SearchScreenModelTest, LeavingDuringThePauseStartsNoSearch) {
    model->textEdited(QStringLiteral("dune"));
    model->close();
    clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(searches.isEmpty());
}

// An empty text from the filter chips means no filter and is passed on as nullopt. Repeating uses
// the query of the state just as it stands, outer spaces included.
TEST_F(SearchScreenModelTest, FiltersAndRepeat) {
    model->chooseFilter(QString());
    model->chooseFilter(QStringLiteral("movie"));
    EXPECT_EQ(filters, (QStringList{"<all>", "movie"}));
    state.query = QStringLiteral(" dune ");
    model->refresh();
    model->repeatSearch();
    EXPECT_EQ(searches, QStringList{" dune "});
}

// With no query the page is idle. Otherwise the filter decides first: under "actors" only the
// actor fields count, another filter shows results as a grid, and no filter shows sections, even
// if actors are all there is.
TEST_F(SearchScreenModelTest, ViewsFollowTheState) {
    EXPECT_EQ(model->view(), "idle");
    struct Case {
        const char* what;
        SearchState state;
        QString view;
    };
    SearchState loading;
    loading.query = QStringLiteral("du");
    loading.isLoading = true;
    SearchState actorsLoading = loading;
    actorsLoading.typeFilter = QStringLiteral("actors");
    actorsLoading.isLoadingActors = true;
    // Copied from the loading states, so isLoading is still true here. The expected "noResults"
    // shows that under the actors filter isLoadingActors alone decides whether the page is
    // loading.
    SearchState actorsNone = actorsLoading;
    actorsNone.isLoadingActors = false;
    SearchState actorsFound = actorsNone;
    actorsFound.actors = {ActorSearchResult{7, QStringLiteral("Ada"), std::nullopt, std::nullopt}};
    SearchState nothing;
    nothing.query = QStringLiteral("x");
    SearchState sections = nothing;
    sections.results = {entry("m1", "movie")};
    SearchState grid = sections;
    grid.typeFilter = QStringLiteral("movie");
    SearchState onlyActors = nothing;
    onlyActors.actors = actorsFound.actors;
    const QList<Case> cases{{"loading", loading, "loading"},
                            {"actors loading", actorsLoading, "actorsLoading"},
                            {"no actors", actorsNone, "noResults"},
                            {"actors", actorsFound, "actors"},
                            {"one character", nothing, "noResults"},
                            {"sections", sections, "sections"},
                            {"grid", grid, "grid"},
                            {"only actors without a filter", onlyActors, "sections"}};
    for (const Case& c : cases)
        EXPECT_EQ(searchResultsView(c.state), c.view) << c.what;
}

// The index counts within the live section, not in the whole list: 2 means l3, which is fourth in
// the results. The player gets that section's channels for zapping, so m1 is not among them, and
// no page is pushed.
TEST_F(SearchScreenModelTest, OpeningALiveResultHandsOverItsSectionsLiveChannels) {
    state.query = QStringLiteral("news");
    state.results = {entry("m1", "movie"), entry("l1", "live"), entry("l2", "live"), entry("l3", "live")};
    model->refresh();
    model->openTitle(QStringLiteral("live"), 2);
    EXPECT_EQ(liveOpened, "l3");
    EXPECT_EQ(liveZapping, (QStringList{"l1", "l2", "l3"}));
    // The model's language is "fr", so the French title is chosen over the name and the other
    // title.
    EXPECT_EQ(liveTitle, "Titre l3");
    EXPECT_EQ(added, QStringList{"news"});
    EXPECT_TRUE(pushed.isEmpty());
}

// A remote title with a TMDB id opens its detail route, and a local one opens by its channel id.
// Each opening also records the query, so three openings add it three times.
TEST_F(SearchScreenModelTest, OpeningATitleRecordsTheQueryAndPushesItsDetailRoute) {
    state.query = QStringLiteral("dune");
    state.results = {entry("tmdb:438631", "movie", 438631, true), entry("local-1", "series")};
    model->refresh();
    model->openTitle(QStringLiteral("movies"), 0);
    model->openTitle(QStringLiteral("series"), 0);
    // The "results" section indexes the full list, so 1 is the series that was also index 0 of its
    // own section.
    model->openTitle(QStringLiteral("results"), 1);
    // Past the end of the section: nothing is pushed and the query is not recorded, which is why
    // both lists stop at three.
    model->openTitle(QStringLiteral("movies"), 5);
    EXPECT_EQ(pushed, (QStringList{"/detail/movie/438631", "/channel/local-1", "/channel/local-1"}));
    EXPECT_EQ(added, (QStringList{"dune", "dune", "dune"}));
}

// An empty known_for is shown as a dash and a missing photo as an empty text, so the page has a
// value for both. Opening an actor records the query as it was typed, spaces included.
TEST_F(SearchScreenModelTest, ActorsShowADashWithoutKnownForAndOpenTheirPage) {
    state.query = QStringLiteral(" ada ");
    state.typeFilter = QStringLiteral("actors");
    state.actors = {
        ActorSearchResult{7, QStringLiteral("Ada"), QString(), std::nullopt},
        ActorSearchResult{8, QStringLiteral("Bo"), QStringLiteral("Dune"), QStringLiteral("http://p/8.jpg")}};
    model->refresh();
    const QVariantList actors = model->actors();
    ASSERT_EQ(actors.size(), 2);
    EXPECT_EQ(actors[0].toMap().value("knownFor").toString(), "—");
    EXPECT_EQ(actors[0].toMap().value("photo").toString(), "");
    EXPECT_EQ(actors[1].toMap().value("knownFor").toString(), "Dune");
    model->openActor(1);
    EXPECT_EQ(pushed, QStringList{"/actor/8"});
    EXPECT_EQ(added, QStringList{" ada "});
}

}  // namespace
}  // namespace tavix
