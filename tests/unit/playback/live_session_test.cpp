// A live playback with a channel list against the stand-in backend (stream
// arbitration), a panel on 127.0.0.1 that builds the Xtream addresses, a
// real catalogue file, a fake engine and virtual time.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>
#include <ctime>

#include "core/auth/token_storage.h"
#include "core/player/player_session.h"
#include "core/player/player_texts.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_channel_repository.h"
#include "fakes/player/fake_player_engine.h"
#include "l10n/translations.h"
#include "playback_harness.h"
#include "providers/api_providers.h"
#include "providers/database_providers.h"
#include "providers/live_tv_providers.h"
#include "providers/player_session_providers.h"
#include "wait_for.h"

namespace tavix::test {
namespace {

using fakes::FakePlayerEngine;

// A live page over the harness's container, with the engine, the route pop
// and the notices recorded, and the credentials lookups counted.
class LivePageBench {
public:
    explicit LivePageBench(PlaybackHarness& harness) : h(harness) {}

    // The index picks the single-channel fields and is also passed on as the list position, so the
    // launch and its list agree on the channel. It has to lie inside the list, since QList::at has
    // no fallback for a bad index.
    PlayerSession& open(const QList<Channel>& channels, qint64 index) {
        QVariantMap map{{"streamUrl", channels.at(index).streamUrl()},
                        {"title", channels.at(index).name()},
                        {"channelId", channels.at(index).id()},
                        {"isLive", true},
                        {"liveChannels", QVariant::fromValue(RouteChannels{channels})},
                        {"liveInitialIndex", index}};
        auto launch = PlayerLaunch::fromExtra(map);
        // An EXPECT, because the fatal ASSERT macros need a void function and this one returns a
        // reference.
        EXPECT_TRUE(launch.has_value());
        auto deps = playerSessionDependencies(*h.container);
        // The session owns the engine through the returned unique_ptr; the bench keeps just a
        // QPointer, which turns null once the engine is destroyed. Until this factory runs, engine
        // is null too.
        deps.createPlayer = [this] {
            auto made = std::make_unique<FakePlayerEngine>();
            engine = made.get();
            return made;
        };
        deps.popRoute = [this] { ++pops; };
        deps.showNotice = [this](SnackBarMessage message) { notices << message.text; };
        deps.setFullScreen = [](bool) -> QCoro::Task<void> { co_return; };
        // Copied out before the member is replaced. The wrapper below calls this copy; if it
        // called deps.credentials it would reach itself. It notes the source id before handing the
        // string on, as the move leaves the argument unusable.
        auto credentials = deps.credentials;
        deps.credentials = [this, credentials](QString sourceId) {
            credentialLookups << sourceId;
            return credentials(std::move(sourceId));
        };
        // The hooks above capture this bench, so it has to stay in place and outlive the calls the
        // session makes through them.
        session = std::make_unique<PlayerSession>(*launch, std::move(deps));
        session->start();
        return *session;
    }

    // The count is a running total for the engine, not the number of new opens: after a start and
    // one switch the caller passes 2. More opens than asked for also satisfy it, so tests that
    // care about a surplus compare the size afterwards. The null check covers the time before the
    // session has made its engine.
    bool waitForOpen(int count = 1) {
        return PlaybackHarness::settleUntil([&] { return engine && engine->opens().size() >= count; });
    }

    PlaybackHarness& h;
    std::unique_ptr<PlayerSession> session;
    QPointer<FakePlayerEngine> engine;
    int pops = 0;
    QStringList notices;
    QStringList credentialLookups;
};

// Two panels; source A holds twelve live channels stored without an address
// (Xtream rows), source B a copy of the first one under the same station.
class LiveSessionTest : public ::testing::Test {
protected:
    static constexpr int kStations = 12;

    // The panels come first because each source is added with a pointer to its panel, and the
    // sources are in place before the container is made.
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        panelA = startPanel(QStringLiteral("A"), 5, 0);
        panelB = startPanel(QStringLiteral("B"), 5, 0);
        sourceA = h.addSource(QStringLiteral("A"), panelA.get());
        sourceB = h.addSource(QStringLiteral("B"), panelB.get());
        h.makeContainer();
        for (int i = 1; i <= kStations; ++i) {
            LocalChannel row = PlaybackHarness::row(QStringLiteral("a%1").arg(i), sourceA, "live",
                                                    QStringLiteral("Station %1").arg(i));
            // Stream ids follow the station number, so an address shows which channel was opened:
            // a3 ends in 103.ts and a12 in 112.ts.
            row.xtreamId = 100 + i;
            // Each station gets a group key of its own. Just station-1 is given a second member
            // further down, so a1 is the one entry here with a copy to move to.
            row.liveGroupKey = QStringLiteral("station-%1").arg(i);
            row.sourceOrder = i;
            h.addRow(row);
        }
        LocalChannel copy = PlaybackHarness::row(QStringLiteral("b1"), sourceB, "live", "Station One B");
        // Lies outside the 101 to 112 used on source A, so an address ending in 201.ts can only
        // mean this copy.
        copy.xtreamId = 201;
        copy.quality = QStringLiteral("FHD");
        copy.liveGroupKey = QStringLiteral("station-1");
        h.addRow(copy);
    }

    // Work a page left running (the stop of its registration) ends before
    // the backend and the container go.
    void TearDown() override { PlaybackHarness::settle(); }

    // Reads the row back through the repository and converts it, so the tests hand the page a
    // channel as the store holds it. The id must exist, because the result is dereferenced without
    // a check.
    Channel channelOf(const QString& id) {
        auto row = test::waitFor(h.container->read(localChannelRepositoryProvider)->findById(id));
        return channelFromLocal(*row);
    }
    // List positions start at 0 and station numbers at 1: position 2 is a3, with stream id 103.
    QList<Channel> liveList() {
        QList<Channel> list;
        for (int i = 1; i <= kStations; ++i)
            list << channelOf(QStringLiteral("a%1").arg(i));
        return list;
    }
    // One arg call fills both %1 markers, since QString::arg replaces each occurrence of the
    // lowest number left. User A with stream 103 gives the panel's host followed by
    // /live/user-A/secret-A/103.ts.
    static QString addressOn(const fakes::FakeXtreamPanel& panel, const QString& user, int streamId) {
        return panel.host() + QStringLiteral("/live/user-%1/secret-%1/%2.ts").arg(user).arg(streamId);
    }
    // These are the requests as sent, whatever the backend answered. A refused registration
    // therefore counts as well, which the tests for refused switches rely on.
    QList<QJsonObject> startBodies() const { return h.bodies(QStringLiteral("/streams/start")); }
    // The channel of each registration, in order.
    QStringList registeredChannels() const {
        QStringList channels;
        for (const QJsonObject& body : startBodies())
            channels << body.value(QStringLiteral("channel_id")).toString();
        return channels;
    }
    int stops() const { return h.count("DELETE", QStringLiteral("/streams/stop")); }

    // A page playing entry `index`, its first address opened.
    PlayerSession& playing(LivePageBench& bench, qint64 index) {
        // The open has to come before the playing report, because the report goes through the
        // engine pointer that is set when the session creates its player.
        PlayerSession& session = bench.open(liveList(), index);
        EXPECT_TRUE(bench.waitForOpen());
        bench.engine->emitPlaying(true);
        return session;
    }

    // Presses keys as the page forwards them; true when all were handled.
    static bool press(PlayerSession& session, std::initializer_list<int> keys) {
        // The call stands to the left of && on purpose: with the operands swapped, one unhandled
        // key would short-circuit the rest and they would never reach the session.
        bool handled = true;
        for (int key : keys)
            handled = session.handleKey(key, false) && handled;
        return handled;
    }

    // Runs the debounce and lets the switch open its address, then ends
    // the switch's hold.
    bool completeSwitch(LivePageBench& bench, int opens) {
        // The order matters. The debounce must run out before the switch begins, and the hold is
        // counted from the open, so it is advanced after the wait. The opens argument is the
        // engine's total including the first one, and the result tells whether that total was
        // reached.
        h.clock->advance(PlayerSession::kSwitchDebounce);
        const bool opened = bench.waitForOpen(opens);
        h.clock->advance(PlayerSession::kSwitchHold);
        PlaybackHarness::settle();
        return opened;
    }

    PlaybackHarness h;
    std::unique_ptr<fakes::FakeXtreamPanel> panelA;
    std::unique_ptr<fakes::FakeXtreamPanel> panelB;
    QString sourceA;
    QString sourceB;
};

TEST_F(LiveSessionTest, StartResolvesTheEmptyStoredAddressAndRegistersTheChannel) {
    const QList<Channel> list = liveList();
    ASSERT_TRUE(list.at(2).streamUrl().isEmpty()) << "an Xtream row stores no address";
    LivePageBench bench(h);
    PlayerSession& session = bench.open(list, 2);
    ASSERT_TRUE(bench.waitForOpen());
    // Position 2 is a3, so the session has to build the address from source A's account and stream
    // id 103; nothing in the launch contained it.
    EXPECT_EQ(bench.engine->opens().first().url, addressOn(*panelA, "A", 103));
    EXPECT_EQ(session.activeStreamUrl(), addressOn(*panelA, "A", 103));
    ASSERT_EQ(startBodies().size(), 1);
    EXPECT_EQ(startBodies().first().value(QStringLiteral("channel_id")).toString(), QStringLiteral("a3"));
    EXPECT_EQ(bench.pops, 0);
    EXPECT_EQ(session.trackPreferenceScope(), std::optional<QString>(QStringLiteral("a3")));
}

TEST_F(LiveSessionTest, StartWithoutAPlayableAddressLeavesAtOnce) {
    // This row gets neither an address nor an xtreamId here, so there is nothing to open or to
    // build an address from. The list's second entry a1 would be playable, and the test shows that
    // the page leaves instead of moving on to it.
    h.addRow(PlaybackHarness::row(QStringLiteral("bare"), sourceA, "live", "Bare"));
    LivePageBench bench(h);
    bench.open({channelOf(QStringLiteral("bare")), channelOf(QStringLiteral("a1"))}, 0);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return bench.pops == 1; }));
    EXPECT_TRUE(bench.engine->opens().isEmpty());
}

TEST_F(LiveSessionTest, RefusedStartShowsTheBlockedDialogThenLeaves) {
    // The one registration the account may have is held by another device. The limit counts for
    // the whole account, so the copy of this channel on source B is no way out, unlike with the
    // per-source limit in the next test.
    h.streams.setAccountLimit(1);
    h.streams.addRegistration({.accountId = h.accountId,
                               .deviceId = QStringLiteral("tv-1"),
                               .profileId = h.profileId,
                               .deviceName = QStringLiteral("Living room"),
                               .channelId = QStringLiteral("x"),
                               .sourceId = sourceA});
    LivePageBench bench(h);
    PlayerSession& session = bench.open(liveList(), 0);
    ASSERT_TRUE(
        PlaybackHarness::settleUntil([&] { return session.dialog() == PlayerSession::Dialog::Blocked; }));
    // The page waits for this answer; the pop is checked after it, and the engine has opened
    // nothing by then.
    session.answerDialog(true);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return bench.pops == 1; }));
    EXPECT_TRUE(bench.engine->opens().isEmpty());
}

TEST_F(LiveSessionTest, BackendMoveToAnotherSourceKeepsTheNameAndPlaysTheCopy) {
    // Here just source A is full, not the account, so the backend can accept the copy that the
    // session offers as an alternative.
    h.streams.setSourceLimit(sourceA, 1);
    h.streams.addRegistration({.accountId = h.accountId,
                               .deviceId = QStringLiteral("tv-1"),
                               .profileId = h.profileId,
                               .deviceName = QStringLiteral("Living room"),
                               .channelId = QStringLiteral("x"),
                               .sourceId = sourceA});
    LivePageBench bench(h);
    PlayerSession& session = bench.open(liveList(), 0);
    ASSERT_TRUE(bench.waitForOpen());
    EXPECT_EQ(bench.engine->opens().first().url, addressOn(*panelB, "B", 201));
    // The id, the source and the track scope move to the copy, while the name stays the list's
    // own: the stored row of b1 is called Station One B, yet the entry still reads Station 1.
    EXPECT_EQ(session.currentChannelId(), std::optional<QString>(QStringLiteral("b1")));
    EXPECT_EQ(session.trackPreferenceScope(), std::optional<QString>(QStringLiteral("b1")));
    EXPECT_EQ(session.liveChannels().first().name(), QStringLiteral("Station 1"));
    EXPECT_EQ(session.liveChannels().first().sourceId(), sourceB);
    // The offer went out with the first start request itself, so the move to b1 needs no second
    // round of asking for copies.
    const QJsonObject start = startBodies().first();
    const QJsonArray offered = start.value(QStringLiteral("alternatives")).toArray();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.first().toObject().value(QStringLiteral("channel_id")).toString(),
              QStringLiteral("b1"));
    // Source A's account is looked up once even though the stream ends up playing from source B.
    EXPECT_EQ(bench.credentialLookups.count(sourceA), 1);
}

TEST_F(LiveSessionTest, ArrowsWithinTheDebounceMakeOneSwitchWithStopThenStart) {
    LivePageBench bench(h);
    PlayerSession& session = playing(bench, 0);
    const QPointer<FakePlayerEngine> engine = bench.engine;
    // Three presses at 0, 200 and 400 ms end on position 1, not 3. Nothing has switched yet when
    // the later ones arrive, so each counts from the channel still playing: 0 + 1 = 1 every time.
    EXPECT_TRUE(press(session, {Qt::Key_Down}));
    h.clock->advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(press(session, {Qt::Key_Down}));
    h.clock->advance(std::chrono::milliseconds(200));
    EXPECT_TRUE(press(session, {Qt::Key_Down}));
    EXPECT_FALSE(session.handleKey(Qt::Key_Down, true)) << "a held key repeats nothing";
    ASSERT_TRUE(completeSwitch(bench, 2));
    EXPECT_EQ(bench.engine->opens().size(), 2);
    EXPECT_EQ(bench.engine->opens().last().url, addressOn(*panelA, "A", 102));
    EXPECT_EQ(bench.engine, engine) << "one engine for the page";
    EXPECT_EQ(session.liveChannelIndex(), 1);
    // One completed switch has raised the key by one, from which the count of switches so far can
    // be read.
    EXPECT_EQ(session.videoViewKey(), 1);
    EXPECT_EQ(h.container->read(liveTvStateProvider).currentIndex, 1);
    EXPECT_EQ(registeredChannels(), (QStringList{"a1", "a2"}));
    ASSERT_EQ(stops(), 1);
    // Less or equal, because both requests may carry the same arrival time when they follow each
    // other closely.
    EXPECT_LE(h.backend.requests(QStringLiteral("/streams/stop")).first().receivedAt,
              h.backend.requests(QStringLiteral("/streams/start")).last().receivedAt)
        << "the registration ends before the next one";
    EXPECT_EQ(session.trackPreferenceScope(), std::optional<QString>(QStringLiteral("a2")))
        << "track choices belong to the channel playing";
    EXPECT_FALSE(session.switchInProgress());

    // Up twice wraps from the first entry to the last.
    press(session, {Qt::Key_Up});
    // Each Up is completed before the next is pressed. Pressed within one debounce they would
    // collapse into a single step, as the Down keys did above. The positions go 1, 0, 11 and the
    // opens 2, 3, 4.
    ASSERT_TRUE(completeSwitch(bench, 3));
    press(session, {Qt::Key_Up});
    ASSERT_TRUE(completeSwitch(bench, 4));
    EXPECT_EQ(session.liveChannelIndex(), kStations - 1);
    EXPECT_EQ(bench.engine->opens().last().url, addressOn(*panelA, "A", 100 + kStations));
    EXPECT_EQ(bench.credentialLookups.count(sourceA), 1) << "credentials are asked once per source";
}

TEST_F(LiveSessionTest, TypedDigitsCommitAfterThePauseAsAPositionInTheList) {
    struct DigitCase {
        const char* name;
        QList<int> keys;
        // The typed number counts from 1 and the target from 0, so 12 means position 11, which is
        // a12 with stream id 101 + 11 = 112. No value means that the input must not lead to a
        // switch.
        std::optional<int> target;
    };
    // Playback starts at position 2, so neither valid target is the channel already playing. 0
    // would be position -1, 13 is one past the twelve stations, and 25 nines exceed a 64-bit
    // integer, whose largest value has 19 digits.
    const QList<DigitCase> cases{
        {"one then two", {Qt::Key_1, Qt::Key_2}, 11},
        {"leading zeros", {Qt::Key_0, Qt::Key_0, Qt::Key_7}, 6},
        {"zero alone", {Qt::Key_0}, std::nullopt},
        {"beyond the list", {Qt::Key_1, Qt::Key_3}, std::nullopt},
        {"too long for a number", QList<int>(25, Qt::Key_9), std::nullopt},
    };
    for (const DigitCase& c : cases) {
        SCOPED_TRACE(c.name);
        LivePageBench bench(h);
        PlayerSession& session = playing(bench, 2);
        for (int key : c.keys) {
            EXPECT_TRUE(session.handleKey(key, false));
            // Each key starts the pause over. After two keys 1600 ms have passed since the first,
            // yet both digits are still there; the further 100 ms below bring the time since the
            // last key to 900 ms, and the entry is committed.
            h.clock->advance(std::chrono::milliseconds(800));
        }
        // The digits are kept as typed, leading zeros included, so 007 counts three characters
        // until it is committed.
        EXPECT_EQ(session.typedChannelDigits().size(), c.keys.size()) << "still collecting";
        h.clock->advance(std::chrono::milliseconds(100));
        EXPECT_EQ(session.typedChannelDigits(), QString());
        if (c.target) {
            ASSERT_TRUE(completeSwitch(bench, 2));
            EXPECT_EQ(session.liveChannelIndex(), *c.target);
            EXPECT_EQ(bench.engine->opens().last().url, addressOn(*panelA, "A", 101 + *c.target));
        } else {
            // A switch that had been scheduled in spite of the bad number would run at the end of
            // the debounce, so the time is advanced past it before checking that nothing was
            // opened.
            h.clock->advance(PlayerSession::kSwitchDebounce);
            PlaybackHarness::settle();
            EXPECT_EQ(bench.engine->opens().size(), 1);
            EXPECT_EQ(session.liveChannelIndex(), 2);
        }
    }
}

TEST_F(LiveSessionTest, RequestsDuringASwitchAreQueuedAndTheLastOneRuns) {
    LivePageBench bench(h);
    PlayerSession& session = playing(bench, 0);
    // Position 4 is the fifth station, a5. Being an explicit position it does not depend on the
    // channel playing, unlike the arrow keys.
    session.switchToChannel(4);
    h.clock->advance(PlayerSession::kSwitchDebounce);
    ASSERT_TRUE(session.switchInProgress()) << "registering channel 5";
    // Two more requests while the backend has not answered yet.
    session.switchToChannel(7);
    // Lets the request for 7 pass its own debounce, so it reaches the queue instead of just being
    // replaced while still waiting. The queue has a single place, and the request for 8 then takes
    // it over.
    h.clock->advance(PlayerSession::kSwitchDebounce);
    session.switchToChannel(8);
    h.clock->advance(PlayerSession::kSwitchDebounce);
    EXPECT_EQ(session.queuedSwitchTarget(), std::optional<qsizetype>(8));
    ASSERT_TRUE(bench.waitForOpen(2));
    EXPECT_EQ(session.liveChannelIndex(), 4);
    EXPECT_TRUE(session.switchInProgress()) << "held for a moment after the open";
    // The end of the hold releases the queued request. It has served its debounce already, so the
    // third open follows without further time being advanced.
    h.clock->advance(PlayerSession::kSwitchHold);
    ASSERT_TRUE(bench.waitForOpen(3));
    EXPECT_EQ(session.liveChannelIndex(), 8);
    // The three are the start, position 4 and position 8.
    EXPECT_EQ(bench.engine->opens().size(), 3) << "the replaced request never ran";
}

TEST_F(LiveSessionTest, ChannelListTakesTheKeysAndClosesWhenItsChoiceHasSwitched) {
    LivePageBench bench(h);
    PlayerSession& session = playing(bench, 0);
    QSignalSpy focus(&session, &PlayerSession::pageFocusRequested);
    // Return opens the list and hides the controls. While it is open the page leaves Down
    // unhandled so that the list can use it, and Escape closes the list and hands the focus back
    // rather than leaving the page, hence no pop.
    EXPECT_TRUE(press(session, {Qt::Key_Return}));
    EXPECT_TRUE(session.channelListOpen());
    EXPECT_FALSE(session.controlsVisible());
    EXPECT_FALSE(session.handleKey(Qt::Key_Down, false)) << "the list navigates itself";
    EXPECT_TRUE(press(session, {Qt::Key_Escape}));
    EXPECT_FALSE(session.channelListOpen());
    EXPECT_EQ(focus.count(), 1);
    EXPECT_EQ(bench.pops, 0);

    press(session, {Qt::Key_Select});
    // Stands for a choice made in the open list. The list closes as part of the completed switch,
    // which asks for the page focus a second time.
    session.switchToChannel(3);
    ASSERT_TRUE(completeSwitch(bench, 2));
    EXPECT_FALSE(session.channelListOpen());
    EXPECT_EQ(focus.count(), 2);
    EXPECT_EQ(session.liveChannelIndex(), 3);
}

TEST_F(LiveSessionTest, RefusedSwitchKeepsThePreviousChannelAndSaysWhy) {
    LivePageBench bench(h);
    PlayerSession& session = playing(bench, 0);
    // Set after playback has begun, so the first registration of a1 goes through and just the
    // switch meets the limit.
    h.streams.setAccountLimit(1);
    h.streams.addRegistration({.accountId = h.accountId,
                               .deviceId = QStringLiteral("tv-1"),
                               .profileId = h.profileId,
                               .deviceName = QStringLiteral("Living room"),
                               .channelId = QStringLiteral("x"),
                               .sourceId = sourceA});
    press(session, {Qt::Key_Down});
    h.clock->advance(PlayerSession::kSwitchDebounce);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return !bench.notices.isEmpty(); }));
    EXPECT_EQ(bench.notices.first(), PlayerSession::streamBlockedMessage(QStringLiteral("Living room"),
                                                                         QStringLiteral("Ada"), false));
    // The session gives up a1's registration before asking for a2, so a refusal leaves it with
    // none and it has to ask for a1 once more. The list counts requests, not acceptances, which is
    // why a2 appears in it.
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return registeredChannels().size() == 3; }));
    EXPECT_EQ(registeredChannels(), (QStringList{"a1", "a2", "a1"})) << "the previous channel again";
    EXPECT_EQ(stops(), 1);
    EXPECT_EQ(session.liveChannelIndex(), 0);
    // The engine was never told to open anything new: the old stream stays on it while the
    // registrations change.
    EXPECT_EQ(bench.engine->opens().size(), 1);
    EXPECT_FALSE(session.switchInProgress());
    EXPECT_EQ(h.container->read(liveTvStateProvider).currentIndex, 0);
}

TEST_F(LiveSessionTest, QualitySwitchPlaysTheCopyInTheChannelsPlace) {
    LivePageBench bench(h);
    PlayerSession& session = playing(bench, 0);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return session.hasQualityVariants(); }))
        << "the station is held on two sources";
    // Stored before any tracks are reported, so the first report already finds the French choice
    // and leads to exactly one selection.
    test::waitFor(h.container->read(tokenStorageProvider)
                      ->saveAudioPreference(TrackPreference::fromAudioTrack({.id = "2", .language = "fr"}),
                                            std::nullopt));
    UnifiedTracks tracks;
    tracks.audio = {{.id = "auto"}, {.id = "1", .language = "en"}, {.id = "2", .language = "fr"}};
    bench.engine->emitTracks(tracks);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return bench.engine->audioSelections().size() == 1; }));
    // Gives the old stream a duration, so that the 0 expected after the switch shows a reset and
    // not just a value that was never set.
    bench.engine->emitDuration(90'000);

    ASSERT_TRUE(chooseQualityCopy(*h.container, session, QStringLiteral("b1")));
    ASSERT_TRUE(bench.waitForOpen(2));
    EXPECT_EQ(bench.engine->opens().last(), (FakePlayerEngine::OpenCall{addressOn(*panelB, "B", 201), {}}));
    EXPECT_EQ(registeredChannels(), (QStringList{"a1", "b1"}));
    EXPECT_EQ(stops(), 1);
    const QJsonObject start = startBodies().last();
    EXPECT_EQ(start.value(QStringLiteral("source_id")).toString(), sourceB);
    const QJsonArray offered = start.value(QStringLiteral("alternatives")).toArray();
    // The roles are swapped compared with the start: now b1 is requested and a1, the channel being
    // left, is the copy on offer.
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.first().toObject().value(QStringLiteral("channel_id")).toString(),
              QStringLiteral("a1"));

    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return session.liveChannels().first().id() == "b1"; }));
    EXPECT_EQ(session.liveChannels().first().name(), QStringLiteral("Station 1"))
        << "the list keeps its name";
    EXPECT_EQ(session.currentChannelId(), std::optional<QString>(QStringLiteral("b1")));
    EXPECT_EQ(session.activeStreamUrl(), addressOn(*panelB, "B", 201));
    EXPECT_FALSE(session.switchInProgress());
    // The copy takes over the entry at position 0 instead of being added, so the index and the
    // length of the list are untouched for later key presses.
    EXPECT_EQ(session.liveChannelIndex(), 0);
    EXPECT_EQ(session.effectiveDurationMs(), 0) << "the copy reports its own duration";
    EXPECT_TRUE(session.controlsVisible());
    // The choice is stored under the station's group key, not the channel id, and holds the copy's
    // quality and its source: FHD, a bar, then source B's id.
    ASSERT_TRUE(PlaybackHarness::settleUntil(
        [&] { return h.preference("live_quality_station-1") == QStringLiteral("FHD|") + sourceB; }));

    // The copy's tracks get the stored choice again.
    bench.engine->emitTracks(tracks);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return bench.engine->audioSelections().size() == 2; }));
    EXPECT_EQ(bench.engine->audioSelections().last().id, QStringLiteral("2"));

    // The copy playing is the one the picker marks; choosing it changes nothing.
    ASSERT_TRUE(chooseQualityCopy(*h.container, session, QStringLiteral("b1")));
    // No condition can be awaited for something that must not happen, so pending work is run out
    // first and the totals are compared afterwards.
    PlaybackHarness::settle();
    EXPECT_EQ(bench.engine->opens().size(), 2);
    EXPECT_EQ(registeredChannels().size(), 2);
}

TEST_F(LiveSessionTest, RefusedQualitySwitchKeepsTheChannelRegisteredAndSaysWhy) {
    LivePageBench bench(h);
    PlayerSession& session = playing(bench, 0);
    h.streams.setAccountLimit(1);
    // The other device sits on source B, but the refusal comes from the account limit of 1, set
    // once a1 was already playing.
    h.streams.addRegistration({.accountId = h.accountId,
                               .deviceId = QStringLiteral("tv-1"),
                               .profileId = h.profileId,
                               .deviceName = QStringLiteral("Living room"),
                               .channelId = QStringLiteral("x"),
                               .sourceId = sourceB});
    ASSERT_TRUE(chooseQualityCopy(*h.container, session, QStringLiteral("b1")));
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return !bench.notices.isEmpty(); }));
    EXPECT_EQ(bench.notices.first(), PlayerSession::streamBlockedMessage(QStringLiteral("Living room"),
                                                                         QStringLiteral("Ada"), false));
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return registeredChannels().size() == 3; }));
    EXPECT_EQ(registeredChannels(), (QStringList{"a1", "b1", "a1"})) << "the channel playing, again";
    EXPECT_EQ(startBodies().last().value(QStringLiteral("source_id")).toString(), sourceA);
    EXPECT_EQ(bench.engine->opens().size(), 1);
    EXPECT_EQ(session.liveChannels().first().id(), QStringLiteral("a1"));
    EXPECT_FALSE(session.switchInProgress());
    // The quality choice is written for a switch that succeeded. Kept after a refusal, it would
    // name a copy that never played.
    EXPECT_FALSE(h.preference("live_quality_station-1").has_value());
}

// Live recovery on the page's one engine: what the engine is asked to do
// after errors, frozen positions and endless buffering, in virtual time.
class LiveRecoveryTest : public LiveSessionTest {
protected:
    using ms = std::chrono::milliseconds;

    // Adds a first position report to the playing state, which gives the freeze check a value to
    // compare later reports with.
    PlayerSession& start(LivePageBench& bench) {
        PlayerSession& session = playing(bench, 0);
        bench.engine->emitPosition(1000);
        return session;
    }
    static qsizetype opens(LivePageBench& bench) { return bench.engine->opens().size(); }
    // Counts stop calls on the engine, whereas stops() in the base class counts the requests that
    // end a registration at the backend.
    static qsizetype stopsOf(LivePageBench& bench) {
        return bench.engine->calls().count(QStringLiteral("stop"));
    }
    // Advances in small steps, letting each restart's awaits run.
    void run(ms total) {
        // Works in whole steps of 100 ms, so a total of 250 would advance 300. Callers pass
        // multiples of 100.
        for (ms done{0}; done < total; done += ms(100)) {
            h.clock->advance(ms(100));
            PlaybackHarness::settle();
        }
    }
};

TEST_F(LiveRecoveryTest, ErrorsRestartAfterAMomentUntilTheSixthRequestGivesUp) {
    LivePageBench bench(h);
    PlayerSession& session = start(bench);
    // The engine has opened once before the loop, so round i begins with i opens and ends with i +
    // 1, six after the fifth. A round lasts 200 + 100 + 1700 = 2000 ms, far below the minute after
    // which the restart count starts over.
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        bench.engine->emitError(QStringLiteral("stream ended"));
        run(ms(200));
        EXPECT_EQ(opens(bench), i) << "not before 300 ms";
        run(ms(100));
        EXPECT_EQ(opens(bench), i + 1);
        EXPECT_EQ(bench.engine->opens().last().url, addressOn(*panelA, "A", 101));
        run(ms(1700));
    }
    EXPECT_TRUE(bench.notices.isEmpty());
    bench.engine->emitError(QStringLiteral("stream ended"));
    // Longer than the 8 s that is the longest wait between reopens, so a restart still pending
    // would show up here.
    run(ms(10'000));
    EXPECT_EQ(opens(bench), 6) << "the sixth request restarts nothing";
    EXPECT_EQ(bench.engine->calls().last(), QStringLiteral("stop"));
    EXPECT_EQ(bench.notices, QStringList{player_texts::streamUnstable()});
    EXPECT_EQ(bench.pops, 0) << "the page stays";
    EXPECT_FALSE(session.liveRestartInProgress());

    // A channel switch starts a stream again, with a fresh count.
    press(session, {Qt::Key_Down});
    // Seven is the six opens so far plus the one of the switch. The error after it restarts again
    // within 300 ms, which a count still at its limit would not allow.
    ASSERT_TRUE(completeSwitch(bench, 7));
    bench.engine->emitError(QStringLiteral("stream ended"));
    run(ms(300));
    EXPECT_EQ(opens(bench), 8);
}

TEST_F(LiveRecoveryTest, FailingReopensBackOffThenGiveUp) {
    LivePageBench bench(h);
    start(bench);
    // More failures than there will be attempts, so no reopen in this test succeeds.
    bench.engine->failNextOpens(100);
    bench.engine->emitError(QStringLiteral("stream ended"));
    run(ms(300));
    ASSERT_EQ(opens(bench), 2);
    // Every failed reopen waits by its restart count: 1 restart → 2 s, 2 → 4 s, then 8 s.
    for (const int delay : {2000, 4000, 8000, 8000}) {
        SCOPED_TRACE(delay);
        const qsizetype before = opens(bench);
        run(ms(delay - 100));
        EXPECT_EQ(opens(bench), before);
        run(ms(100));
        EXPECT_EQ(opens(bench), before + 1);
    }
    EXPECT_EQ(bench.notices, QStringList{player_texts::streamUnstable()}) << "the sixth request gave up";
    run(ms(20'000));
    EXPECT_EQ(opens(bench), 6);
}

TEST_F(LiveRecoveryTest, EndlessBufferingSeeksToTheEdgeThenRestarts) {
    {
        SCOPED_TRACE("still buffering after the seek");
        LivePageBench bench(h);
        start(bench);
        bench.engine->emitBuffering(true);
        // One millisecond short of the 60 s limit, so the next step shows the exact moment of the
        // seek.
        h.clock->advance(ms(59'999));
        EXPECT_TRUE(bench.engine->seeks().isEmpty());
        h.clock->advance(ms(1));
        PlaybackHarness::settle();
        EXPECT_EQ(bench.engine->seeks(), QList<qint64>{0});
        // The position has not moved for 60 s, well past the 20 s of the freeze check, and still
        // there was no restart: while the stream buffers, the buffering limit decides. Another 30
        // s without an end then bring the full restart.
        EXPECT_EQ(opens(bench), 1);
        h.clock->advance(ms(30'000));
        PlaybackHarness::settle();
        run(ms(100));
        EXPECT_EQ(opens(bench), 2) << "a full restart";
    }
    {
        SCOPED_TRACE("buffering ends at 45 s");
        LivePageBench bench(h);
        start(bench);
        bench.engine->emitBuffering(true);
        h.clock->advance(ms(45'000));
        bench.engine->emitBuffering(false);
        // Eight steps of 8 s add 64 s to the 45 s of buffering. A buffering timer still running
        // would have fired 15 s into this loop, and the moving positions keep the freeze check
        // quiet meanwhile.
        for (int i = 1; i <= 8; ++i) {
            bench.engine->emitPosition(1000 + i * 8000);
            h.clock->advance(ms(8000));
        }
        PlaybackHarness::settle();
        EXPECT_TRUE(bench.engine->seeks().isEmpty());
        EXPECT_EQ(opens(bench), 1);
    }
}

TEST_F(LiveRecoveryTest, FrozenPositionRestartsBetweenTwentyAndTwentyEightSeconds) {
    LivePageBench bench(h);
    start(bench);
    // Moving positions keep it alive.
    for (int i = 1; i <= 4; ++i) {
        h.clock->advance(ms(8000));
        bench.engine->emitPosition(1000 + i * 8000);
    }
    EXPECT_EQ(opens(bench), 1);
    // Frozen from here: the ticks at 8 and 16 s see less than 20 s, the one at 24 s restarts.
    h.clock->advance(ms(23'999));
    PlaybackHarness::settle();
    EXPECT_EQ(opens(bench), 1);
    // Passes the tick and lets the restart finish. It opens within these 100 ms, so the 300 ms
    // that follow an error do not apply to a freeze. The engine is stopped once on the way.
    run(ms(100));
    EXPECT_EQ(opens(bench), 2);
    EXPECT_EQ(stopsOf(bench), 1);
}

TEST_F(LiveRecoveryTest, APausedStreamIsLeftAloneUntilResumed) {
    LivePageBench bench(h);
    PlayerSession& session = start(bench);
    // The pause comes from the user, through the session, before the engine reports anything. The
    // error and the buffering that follow would otherwise each start a recovery.
    session.togglePlayback();
    PlaybackHarness::settle();
    bench.engine->emitPlaying(false);
    bench.engine->emitError(QStringLiteral("timeout"));
    bench.engine->emitBuffering(true);
    run(ms(2000));
    // Ten minutes in one jump exceed the 20 s freeze limit as well as the 60 + 30 s of the
    // buffering steps, so none of them acts during a pause.
    h.clock->advance(ms(10 * 60'000));
    PlaybackHarness::settle();
    EXPECT_EQ(opens(bench), 1);
    EXPECT_TRUE(bench.engine->seeks().isEmpty());
    session.togglePlayback();
    PlaybackHarness::settle();
    bench.engine->emitError(QStringLiteral("timeout"));
    run(ms(300));
    EXPECT_EQ(opens(bench), 2) << "resuming clears the pause";
}

TEST_F(LiveRecoveryTest, AStreamSteadyForAMinuteStartsCountingAgain) {
    LivePageBench bench(h);
    PlayerSession& session = start(bench);
    bench.engine->emitError(QStringLiteral("drop"));
    run(ms(300));
    ASSERT_EQ(session.liveRestartCount(), 1);
    bench.engine->emitPlaying(false);
    // The time counts from the restart, not from the last playing report. 30 s after it the count
    // stays at 1; a further 31 s make 61 s and it drops to 0, though neither stretch alone is a
    // minute. The checks follow a change back to playing, which is why false is reported first
    // each time.
    run(ms(30'000));
    bench.engine->emitPlaying(true);
    EXPECT_EQ(session.liveRestartCount(), 1) << "failing again within a minute keeps the count";
    bench.engine->emitPlaying(false);
    h.clock->advance(ms(31'000));
    bench.engine->emitPlaying(true);
    EXPECT_EQ(session.liveRestartCount(), 0);
    // With no restarts counted the delay is 1 s, the step below the 2, 4 and 8 s seen for failing
    // reopens.
    EXPECT_EQ(session.liveRecoveryDelay(), ms(1000));
}

TEST_F(LiveRecoveryTest, LeavingDuringAPendingRestartDoesNothingAfterwards) {
    LivePageBench bench(h);
    PlayerSession& session = start(bench);
    const QPointer<FakePlayerEngine> engine = bench.engine;
    bench.engine->emitError(QStringLiteral("drop"));
    // Ends the session before the 300 ms after the error are over, so the restart is still
    // pending. The number of opens is read after the call, and the 2 s that follow would give a
    // surviving timer ample time to add one.
    session.dispose();
    const qsizetype before = engine->opens().size();
    run(ms(2000));
    EXPECT_EQ(engine->opens().size(), before);
}

// Timeshift on two panels, one per catch-up form, with the clock at 12:00
// (UTC) inside an 11:30–12:30 programme.
class LiveTimeshiftTest : public ::testing::Test {
protected:
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        // The old value is saved before it is overwritten, and tzset makes the C library read the
        // new one. The expected addresses contain the clock time 11-45, which must not depend on
        // the machine's zone.
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "UTC");
        tzset();
        pathPanel = startPanel(QStringLiteral("P"), 5, 0);
        phpPanel = startPanel(QStringLiteral("Q"), 5, 0);
        pathSource = addCatchupSource(QStringLiteral("P"), pathPanel.get(), QStringLiteral("xtream_path"));
        phpSource = addCatchupSource(QStringLiteral("Q"), phpPanel.get(), QStringLiteral("streaming_php"));
        plainSource = addCatchupSource(QStringLiteral("R"), nullptr, std::nullopt);
        h.makeContainer();
        // The tests pick these by position: 0 has the path form, 1 the php form, 2 an archive on a
        // source without a catch-up mode, 3 a source with a mode but no archive. Each of the last
        // two lacks exactly one condition.
        channels = {archived(QStringLiteral("p1"), pathSource, 301),
                    archived(QStringLiteral("q1"), phpSource, 401),
                    archived(QStringLiteral("r1"), plainSource, 501),
                    Channel(QStringLiteral("m1"), pathSource, QStringLiteral("Plain"),
                            QStringLiteral("http://cdn.example/plain.ts"), QStringLiteral("live"),
                            QDateTime::fromSecsSinceEpoch(0))};
        for (const Channel& channel : channels) {
            LocalChannel row = PlaybackHarness::row(channel.id(), channel.sourceId(), "live", channel.name());
            row.xtreamId = channel.xtreamId();
            h.addRow(row);
        }
    }
    // Pending work runs out while the zone is still UTC. An empty saved value means that the
    // variable was unset or empty, and both are restored by removing it.
    void TearDown() override {
        PlaybackHarness::settle();
        if (m_oldTz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_oldTz);
        tzset();
    }

    static QDateTime at(int hour, int minute, int second = 0) {
        return QDateTime(QDate(2026, 1, 5), QTime(hour, minute, second), Qt::UTC);
    }
    // Replaces the entry that addSource has just appended with one of the same id that can carry a
    // catch-up mode, so it must directly follow that call. Without a mode the key is left out of
    // the JSON altogether.
    QString addCatchupSource(const QString& name, fakes::FakeXtreamPanel* panel,
                             std::optional<QString> mode) {
        const QString id = h.addSource(name, panel);
        QJsonObject json{{QStringLiteral("id"), id},
                         {QStringLiteral("user_id"), h.accountId},
                         {QStringLiteral("name"), name},
                         {QStringLiteral("url"), QStringLiteral("http://provider.invalid/") + name},
                         {QStringLiteral("source_type"), QStringLiteral("xtream")},
                         {QStringLiteral("is_active"), true},
                         {QStringLiteral("created_at"), QStringLiteral("2025-06-01T00:00:00Z")}};
        if (mode)
            json.insert(QStringLiteral("catchup_url_mode"), *mode);
        h.sources.last() = Source::fromJson(json);
        return id;
    }
    // The address is left empty so that the session has to build it from the stream id. The
    // programme lasts 60 minutes from 11:30, which makes offsets easy to read as clock times: 15
    // minutes in is 11:45.
    static Channel archived(const QString& id, const QString& sourceId, qint64 streamId) {
        const EpgProgram program(EpgProgram::Fields{.id = id + QStringLiteral("-now"),
                                                    .title = QStringLiteral("Evening show"),
                                                    .startTime = at(11, 30),
                                                    .endTime = at(12, 30)});
        return Channel(
            id, sourceId, QStringLiteral("Station ") + id, QString(), QStringLiteral("live"),
            QDateTime::fromSecsSinceEpoch(0),
            Channel::Details{.xtreamId = streamId, .tvArchive = true, .epg = ChannelEpg(program, {})});
    }

    PlayerSession& playing(LivePageBench& bench, qint64 index) {
        PlayerSession& session = bench.open(channels, index);
        EXPECT_TRUE(bench.waitForOpen());
        bench.engine->emitPlaying(true);
        return session;
    }
    // Lets a stop, the 80 ms pause and the open run.
    bool reopened(LivePageBench& bench, int opens) {
        // Settling first lets the stop finish and the pause begin. If the clock were advanced
        // before that, the pause would start afterwards and no time would pass for it.
        PlaybackHarness::settle();
        h.clock->advance(PlayerSession::kTimeshiftReopenPause);
        return bench.waitForOpen(opens);
    }

    PlaybackHarness h;
    std::unique_ptr<fakes::FakeXtreamPanel> pathPanel;
    std::unique_ptr<fakes::FakeXtreamPanel> phpPanel;
    QString pathSource;
    QString phpSource;
    QString plainSource;
    QList<Channel> channels;

private:
    QByteArray m_oldTz;
};

TEST_F(LiveTimeshiftTest, ReleasingTheProgrammeBarOpensCatchUpInTheSourcesForm) {
    const qint64 quarter = 15 * 60'000;
    // 59 min 50 s into the programme is 12:29:50. Ten seconds remain, which the address gives as a
    // whole minute instead of 0. At 15 minutes in, 45 of the 60 remain.
    const qint64 lastSeconds = 59 * 60'000 + 50'000;
    // The path form carries the start as seconds since the epoch, the php form as date and time
    // with an escaped colon, 2026-01-05%3A11-45. Both mean 11:45.
    const qint64 quarterPast = at(11, 45).toSecsSinceEpoch();
    const qint64 nearTheEnd = at(12, 29, 50).toSecsSinceEpoch();
    struct TimeshiftCase {
        const char* name;
        qint64 index;
        qint64 offset;
        QString url;
    };
    const QList<TimeshiftCase> cases{
        {"path form at 25 %", 0, quarter,
         pathPanel->host() + QStringLiteral("/timeshift/user-P/secret-P/45/%1/301.ts").arg(quarterPast)},
        {"php form at 25 %", 1, quarter,
         phpPanel->host() +
             QStringLiteral("/streaming/timeshift.php?username=user-Q&password=secret-Q&stream=401&"
                            "start=2026-01-05%3A11-45&duration=45")},
        {"last seconds give one minute", 0, lastSeconds,
         pathPanel->host() + QStringLiteral("/timeshift/user-P/secret-P/1/%1/301.ts").arg(nearTheEnd)},
    };
    for (const TimeshiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        LivePageBench bench(h);
        PlayerSession& session = playing(bench, c.index);
        ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return session.isTimeshiftCapable(); }));
        EXPECT_EQ(session.currentProgramDurationMs(), 3'600'000.0);
        // Worked out from the clock instead of a fixed 1 800 000, because each case before has
        // moved the shared clock on by its reopen pause.
        EXPECT_EQ(session.effectiveTimeshiftPositionMs(),
                  static_cast<double>(h.clock->nowMs() - at(11, 30).toMSecsSinceEpoch()))
            << "live: now in the programme";
        session.enterTimeshift(static_cast<double>(c.offset));
        ASSERT_TRUE(reopened(bench, 2));
        EXPECT_EQ(bench.engine->opens().last(), (FakePlayerEngine::OpenCall{c.url, {}}));
        // The second to last call is the stop, so the old stream ends directly before the new one
        // is opened.
        EXPECT_EQ(bench.engine->calls().at(bench.engine->calls().size() - 2), QStringLiteral("stop"));
        EXPECT_TRUE(session.timeshiftActive());
        bench.engine->emitPosition(5000);
        // The engine counts from the start of the catch-up stream, so the offset is added: 900 000
        // + 5000 = 905 000 ms for the first case.
        EXPECT_EQ(session.effectiveTimeshiftPositionMs(), static_cast<double>(c.offset + 5000));
    }
}

TEST_F(LiveTimeshiftTest, StepsAndTheProgrammesEndLeadBackToLive) {
    LivePageBench bench(h);
    PlayerSession& session = playing(bench, 0);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return session.isTimeshiftCapable(); }));
    const QString live = bench.engine->opens().first().url;
    const QString startOfProgramme = QString::number(at(11, 30).toSecsSinceEpoch());

    session.enterTimeshift(4000);
    ASSERT_TRUE(reopened(bench, 2));
    // 4 s minus 10 s would be -6 s; it is held at 0 and the stream reopens at 11:30 with the full
    // 60 minutes.
    session.liveRewind10s();
    ASSERT_TRUE(reopened(bench, 3));
    EXPECT_EQ(session.timeshiftOffsetMs(), 0) << "never before the programme's start";
    EXPECT_TRUE(
        bench.engine->opens().last().url.contains(QStringLiteral("/60/") + startOfProgramme + "/301.ts"));

    // 30 min in, the live edge is at 1 800 s: a step to 1 796 s lands within 5 s of it.
    session.enterTimeshift(1'786'000);
    ASSERT_TRUE(reopened(bench, 4));
    // The three reopen pauses so far have pushed the live edge to about 1 800.24 s. The step to 1
    // 796 s is still less than 5 s away from it, so the session returns to the live address.
    session.liveForward10s();
    ASSERT_TRUE(reopened(bench, 5));
    EXPECT_FALSE(session.timeshiftActive());
    EXPECT_EQ(bench.engine->opens().last().url, live);

    // The end watchdog follows the wall clock: 12:30:02 brings the live stream back.
    session.enterTimeshift(600'000);
    ASSERT_TRUE(reopened(bench, 6));
    // One second short of the moment of return. The viewer is just ten minutes into the
    // programme's stream, so it is the clock and not the playback position that ends the
    // timeshift.
    h.clock->advanceTo(at(12, 30, 1));
    PlaybackHarness::settle();
    EXPECT_TRUE(session.timeshiftActive());
    h.clock->advanceTo(at(12, 30, 2));
    ASSERT_TRUE(reopened(bench, 7));
    EXPECT_FALSE(session.timeshiftActive());
    EXPECT_EQ(bench.engine->opens().last().url, live);
}

TEST_F(LiveTimeshiftTest, ChannelsWithoutCatchUpOfferNone) {
    struct CapabilityCase {
        const char* name;
        qint64 index;
    };
    for (const CapabilityCase& c : {CapabilityCase{"source without a catch-up mode", 2},
                                    CapabilityCase{"channel without an archive", 3}}) {
        SCOPED_TRACE(c.name);
        LivePageBench bench(h);
        PlayerSession& session = playing(bench, c.index);
        PlaybackHarness::settle();
        EXPECT_FALSE(session.isTimeshiftCapable());
        // Has to be ignored without the capability. The steps below are those of reopened(), but
        // without waiting for an open, since none may come.
        session.enterTimeshift(60'000);
        PlaybackHarness::settle();
        h.clock->advance(PlayerSession::kTimeshiftReopenPause);
        PlaybackHarness::settle();
        EXPECT_EQ(bench.engine->opens().size(), 1);
        EXPECT_FALSE(session.timeshiftActive());
    }
}

TEST_F(LiveTimeshiftTest, ASwitchDuringTimeshiftStartsTheNewChannelLive) {
    LivePageBench bench(h);
    PlayerSession& session = playing(bench, 0);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return session.isTimeshiftCapable(); }));
    session.enterTimeshift(60'000);
    ASSERT_TRUE(reopened(bench, 2));
    // The new channel opens at its live address after the debounce alone; the offset of the old
    // programme is not carried over to it.
    session.switchToChannel(1);
    h.clock->advance(PlayerSession::kSwitchDebounce);
    ASSERT_TRUE(bench.waitForOpen(3));
    EXPECT_FALSE(session.timeshiftActive());
    EXPECT_EQ(bench.engine->opens().last().url,
              phpPanel->host() + QStringLiteral("/live/user-Q/secret-Q/401.ts"));
    EXPECT_TRUE(PlaybackHarness::settleUntil([&] { return session.isTimeshiftCapable(); }))
        << "the new channel's own capability";
}

TEST_F(LiveTimeshiftTest, AQualitySwitchLeavesTimeshiftAndTakesTheCopysCatchUp) {
    // One programme held by both panels, each with its own catch-up form.
    for (const auto& [id, source, stream] :
         {std::tuple{"p7", pathSource, 307}, std::tuple{"q7", phpSource, 407}}) {
        LocalChannel row = PlaybackHarness::row(QString::fromLatin1(id), source, "live", "Evening");
        row.xtreamId = stream;
        // Needed on the stored row here, as the copy q7 reaches the session from the store and not
        // from the list handed to the page.
        row.tvArchive = true;
        row.liveGroupKey = QStringLiteral("evening");
        h.addRow(row);
    }
    // Replaces the fixture's list before the page opens, so the page knows p7 alone and has to
    // find q7 through the shared group key.
    channels = {archived(QStringLiteral("p7"), pathSource, 307)};
    LivePageBench bench(h);
    PlayerSession& session = playing(bench, 0);
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return session.isTimeshiftCapable(); }));
    ASSERT_TRUE(PlaybackHarness::settleUntil([&] { return session.hasQualityVariants(); }));
    session.enterTimeshift(15 * 60'000);
    ASSERT_TRUE(reopened(bench, 2));
    ASSERT_TRUE(session.timeshiftActive());

    ASSERT_TRUE(chooseQualityCopy(*h.container, session, QStringLiteral("q7")));
    ASSERT_TRUE(bench.waitForOpen(3));
    EXPECT_EQ(bench.engine->opens().last().url,
              phpPanel->host() + QStringLiteral("/live/user-Q/secret-Q/407.ts"));
    EXPECT_FALSE(session.timeshiftActive()) << "the copy starts live";
    // Both conditions are awaited because the entry and its capability change after the open.
    // Entering timeshift earlier could meet a channel that is not capable yet, and the request
    // would be ignored.
    ASSERT_TRUE(PlaybackHarness::settleUntil(
        [&] { return session.liveChannels().first().id() == "q7" && session.isTimeshiftCapable(); }));
    session.enterTimeshift(15 * 60'000);
    ASSERT_TRUE(reopened(bench, 4));
    EXPECT_EQ(bench.engine->opens().last().url,
              phpPanel->host() +
                  QStringLiteral("/streaming/timeshift.php?username=user-Q&password=secret-Q&stream=407&"
                                 "start=2026-01-05%3A11-45&duration=45"))
        << "the copy's own source builds the catch-up address";
}

TEST(LiveTimeshiftLine, AccountNameAndPasswordAreReplaced) {
    // The password contains characters that are escaped in an address: p@ss/w appears there as
    // p%40ss%2Fw, so a search for the plain text would not find it.
    const SourceXtreamCredentials account{.xtreamHost = QStringLiteral("http://panel.example"),
                                          .xtreamUsername = QStringLiteral("ada"),
                                          .xtreamPassword = QStringLiteral("p@ss/w")};
    // In the path form the escaped slash keeps the password a single segment. The host, the
    // duration, the start and the stream id stay readable.
    EXPECT_EQ(
        PlayerSession::redactTimeshiftUrl(
            QStringLiteral("http://panel.example/timeshift/ada/p%40ss%2Fw/45/1767643200/301.ts"), account),
        QStringLiteral("http://panel.example/timeshift/[REDACTED]/[REDACTED]/45/1767643200/301.ts"));
    // In the query form just the two values are replaced. The parameter names remain, and so does
    // the stream parameter that follows the password.
    EXPECT_EQ(
        PlayerSession::redactTimeshiftUrl(
            QStringLiteral("http://panel.example/streaming/timeshift.php?username=ada&password=p%40ss%2Fw&"
                           "stream=301"),
            account),
        QStringLiteral("http://panel.example/streaming/timeshift.php?username=[REDACTED]&password=[REDACTED]&"
                       "stream=301"));
}

}  // namespace
}  // namespace tavix::test
