// One player page's session against the stand-in backend (stream
// arbitration, history), a real catalogue file, a fake engine and virtual
// time.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

#include "base/async/exit_work.h"
#include "core/auth/token_storage.h"
#include "core/player/player_session.h"
#include "core/player/player_texts.h"
#include "fakes/backend/fake_history_routes.h"
#include "fakes/player/fake_player_engine.h"
#include "l10n/translations.h"
#include "playback_harness.h"
#include "providers/api_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/player_session_providers.h"
#include "wait_for.h"

namespace tavix::test {
namespace {

// Turns events over until `done` holds or `ms` passed; for waits that are
// expected to see nothing happen.
bool settleFor(
    int ms, const std::function<bool()>& done = [] { return false; }) {
    // This limit counts real time, not the manual clock, because the work waited for may be a
    // request that is truly under way.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents leaves deleteLater requests alone, so they are delivered here by hand.
        // Waits for an engine to be destroyed depend on this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The condition is asked once more after the loop, so work that finished in the last turn
    // still counts.
    return done();
}

using fakes::FakePlayerEngine;

// A session over the harness's container, with the engine, the route pop,
// the notices and the window's full screen recorded.
class SessionBench {
public:
    // The harness is borrowed, so several benches can share one backend and catalogue within a
    // test.
    explicit SessionBench(PlaybackHarness& harness) : h(harness) {}

    // Starts the session and returns without waiting, so a test can act before the stream is
    // admitted. Tests that need the engine to have opened call waitForOpen next.
    PlayerSession& open(const QVariantMap& map) {
        auto launch = PlayerLaunch::fromExtra(map);
        EXPECT_TRUE(launch.has_value());
        // The real dependencies come from the container; just the hooks that touch the engine, the
        // page and the window are replaced below.
        auto deps = playerSessionDependencies(*h.container);
        deps.createPlayer = [this] {
            auto made = std::make_unique<FakePlayerEngine>();
            engine = made.get();
            return made;
        };
        // Counts instead of leaving, so a test can tell one departure from two.
        deps.popRoute = [this] { ++pops; };
        deps.ensureTmdbValidated = [this](QString channelId) { validated << channelId; };
        deps.showNotice = [this](SnackBarMessage message) { notices << message.text; };
        // The request is recorded before the failure is raised, so a refused change of full screen
        // still shows in the list.
        deps.setFullScreen = [this](bool enter) -> QCoro::Task<void> {
            fullScreenRequests << enter;
            if (failFullScreen)
                throw std::runtime_error("no window");
            co_return;
        };
        session = std::make_unique<PlayerSession>(*launch, std::move(deps));
        session->start();
        return *session;
    }

    // Turns events over until the engine was asked to open something.
    bool waitForOpen(int count = 1) {
        // The count is the total number of opens on this engine so far, not the number of new
        // ones: after one open, waiting for a reopen takes a count of 2.
        return PlaybackHarness::settleUntil([&] { return engine && engine->opens().size() >= count; });
    }

    // The engine at `seconds` of `durationSeconds`, playing.
    void play(qint64 seconds, qint64 durationSeconds) {
        // The duration comes first, so the session knows the length by the time a position and the
        // playing state arrive.
        engine->emitDuration(durationSeconds * 1000);
        engine->emitPosition(seconds * 1000);
        engine->emitPlaying(true);
    }

    PlaybackHarness& h;
    std::unique_ptr<PlayerSession> session;
    // Guarded because the session owns the engine: it turns null once the engine is destroyed,
    // which some tests wait for.
    QPointer<FakePlayerEngine> engine;
    int pops = 0;
    QStringList validated;
    QStringList notices;
    QList<bool> fullScreenRequests;
    bool failFullScreen = false;
};

// Offers the harness with one film and counts the session's traffic at the backend. The counts
// cover the whole test, so tests with several sessions compare with an earlier value or rely on
// the order of their blocks.
class PlayerSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        source = h.addSource(QStringLiteral("A"));
        h.makeContainer();
        LocalChannel film = PlaybackHarness::row(QStringLiteral("film"), source, "movie", "Film");
        film.streamUrl = QStringLiteral("http://cdn.example/film.mp4");
        h.addRow(film);
    }

    // Work a page left running (final saves, stops) ends before the backend
    // and the container go.
    void TearDown() override { settleFor(200); }

    QString historyPath(const QString& channelId) const {
        return QStringLiteral("/profiles/%1/history/%2").arg(h.profileId, channelId);
    }
    // Only POST requests are kept, so reading the stored progress from the same path does not
    // count as a write. They stay in the order of arrival.
    QList<QJsonObject> progressWrites(const QString& channelId) const {
        QList<QJsonObject> writes;
        for (const auto& request : h.backend.requests(historyPath(channelId))) {
            if (request.method == "POST")
                writes << request.json().object();
        }
        return writes;
    }
    // Counts every start since the harness was built, including those of earlier sessions in the
    // same test.
    int starts() const { return h.count("POST", QStringLiteral("/streams/start")); }
    int stops() const { return h.count("DELETE", QStringLiteral("/streams/stop")); }

    static QVariantMap filmMap(QVariantMap extra = {}) {
        QVariantMap map{
            {"streamUrl", "http://cdn.example/film.mp4"}, {"title", "Film"}, {"channelId", "film"}};
        // Extra entries are inserted last and replace a default with the same key, so a test can
        // give another channelId or title.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }

    // Waits for at least this many writes. A miss is recorded as a failure but does not stop the
    // test, so callers that take the first write may need a check of their own.
    void settleWrites(const QString& channelId, int count) {
        EXPECT_TRUE(PlaybackHarness::settleUntil([&] { return progressWrites(channelId).size() >= count; }))
            << "expected " << count << " progress writes";
    }

    PlaybackHarness h;
    QString source;
};

// Each block opens its own session on the shared harness, and the trace text names the block that
// failed.
TEST_F(PlayerSessionTest, LaunchMapsDecideWhatOpensAndWhatIsRegistered) {
    {
        SCOPED_TRACE("only a stream address");
        SessionBench bench(h);
        PlayerSession& session = bench.open({{"streamUrl", "http://cdn.example/bare.mp4"}});
        ASSERT_TRUE(bench.waitForOpen());
        // Without a channel the address is opened exactly as given and with no headers.
        EXPECT_EQ(bench.engine->opens().first(),
                  (FakePlayerEngine::OpenCall{"http://cdn.example/bare.mp4", {}}));
        EXPECT_EQ(session.title(), QString());
        EXPECT_EQ(starts(), 1);
        const QJsonObject start = h.bodies(QStringLiteral("/streams/start")).first();
        // The id may be left out or sent as null; both mean that the start is registered without a
        // channel.
        EXPECT_FALSE(start.contains(QStringLiteral("channel_id")) &&
                     !start.value(QStringLiteral("channel_id")).isNull());
        bench.play(100, 600);
        // Thirty-one virtual seconds at 100 of 600 s, followed by a stop, give a wrong save the
        // chance to show up before the history is checked.
        h.advanceSettled(std::chrono::seconds(31));
        bench.engine->emitPlaying(false);
        PlaybackHarness::settle();
        EXPECT_EQ(bench.engine->seeks(), QList<qint64>()) << "no resume without a channel";
        // A write without a channel would go to the history path with an empty id, so that is the
        // path checked.
        EXPECT_EQ(h.backend.requests(QStringLiteral("/profiles/") + h.profileId + QStringLiteral("/history/"))
                      .size(),
                  0);
    }
    {
        SCOPED_TRACE("a downloaded file");
        // The first block has already registered a stream, so the local file is judged by the
        // difference from this count.
        const int before = starts();
        SessionBench bench(h);
        bench.open({{"streamUrl", "/home/ada/Downloads/film.mkv"}, {"channelId", "film"}});
        ASSERT_TRUE(bench.waitForOpen());
        EXPECT_EQ(bench.engine->opens().first().url, QStringLiteral("/home/ada/Downloads/film.mkv"));
        EXPECT_EQ(starts(), before) << "local files are never registered";
    }
    {
        SCOPED_TRACE("live channel index clamped");
        // Three channels have the indexes 0 to 2, so the requested 7 is brought down to 2.
        QList<Channel> channels;
        for (int i = 0; i < 3; ++i)
            channels << Channel(QStringLiteral("live-%1").arg(i), source, QStringLiteral("L%1").arg(i),
                                QStringLiteral("http://cdn.example/l%1.ts").arg(i), QStringLiteral("live"),
                                QDateTime::fromSecsSinceEpoch(0));
        const QVariant list = QVariant::fromValue(RouteChannels{channels});
        SessionBench far(h);
        EXPECT_EQ(far.open({{"streamUrl", "http://cdn.example/l2.ts"},
                            {"isLive", true},
                            {"liveChannels", list},
                            {"liveInitialIndex", 7}})
                      .liveChannelIndex(),
                  2);
        // With no index given, the first channel is taken, and the presence of the list decides
        // the playback kind.
        SessionBench absent(h);
        PlayerSession& first = absent.open(
            {{"streamUrl", "http://cdn.example/l0.ts"}, {"isLive", true}, {"liveChannels", list}});
        EXPECT_EQ(first.liveChannelIndex(), 0);
        EXPECT_EQ(first.playbackKind(), QStringLiteral("liveWithList"));
    }
}

// A replay address with no channelId: it is registered without a channel and opened unchanged, but
// with the replay's own User-Agent and a larger probe size.
TEST_F(PlayerSessionTest, CatchUpWithoutChannelRegistersBareAndOpensAsReplay) {
    SessionBench bench(h);
    const QString url = QStringLiteral(
        "http://panel.example/streaming/timeshift.php?username=u&password=p&stream=9&start=2026-01-05:20-00&"
        "duration=60");
    bench.open({{"streamUrl", url}, {"title", "News"}, {"isLive", false}, {"expectedDurationSeconds", 3600}});
    ASSERT_TRUE(bench.waitForOpen());
    const QJsonObject start = h.bodies(QStringLiteral("/streams/start")).first();
    EXPECT_TRUE(start.value(QStringLiteral("channel_id")).isUndefined() ||
                start.value(QStringLiteral("channel_id")).isNull());
    // With no channel there is nothing to look up copies for, so the alternatives are empty.
    EXPECT_TRUE(start.value(QStringLiteral("alternatives")).toArray().isEmpty());
    const auto open = bench.engine->opens().first();
    EXPECT_EQ(open.url, url);
    EXPECT_EQ(open.headers.value(QStringLiteral("User-Agent")), QStringLiteral("TiviMate/5.1.0"));
    QStringList probeWrites;
    // Many properties may be set while opening, so the writes are searched for the one pair that
    // matters, wherever it stands.
    for (const auto& write : bench.engine->propertyWrites()) {
        if (write.first == QLatin1String("demuxer-lavf-probesize") && write.second == QLatin1String("50M"))
            probeWrites << write.first;
    }
    EXPECT_FALSE(probeWrites.isEmpty());
}

TEST_F(PlayerSessionTest, FilmOpensWithoutHeadersAfterAnAllowedStart) {
    SessionBench bench(h);
    bench.open(filmMap());
    ASSERT_TRUE(bench.waitForOpen());
    EXPECT_EQ(starts(), 1);
    // The check is recorded by the bench's hook, with the launched channel id.
    EXPECT_EQ(bench.validated, QStringList{"film"}) << "the play-time TMDB check runs alongside";
    EXPECT_TRUE(bench.engine->opens().first().headers.isEmpty());
    EXPECT_EQ(
        h.bodies(QStringLiteral("/streams/start")).first().value(QStringLiteral("channel_id")).toString(),
        QStringLiteral("film"));
}

// The account limit of 1 is used up by another device, so the backend refuses the start and the
// session has to explain why.
TEST_F(PlayerSessionTest, RefusalShowsTheBlockedDialogThenLeavesWithoutOpening) {
    h.streams.setAccountLimit(1);
    // The other device's last sign of life is the current virtual time, so its registration is
    // fresh when the film asks for its place.
    h.streams.addRegistration({.accountId = h.accountId,
                               .deviceId = QStringLiteral("tv-1"),
                               .profileId = h.profileId,
                               .deviceName = QStringLiteral("Living room"),
                               .lastSeenMs = h.clock->nowMs()});
    SessionBench bench(h);
    PlayerSession& session = bench.open(filmMap());
    ASSERT_TRUE(
        PlaybackHarness::settleUntil([&] { return session.dialog() == PlayerSession::Dialog::Blocked; }));
    EXPECT_EQ(session.dialogMessage(),
              player_texts::inUseByOn(QStringLiteral("Ada"), QStringLiteral("Living room")));
    // The page must stay while the dialog is open; the pop comes after the answer.
    EXPECT_EQ(bench.pops, 0) << "the dialog is awaited";
    session.answerDialog(true);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return bench.pops == 1; }));
    // A refused stream must never reach the engine, though the engine itself already exists.
    EXPECT_TRUE(bench.engine->opens().isEmpty());
}

// The rows are ordered by precedence: no free source beats any names, a profile is needed before a
// device is mentioned, and an empty device name counts like a missing one.
TEST_F(PlayerSessionTest, RefusalMessageFollowsItsRules) {
    struct Case {
        const char* name;
        std::optional<QString> device;
        std::optional<QString> profile;
        bool noSourceFree;
        QString expected;
    };
    const std::vector<Case> cases{
        {"no source free wins", QStringLiteral("TV"), QStringLiteral("Bo"), true,
         player_texts::noSourceFree()},
        {"profile and device", QStringLiteral("TV"), QStringLiteral("Bo"), false,
         player_texts::inUseByOn(QStringLiteral("Bo"), QStringLiteral("TV"))},
        {"neither", std::nullopt, std::nullopt, false, player_texts::inUseElsewhere()},
        {"device without profile", QStringLiteral("TV"), std::nullopt, false, player_texts::inUseElsewhere()},
        {"profile, empty device", QString(), QStringLiteral("Bo"), false,
         player_texts::inUseByOnAnotherDevice(QStringLiteral("Bo"))},
        {"profile, no device", std::nullopt, QStringLiteral("Bo"), false,
         player_texts::inUseByOnAnotherDevice(QStringLiteral("Bo"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerSession::streamBlockedMessage(c.device, c.profile, c.noSourceFree), c.expected);
    }
    // The table compares texts made by the same functions on both sides, so this line ties one of
    // them to its actual wording.
    EXPECT_EQ(player_texts::inUseByOn(QStringLiteral("Bo"), QStringLiteral("TV")),
              QStringLiteral("Source already in use by Bo on TV"));
}

// The backend allows the start but moves it to series-b. The session must then find season 2,
// episode 3 there, and fall back to the original address when that series lacks it.
TEST_F(PlayerSessionTest, SwitchedEpisodePlaysTheSameEpisodeOfTheOtherSeries) {
    // Replaces the start route for the whole test, so both cases get the same switched answer.
    h.backend.route("POST", QStringLiteral("/streams/start"), [](const fakes::BackendRequest&) {
        return fakes::FakeResponse::json(
            QJsonObject{{"allowed", true},
                        {"switched", true},
                        {"alternative", QJsonObject{{"channel_id", "series-b"}, {"source_id", "b"}}}});
    });
    struct Case {
        const char* name;
        std::optional<QString> address;
        QString expectedOpen;
    };
    const std::vector<Case> cases{
        {"episode found", QStringLiteral("http://cdn.example/b-s2e3.mkv"), "http://cdn.example/b-s2e3.mkv"},
        {"episode missing", std::nullopt, "http://cdn.example/a-s2e3.mkv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionBench bench(h);
        // Filled through a reference held by the session's hook. It is declared before the
        // session, so it outlives it.
        QList<std::tuple<QString, qint64, qint64>> asked;
        auto launch = PlayerLaunch::fromExtra(QVariantMap{{"streamUrl", "http://cdn.example/a-s2e3.mkv"},
                                                          {"channelId", "series-a"},
                                                          {"episodeId", "e23"},
                                                          {"episodeSeason", 2},
                                                          {"episodeNumber", 3}});
        auto deps = playerSessionDependencies(*h.container);
        // The session is built by hand because the bench's open has no place for an episode
        // lookup. The bench lends its engine pointer, which waitForOpen watches.
        deps.createPlayer = [&bench] {
            auto made = std::make_unique<FakePlayerEngine>();
            bench.engine = made.get();
            return made;
        };
        // The case is captured by copy, so the coroutine has its own address to return whenever
        // the session resumes it.
        deps.episodeAddress = [&asked, c](QString series, qint64 season,
                                          qint64 episode) -> QCoro::Task<std::optional<QString>> {
            asked.append({series, season, episode});
            co_return c.address;
        };
        PlayerSession session(*launch, std::move(deps));
        session.start();
        ASSERT_TRUE(bench.waitForOpen());
        EXPECT_EQ(bench.engine->opens().first().url, c.expectedOpen);
        // The lookup gets the other series' id with the launched season and episode, and happens
        // once even when nothing is found.
        EXPECT_EQ(asked, (QList<std::tuple<QString, qint64, qint64>>{{"series-b", 2, 3}}));
        // The switch changes what plays, not what is watched: the current channel stays the
        // launched series.
        EXPECT_EQ(session.currentChannelId(), std::optional<QString>(QStringLiteral("series-a")));
    }
}

// External use on the film's own panel, with a copy on a second panel.
class PlayerExternalUseTest : public PlayerSessionTest {
protected:
    // Runs in place of the base class's setup, so translations, sources and container are all
    // prepared here. The panels start first because addSource asks each for its host.
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        // Panel A reports 1 of 1 connections in use and panel B 0 of 1, so the film's own source
        // is full while the copy's is free.
        full = startPanel(QStringLiteral("A"), 1, 1);
        spare = startPanel(QStringLiteral("B"), 1, 0);
        source = h.addSource(QStringLiteral("A"), full.get());
        other = h.addSource(QStringLiteral("B"), spare.get());
        h.makeContainer();
        h.setPreference(QStringLiteral("external_use_detection"), QStringLiteral("true"));
        LocalChannel film = PlaybackHarness::row(QStringLiteral("film"), source, "movie", "Film");
        film.streamUrl = QStringLiteral("http://cdn.example/film.mp4");
        // Both rows share this tmdbId and the name, which lets film-b stand in for film when its
        // source is busy.
        film.tmdbId = 603;
        h.addRow(film);
        LocalChannel copy = PlaybackHarness::row(QStringLiteral("film-b"), other, "movie", "Film");
        copy.streamUrl = QStringLiteral("http://cdn.example/film-b.mp4");
        copy.tmdbId = 603;
        h.addRow(copy);
    }

    // Members of this class are destroyed before the harness in the base class, and after TearDown
    // has let the running work finish.
    std::unique_ptr<fakes::FakeXtreamPanel> full;
    std::unique_ptr<fakes::FakeXtreamPanel> spare;
    QString other;
};

TEST_F(PlayerExternalUseTest, FreeAlternativeWithAutomaticSwitchPlaysWithoutDialog) {
    // With this preference on, a free copy is taken without asking; the next test leaves it unset
    // and gets the dialog.
    h.setPreference(QStringLiteral("auto_source_switch"), QStringLiteral("true"));
    SessionBench bench(h);
    PlayerSession& session = bench.open(filmMap());
    ASSERT_TRUE(bench.waitForOpen());
    EXPECT_EQ(bench.engine->opens().first().url, QStringLiteral("http://cdn.example/film-b.mp4"));
    EXPECT_EQ(session.sourceName(), std::optional<QString>(QStringLiteral("B")));
    // The session keeps the launched id although the copy plays, while the start sent to the
    // backend names the copy, since that is the stream in use.
    EXPECT_EQ(session.currentChannelId(), std::optional<QString>(QStringLiteral("film")));
    const QJsonObject start = h.bodies(QStringLiteral("/streams/start")).first();
    EXPECT_EQ(start.value(QStringLiteral("channel_id")).toString(), QStringLiteral("film-b"));
    EXPECT_EQ(session.dialog(), PlayerSession::Dialog::None);
}

// Cancel comes first on purpose: it registers nothing, so the total of 0 can be checked and the
// first start body in the second block belongs to Continue.
TEST_F(PlayerExternalUseTest, DialogCancelLeavesAndContinueRegisters) {
    {
        SCOPED_TRACE("Cancel");
        SessionBench bench(h);
        PlayerSession& session = bench.open(filmMap());
        ASSERT_TRUE(PlaybackHarness::settleUntil(
            [&] { return session.dialog() == PlayerSession::Dialog::ExternalUse; }));
        EXPECT_EQ(session.dialogMessage(), player_texts::connectionsText());
        session.answerDialog(false);
        ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return bench.pops == 1; }));
        // The question comes before the registration, so a refusal leaves nothing to stop at the
        // backend.
        EXPECT_EQ(starts(), 0);
        EXPECT_TRUE(bench.engine->opens().isEmpty());
    }
    {
        SCOPED_TRACE("Continue");
        SessionBench bench(h);
        PlayerSession& session = bench.open(filmMap());
        ASSERT_TRUE(PlaybackHarness::settleUntil(
            [&] { return session.dialog() == PlayerSession::Dialog::ExternalUse; }));
        session.answerDialog(true);
        ASSERT_TRUE(bench.waitForOpen());
        EXPECT_EQ(bench.engine->opens().first().url, QStringLiteral("http://cdn.example/film.mp4"));
        const QJsonObject start = h.bodies(QStringLiteral("/streams/start")).first();
        EXPECT_EQ(start.value(QStringLiteral("channel_id")).toString(), QStringLiteral("film"));
        // Continuing keeps the film's own source but still tells the backend about the copy, here
        // the single entry film-b.
        const QJsonArray alternatives = start.value(QStringLiteral("alternatives")).toArray();
        ASSERT_EQ(alternatives.size(), 1);
        EXPECT_EQ(alternatives.first().toObject().value(QStringLiteral("channel_id")).toString(),
                  QStringLiteral("film-b"));
        EXPECT_EQ(bench.pops, 0);
    }
}

TEST_F(PlayerExternalUseTest, LeavingDuringTheDialogOpensAndRegistersNothing) {
    SessionBench bench(h);
    PlayerSession& session = bench.open(filmMap());
    ASSERT_TRUE(
        PlaybackHarness::settleUntil([&] { return session.dialog() == PlayerSession::Dialog::ExternalUse; }));
    // Copied before the session is reset, so the engine's end can be observed independently of the
    // bench.
    QPointer<FakePlayerEngine> engine = bench.engine;
    bench.session.reset();
    PlaybackHarness::settle();
    EXPECT_EQ(starts(), 0);
    EXPECT_EQ(bench.pops, 0);
    // The engine's release may need a deferred delete, so this wait uses settleFor, which delivers
    // those; settle does not.
    EXPECT_TRUE(settleFor(2000, [&] { return engine.isNull(); })) << "the engine is released";
}

TEST_F(PlayerSessionTest, LeavingBeforeAdmissionEndsOpensNothing) {
    SessionBench bench(h);
    bench.open(filmMap());
    // Disposed before the test turns any events over, so admission is still under way when the
    // page goes.
    bench.session->dispose();
    // A real pause gives an admission that had wrongly carried on time to reach the backend before
    // the counts are read.
    settleFor(300);
    EXPECT_EQ(starts(), 0);
    EXPECT_EQ(bench.pops, 0);
}

// Saves and effective values: one row per situation of a film or episode.
TEST_F(PlayerSessionTest, ProgressSavesFollowTheThresholds) {
    // The three ways to trigger a forced save: pausing, going to the background and leaving the
    // page.
    enum class Action { Pause, Suspend, Exit };
    struct Case {
        const char* name;
        QVariantMap extra;
        qint64 engineDuration;
        qint64 position;
        Action action;
        // The length the session should work with, in seconds. It is the shorter of the engine's
        // and the expected one when both are known.
        qint64 expectedDuration;
        std::optional<std::pair<qint64, qint64>> write;  // position, duration
    };
    // At 600 s, a position of 20 writes nothing and 40 is saved as it is. Leaving at 570 is 95 %
    // and is stored as complete, 600 of 600; the episode at 2760 of 3000 is 92 % and also counts
    // as complete. With 5400 expected and 5460 reported, the position 5440 is capped at 5400.
    const std::vector<Case> cases{
        {"pause at 20 s", {}, 600, 20, Action::Pause, 600, std::nullopt},
        {"pause at 40 s", {}, 600, 40, Action::Pause, 600, std::pair<qint64, qint64>{40, 600}},
        {"background at 40 s", {}, 600, 40, Action::Suspend, 600, std::pair<qint64, qint64>{40, 600}},
        {"leave at 50 %", {}, 600, 300, Action::Exit, 600, std::pair<qint64, qint64>{300, 600}},
        {"leave at 95 %", {}, 600, 570, Action::Exit, 600, std::pair<qint64, qint64>{600, 600}},
        {"leave at 20 s", {}, 600, 20, Action::Exit, 600, std::nullopt},
        {"episode left at 46 of 50 min",
         {{"episodeId", "e1"}, {"episodeSeason", 1}, {"episodeNumber", 2}, {"title", "Pilot"}},
         3000,
         2760,
         Action::Exit,
         3000,
         std::pair<qint64, qint64>{3000, 3000}},
        {"expected shorter than engine",
         {{"expectedDurationSeconds", 5400}},
         5460,
         5440,
         Action::Pause,
         5400,
         std::pair<qint64, qint64>{5400, 5400}},
        {"engine shorter than expected",
         {{"expectedDurationSeconds", 5400}},
         5300,
         100,
         Action::Pause,
         5300,
         std::pair<qint64, qint64>{100, 5300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's index makes a separate channel id per case, such as film-3, so writes of one
        // case never appear in the history path of another.
        const QString id = QStringLiteral("film-%1").arg(&c - cases.data());
        QVariantMap map = filmMap(c.extra);
        map.insert("channelId", id);
        // Zero stored progress gives the resume read an answer with nothing to resume, so the
        // position stays the one the case sets.
        h.backend.history().setProgress(h.profileId, id, {{"progress_seconds", 0}, {"duration_seconds", 0}});
        SessionBench bench(h);
        PlayerSession& session = bench.open(map);
        ASSERT_TRUE(bench.waitForOpen());
        bench.play(c.position, c.engineDuration);
        EXPECT_EQ(session.effectiveDurationMs(), c.expectedDuration * 1000);
        switch (c.action) {
            case Action::Pause:
                session.togglePlayback();
                break;
            case Action::Suspend:
                session.applicationSuspended();
                break;
            case Action::Exit:
                session.exit();
                break;
        }
        PlaybackHarness::settle();
        // Absence cannot be waited for, so a case without a write gets 200 ms of real time before
        // the path is checked.
        if (!c.write) {
            settleFor(200);
            EXPECT_TRUE(progressWrites(id).isEmpty());
            continue;
        }
        settleWrites(id, 1);
        // The first write is the one caused by the action; closing the session later may add its
        // own.
        const QJsonObject body = progressWrites(id).first();
        EXPECT_EQ(body.value("progress_seconds").toInteger(), c.write->first);
        EXPECT_EQ(body.value("duration_seconds").toInteger(), c.write->second);
        // Pausing, suspending and leaving all mark the save as forced, unlike the periodic one.
        EXPECT_TRUE(body.value("force").toBool());
        // For an episode the save also carries its id and title, taken from the launch map.
        if (c.extra.contains("episodeId")) {
            EXPECT_EQ(body.value("episode_id").toString(), QStringLiteral("e1"));
            EXPECT_EQ(body.value("episode_title").toString(), QStringLiteral("Pilot"));
        }
    }
}

TEST_F(PlayerSessionTest, SaveTimerWritesWhilePlayingOnly) {
    SessionBench bench(h);
    // No resume read: its request would be in flight while the clock jumps.
    bench.open(filmMap({{"skipResumeRestore", true}}));
    ASSERT_TRUE(bench.waitForOpen());
    bench.play(45, 600);
    // One full interval in small steps fires the periodic save, with events turned over between
    // the steps so its request can go out.
    h.advanceSettled(PlayerSession::kSaveInterval);
    settleWrites("film", 1);
    // settleWrites does not stop the test when it fails, so this guards the read of the first
    // element.
    ASSERT_FALSE(progressWrites("film").isEmpty());
    const QJsonObject body = progressWrites("film").first();
    EXPECT_EQ(body.value("progress_seconds").toInteger(), 45);
    // A periodic save is not forced, which sets it apart from the saves made on pausing or
    // leaving.
    EXPECT_FALSE(body.value("force").toBool());
}

TEST_F(PlayerSessionTest, EndOfFilmWritesCompletionStopsAndLeaves) {
    SessionBench bench(h);
    PlayerSession& session = bench.open(filmMap());
    ASSERT_TRUE(bench.waitForOpen());
    // The start must have been registered before the film ends, or the single stop counted below
    // would have nothing to release.
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return starts() == 1; }));
    bench.engine->emitDuration(600'000);
    // 599.2 of 600 s leaves 800 ms. The next tick takes that as the end, so the engine need not
    // report the exact last position.
    bench.engine->emitPosition(599'200);
    bench.engine->emitPlaying(true);
    h.clock->advance(PlayerSession::kTickInterval);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return bench.pops == 1; }));
    EXPECT_TRUE(session.isExiting());
    const QJsonObject body = progressWrites("film").first();
    // The whole length is stored, 600 and not 599, so the film counts as watched.
    EXPECT_EQ(body.value("progress_seconds").toInteger(), 600);
    EXPECT_EQ(stops(), 1);
    EXPECT_TRUE(bench.engine->calls().contains(QStringLiteral("stop")));

    SessionBench chained(h);
    // The same position with a next episode in the launch map must not close the page, because the
    // following episode takes over.
    PlayerSession& next =
        chained.open(filmMap({{"nextEpisode", QVariantMap{{"streamUrl", "http://x/2.mp4"}}}}));
    ASSERT_TRUE(chained.waitForOpen());
    chained.engine->emitDuration(600'000);
    chained.engine->emitPosition(599'200);
    h.clock->advance(PlayerSession::kTickInterval);
    PlaybackHarness::settle();
    EXPECT_FALSE(next.isExiting()) << "a chain hands over instead";
}

// Covers which stored or launched position leads to a seek, and which rows must play from the
// start. Each row has its own channel id and stored history.
TEST_F(PlayerSessionTest, ResumeRules) {
    struct Case {
        const char* name;
        QVariantMap extra;
        std::optional<QJsonObject> stored;
        qint64 engineDuration;
        // In milliseconds, as the engine's seeks are, while the stored and launched positions are
        // in seconds.
        std::optional<qint64> expectedSeek;
    };
    // A launched 6 s is used and 5 s is too little, so the stored 120 s applies. A stored 3 s is
    // ignored, as is 595 of 600, being within the last 10 s. A stored position for season 2,
    // episode 2 does not carry over to episode 3. The skip row has a length of 900 s, so its 600 s
    // would be reachable and just the skip flag prevents the seek.
    const std::vector<Case> cases{
        {"resumeSeconds 6", {{"resumeSeconds", 6}}, std::nullopt, 600, 6000},
        {"resumeSeconds 5 falls back to stored",
         {{"resumeSeconds", 5}},
         QJsonObject{{"progress_seconds", 120}},
         600,
         120'000},
        {"stored 3 s", {}, QJsonObject{{"progress_seconds", 3}}, 600, std::nullopt},
        {"stored within the last 10 s", {}, QJsonObject{{"progress_seconds", 595}}, 600, std::nullopt},
        {"skip restore",
         {{"skipResumeRestore", true}, {"resumeSeconds", 600}},
         QJsonObject{{"progress_seconds", 120}},
         900,
         std::nullopt},
        {"other episode stored",
         {{"episodeId", "e"}, {"episodeSeason", 2}, {"episodeNumber", 3}},
         QJsonObject{{"progress_seconds", 120}, {"last_season", 2}, {"last_episode", 2}},
         600,
         std::nullopt},
        {"same episode stored",
         {{"episodeId", "e"}, {"episodeSeason", 2}, {"episodeNumber", 3}},
         QJsonObject{{"progress_seconds", 120}, {"last_season", 2}, {"last_episode", 3}},
         600,
         120'000},
        {"no duration ever", {}, QJsonObject{{"progress_seconds", 120}}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("resume-%1").arg(&c - cases.data());
        // A row without stored data still gets an entry, with 0 s of progress, and all entries get
        // a length of 600 s.
        QJsonObject stored = c.stored.value_or(QJsonObject{});
        stored.insert("progress_seconds", stored.value("progress_seconds").toInteger(0));
        stored.insert("duration_seconds", 600);
        h.backend.history().setProgress(h.profileId, id, stored);
        QVariantMap map = filmMap(c.extra);
        map.insert("channelId", id);
        SessionBench bench(h);
        PlayerSession& session = bench.open(map);
        ASSERT_TRUE(bench.waitForOpen());
        bench.engine->emitDuration(c.engineDuration * 1000);
        // The stored position arrives by a real request while the resume check follows virtual
        // ticks. Four ticks with up to 150 ms of real time after each let the two meet in either
        // order.
        for (int i = 0; i < 4; ++i) {
            h.clock->advance(PlayerSession::kTickInterval);
            settleFor(150, [&] { return !bench.engine->seeks().isEmpty(); });
        }
        if (c.expectedSeek)
            EXPECT_EQ(bench.engine->seeks(), QList<qint64>{*c.expectedSeek});
        else
            EXPECT_TRUE(bench.engine->seeks().isEmpty());
        // Without an engine duration the attempt stays open, unless the launch map carried its own
        // position. In this table just the last row, with duration 0 and no resumeSeconds, expects
        // false.
        EXPECT_EQ(session.resumeAttempted(), c.engineDuration > 0 || c.extra.contains("resumeSeconds"));
    }
}

TEST_F(PlayerSessionTest, LeavingTwiceSavesAndStopsOnceAndDisposalLeavesTheEngineAlone) {
    SessionBench bench(h);
    PlayerSession& session = bench.open(filmMap());
    ASSERT_TRUE(bench.waitForOpen());
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return starts() == 1; }));
    bench.play(200, 600);
    // Starts leaving; the save and the stop are still under way when the two back presses arrive,
    // which must not begin a second round.
    session.exit();
    session.handleBack();  // controls up: hides them
    session.handleBack();  // a second way out
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return bench.pops == 1; }));
    PlaybackHarness::settle();
    // One write and one stop at the backend, and one stop on the engine, show that the later
    // attempts joined the first.
    EXPECT_EQ(progressWrites("film").size(), 1);
    EXPECT_EQ(stops(), 1);
    EXPECT_EQ(bench.engine->calls().count(QStringLiteral("stop")), 1);

    QPointer<FakePlayerEngine> engine = bench.engine;
    // Destroying the session after it has left releases the engine and writes the progress once
    // more, which is why two writes are awaited next.
    bench.session.reset();
    ASSERT_TRUE(settleFor(2000, [&] { return engine.isNull(); }));
    settleWrites("film", 2);  // the teardown's own write under the launched id
    EXPECT_EQ(progressWrites("film").last().value("progress_seconds").toInteger(), 200);
}

// The window closing ends the process right after its event loop: the
// forced save and the stream's release must have reached the backend by the
// time the app's bounded wait returns, or they are lost.
TEST_F(PlayerSessionTest, ClosingTheWindowSendsTheSaveAndTheStopWithinTheExitWait) {
    // The film comes first and the live stream second, on one harness, so each round compares with
    // the counts taken at its start.
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live ? "live" : "film");
        SessionBench bench(h);
        PlayerSession& session = bench.open(
            live ? QVariantMap{{"streamUrl", "http://cdn.example/news.ts"}, {"isLive", true}} : filmMap());
        ASSERT_TRUE(bench.waitForOpen());
        ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return starts() >= 1; }));
        const int stopsBefore = stops();
        const qsizetype writesBefore = progressWrites("film").size();
        bench.play(100, 600);
        // Closing is announced twice with a suspension between, as a closing window may do;
        // together they must queue one save and one stop.
        session.windowClosing();
        session.applicationSuspended();  // the closing window hides as well
        session.windowClosing();
        // Film: the save and the stop, 2 pieces of work. Live: just the stop, 1, since live
        // playback keeps no progress.
        EXPECT_EQ(ExitWork::instance().pending(), live ? 1 : 2);
        // A fault must fail here, not hang: past a real while the bound runs out.
        QObject guard;
        // Drain waits on the manual clock, which nobody else advances here. The guard owns the
        // timer's connection, so a round that finishes early also cancels the late jump.
        QTimer::singleShot(20'000, &guard, [&] { h.clock->advance(ExitWork::kDefaultBound); });
        // True means the work ended within the bound; both requests must have arrived by now, so
        // the checks below need no further waiting.
        EXPECT_TRUE(ExitWork::instance().drain(*h.clock));
        EXPECT_EQ(stops(), stopsBefore + 1);
        const QList<QJsonObject> writes = progressWrites("film");
        ASSERT_EQ(writes.size(), writesBefore + (live ? 0 : 1));
        if (!live) {
            EXPECT_EQ(writes.last().value("progress_seconds").toInteger(), 100);
            // The film's teardown writes once more; let it land so the live
            // round counts only its own writes.
            bench.session.reset();
            // Two more than at the start of the round: one from the closing window and one from
            // the session's teardown.
            settleWrites("film", int(writesBefore) + 2);
        }
    }
}

TEST_F(PlayerSessionTest, DisposalCountsThePlayerOutAndSavesFinalProgress) {
    // The tracker is shared through the container, so the test compares with its value before the
    // session and does not assume zero.
    auto* tracker = h.container->read(appLifecycleTrackerProvider);
    const int before = tracker->activePlayers();
    SessionBench bench(h);
    bench.open(filmMap());
    // The player is counted as soon as the session starts, before its stream has opened.
    EXPECT_EQ(tracker->activePlayers(), before + 1);
    ASSERT_TRUE(bench.waitForOpen());
    bench.play(100, 600);
    bench.session->dispose();
    // A second disposal must neither lower the count again nor dispose the engine twice.
    bench.session->dispose();
    EXPECT_EQ(tracker->activePlayers(), before);
    settleWrites("film", 1);
    EXPECT_EQ(progressWrites("film").first().value("progress_seconds").toInteger(), 100);
    EXPECT_EQ(bench.engine->calls().count(QStringLiteral("dispose")), 1);
}

TEST_F(PlayerSessionTest, TrackPreferencesApplyOncePerStream) {
    // Both preferences are stored before the session opens, so they are there when the first track
    // list arrives.
    auto tokens = h.container->read(tokenStorageProvider);
    TrackPreference inFrench;
    inFrench.language = QStringLiteral("fr");
    test::waitFor(tokens->saveAudioPreference(inFrench, QStringLiteral("film")));
    // Stored without a channel, so the subtitle choice applies in general, while the audio choice
    // belongs to this film.
    test::waitFor(tokens->saveSubtitlePreference(TrackPreference::off(), std::nullopt));
    SessionBench bench(h);
    bench.open(filmMap());
    ASSERT_TRUE(bench.waitForOpen());
    const UnifiedAudioTrack autoAudio{.id = "auto"};
    const UnifiedSubtitleTrack noSubs{.id = "no"};
    // Engines may first report just their automatic entries. Deciding on these would use up the
    // one decision before real tracks are known.
    bench.engine->emitTracks({{autoAudio}, {noSubs}});
    PlaybackHarness::settle();
    EXPECT_TRUE(bench.engine->audioSelections().isEmpty()) << "only automatic entries: still pending";

    const UnifiedAudioTrack english{.id = "1", .language = QStringLiteral("eng")};
    // The track says "fre" and the preference "fr". Both are codes for French, so they have to
    // match although the texts differ.
    const UnifiedAudioTrack french{.id = "2", .language = QStringLiteral("fre")};
    const UnifiedSubtitleTrack englishSubs{.id = "3", .language = QStringLiteral("eng")};
    bench.engine->emitTracks({{autoAudio, english, french}, {noSubs, englishSubs}});
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return !bench.engine->subtitleSelections().isEmpty(); }));
    PlaybackHarness::settle();
    EXPECT_EQ(bench.engine->audioSelections(), QList<UnifiedAudioTrack>{french});
    ASSERT_EQ(bench.engine->subtitleSelections().size(), 1);
    EXPECT_EQ(bench.engine->subtitleSelections().first().id, QStringLiteral("no"));

    // A later list without the French track must not cause another choice; otherwise a change made
    // by the viewer could be undone by a repeated report.
    bench.engine->emitTracks({{autoAudio, english}, {englishSubs}});
    PlaybackHarness::settle();
    EXPECT_EQ(bench.engine->audioSelections().size(), 1) << "decided once";
    EXPECT_EQ(bench.engine->subtitleSelections().size(), 1);
}

TEST_F(PlayerSessionTest, ForcedSubtitlePreferenceWithoutMatchTurnsSubtitlesOff) {
    auto tokens = h.container->read(tokenStorageProvider);
    TrackPreference forced;
    // The preference asks for forced French subtitles, while the only track offered is English and
    // not forced, so the session selects "no" and not the nearest track.
    forced.language = QStringLiteral("fr");
    forced.forced = true;
    test::waitFor(tokens->saveSubtitlePreference(forced, QStringLiteral("film")));
    SessionBench bench(h);
    bench.open(filmMap());
    ASSERT_TRUE(bench.waitForOpen());
    bench.engine->emitTracks({{}, {UnifiedSubtitleTrack{.id = "3", .language = QStringLiteral("eng")}}});
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return !bench.engine->subtitleSelections().isEmpty(); }));
    EXPECT_EQ(bench.engine->subtitleSelections().first().id, QStringLiteral("no"));
}

TEST_F(PlayerSessionTest, BufferGrowsOnlyForAdaptivePlansBelowTheCap) {
    struct Case {
        const char* name;
        std::optional<QString> level;
        int expectedSeconds;
    };
    // The adaptive row has to come first: a saved level stays in the shared store, so the cases
    // after it run with a fixed one.
    const std::vector<Case> cases{
        {"adaptive grows by 30 s", std::nullopt, 60},
        {"fixed high never grows", QStringLiteral("high"), 60},
        {"fixed low never grows", QStringLiteral("low"), 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.level)
            test::waitFor(h.container->read(tokenStorageProvider)->saveBufferLevel(*c.level));
        SessionBench bench(h);
        PlayerSession& session = bench.open(filmMap());
        ASSERT_TRUE(bench.waitForOpen());
        // Taken before any stall, to show below that the adaptive plan starts at 30 s.
        const int before = session.bufferPlan().currentSeconds;
        // Two stalls, one virtual second after the other. The adaptive plan goes from 30 to 60 s,
        // one step of 30, while the fixed plans keep 60 and 15.
        for (int i = 0; i < 2; ++i) {
            bench.engine->emitBuffering(true);
            bench.engine->emitBuffering(false);
            h.clock->advance(std::chrono::seconds(1));
        }
        EXPECT_EQ(session.bufferPlan().currentSeconds, c.expectedSeconds);
        if (!c.level) {
            EXPECT_EQ(before, 30);
        }
    }
}

// A replay cannot be sought within the engine, so each seek opens a new address with a later start
// and a shorter duration, and the session adds the offset to the engine's position.
TEST_F(PlayerSessionTest, ReplaySeeksReopenRewrittenAddressesWithTheReplayIdentity) {
    // The expected start times are written for UTC; tzset makes the process take up the changed
    // variable.
    qputenv("TZ", "UTC");
    tzset();
    SessionBench bench(h);
    const QString url = QStringLiteral(
        "http://panel.example/streaming/timeshift.php?username=u&password=p&stream=9&start=2026-01-05:20-00&"
        "duration=60");
    PlayerSession& session =
        bench.open({{"streamUrl", url}, {"title", "News"}, {"expectedDurationSeconds", 3600}});
    ASSERT_TRUE(bench.waitForOpen());
    // The engine reports no length, so the programme's 3600 s come from the launch map.
    bench.play(0, 0);
    // 1,530,000 ms is 25 min 30 s, so the start moves from 20-00 to 20-25-30. The 2070 s left are
    // 34.5 minutes, rounded up to 35.
    session.endDrag(1'530'000.0);
    // 3,700,000 ms lies past the end and is cut to 3,600,000, which gives a start at 21-00-00 and
    // the smallest duration, 1.
    session.endDrag(3'700'000.0);
    // Three opens: the first one and one per drag, in that order.
    ASSERT_TRUE(bench.waitForOpen(3));
    const auto opens = bench.engine->opens();
    EXPECT_EQ(opens.at(1).url,
              QStringLiteral("http://panel.example/streaming/timeshift.php?username=u&password=p&stream=9&"
                             "start=2026-01-05%3A20-25-30&duration=35"));
    EXPECT_EQ(opens.at(2).url,
              QStringLiteral("http://panel.example/streaming/timeshift.php?username=u&password=p&stream=9&"
                             "start=2026-01-05%3A21-00-00&duration=1"));
    EXPECT_EQ(opens.at(2).headers.value("User-Agent"), QStringLiteral("TiviMate/5.1.0"));
    PlaybackHarness::settle();
    EXPECT_EQ(session.replayOffsetMs(), 3'600'000);
    bench.engine->emitPosition(10'000);
    // The offset of 3,600,000 plus the engine's 10,000 would pass the end, so the shown position
    // stays at 3,600,000.
    EXPECT_EQ(session.effectivePositionMs(), 3'600'000) << "capped at the programme's length";
    EXPECT_TRUE(bench.engine->seeks().isEmpty());
}

TEST_F(PlayerSessionTest, RelativeSeeksClampToTheTimeline) {
    SessionBench bench(h);
    PlayerSession& session = bench.open(filmMap());
    ASSERT_TRUE(bench.waitForOpen());
    bench.play(4, 600);
    // 4 s minus 10 s would be negative, so the seek goes to 0.
    session.seekRelative(-10);
    bench.engine->emitPosition(590'000);
    PlaybackHarness::settle();
    // From the newly reported 590 s, 10 s further is exactly the length, so the target is 600,000
    // ms.
    session.seekRelative(10);
    PlaybackHarness::settle();
    EXPECT_EQ(bench.engine->seeks(), (QList<qint64>{0, 600'000}));

    SessionBench live(h);
    PlayerSession& liveSession = live.open({{"streamUrl", "http://cdn.example/live.ts"}, {"isLive", true}});
    ASSERT_TRUE(live.waitForOpen());
    // A live stream has no timeline to move on, so the request is dropped and the engine sees no
    // seek.
    liveSession.seekRelative(10);
    PlaybackHarness::settle();
    EXPECT_TRUE(live.engine->seeks().isEmpty());
}

TEST_F(PlayerSessionTest, OverlayTimersAndBackOrder) {
    SessionBench bench(h);
    PlayerSession& session = bench.open(filmMap());
    ASSERT_TRUE(bench.waitForOpen());
    EXPECT_TRUE(session.controlsVisible());
    EXPECT_TRUE(session.pointerVisible());
    // Timers on the manual clock fire during the advance, so the overlay's state can be read right
    // after it without turning events over.
    h.clock->advance(PlayerSession::kHidePointerAfter);
    EXPECT_FALSE(session.pointerVisible()) << "the pointer hides even while paused";
    h.clock->advance(std::chrono::seconds(10));
    EXPECT_TRUE(session.controlsVisible()) << "paused: the controls stay";

    bench.engine->emitPlaying(true);
    bench.engine->emitBuffering(true);
    h.clock->advance(PlayerSession::kHideControlsAfter);
    EXPECT_TRUE(session.controlsVisible()) << "buffering keeps them";
    // The end of buffering starts the hide delay afresh: one millisecond short of it the controls
    // are still up, and the next millisecond hides them.
    bench.engine->emitBuffering(false);
    h.clock->advance(PlayerSession::kHideControlsAfter - std::chrono::milliseconds(1));
    EXPECT_TRUE(session.controlsVisible());
    h.clock->advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(session.controlsVisible());

    session.pointerMoved();
    EXPECT_TRUE(session.pointerVisible());
    EXPECT_FALSE(session.controlsVisible()) << "mouse movement alone never brings the controls";

    // Toggling brings the controls back, which the pointer's movement did not, and prepares the
    // two back presses.
    session.toggleControls();
    EXPECT_TRUE(session.controlsVisible());
    // The first back press is used up by hiding the controls; only with them hidden does the next
    // one leave the page. Both report the press as handled.
    EXPECT_TRUE(session.handleBack());
    EXPECT_FALSE(session.controlsVisible());
    EXPECT_EQ(bench.pops, 0);
    EXPECT_TRUE(session.handleBack());
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return bench.pops == 1; }));
}

TEST_F(PlayerSessionTest, FormatCycleFullScreenAndTexts) {
    SessionBench bench(h);
    PlayerSession& session = bench.open(filmMap());
    // The expected modes follow one another on each call, and the fifth step arrives at Fit, so
    // the notice checked below names Fit.
    const QList<VideoScaleMode> order{VideoScaleMode::Fill, VideoScaleMode::Zoom, VideoScaleMode::FixedHeight,
                                      VideoScaleMode::FixedWidth, VideoScaleMode::Fit};
    for (VideoScaleMode expected : order) {
        session.cycleScaleMode();
        EXPECT_EQ(session.scaleMode(), expected);
    }
    EXPECT_EQ(bench.notices.last(), QStringLiteral("Format · Fit"));
    EXPECT_DOUBLE_EQ(session.videoZoom(), 1.0);

    session.toggleFullScreen();
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return session.isFullScreen(); }));
    bench.failFullScreen = true;
    // The window's hook now throws, so the flag must keep the last state that was really reached.
    session.toggleFullScreen();
    PlaybackHarness::settle();
    EXPECT_TRUE(session.isFullScreen()) << "a failed request leaves the flag";
    bench.failFullScreen = false;
    // The engine's opening is awaited before leaving, so the exit runs on a started page.
    ASSERT_TRUE(bench.waitForOpen());
    session.exit();
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return bench.pops == 1; }));
    EXPECT_FALSE(session.isFullScreen());
    // True from the first toggle, false from the one that failed, and false again because leaving
    // also ends full screen.
    EXPECT_EQ(bench.fullScreenRequests, (QList<bool>{true, false, false}));

    EXPECT_EQ(session.speedLabel(), QStringLiteral("Playback speed"));
    // No position or length was ever reported, so both halves of the time text are zero and not
    // empty.
    EXPECT_EQ(session.timeText(), QStringLiteral("00:00 / 00:00"));
    EXPECT_DOUBLE_EQ(session.shownPositionMs(), 0.0);
}

TEST(PlayerSessionFormat, DurationTexts) {
    // Hours appear from 3,600,000 ms on, and minutes get two digits either way. 3,723,500 ms is 1
    // h, 2 min and 3.5 s; the half second is dropped, not rounded up.
    const std::vector<std::pair<qint64, QString>> cases{
        {0, "00:00"},           {307'000, "05:07"},     {3'599'000, "59:59"},
        {3'600'000, "1:00:00"}, {3'723'500, "1:02:03"}, {43'200'000, "12:00:00"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(PlayerSession::formatDuration(ms), text) << ms;
}

TEST_F(PlayerSessionTest, StartFailureNoticeShowsOnceWithoutPlayback) {
    SessionBench bench(h);
    bench.open(filmMap());
    ASSERT_TRUE(bench.waitForOpen());
    bench.engine->emitError(QStringLiteral("http://u:p@cdn.example/film.mp4 failed"));
    // The error alone shows nothing; it starts a delay, and playback that begins two seconds later
    // calls the notice off.
    h.clock->advance(std::chrono::seconds(2));
    bench.engine->emitPlaying(true);
    h.clock->advance(std::chrono::seconds(5));
    EXPECT_TRUE(bench.notices.isEmpty()) << "playback started in time";
    bench.engine->emitPlaying(false);
    // Now playback is off and stays off for the whole delay, so this error leads to the notice.
    // The third error waits just as long but adds no second one.
    bench.engine->emitError(QStringLiteral("again"));
    h.clock->advance(PlayerSession::kStartFailureDelay);
    bench.engine->emitError(QStringLiteral("and again"));
    h.clock->advance(PlayerSession::kStartFailureDelay);
    // The notice is the fixed text and not the engine's message, which here contains an address
    // with a login in it.
    EXPECT_EQ(bench.notices, QStringList{player_texts::startFailed()});
}

}  // namespace
}  // namespace tavix::test
