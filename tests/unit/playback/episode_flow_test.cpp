// The episode flow of a player page (next-episode popup, hand-over, skip
// pills) against the stand-in backend, a real catalogue file, a fake engine
// and virtual time.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QPointer>

#include "core/player/player_session.h"
#include "fakes/backend/fake_history_routes.h"
#include "fakes/backend/fake_skip_segment_routes.h"
#include "fakes/player/fake_player_engine.h"
#include "l10n/translations.h"
#include "playback_harness.h"
#include "providers/player_session_providers.h"

namespace tavix::test::episode_flow {
namespace {

using fakes::FakePlayerEngine;
using std::chrono::milliseconds;

// The id links two things the tests set up separately: the series row in the catalogue and the
// segment replies of the backend. Segments are found only when both use the same one.
constexpr qint64 kTmdbId = 603;

// A player page over the harness's container with the engine, the route
// replacement and the pops recorded.
class EpisodePage {
public:
    explicit EpisodePage(PlaybackHarness& harness) : h(harness) {}

    // Starts a session from the kind of map a route carries, with the outside effects replaced.
    // The replacements capture this page, so it must stay in place for as long as the session
    // lives.
    PlayerSession& open(const QVariantMap& map) {
        auto launch = PlayerLaunch::fromExtra(map);
        EXPECT_TRUE(launch.has_value());
        auto deps = playerSessionDependencies(*h.container);
        // The session owns the engine and may delete it during a hand-over. The page keeps only a
        // guarded pointer, which turns null then instead of dangling.
        deps.createPlayer = [this] {
            auto made = std::make_unique<FakePlayerEngine>();
            engine = made.get();
            return made;
        };
        deps.popRoute = [this] { ++pops; };
        deps.ensureTmdbValidated = [](QString) {};
        // The number of stop requests is noted at the very moment the route is replaced. Counting
        // later could not tell whether the old stream was released before or after that.
        deps.replaceRoute = [this](QVariantMap next) {
            replacedWith << next;
            stopsWhenReplaced << h.count("DELETE", QStringLiteral("/streams/stop"));
        };
        session = std::make_unique<PlayerSession>(*launch, std::move(deps));
        session->start();
        return *session;
    }

    // The engine is null until the session asks for one, so both its existence and its first open
    // are polled for.
    bool waitForOpen() {
        return eventually([&] { return engine && !engine->opens().isEmpty(); });
    }

    // The engine reports `ms` of `durationMs`, playing, and a tick or two
    // goes by.
    void at(qint64 ms, qint64 durationMs) {
        // The duration comes before the position, so that the new position is measured against
        // this episode's length and not an earlier one.
        engine->emitDuration(durationMs);
        engine->emitPosition(ms);
        engine->emitPlaying(true);
        h.advanceSettled(milliseconds(600));
    }

    PlaybackHarness& h;
    std::unique_ptr<PlayerSession> session;
    QPointer<FakePlayerEngine> engine;
    int pops = 0;
    QList<QVariantMap> replacedWith;
    QList<int> stopsWhenReplaced;
};

class EpisodeFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        source = h.addSource(QStringLiteral("A"));
        h.makeContainer();
        LocalChannel series = PlaybackHarness::row(QStringLiteral("series"), source, "series", "Series");
        // Only this row gets the TMDB id; the last test adds a series without one for comparison.
        series.tmdbId = kTmdbId;
        h.addRow(series);
    }

    void TearDown() override { PlaybackHarness::settle(); }

    static QVariantMap episodeMap(int number, QVariantMap extra = {}) {
        QVariantMap map{{"streamUrl", QStringLiteral("http://cdn.example/s1e%1.mp4").arg(number)},
                        {"title", QStringLiteral("Episode %1").arg(number)},
                        {"channelId", "series"},
                        {"episodeId", QStringLiteral("ep%1").arg(number)},
                        {"episodeSeason", 1},
                        {"episodeNumber", number},
                        {"seriesTotalEpisodeCount", 8}};
        // Extra values go in last and insert() replaces an existing key, so a caller can override
        // a default such as the stream address or the channel id.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    // Nests episode 2 in the map of episode 1, which gives the session something to hand over to.
    // The extra values reach episode 1 only.
    static QVariantMap chainedMap(QVariantMap extra = {}) {
        extra.insert("nextEpisode", episodeMap(2));
        return episodeMap(1, extra);
    }

    // Opens the page and waits until the stored share and the segments
    // (when seeded) have loaded.
    PlayerSession& openLoaded(EpisodePage& page, const QVariantMap& map, int percent, bool segments) {
        PlayerSession& session = page.open(map);
        EXPECT_TRUE(page.waitForOpen());
        const auto loaded = [&] {
            return session.nextEpisodeTriggerPercentValue() == percent &&
                   (!segments || session.skipSegments().has_value());
        };
        // Virtual time moves on in small steps meanwhile: a backend request
        // may wait on the clock (its health, its retries). Each step waits
        // for the answers in real time first, so that a loaded machine does
        // not run the virtual clock into the requests' time-outs.
        for (int step = 0; step < 200 && !loaded(); ++step) {
            h.clock->advance(milliseconds(50));
            QElapsedTimer waited;
            waited.start();
            while (!loaded() && waited.elapsed() < 100)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_TRUE(loaded());
        return session;
    }

    // Stores the percentage as text. The tests call it before makeContainer(), so that the new
    // container starts out with the value.
    void setPercent(int percent) {
        h.setPreference(QStringLiteral("next_episode_trigger_percent"), QString::number(percent));
    }
    QString historyPath(const QString& tail = {}) const {
        return QStringLiteral("/profiles/%1/history/series").arg(h.profileId) + tail;
    }
    // Progress saves go to the bare history path; marking and totals use longer paths and are not
    // included. The backend keeps its records when the container is replaced, so a test running
    // several cases has to skip the writes of earlier ones.
    QList<QJsonObject> progressWrites() const {
        QList<QJsonObject> writes;
        for (const auto& request : h.backend.requests(historyPath())) {
            if (request.method == "POST")
                writes << request.json().object();
        }
        return writes;
    }

    PlaybackHarness h;
    QString source;
};

// One moment of a playback: where the engine is, what may happen meanwhile,
// and what the page shows afterwards.
struct Step {
    // The defaults describe a page with no popup, no pill and no hand-over, so a step names only
    // what should be visible. A step that leaves out popup thus demands that it is absent.
    qint64 positionMs;
    qint64 thenWaitMs = 0;
    bool popup = false;
    QString pill{};
    bool handingOver = false;
    bool cancelFirst = false;
};

// Plays each case step by step on a new page and compares popup, pill and hand-over after every
// step. The position is whatever the fake engine last reported; waiting moves the clock but not
// the position.
TEST_F(EpisodeFlowTest, WhenThePopupThePillAndTheHandOverCome) {
    const qint64 fortyMinutes = 2'400'000;
    struct Case {
        const char* name;
        int percent;
        qint64 durationMs;
        QJsonObject segments;
        QList<Step> steps;
        QVariantMap map{};
    };
    // At 95 % the popup is due at 0.95 × 2,400,000 = 2,280,000 ms, so 2,279,000 is still too
    // early. At 90 % it would come at 2,160,000, but an outro from 2,040,000 opens it sooner.
    // Credits ending at 2,398,500 leave 1,500 ms, too little for a pill. In the short clip 27,000
    // of 29,000 ms is 93 %, past the trigger, and still nothing shows. The catch-up programme is
    // at 94 % without a popup. Hand-over at the end is tested from 800 ms before it.
    const QList<Case> cases{
        {"95 % of a 40-minute episode: popup at 38:00, next at 38:10",
         95,
         fortyMinutes,
         {},
         {{.positionMs = 2'279'000},
          {.positionMs = 2'280'000, .popup = true},
          {.positionMs = 2'280'000, .thenWaitMs = 8'000, .popup = true},
          {.positionMs = 2'280'000, .thenWaitMs = 1'500, .popup = true, .handingOver = true}}},
        {"trigger off, outro 30 s before the end: credits pill, no popup, next at the end",
         0,
         fortyMinutes,
         {{"outro", fakes::FakeSkipSegmentRoutes::range(2'300'000, 2'370'000)}},
         {{.positionMs = 2'310'000, .pill = "outro"},
          {.positionMs = 2'380'000},
          {.positionMs = 2'399'200, .handingOver = true}}},
        {"trigger 90, outro from 85 %: the outro opens the popup, no credits pill",
         90,
         fortyMinutes,
         {{"outro", fakes::FakeSkipSegmentRoutes::range(2'040'000, 2'390'000)}},
         {{.positionMs = 2'000'000}, {.positionMs = 2'041'000, .popup = true}}},
        {"credits ending within 2 s of the end: no pill",
         0,
         fortyMinutes,
         {{"outro", fakes::FakeSkipSegmentRoutes::range(2'300'000, 2'398'500)}},
         {{.positionMs = 2'310'000}}},
        {"cancel: the popup never returns, the end still hands over",
         95,
         fortyMinutes,
         {},
         {{.positionMs = 2'300'000, .popup = true},
          {.positionMs = 2'350'000, .thenWaitMs = 12'000, .cancelFirst = true},
          {.positionMs = 2'399'500, .handingOver = true}}},
        {"under 30 s: never by share", 90, 29'000, {}, {{.positionMs = 27'000}}},
        {"a catch-up programme: no popup, next at its end",
         90,
         3'600'000,
         {},
         {{.positionMs = 3'400'000}, {.positionMs = 3'599'500, .handingOver = true}},
         {{"streamUrl",
           "http://panel.example/streaming/timeshift.php?username=u&password=p&stream=9&"
           "start=2026-01-05:20-00&duration=60"},
          {"expectedDurationSeconds", 3600}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPercent(c.percent);
        h.backend.skipSegments().setReply(kTmdbId, 1, 1, c.segments);
        // Cached for the run: each case starts from a fresh container.
        h.makeContainer();
        EpisodePage page(h);
        PlayerSession& session = openLoaded(page, chainedMap(c.map), c.percent, !c.segments.isEmpty());
        for (qsizetype i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps.at(i);
            SCOPED_TRACE(i);
            // Cancelling comes before the new position, so it acts on the popup left by the
            // previous step, and the later position shows that it does not return.
            if (step.cancelFirst)
                session.cancelAutoPlay();
            page.at(step.positionMs, c.durationMs);
            // In the first case this places the end of the countdown between two steps. By the end
            // of the third step at most 600 + 600 + 8,000 = 9,200 ms have passed since the popup
            // opened. The fourth adds 600 + 1,500 ms, which takes it beyond 10 s even if the popup
            // opened late in its first tick. After a cancel, the 12 s wait outlasts a full
            // countdown.
            if (step.thenWaitMs > 0)
                h.advanceSettled(milliseconds(step.thenWaitMs));
            EXPECT_EQ(session.isNextEpisodePopupVisible(), step.popup);
            EXPECT_EQ(session.skipSegmentKind(), step.pill);
            EXPECT_EQ(session.isNavigatingToNextEpisode(), step.handingOver);
        }
        // The flag is set as soon as the hand-over begins, but the route is replaced only after
        // further work, so that part has to be polled for.
        if (c.steps.constLast().handingOver) {
            ASSERT_TRUE(eventually([&] { return !page.replacedWith.isEmpty(); }));
            EXPECT_EQ(page.replacedWith.first().value("episodeId"), QStringLiteral("ep2"));
        }
        // A hand-over replaces the route and must not pop it as well, or the new page would be
        // closed with the old one.
        EXPECT_EQ(page.pops, 0);
        // The page is taken down before the next case makes a new container, and the second that
        // follows gives its last requests time to finish.
        page.session.reset();
        h.advanceSettled(milliseconds(1000));
    }
}

TEST_F(EpisodeFlowTest, PopupCountsDownFromTenAndItsButtonsDecide) {
    setPercent(90);
    h.makeContainer();
    {
        SCOPED_TRACE("play now");
        EpisodePage page(h);
        PlayerSession& session = openLoaded(page, chainedMap(), 90, false);
        // 2,200,000 of 2,400,000 ms is about 92 %, past the trigger of 90.
        page.at(2'200'000, 2'400'000);
        ASSERT_TRUE(session.isNextEpisodePopupVisible());
        // Only the 600 ms from at() have gone by, less than one whole second, so the count still
        // stands at its start.
        EXPECT_EQ(session.nextEpisodeCountdown(), 10);
        h.advanceSettled(milliseconds(3000), milliseconds(1000));
        EXPECT_EQ(session.nextEpisodeCountdown(), 7);
        // The controls stay up while the popup shows.
        EXPECT_TRUE(session.controlsVisible());
        session.playNextEpisodeNow();
        // A second press while the hand-over is under way must do nothing; otherwise the next
        // episode would be opened twice.
        session.playNextEpisodeNow();
        ASSERT_TRUE(eventually([&] { return !page.replacedWith.isEmpty(); }));
        PlaybackHarness::settle();
        EXPECT_EQ(page.replacedWith.size(), 1) << "the hand-over runs once";
    }
    {
        SCOPED_TRACE("cancel");
        EpisodePage page(h);
        PlayerSession& session = openLoaded(page, chainedMap(), 90, false);
        page.at(2'200'000, 2'400'000);
        ASSERT_TRUE(session.isNextEpisodePopupVisible());
        session.cancelAutoPlay();
        EXPECT_FALSE(session.isNextEpisodePopupVisible());
        EXPECT_TRUE(session.autoPlayCancelled());
        // Longer than the ten-second countdown, so a timer that kept running after the cancel
        // would show itself here.
        h.advanceSettled(milliseconds(15'000));
        EXPECT_FALSE(session.isNavigatingToNextEpisode());
        EXPECT_TRUE(page.replacedWith.isEmpty());
    }
}

TEST_F(EpisodeFlowTest, HandOverWritesReleasesAndReplacesTheRoute) {
    struct Case {
        const char* name;
        qint64 positionMs;
        bool watched;
    };
    // The lengths are 40 minutes, so 1,200,000 ms is half and 2,280,000 ms is 95 %. No trigger
    // percentage is stored in this test and the session reports 0, so only the explicit call below
    // starts the hand-over.
    const QList<Case> cases{
        {"the pill at 50 %: the position is saved, nothing marked", 1'200'000, false},
        {"the pill at 95 %: marked watched, completed, series total", 2'280'000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.makeContainer();
        // The harness is shared by both cases, so each one notes the counts first and looks only
        // at what it adds.
        const qsizetype writesBefore = progressWrites().size();
        const int marksBefore = h.count("POST", historyPath("/episodes/mark-watched-batch"));
        const int totalsBefore = h.count("POST", historyPath("/total-episode-count"));
        const int stopsBefore = h.count("DELETE", QStringLiteral("/streams/stop"));
        EpisodePage page(h);
        PlayerSession& session = openLoaded(page, chainedMap(), 0, false);
        // The stream must be registered before the hand-over, or there would be no registration to
        // release and the stop count below would prove nothing.
        ASSERT_TRUE(eventually([&] { return h.streams.active().size() == 1; }));
        page.at(c.positionMs, 2'400'000);
        EXPECT_EQ(session.isNearCompletion(), c.watched);
        session.playNextEpisode();
        ASSERT_TRUE(eventually([&] { return !page.replacedWith.isEmpty(); }));

        const QVariantMap next = page.replacedWith.first();
        EXPECT_EQ(next.value("episodeId"), QStringLiteral("ep2"));
        // The nested map did not contain this flag; the hand-over adds it so that the next episode
        // starts without restoring a position.
        EXPECT_EQ(next.value("skipResumeRestore"), QVariant(true));
        EXPECT_EQ(page.stopsWhenReplaced.first(), stopsBefore + 1)
            << "the registration is released before the next page exists";
        EXPECT_TRUE(h.streams.active().isEmpty());
        // Either the engine is already deleted and the pointer null, or it still exists but has
        // been disposed.
        EXPECT_TRUE(page.engine.isNull() || page.engine->isDisposed());
        EXPECT_TRUE(session.isPlayerDisposed());

        const QList<QJsonObject> writes = progressWrites().mid(writesBefore);
        ASSERT_FALSE(writes.isEmpty());
        // A watched episode is saved at its full length, 2400 s, and not at the 2280 s reached. At
        // half way the true position of 1200 s is kept.
        EXPECT_EQ(writes.first().value("progress_seconds").toInteger(), c.watched ? 2400 : 1200);
        EXPECT_TRUE(writes.first().value("force").toBool());
        EXPECT_EQ(writes.first().value("episode_id").toString(), QStringLiteral("ep1"));
        EXPECT_EQ(h.count("POST", historyPath("/episodes/mark-watched-batch")) - marksBefore,
                  c.watched ? 1 : 0);
        if (c.watched) {
            EXPECT_TRUE(h.backend.history().watchedEpisodes(h.profileId, "series").contains("1:1"));
            // The total may be sent after the route was replaced, so it is waited for instead of
            // read at once. Its value of 8 comes from the launch map.
            ASSERT_TRUE(eventually(
                [&] { return h.count("POST", historyPath("/total-episode-count")) == totalsBefore + 1; }));
            EXPECT_EQ(h.bodies(historyPath("/total-episode-count")).constLast().value("count").toInteger(),
                      8);
        } else {
            // Absence can be checked only after pending work has run; without this, a late request
            // would go unnoticed.
            PlaybackHarness::settle();
            EXPECT_EQ(h.count("POST", historyPath("/total-episode-count")), totalsBefore);
        }
        page.session.reset();
        // What the gone page still sends lands before the next case counts
        // its writes: on a slow machine a save arrives after a fixed second.
        qsizetype landed = -1;
        // Goes on until a round brings no new write, for at most 20 rounds. Starting from -1
        // guarantees a first round even when nothing has been written.
        for (int round = 0; round < 20 && progressWrites().size() != landed; ++round) {
            landed = progressWrites().size();
            h.advanceSettled(milliseconds(1000));
        }
    }
}

TEST_F(EpisodeFlowTest, TheNextPageKeepsItsRegistrationWhenTheOldPageGoesLate) {
    h.makeContainer();
    EpisodePage first(h);
    PlayerSession& session = openLoaded(first, chainedMap(), 0, false);
    // Half a second before the end the hand-over starts by itself, with no popup and no call from
    // the test.
    first.at(2'399'500, 2'400'000);
    ASSERT_TRUE(eventually([&] { return !first.replacedWith.isEmpty(); }));
    EXPECT_TRUE(session.isNavigatingToNextEpisode());

    // The next page starts from the replaced route's map; the old page goes
    // only once the stack dropped it.
    EpisodePage second(h);
    PlayerSession& next = second.open(first.replacedWith.first());
    ASSERT_TRUE(second.waitForOpen());
    EXPECT_TRUE(next.launch().skipResumeRestore);
    ASSERT_TRUE(eventually([&] { return h.streams.active().size() == 1; }));
    // Counted after the first page's own release, so any further stop comes from its destruction.
    // Both pages play the same channel, so a late stop by the old page could take away the
    // registration the new one relies on.
    const int stops = h.count("DELETE", QStringLiteral("/streams/stop"));
    first.session.reset();
    PlaybackHarness::settle();
    EXPECT_EQ(h.count("DELETE", QStringLiteral("/streams/stop")), stops);

    const int beats = h.count("POST", QStringLiteral("/streams/heartbeat"));
    // Two heartbeats must come within 31 s, which shows that the new page goes on renewing its
    // registration after the old one has gone.
    h.advanceSettled(std::chrono::seconds(31));
    EXPECT_GE(h.count("POST", QStringLiteral("/streams/heartbeat")), beats + 2);
    EXPECT_EQ(h.streams.active().size(), 1);
    EXPECT_EQ(h.streams.active().first().channelId, QStringLiteral("series"));
    // Fresh state for the next episode: no resume, no popup shown yet.
    EXPECT_TRUE(next.resumeAttempted());
    EXPECT_FALSE(next.isNextEpisodePopupVisible());
}

TEST_F(EpisodeFlowTest, SkipPillTapKeepsTheOfferDismissalEndsIt) {
    // The ranges do not overlap and leave a gap from 20 s to 60 s, so each position used below
    // belongs to one kind at most.
    h.backend.skipSegments().setReply(
        kTmdbId, 1, 1,
        QJsonObject{{"intro", fakes::FakeSkipSegmentRoutes::range(60'000, 90'000)},
                    {"recap", fakes::FakeSkipSegmentRoutes::range(0, 20'000)}});
    EpisodePage page(h);
    PlayerSession& session = openLoaded(page, episodeMap(1), 0, true);
    page.at(10'000, 2'400'000);
    EXPECT_EQ(session.skipSegmentKind(), QStringLiteral("recap"));
    page.at(70'000, 2'400'000);
    EXPECT_EQ(session.skipSegmentKind(), QStringLiteral("intro"));

    session.skipActiveSegment();
    PlaybackHarness::settle();
    // The tap seeks to the end of the segment. The fake engine's position is then reported by
    // hand, which lets the test go back into the intro.
    EXPECT_EQ(page.engine->seeks().constLast(), 90'000);
    EXPECT_EQ(session.skipSegmentKind(), QString());
    page.at(72'000, 2'400'000);
    EXPECT_EQ(session.skipSegmentKind(), QStringLiteral("intro")) << "a tap does not dismiss";

    // The first back request only dismisses the pill; the controls stay.
    session.showControlsAndResetTimer();
    // The key counts as handled because it removed the pill, so it neither hides the controls nor
    // leaves the page.
    EXPECT_TRUE(session.handleKey(Qt::Key_Escape, false));
    EXPECT_EQ(session.skipSegmentKind(), QString());
    EXPECT_TRUE(session.controlsVisible());
    EXPECT_FALSE(session.isExiting());
    page.at(65'000, 2'400'000);
    EXPECT_EQ(session.skipSegmentKind(), QString()) << "a dismissed intro stays away";
    // Dismissal is remembered per kind: the recap is offered again although the intro was turned
    // away.
    page.at(5'000, 2'400'000);
    EXPECT_EQ(session.skipSegmentKind(), QStringLiteral("recap")) << "other types are still offered";
}

TEST_F(EpisodeFlowTest, NoSegmentsWithoutAnEpisodeOrATmdbId) {
    h.backend.skipSegments().setReply(kTmdbId, 1, 1,
                                      QJsonObject{{"intro", fakes::FakeSkipSegmentRoutes::range(0, 90'000)}});
    LocalChannel unmatched = PlaybackHarness::row(QStringLiteral("plain"), source, "series", "Plain");
    h.addRow(unmatched);
    // Each map lacks one half of what a lookup needs. The first names an episode of a series
    // without a TMDB id; the second has the matched channel but no episode.
    const QList<QVariantMap> maps{
        episodeMap(1, {{"channelId", "plain"}}),
        QVariantMap{{"streamUrl", "http://cdn.example/film.mp4"}, {"channelId", "series"}},
    };
    for (const QVariantMap& map : maps) {
        EpisodePage page(h);
        PlayerSession& session = page.open(map);
        ASSERT_TRUE(page.waitForOpen());
        // 30 s lies inside the seeded intro of 0 to 90 s, so a pill would appear here if the
        // segments had been loaded.
        page.at(30'000, 2'400'000);
        PlaybackHarness::settle();
        EXPECT_FALSE(session.skipSegments().has_value());
        EXPECT_EQ(session.skipSegmentKind(), QString());
    }
    // The backend was not even asked, which rules out a reply that was fetched and then ignored.
    EXPECT_EQ(h.count("GET", QStringLiteral("/skip-segments")), 0);
}

}  // namespace
}  // namespace tavix::test::episode_flow
