/*
 * Drives the boot sync notifier through whole runs, with a database in a temporary directory, a
 * scripted sync engine and a clock that moves only when a test advances it. The fixture hands the
 * notifier callbacks that read the fixture's own fields when called, so a test can flip a flag and
 * change what the next read does. A typical test starts a run, waits until the engine has been
 * asked for a sync, moves the clock or answers for the engine, and then waits for the run to end.
 * The outcome is read from the notifier's state, the local sync rows, the profile tracker and the
 * log of side effects.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "base/storage/memory_preference_store.h"
#include "core/profiles/current_profile_resolution.h"
#include "core/sources/boot_sync_state_notifier.h"
#include "core/sources/source_actions.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_source_sync_state_repository.h"
#include "fakes/time/manual_clock.h"
#include "message_capture.h"
#include "models/sync_failure.h"
#include "source_test_support.h"
#include "wait_for.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;
using test::settle;

const QString kProfile = QStringLiteral("11111111-2222-3333-4444-555555555555");

// Sets the flag only when the task ends normally: an exception leaves through co_await and the
// flag stays false. The task is taken by value so that this coroutine owns it, and the flag must
// outlive the coroutine.
QCoro::Task<void> markWhenDone(QCoro::Task<void> task, bool* finished) {
    co_await task;
    *finished = true;
}

// The boot sync over a real catalogue file, a scripted engine and virtual time.
class BootSyncTest : public ::testing::Test {
protected:
    BootSyncTest() {
        // The rows and the notifier must share one clock, or the times written to the rows would
        // not move with the time the notifier measures.
        states->setClock(clock);
        notifier = std::make_unique<BootSyncStateNotifier>(deps());
        // Records the state at each change, so a test can also check states that were replaced
        // before the run ended. The notifier is the context object too, so the connection ends
        // with it.
        QObject::connect(notifier.get(), &NotifierBase::changed, notifier.get(),
                         [this] { history.append(notifier->state()); });
    }
    ~BootSyncTest() override {
        // The notifier goes first because its callbacks use this fixture. Work still queued then
        // gets a chance to finish before the database closes, and the directory is removed last,
        // when the members are destroyed.
        notifier.reset();
        settle();
        test::waitFor(database->close());
    }

    // The callbacks capture only the fixture pointer and look at the flags when they are called,
    // not when the notifier is built. The coroutines take their strings by value, since a
    // reference could dangle once they suspend.
    BootSyncDependencies deps() {
        BootSyncDependencies d;
        d.clock = clock;
        d.loadSources = [this]() -> QCoro::Task<QList<Source>> {
            // The flag is looked at once, on entry. Clearing it later lets new reads pass but does
            // not wake a read that already waits here; only firing the event does. The failure
            // flags and the list are read after the wait, so a test can still change them
            // meanwhile.
            if (holdReads)
                co_await *readsReleased;
            if (noProfile)
                throw NoProfileError(QStringLiteral("No profile available"));
            if (sourcesFail)
                throw std::runtime_error("backend unreachable");
            // A copy: g++ 12 may move a member named in co_return.
            const QList<Source> list = sources;
            co_return list;
        };
        d.loadProfileId = [this]() -> QCoro::Task<QString> {
            const QString id = profileId;
            co_return id;
        };
        // One flag makes both this read and markError below fail, while the database itself keeps
        // working, so a test can still look at the rows directly.
        d.readSyncStates = [this]() -> QCoro::Task<QHash<QString, LocalSourceSyncState>> {
            if (syncStatesFail)
                throw std::runtime_error("database locked");
            auto reading = states->getAllAsMap();
            co_return co_await reading;
        };
        d.markError = [this](QString sourceId, QString message) -> QCoro::Task<void> {
            if (syncStatesFail)
                throw std::runtime_error("database locked");
            auto marking = states->markError(sourceId, message);
            co_await marking;
        };
        d.tracker = tracker;
        // Each profile gets its own actions object, but they share the scripted runner, so the
        // engine sees the syncs of all of them.
        d.makeActions = [this](QString profile) {
            SourceActions::Dependencies actions;
            actions.profileId = profile;
            actions.runner = engine.runner;
            return std::make_shared<SourceActions>(actions);
        };
        d.clearResponseCache = [this]() -> QCoro::Task<void> {
            calls << QStringLiteral("clear cache");
            co_return;
        };
        d.invalidateAfterGate = [this] { calls << QStringLiteral("invalidate"); };
        // Two levels: the outer call yields the refresh function, and the inner one logs the
        // source. The usual profile id is logged as the word "profile"; another id would show up
        // as it is and break the comparison with the expected list.
        d.guideRefresher = [this] {
            return BootSyncDependencies::GuideRefresh(
                [this](QString sourceId, QString profile) -> QCoro::Task<void> {
                    calls << QStringLiteral("guide %1 for %2")
                                 .arg(sourceId, profile == kProfile ? "profile" : profile);
                    co_return;
                });
        };
        d.isPlayerActive = [this] { return playerActive; };
        return d;
    }

    Source addSource(const QString& id) {
        sources.append(test::makeSource(id, {{QStringLiteral("name"), QStringLiteral("Source ") + id}}));
        return sources.last();
    }
    // A source this device synced before (for another profile), so a run over
    // it is bounded.
    void markKnown(const QString& id) { test::waitFor(states->markSynced(id, 1s, 10)); }

    // The reference points into the notifier's current state, so read it afresh after each event
    // instead of keeping it. In another state the test fails, and the empty fallback keeps it from
    // crashing.
    const BootSyncRunning& running() const {
        static const BootSyncRunning none;
        const auto* state = std::get_if<BootSyncRunning>(&notifier->state());
        EXPECT_TRUE(state) << "not running";
        return state ? *state : none;
    }
    QList<BootSyncResult> recap() const {
        const auto* state = std::get_if<BootSyncRecap>(&notifier->state());
        EXPECT_TRUE(state) << "no recap";
        return state ? state->results : QList<BootSyncResult>{};
    }
    bool isDone() const { return std::holds_alternative<BootSyncDone>(notifier->state()); }

    // Waits (event loop, not time) until the engine has been asked `count` syncs.
    void waitForSyncs(int count) {
        // The count is the total since the engine's call list was last cleared, not the number of
        // new calls. A failed ASSERT only leaves this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.calls.size() >= count; }, 5000))
            << "engine saw " << engine.calls.size() << " syncs";
        // Lets work queued behind the engine call finish before the caller looks at the state.
        settle();
    }
    // Sends an event of the source every 30 s until `seconds` have passed.
    void keepProgressing(const QString& sourceId, int seconds) {
        // The 30 s steps stay below the 45 s watchdog, so only the budget or the cap can end the
        // source. For 179 seconds there are five events, the last at 150 s, and then a silent
        // advance of 29 s.
        for (int t = 30; t <= seconds; t += 30) {
            clock->advance(30s);
            engine.progress(sourceId, SyncPhase::Download, t, 1000);
        }
        clock->advance(std::chrono::seconds(seconds % 30));
    }
    // Gives nothing both when the source has no row and when its row holds no error, so an empty
    // result does not prove that a row exists.
    std::optional<QString> localError(const QString& id) {
        const auto row = test::waitFor(states->byId(id));
        return row ? row->lastSyncErrorMsg : std::nullopt;
    }
    QSet<QString> profileSynced() { return test::waitFor(tracker->getSyncedSourceIdsForProfile(kProfile)); }

    // The order of the members matters: the database is built from the directory, the sync states
    // from the database and the tracker from the preferences.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(dir.path());
    std::shared_ptr<LocalSourceSyncStateRepository> states =
        std::make_shared<LocalSourceSyncStateRepository>(database);
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<ProfileSyncTracker> tracker = std::make_shared<ProfileSyncTracker>(preferences);
    test::ScriptedRunner engine;
    QList<Source> sources;
    QString profileId = kProfile;
    bool sourcesFail = false;
    bool noProfile = false;
    bool playerActive = false;
    bool holdReads = false;
    bool syncStatesFail = false;
    std::shared_ptr<OneShotEvent> readsReleased = std::make_shared<OneShotEvent>();
    // Side effects after a sync, in the order they happen. Engine calls are not in here; the
    // engine keeps its own list.
    QStringList calls;
    QList<BootSyncState> history;
    std::unique_ptr<BootSyncStateNotifier> notifier;
};

// 180 s for each source, with at least 180 s and at most 900 s: five sources reach 5 x 180 = 900,
// and a sixth adds nothing.
TEST_F(BootSyncTest, TotalCapGrowsPerSourceUpToFifteenMinutes) {
    EXPECT_EQ(bootSyncTotalCap(0), 180s);
    EXPECT_EQ(bootSyncTotalCap(1), 180s);
    EXPECT_EQ(bootSyncTotalCap(2), 360s);
    EXPECT_EQ(bootSyncTotalCap(5), 900s);
    EXPECT_EQ(bootSyncTotalCap(6), 900s);
}

TEST_F(BootSyncTest, SyncsTwoDueSourcesOneByOneWithProgress) {
    addSource(QStringLiteral("a"));
    addSource(QStringLiteral("b"));
    auto run = notifier->run();
    waitForSyncs(1);

    // The opening state is already complete but still hidden. Neither source was marked as known,
    // so the run is not bounded.
    EXPECT_EQ(running(),
              (BootSyncRunning{false, 1, 2, QStringLiteral("Source a"), QStringLiteral("connecting"),
                               std::nullopt, std::nullopt, std::nullopt, false}));
    // The gate shows itself after 400 ms: it is still hidden at 399 ms and appears 1 ms later.
    clock->advance(399ms);
    EXPECT_FALSE(running().visible);
    clock->advance(1ms);
    EXPECT_TRUE(running().visible);

    engine.progress(QStringLiteral("a"), SyncPhase::Download, 3, 6);
    EXPECT_EQ(running().phase, QStringLiteral("downloading"));
    EXPECT_EQ(running().processed, 3);
    EXPECT_EQ(running().totalUnits, 6);
    engine.progress(QStringLiteral("b"), SyncPhase::Parse);
    EXPECT_EQ(running().phase, QStringLiteral("downloading")) << "another source's event";
    engine.progress(QStringLiteral("a"), SyncPhase::Upsert, 40, 120);
    EXPECT_EQ(running().knownTotal, 120);

    engine.succeed(engine.last(), 7, 0);
    waitForSyncs(2);
    EXPECT_EQ(engine.last()->sourceId, QStringLiteral("b"));
    EXPECT_EQ(running().currentSourceName, QStringLiteral("Source a"))
        << "the label moves at b's first event";
    engine.progress(QStringLiteral("b"), SyncPhase::Credentials);
    EXPECT_EQ(running().currentIndex, 2);
    EXPECT_EQ(running().currentSourceName, QStringLiteral("Source b"));
    EXPECT_EQ(running().phase, QStringLiteral("connecting"));
    EXPECT_EQ(running().knownTotal, 120) << "carried over from the earlier source";

    engine.succeed(engine.last(), 1, 0);
    test::waitFor(run);
    EXPECT_TRUE(isDone());
    // The cache clear and the invalidation happen once for the whole run, before the guides; the
    // guides then follow in source order.
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("clear cache"), QStringLiteral("invalidate"),
                           QStringLiteral("guide a for profile"), QStringLiteral("guide b for profile")}));
    EXPECT_EQ(profileSynced(), (QSet<QString>{QStringLiteral("a"), QStringLiteral("b")}));

    // Once per run: a later call does nothing, even with a new due source.
    addSource(QStringLiteral("c"));
    test::waitFor(notifier->run());
    EXPECT_EQ(engine.calls.size(), 2);
}

// The sync ends 1 ms before the gate would show. The further second checks that no delay left
// running reveals it afterwards, and the history is searched because the final state would hide a
// short appearance.
TEST_F(BootSyncTest, ARunFinishedWithinTheDelayNeverBecomesVisible) {
    addSource(QStringLiteral("a"));
    auto run = notifier->run();
    waitForSyncs(1);
    clock->advance(399ms);
    engine.succeed(engine.last());
    test::waitFor(run);
    clock->advance(1s);
    for (const BootSyncState& state : history) {
        if (const auto* shown = std::get_if<BootSyncRunning>(&state)) {
            EXPECT_FALSE(shown->visible);
        }
    }
    EXPECT_TRUE(isDone());
}

TEST_F(BootSyncTest, WatchdogEndsASourceAfter45SecondsWithoutProgress) {
    for (const auto* id : {"a", "b", "c"}) {
        addSource(QString::fromLatin1(id));
        markKnown(QString::fromLatin1(id));
    }
    auto run = notifier->run();
    waitForSyncs(1);
    EXPECT_TRUE(running().bounded);

    // The event at 44 s restarts the count, so at 88 s only 44 s have been silent; one second more
    // makes 45 and ends the source. At 89 s in total, the 180 s source budget and the 540 s cap
    // for three sources are still far off.
    clock->advance(44s);
    engine.progress(QStringLiteral("a"), SyncPhase::Download, 1, 10);
    clock->advance(44s);
    EXPECT_EQ(engine.calls.size(), 1) << "every event restarts the watchdog";
    clock->advance(1s);
    waitForSyncs(2);
    EXPECT_EQ(engine.last()->sourceId, QStringLiteral("b"));
    engine.succeed(engine.last());
    waitForSyncs(3);
    engine.succeed(engine.last());
    test::waitFor(run);

    const auto results = recap();
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results.at(0),
              (BootSyncResult{QStringLiteral("a"), QStringLiteral("Source a"), BootSyncOutcome::Timeout,
                              QStringLiteral("No progress for 45s")}));
    EXPECT_EQ(results.at(1).outcome, BootSyncOutcome::Success);
    // The recap carries a readable message, while the local row gets a fixed code.
    EXPECT_EQ(localError(QStringLiteral("a")), QStringLiteral("boot_sync_timeout"));
    EXPECT_EQ(localError(QStringLiteral("b")), std::nullopt);
    EXPECT_EQ(profileSynced(), (QSet<QString>{QStringLiteral("b"), QStringLiteral("c")}));

    // The stalled source rests for 6 h: a re-evaluation finds nothing due.
    clock->advance(2h);
    // Two hours is longer than the one-hour retry limit, so that limit is not what holds the
    // stalled source back here.
    test::waitFor(notifier->reevaluate());
    EXPECT_EQ(engine.calls.size(), 3);
    notifier->dismissRecap();
    EXPECT_TRUE(isDone());
}

TEST_F(BootSyncTest, FirstSyncOnThisDeviceHasNoBudgetNoCapAndNoCancel) {
    addSource(QStringLiteral("a"));
    auto run = notifier->run();
    waitForSyncs(1);
    EXPECT_FALSE(running().bounded);
    // 1200 s is beyond both the 180 s budget of a source and the 900 s cap. The steady events keep
    // the watchdog quiet, which still applies to an unbounded run.
    keepProgressing(QStringLiteral("a"), 1200);
    EXPECT_FALSE(engine.last()->cancel->isCancelled());
    EXPECT_EQ(engine.calls.size(), 1);
    engine.succeed(engine.last());
    test::waitFor(run);
    EXPECT_TRUE(isDone());
}

// The budget runs out at 179 + 1 = 180 s although events keep coming. The last one came at 150 s,
// so the watchdog has seen only 30 s of silence, and the cap for two sources is 360 s.
TEST_F(BootSyncTest, ASourceOfABoundedRunGetsAtMost180Seconds) {
    addSource(QStringLiteral("a"));
    addSource(QStringLiteral("b"));
    markKnown(QStringLiteral("a"));
    markKnown(QStringLiteral("b"));
    auto run = notifier->run();
    waitForSyncs(1);
    keepProgressing(QStringLiteral("a"), 179);
    EXPECT_EQ(engine.calls.size(), 1);
    clock->advance(1s);
    waitForSyncs(2);
    engine.succeed(engine.last());
    test::waitFor(run);
    const auto results = recap();
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results.at(0).outcome, BootSyncOutcome::Timeout);
    EXPECT_EQ(results.at(0).message, QStringLiteral("Source budget exceeded"));
    EXPECT_EQ(results.at(1).outcome, BootSyncOutcome::Success);
}

// Seven sources are capped at 900 s. Five syncs of 170 s use 850, each within its own 180 s
// budget, so the sixth is cut off after 50 s, during the second 30 s step. It was under way and
// counts as interrupted, while the seventh gets the message for sources that never started.
TEST_F(BootSyncTest, TotalCapInterruptsTheSixthOfSevenAndSkipsTheSeventh) {
    for (int i = 1; i <= 7; ++i) {
        addSource(QStringLiteral("s%1").arg(i));
        markKnown(QStringLiteral("s%1").arg(i));
    }
    auto run = notifier->run();
    for (int i = 1; i <= 5; ++i) {
        waitForSyncs(i);
        keepProgressing(QStringLiteral("s%1").arg(i), 170);
        engine.succeed(engine.last());
    }
    waitForSyncs(6);
    keepProgressing(QStringLiteral("s6"), 60);
    test::waitFor(run);
    EXPECT_EQ(engine.calls.size(), 6) << "the seventh never starts";
    const auto results = recap();
    ASSERT_EQ(results.size(), 7);
    EXPECT_EQ(results.at(4).outcome, BootSyncOutcome::Success);
    EXPECT_EQ(results.at(5),
              (BootSyncResult{QStringLiteral("s6"), QStringLiteral("Source s6"), BootSyncOutcome::Timeout,
                              QStringLiteral("Boot sync interrupted")}));
    EXPECT_EQ(results.at(6),
              (BootSyncResult{QStringLiteral("s7"), QStringLiteral("Source s7"), BootSyncOutcome::Timeout,
                              QStringLiteral("Boot sync time cap reached")}));
    EXPECT_EQ(localError(QStringLiteral("s7")), QStringLiteral("boot_sync_timeout"));
}

// Both ways of interrupting leave the same rows and skip the same side effects. They differ in the
// final state: a user cancel goes straight to done, while a starting player leaves a recap to look
// at later.
TEST_F(BootSyncTest, UserCancelAndPlayerStartInterruptTheRun) {
    struct Case {
        const char* name;
        std::function<void(BootSyncStateNotifier&)> interrupt;
        bool recapExpected;
    };
    const std::vector<Case> cases = {
        {"user cancel", [](BootSyncStateNotifier& n) { n.cancel(); }, false},
        {"player starts", [](BootSyncStateNotifier& n) { n.onPlayerActivityChanged(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the second case would do nothing, since run works only once.
        notifier->resetForSignOut();
        engine.calls.clear();
        sources.clear();
        calls.clear();
        // The database keeps its rows from one case to the next, so each case needs its own ids to
        // start without old errors.
        const QString first = QStringLiteral("%1-first").arg(c.name);
        const QString second = QStringLiteral("%1-second").arg(c.name);
        addSource(first);
        addSource(second);
        markKnown(first);
        markKnown(second);
        auto run = notifier->run();
        waitForSyncs(1);
        c.interrupt(*notifier);
        test::waitFor(run);
        EXPECT_EQ(engine.calls.size(), 1);
        const QList<BootSyncResult> expected{
            {first, QStringLiteral("Source ") + first, BootSyncOutcome::Timeout,
             QStringLiteral("Boot sync interrupted")},
            {second, QStringLiteral("Source ") + second, BootSyncOutcome::Timeout,
             QStringLiteral("Boot sync time cap reached")}};
        if (c.recapExpected)
            EXPECT_EQ(recap(), expected);
        else
            EXPECT_TRUE(isDone());
        EXPECT_EQ(localError(first), QStringLiteral("boot_sync_timeout"));
        EXPECT_EQ(localError(second), QStringLiteral("boot_sync_timeout"));
        EXPECT_TRUE(calls.isEmpty()) << "no success: no cache clear, invalidation or guide refresh";
    }
}

// A skip because of the player still uses up the one run. Only a re-evaluation picks the source up
// after the player has gone.
TEST_F(BootSyncTest, PlayerActiveAtEvaluationSkipsUntilAReevaluation) {
    addSource(QStringLiteral("a"));
    playerActive = true;
    test::waitFor(notifier->run());
    EXPECT_TRUE(isDone());
    EXPECT_TRUE(engine.calls.isEmpty());
    playerActive = false;
    test::waitFor(notifier->run());
    EXPECT_TRUE(engine.calls.isEmpty()) << "run does nothing after a skip";
    auto again = notifier->reevaluate();
    waitForSyncs(1);
    engine.succeed(engine.last());
    test::waitFor(again);
    EXPECT_TRUE(isDone());
}

TEST_F(BootSyncTest, NothingDueGoesStraightToDone) {
    test::waitFor(notifier->run());
    EXPECT_TRUE(isDone());
    // The single change goes directly to done, with no running state in between that could flash
    // up the gate.
    EXPECT_EQ(history.size(), 1);
    addSource(QStringLiteral("a"));
    test::waitFor(notifier->run());
    EXPECT_TRUE(engine.calls.isEmpty());
}

// Until the start's run knows whether a gate comes, the pages behind it wait.
TEST_F(BootSyncTest, EvaluatingOnlyWhileTheRunReadsWhatIsDue) {
    struct Case {
        const char* name;
        bool withSource;
        bool sourcesFail;
    };
    for (const Case& c : {Case{"nothing due", false, false}, Case{"unreadable sources", true, true},
                          Case{"one due", true, false}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh start because run works only once. Only the last case reaches
        // the engine, so waiting for one sync is right without clearing its calls.
        notifier->resetForSignOut();
        sources.clear();
        if (c.withSource)
            addSource(QStringLiteral("a"));
        sourcesFail = c.sourcesFail;
        EXPECT_FALSE(notifier->isEvaluating()) << "no run yet";
        holdReads = true;
        // The event fires only once, so each case needs a new one, set before the run starts to
        // wait on it.
        readsReleased = std::make_shared<OneShotEvent>();
        auto run = notifier->run();
        settle();
        EXPECT_TRUE(notifier->isEvaluating());
        holdReads = false;
        readsReleased->fire();
        if (c.withSource && !c.sourcesFail) {
            waitForSyncs(1);
            EXPECT_FALSE(notifier->isEvaluating()) << "the gate is up";
            engine.succeed(engine.last());
        }
        test::waitFor(run);
        EXPECT_FALSE(notifier->isEvaluating());
    }
}

// A missing profile is told apart from other load failures: the gate is skipped in both cases, but
// only the others write a line to the console.
TEST_F(BootSyncTest, NoProfileYetSkipsTheGateWithoutAConsoleLine) {
    addSource(QStringLiteral("a"));
    noProfile = true;
    test::MessageCapture console;
    test::waitFor(notifier->run());
    EXPECT_TRUE(isDone());
    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_TRUE(console.linesWith(QStringLiteral("boot_sync:")).isEmpty());
}

// Unlike a skip for an active player, a failed read does not use up the run, so the same call
// works again once the sources can be read.
TEST_F(BootSyncTest, UnreadableSourcesLeaveTheNextRunFreeToEvaluate) {
    addSource(QStringLiteral("a"));
    sourcesFail = true;
    test::MessageCapture console;
    test::waitFor(notifier->run());
    EXPECT_TRUE(isDone());
    EXPECT_EQ(console.linesWith(QStringLiteral("boot_sync: cannot resolve sources, skipping gate (")).size(),
              1);
    sourcesFail = false;
    auto run = notifier->run();
    waitForSyncs(1);
    engine.succeed(engine.last());
    test::waitFor(run);
    EXPECT_TRUE(isDone());
}

// An error is listed in the recap with the text of the exception. The gate writes its own code to
// the local row only for timeouts, and without a success there is no cache clear, invalidation or
// guide refresh.
TEST_F(BootSyncTest, AFailedSyncIsListedWithItsErrorText) {
    addSource(QStringLiteral("a"));
    auto run = notifier->run();
    waitForSyncs(1);
    engine.fail(engine.last(),
                std::make_exception_ptr(SyncFailure::provider(QStringLiteral("Authentication failed."))));
    test::waitFor(run);
    const auto results = recap();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.at(0).outcome, BootSyncOutcome::Error);
    EXPECT_TRUE(results.at(0).message->contains(QStringLiteral("Authentication failed.")));
    EXPECT_EQ(localError(QStringLiteral("a")), std::nullopt) << "errors are the engine's to record";
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(BootSyncTest, ReevaluateRetriesASourceOnlyOnceAnHour) {
    addSource(QStringLiteral("a"));
    // One re-evaluation; a sync it starts fails at once (the engine keeps no
    // local row, so the source stays due).
    const auto attempt = [&] {
        bool finished = false;
        const int before = engine.calls.size();
        auto evaluation = markWhenDone(notifier->reevaluate(), &finished);
        // Waits for whichever comes first: the evaluation ends because nothing is due, or the
        // engine gets a new call that has to be answered before the evaluation can end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished || engine.calls.size() > before; }, 5000));
        if (engine.calls.size() > before)
            engine.fail(engine.last(), std::make_exception_ptr(std::runtime_error("parse error")));
        test::waitFor(evaluation);
    };
    attempt();
    EXPECT_EQ(engine.calls.size(), 1);
    // The hour counts from the first attempt: at 59 min 59 s the source is still held back, and
    // one second later it may be tried again.
    clock->advance(59min + 59s);
    attempt();
    EXPECT_EQ(engine.calls.size(), 1);
    clock->advance(1s);
    attempt();
    EXPECT_EQ(engine.calls.size(), 2);
}

// The player starts after the evaluation has begun but before its read returns. A check made only
// at the start would miss this, so the player has to be looked at again after the reads.
TEST_F(BootSyncTest, APlayerStartingWhileAReevaluationReadsKeepsTheGateAway) {
    addSource(QStringLiteral("a"));
    holdReads = true;
    auto evaluation = notifier->reevaluate();
    settle();
    playerActive = true;
    readsReleased->fire();
    test::waitFor(evaluation);
    EXPECT_TRUE(engine.calls.isEmpty()) << "no sync under a playing page";
    EXPECT_FALSE(std::holds_alternative<BootSyncRunning>(notifier->state()));
    // Once the player has gone, the next re-evaluation syncs the source.
    holdReads = false;
    playerActive = false;
    auto again = notifier->reevaluate();
    waitForSyncs(1);
    engine.succeed(engine.last());
    test::waitFor(again);
    EXPECT_TRUE(isDone());
}

TEST_F(BootSyncTest, ReevaluateDuringARunDoesNothing) {
    addSource(QStringLiteral("a"));
    auto run = notifier->run();
    waitForSyncs(1);
    // With another profile the source would be due again, so this shows that the running gate
    // alone stops the re-evaluation, which must also return without waiting for it.
    profileId = QStringLiteral("99999999-2222-3333-4444-555555555555");
    test::waitFor(notifier->reevaluate());
    EXPECT_EQ(engine.calls.size(), 1);
    engine.succeed(engine.last());
    test::waitFor(run);
}

// The run is held in its read while the re-evaluation passes it and opens the gate. When the run
// wakes up it finds the gate taken, so it must neither start a second sync nor set the state to
// done.
TEST_F(BootSyncTest, RacingRunAndReevaluateStartOneGate) {
    addSource(QStringLiteral("a"));
    holdReads = true;
    auto run = notifier->run();
    settle();
    holdReads = false;
    auto again = notifier->reevaluate();
    waitForSyncs(1);
    readsReleased->fire();
    settle();
    EXPECT_EQ(engine.calls.size(), 1);
    EXPECT_TRUE(std::holds_alternative<BootSyncRunning>(notifier->state()))
        << "the run must not end the gate";
    // The run is awaited before the engine answers, which shows that it ends by itself and does
    // not wait for the other call's gate.
    test::waitFor(run);
    engine.succeed(engine.last());
    test::waitFor(again);
    EXPECT_TRUE(isDone());
    EXPECT_EQ(engine.calls.size(), 1);
}

// The first run finds nothing due and is used up, so the later run can only work because the reset
// allows it again.
TEST_F(BootSyncTest, SignOutResetsSoTheNextAccountGetsItsBootSync) {
    test::waitFor(notifier->run());
    EXPECT_TRUE(isDone());

    // A sign-out while a later gate runs interrupts it and records nothing.
    addSource(QStringLiteral("a"));
    auto gate = notifier->reevaluate();
    waitForSyncs(1);
    notifier->resetForSignOut();
    EXPECT_TRUE(std::holds_alternative<BootSyncIdle>(notifier->state()));
    test::waitFor(gate);
    // Checked again after the interrupted gate has wound down, because its last steps must not
    // replace the idle state with done or a recap.
    EXPECT_TRUE(std::holds_alternative<BootSyncIdle>(notifier->state()));
    EXPECT_EQ(localError(QStringLiteral("a")), std::nullopt);
    EXPECT_TRUE(profileSynced().isEmpty());

    // The next account's sign-in runs its own boot sync.
    sources.clear();
    addSource(QStringLiteral("b"));
    auto run = notifier->run();
    // Two, because the interrupted sync of the first account is still in the engine's list.
    waitForSyncs(2);
    EXPECT_EQ(engine.last()->sourceId, QStringLiteral("b"));
    engine.succeed(engine.last());
    test::waitFor(run);
    EXPECT_TRUE(isDone());
    EXPECT_EQ(profileSynced(), QSet<QString>{QStringLiteral("b")});
}

// The rows mark both sources as known, but they cannot be read, so the run falls back to treating
// them as new. A failed write for the first source must not keep the second from being synced.
TEST_F(BootSyncTest, FailedReadsAndWritesAroundTheGateAreLoggedAndSkipped) {
    addSource(QStringLiteral("a"));
    addSource(QStringLiteral("b"));
    markKnown(QStringLiteral("a"));
    markKnown(QStringLiteral("b"));
    syncStatesFail = true;
    test::MessageCapture console;
    auto run = notifier->run();
    // Without the sync state the run is unbounded and both sources are due.
    waitForSyncs(1);
    EXPECT_FALSE(running().bounded);
    // With no event from the engine, the watchdog ends the first source even though the run is
    // unbounded. Writing its timeout then fails, and the gate moves on.
    clock->advance(45s);
    waitForSyncs(2);
    engine.succeed(engine.last());
    test::waitFor(run);
    EXPECT_EQ(
        console.linesWith(QStringLiteral("boot_sync: local sync state read failed, falling back (")).size(),
        1);
    EXPECT_EQ(console.linesWith(QStringLiteral("boot_sync: markError failed for a: ")).size(), 1);
    EXPECT_EQ(console.linesWith(QStringLiteral("boot_sync: gate finished in ")).size(), 1);
    // The tracker stores its data in the preferences and not in the failing sync states, so the
    // success of b is still recorded.
    EXPECT_EQ(profileSynced(), QSet<QString>{QStringLiteral("b")});
    EXPECT_EQ(recap().size(), 2);
}

}  // namespace
}  // namespace tavix
