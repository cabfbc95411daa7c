// The stream arbitration client against the stand-in backend and real
// Xtream panels on 127.0.0.1, on virtual time.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "base/config/app_config.h"
#include "fakes/backend/injected_failure.h"
#include "message_capture.h"
#include "playback_harness.h"
#include "providers/api_providers.h"
#include "providers/core_providers.h"
#include "providers/stream_concurrency_providers.h"
#include "wait_for.h"

using namespace std::chrono_literals;

namespace tavix::test {
namespace {

// Runs the stream arbitration service through starts, heartbeats, stops and external-use checks,
// and compares its answers with the requests that the fake backend and panels recorded. The
// fixture builds a container in SetUp and reads the service from it for each call, so a test that
// swaps the container or invalidates a provider talks to the new service. Beats, cache ages and
// lapses follow the harness clock: a test advances it, then settles so that the requests arrive
// before they are counted. The derived fixture adds a panel with no free connection and turns
// detection on, which puts a panel probe ahead of the backend request.
const QString kStart = QStringLiteral("/streams/start");
const QString kBeat = QStringLiteral("/streams/heartbeat");
const QString kStop = QStringLiteral("/streams/stop");

class StreamConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override { h.makeContainer(); }

    // Read anew for each call instead of kept, so that a test sees the service that belongs to the
    // present container and providers.
    std::shared_ptr<StreamConcurrencyService> service() {
        return h.container->read(streamConcurrencyProvider);
    }

    // Blocks until the start has its answer. Passing std::nullopt as the channel is different from
    // passing nothing, which sends "ch-1".
    StreamStartResult start(const StreamOwner& owner, StreamConcurrencyService::StartOptions options = {},
                            std::optional<QString> channelId = QStringLiteral("ch-1")) {
        return test::waitFor(
            service()->startStream(owner, channelId, QString(), h.profileId, std::move(options)));
    }

    // Builds the account from the panel's letter: "A" gives user-A and secret-A, the text the log
    // test searches for.
    SourceXtreamCredentials credentialsOf(fakes::FakeXtreamPanel& panel, const QString& user) {
        return SourceXtreamCredentials{panel.host(), QStringLiteral("user-") + user,
                                       QStringLiteral("secret-") + user};
    }

    // A running total for the panel, not the number since the last call, so tests compare rising
    // values.
    int panelAsks(fakes::FakeXtreamPanel& panel) {
        return int(panel.server().requests(QStringLiteral("/player_api.php")).size());
    }

    PlaybackHarness h;
};

TEST_F(StreamConcurrencyTest, AllowedStartSendsTheKeysInOrderAndRegisters) {
    StreamOwner page;
    const StreamStartResult result = start(
        page, {.alternatives = {{QStringLiteral("B"), QStringLiteral("b-1"), QStringLiteral("http://b/1")}},
               .sourceId = QStringLiteral("A")});
    EXPECT_EQ(result, StreamStartResult::allowedResult());
    EXPECT_TRUE(service()->isRegistered());

    const auto requests = h.backend.requests(kStart);
    // Has to be an ASSERT: first() below needs an element.
    ASSERT_EQ(requests.size(), 1);
    // The raw bytes are searched because a parsed QJsonObject hands out its keys sorted, which
    // would hide the order they were sent in.
    const QByteArray body = requests.first().body;
    // Key order is part of the contract.
    const QList<QByteArray> keys{"\"device_id\"",  "\"profile_id\"", "\"device_name\"",
                                 "\"channel_id\"", "\"source_id\"",  "\"alternatives\""};
    // Starting at -1 lets a key at offset 0 pass, while a missing key fails too, since indexOf
    // then gives -1 and that is not greater than any earlier position.
    qsizetype last = -1;
    for (const QByteArray& key : keys) {
        const qsizetype at = body.indexOf(key);
        ASSERT_GT(at, last) << key.constData() << " out of order in " << body.constData();
        last = at;
    }
    const QJsonObject json = requests.first().json().object();
    EXPECT_FALSE(json.value("device_id").toString().isEmpty());
    EXPECT_EQ(json.value("profile_id").toString(), h.profileId);
    EXPECT_EQ(json.value("device_name").toString(), QString());
    EXPECT_EQ(json.value("alternatives").toArray().first().toObject().value("stream_url").toString(),
              QStringLiteral("http://b/1"));
    // The backend's own record must hold the device id that was sent, which ties the request to
    // the registration it made.
    ASSERT_EQ(h.streams.active().size(), 1);
    EXPECT_EQ(h.streams.active().first().deviceId, json.value("device_id").toString());
}

TEST_F(StreamConcurrencyTest, OptionalKeysAreLeftOutWhenAbsent) {
    start(StreamOwner(), {}, std::nullopt);
    const QJsonObject json = h.bodies(kStart).first();
    // keys() is sorted by name, so device_name stands before profile_id here although the request
    // carries them the other way round.
    EXPECT_EQ(json.keys(), (QStringList{"device_id", "device_name", "profile_id"}));
}

TEST_F(StreamConcurrencyTest, SwitchedAnswersWithAndWithoutTheAlternative) {
    const QString a = h.addSource(QStringLiteral("A"));
    const QString b = h.addSource(QStringLiteral("B"));
    // A limit of 0 leaves no room on A, so the backend has to answer with the alternative on B.
    h.streams.setSourceLimit(a, 0);
    const StreamStartResult moved =
        start(StreamOwner(),
              {.alternatives = {{b, QStringLiteral("b-7"), QStringLiteral("http://b/7")}}, .sourceId = a});
    EXPECT_TRUE(moved.allowed);
    EXPECT_TRUE(moved.switched);
    EXPECT_EQ(moved.sourceId, b);
    EXPECT_EQ(moved.channelId, QStringLiteral("b-7"));
    EXPECT_EQ(moved.streamUrl, QStringLiteral("http://b/7"));
    // The registration is on the panel actually in use.
    EXPECT_EQ(service()->registeredSourceId(), b);

    // Takes the place of the backend's normal answer with nothing but the switched flag. The
    // optional fields must then be empty, not left over from the start before.
    h.backend.route("POST", kStart, [](const fakes::BackendRequest&) {
        return fakes::FakeResponse::json(QJsonObject{{"switched", true}});
    });
    const StreamStartResult bare = start(StreamOwner());
    EXPECT_TRUE(bare.allowed);
    EXPECT_TRUE(bare.switched);
    EXPECT_FALSE(bare.streamUrl);
    EXPECT_FALSE(bare.channelId);
    EXPECT_FALSE(bare.sourceId);
}

TEST_F(StreamConcurrencyTest, RefusalsCarryTheHoldersNamesOrNothing) {
    h.streams.setAccountLimit(1);
    // One foreign registration fills the account limit of 1. It carries a device name but only a
    // profile id, so the expected "Ada" has to come from that id.
    h.streams.addRegistration({.accountId = h.accountId,
                               .deviceId = QStringLiteral("tv-1"),
                               .profileId = h.profileId,
                               .deviceName = QStringLiteral("Living room")});
    const StreamStartResult named = start(StreamOwner());
    EXPECT_FALSE(named.allowed);
    EXPECT_FALSE(named.noSourceFree);
    EXPECT_EQ(named.activeProfileName, QStringLiteral("Ada"));
    EXPECT_EQ(named.activeDeviceName, QStringLiteral("Living room"));
    EXPECT_FALSE(service()->isRegistered());

    h.backend.route("POST", kStart,
                    [](const fakes::BackendRequest&) { return fakes::FakeResponse::empty(409); });
    const StreamStartResult bare = start(StreamOwner());
    // A 409 without a body equals a default-constructed result, so the default means refused, with
    // no names and no noSourceFree.
    EXPECT_EQ(bare, StreamStartResult{});
    EXPECT_FALSE(service()->isRegistered());
}

TEST_F(StreamConcurrencyTest, NoFreeSourceIsARefusalOfItsOwn) {
    const QString a = h.addSource(QStringLiteral("A"));
    const QString b = h.addSource(QStringLiteral("B"));
    // With both limits at 0, neither the wanted source nor its only alternative can take the
    // stream. noSourceFree sets this apart from the account limit, where it stays false.
    h.streams.setSourceLimit(a, 0);
    h.streams.setSourceLimit(b, 0);
    const StreamStartResult result =
        start(StreamOwner(),
              {.alternatives = {{b, QStringLiteral("b-1"), QStringLiteral("http://b/1")}}, .sourceId = a});
    EXPECT_FALSE(result.allowed);
    EXPECT_TRUE(result.noSourceFree);
}

// Any failure but a refusal plays unregistered: no heartbeat ever follows.
TEST_F(StreamConcurrencyTest, FailuresOtherThanARefusalAllowWithoutRegistering) {
    struct Case {
        const char* name;
        fakes::InjectedFailure failure;
    };
    const std::vector<Case> cases{{"500", fakes::InjectedFailure::status(500)},
                                  {"dropped connection", fakes::InjectedFailure::dropped()},
                                  {"no JSON", fakes::InjectedFailure::malformed(502)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's failure so that each start meets only its own.
        h.backend.clearFailures();
        h.backend.injectFailure("POST", kStart, c.failure);
        EXPECT_EQ(start(StreamOwner()), StreamStartResult::allowedResult());
        EXPECT_FALSE(service()->isRegistered());
    }
    // Sixty seconds would hold four beats at the fifteen-second interval. Settling before the
    // count gives a wrongly started heartbeat the chance to show up.
    h.clock->advance(60s);
    h.settle();
    EXPECT_EQ(h.count("POST", kBeat), 0);
}

TEST_F(StreamConcurrencyTest, AnUnreachableBackendAllowsWithoutRegistering) {
    AppConfig config;
    // Nothing listens on the discard port of the loopback.
    config.backendUrl = QStringLiteral("http://127.0.0.1:9");
    config.dataDir = h.dir.filePath(QStringLiteral("data"));
    config.configDir = h.dir.filePath(QStringLiteral("config"));
    // Replaces the container made in SetUp. The start below reads its service from this one and so
    // uses the dead address.
    h.makeContainer({appConfigProvider.overrideWithValue(config)});
    EXPECT_EQ(start(StreamOwner()), StreamStartResult::allowedResult());
    EXPECT_FALSE(service()->isRegistered());
    h.clock->advance(60s);
    h.settle();
    // Registration is checked instead of the beat count, because beats from this container would
    // never reach the harness backend and a count of 0 would prove nothing.
    EXPECT_FALSE(service()->isRegistered());
}

TEST_F(StreamConcurrencyTest, HeartbeatEveryFifteenSecondsUntilStopped) {
    StreamOwner page;
    start(page);
    // No beat at 14 s and one after the next second pin the interval to 15 s and show that the
    // start itself sends no beat.
    h.clock->advance(14s);
    h.settle();
    EXPECT_EQ(h.count("POST", kBeat), 0);
    h.clock->advance(1s);
    ASSERT_TRUE(h.settleUntil([&] { return h.count("POST", kBeat) == 1; }));
    h.clock->advance(15s);
    ASSERT_TRUE(h.settleUntil([&] { return h.count("POST", kBeat) == 2; }));
    EXPECT_EQ(h.bodies(kBeat).first().value("device_id"), h.bodies(kStart).first().value("device_id"));
    // The fake keeps the registration alive only through the beats.
    h.clock->advance(15s);
    ASSERT_TRUE(h.settleUntil([&] { return h.count("POST", kBeat) == 3; }));
    // 14 + 1 + 15 + 15 makes 45 s since the start, the age at which a registration without beats
    // lapses, so still being active shows that the beats renewed it.
    EXPECT_EQ(h.streams.active().size(), 1);

    test::waitFor(service()->stopStream(page));
    EXPECT_EQ(h.count("DELETE", kStop), 1);
    EXPECT_EQ(h.bodies(kStop).first().value("device_id"), h.bodies(kStart).first().value("device_id"));
    EXPECT_TRUE(h.streams.active().isEmpty());
    // Long enough for four more beats if stopping had left the timer running.
    h.clock->advance(60s);
    h.settle();
    EXPECT_EQ(h.count("POST", kBeat), 3);
}

TEST_F(StreamConcurrencyTest, ARegistrationWithoutBeatsLapsesOnTheBackend) {
    // Put straight into the fake, so no client sends beats for it.
    h.streams.addRegistration({.accountId = h.accountId, .deviceId = QStringLiteral("old")});
    // Still there at 44 s and gone at 45 s, which fixes the lapse at three missed beats of 15 s.
    h.clock->advance(44s);
    EXPECT_EQ(h.streams.active().size(), 1);
    h.clock->advance(1s);
    EXPECT_TRUE(h.streams.active().isEmpty());
}

TEST_F(StreamConcurrencyTest, StopWithoutARegistrationSendsNothing) {
    // Nothing was started, so the stop must finish without a request instead of sending one the
    // backend has no registration for.
    test::waitFor(service()->stopStream(StreamOwner()));
    EXPECT_EQ(h.count("DELETE", kStop), 0);
}

// A page that goes away after the next page registered leaves that page's
// registration alone; the newer owner's stop ends it.
TEST_F(StreamConcurrencyTest, AnOlderOwnersStopIsIgnoredAfterANewerStart) {
    StreamOwner first;
    StreamOwner second;
    start(first);
    // The second start takes the registration over, so from here on a stop only works with the
    // second owner.
    start(second);
    test::waitFor(service()->stopStream(first));
    EXPECT_TRUE(service()->isRegistered());
    EXPECT_EQ(h.count("DELETE", kStop), 0);
    // A beat still arrives, so the ignored stop did not end the heartbeat either.
    h.clock->advance(15s);
    ASSERT_TRUE(h.settleUntil([&] { return h.count("POST", kBeat) == 1; }));

    test::waitFor(service()->stopStream(second));
    EXPECT_FALSE(service()->isRegistered());
    EXPECT_EQ(h.count("DELETE", kStop), 1);
}

TEST_F(StreamConcurrencyTest, AReplacedClientDisposesTheOldServiceAndEndsItsRegistration) {
    // Holding the old service keeps it alive after the container drops it, so its state can still
    // be read and the new one cannot sit at the same address.
    auto old = service();
    // The owner is a temporary that is gone after this line, yet the registration stays: only a
    // stop or the disposal of the service ends it here.
    start(StreamOwner());
    ASSERT_TRUE(old->isRegistered());
    // The service is rebuilt when the API client it depends on is replaced. The old one must then
    // send its own DELETE, or the backend would hold the slot until it lapsed.
    h.container->invalidate(apiClientProvider);
    auto fresh = service();
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(old->isRegistered());
    ASSERT_TRUE(h.settleUntil([&] { return h.count("DELETE", kStop) == 1; }));
    // Two beat intervals, enough to expose a timer that outlived the disposal.
    h.clock->advance(30s);
    h.settle();
    EXPECT_EQ(h.count("POST", kBeat), 0);
}

class ExternalUseTest : public StreamConcurrencyTest {
protected:
    // Does not call the base SetUp: the container is made here, once the panel, source and
    // preference exist. The panel allows two connections and reports two active, so it is full
    // unless a test changes that.
    void SetUp() override {
        panel = startPanel(QStringLiteral("A"), 2, 2);
        source = h.addSource(QStringLiteral("A"), panel.get());
        h.setPreference(QStringLiteral("external_use_detection"), QStringLiteral("true"));
        h.makeContainer();
    }
    SourceXtreamCredentials credentials() { return credentialsOf(*panel, QStringLiteral("A")); }
    // True means that the panel has no connection left for this device. A failed probe gives
    // false.
    bool check() { return test::waitFor(service()->checkExternalUse(source, credentials())); }

    std::unique_ptr<fakes::FakeXtreamPanel> panel;
    QString source;
};

TEST_F(ExternalUseTest, DetectionOffNeverAsksThePanel) {
    h.setPreference(QStringLiteral("external_use_detection"), QStringLiteral("false"));
    EXPECT_FALSE(check());
    // The panel is full, so this start can only be allowed because detection is off and the probe
    // is skipped.
    const StreamStartResult result =
        start(StreamOwner(), {.sourceId = source, .xtreamCredentials = credentials()});
    EXPECT_TRUE(result.allowed);
    EXPECT_EQ(panelAsks(*panel), 0);
}

TEST_F(ExternalUseTest, AFullPanelRefusesBeforeTheBackendIsAsked) {
    const StreamStartResult result =
        start(StreamOwner(), {.sourceId = source, .xtreamCredentials = credentials()});
    EXPECT_EQ(result, StreamStartResult::externalInUseResult());
    // The refusal comes from the probe alone, so the backend never hears of this start and has
    // nothing to release.
    EXPECT_EQ(h.count("POST", kStart), 0);
    // The panel saw its own account, never the backend's token.
    const auto asked = panel->server().requests(QStringLiteral("/player_api.php"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().header("authorization").isEmpty());

    // Forcing skips the check altogether: the panel is still full, but it is not asked again and
    // the start goes on to the backend.
    const StreamStartResult forced =
        start(StreamOwner(), {.forceExternal = true, .sourceId = source, .xtreamCredentials = credentials()});
    EXPECT_TRUE(forced.allowed);
    EXPECT_EQ(panelAsks(*panel), 1);
}

TEST_F(ExternalUseTest, CountsAsTextsAndAsNumbersReadAlike) {
    struct Case {
        QJsonValue max;
        QJsonValue active;
        bool inUse;
    };
    // In use means that the active count has reached the maximum: 2 of 2 does, 1 of 2 does not. A
    // maximum of 0 is not taken as full even with 5 active, and missing counts read as free.
    const std::vector<Case> cases{{QJsonValue("2"), QJsonValue("2"), true},
                                  {QJsonValue(2), QJsonValue(2), true},
                                  {QJsonValue("2"), QJsonValue(1), false},
                                  {QJsonValue(0), QJsonValue(5), false},
                                  {QJsonValue(), QJsonValue(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{c.max, c.active}).toJson(QJsonDocument::Compact).constData());
        panel->userInfo().insert(QStringLiteral("max_connections"), c.max);
        panel->userInfo().insert(QStringLiteral("active_cons"), c.active);
        // The clock stands still in this loop, so without clearing, later cases would get the
        // first case's stored answer.
        service()->clearExternalUseCache();
        EXPECT_EQ(check(), c.inUse);
    }
}

TEST_F(ExternalUseTest, AnswersAreCachedForSixtySecondsUntilStopOrClear) {
    EXPECT_TRUE(check());
    // At 59 s the stored answer still serves and the total stays 1. One second later the entry has
    // expired and the panel is asked again.
    h.clock->advance(59s);
    EXPECT_TRUE(check());
    EXPECT_EQ(panelAsks(*panel), 1);
    h.clock->advance(1s);
    EXPECT_TRUE(check());
    EXPECT_EQ(panelAsks(*panel), 2);

    service()->clearExternalUseCache();
    EXPECT_TRUE(check());
    EXPECT_EQ(panelAsks(*panel), 3);

    // This owner never started anything, so the stop sends nothing to the backend, yet it still
    // drops the stored answers.
    test::waitFor(service()->stopStream(StreamOwner()));
    EXPECT_TRUE(check());
    EXPECT_EQ(panelAsks(*panel), 4);
}

// The panel still counts this device's closed connection for a while.
TEST_F(ExternalUseTest, TheLastStopOnTheSourceIsDiscountedForFifteenSeconds) {
    StreamOwner page;
    // Forced, because the full panel could otherwise refuse the start. It records the source as
    // the one this device used.
    EXPECT_TRUE(start(page, {.forceExternal = true, .sourceId = source}).allowed);
    test::waitFor(service()->stopStream(page));
    // The panel still reports 2 of 2. Taking off the connection just closed leaves 1 of 2, which
    // is free.
    EXPECT_FALSE(check());
    h.clock->advance(15s);
    // The free answer from above would be valid for 60 s and would hide that the discount ended at
    // 15 s.
    service()->clearExternalUseCache();
    EXPECT_TRUE(check());
}

TEST_F(ExternalUseTest, TheProbeGivesUpAfterFiveSecondsAndIgnoresTheLateAnswer) {
    // The panel takes the request and never answers, so only the timeout can end the probe.
    panel->injectAction(QString(), {fakes::FakeResponse::hanging()});
    MessageCapture messages;
    // Kept without waiting, since the clock has to be advanced while the probe is still running.
    auto probing = service()->checkExternalUse(source, credentials());
    // The request must have arrived before the clock moves, so that the five seconds run out on an
    // open request.
    ASSERT_TRUE(h.settleUntil([&] { return panelAsks(*panel) == 1; }));
    h.clock->advance(5s);
    EXPECT_FALSE(test::waitFor(std::move(probing)));
    EXPECT_FALSE(
        messages.linesWith(QStringLiteral("[StreamConcurrency] external-use probe failed: ")).isEmpty());
    // Nothing was stored: the next check asks again.
    EXPECT_TRUE(check());
    EXPECT_EQ(panelAsks(*panel), 2);
}

TEST_F(ExternalUseTest, AFailedProbeAnswersFreeAndLogsNoCredentials) {
    // An auth value of 0 means a rejected login, so the counts in the same answer must not be
    // used.
    panel->userInfo().insert(QStringLiteral("auth"), 0);
    MessageCapture messages;
    EXPECT_FALSE(check());
    EXPECT_FALSE(messages.linesWith(QStringLiteral("external-use probe failed")).isEmpty());
    // secret-A is the password credentialsOf() makes for this panel; the failure message must not
    // repeat it.
    EXPECT_FALSE(messages.joined().contains(QStringLiteral("secret-A")));
}

TEST_F(ExternalUseTest, TheFreeAlternativeWalkSkipsWhatItCannotUse) {
    auto full = startPanel(QStringLiteral("B"), 1, 1);
    auto free = startPanel(QStringLiteral("C"), 1, 0);
    const QString b = h.addSource(QStringLiteral("B"), full.get());
    const QString c = h.addSource(QStringLiteral("C"), free.get());
    const QList<StreamAlternative> alternatives{
        {QString(), QStringLiteral("x"), QStringLiteral("http://x")},
        {QStringLiteral("unknown"), QStringLiteral("u"), QStringLiteral("http://u")},
        {b, QStringLiteral("b-1"), QStringLiteral("http://b")},
        {c, QStringLiteral("c-1"), QStringLiteral("http://c")}};
    // Collects the ids that lookup is asked for, in order, to show which alternatives were passed
    // over without a lookup.
    QStringList looked;
    // The coroutine uses its captures through the lambda object, so the lambda is a named local
    // that outlives each wait. The id is taken by value so that it stays valid across suspension.
    const auto lookup = [&](QString id) -> QCoro::Task<std::optional<SourceXtreamCredentials>> {
        looked << id;
        if (id == b)
            co_return credentialsOf(*full, QStringLiteral("B"));
        if (id == c)
            co_return credentialsOf(*free, QStringLiteral("C"));
        co_return std::nullopt;
    };

    EXPECT_FALSE(test::waitFor(service()->findFreeExternalAlternative(alternatives, lookup)));
    EXPECT_TRUE(looked.isEmpty()) << "the automatic switch is off by default";

    // Takes effect on the service already in use; no new container is needed.
    h.setPreference(QStringLiteral("auto_source_switch"), QStringLiteral("true"));
    // The walk goes in list order: the entry without a source id is skipped, "unknown" has no
    // credentials, B is full at 1 of 1, and C is free at 0 of 1.
    const auto found = test::waitFor(service()->findFreeExternalAlternative(alternatives, lookup));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->channelId, QStringLiteral("c-1"));
    EXPECT_EQ(looked, (QStringList{QStringLiteral("unknown"), b, c}));
    EXPECT_FALSE(test::waitFor(service()->findFreeExternalAlternative({}, lookup)));

    // Fills C to 1 of 1. Its stored free answer has to be cleared as well, or the walk would still
    // pick it.
    free->userInfo().insert(QStringLiteral("active_cons"), QStringLiteral("1"));
    service()->clearExternalUseCache();
    EXPECT_FALSE(test::waitFor(service()->findFreeExternalAlternative(alternatives, lookup)));
}

}  // namespace
}  // namespace tavix::test
