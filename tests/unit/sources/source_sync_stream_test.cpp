/*
 * Checks how one source sync travels from the engine through SourceActions to a SourceSyncStream
 * and on to the active-sync notifier. A scripted engine stands in for the real one: the test sends
 * progress by hand and then ends the run with a success or an error, after which pending tasks are
 * settled. A stream starts its run only when listened to, so the Listener is connected first. The
 * fixture's two callbacks record finished syncs and reported errors, and either can be made to
 * throw, to show that the listener's last value survives.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/api/request_error.h"
#include "core/sources/active_sync_progress_notifier.h"
#include "core/sources/source_actions.h"
#include "core/sources/source_sync_controller.h"
#include "core/sources/source_sync_stream.h"
#include "message_capture.h"
#include "models/sync_failure.h"
#include "source_test_support.h"

namespace tavix {
namespace {

using test::settle;

// Collects what one stream delivers.
struct Listener {
    // The connections must exist before listen() is called, or early values would be lost. Their
    // lambdas keep a pointer to this object, so a Listener must stay where it is for as long as
    // its stream can emit.
    explicit Listener(const std::shared_ptr<SourceSyncStream>& stream) : stream(stream) {
        QObject::connect(stream.get(), &SourceSyncStream::progress, stream.get(),
                         [this](const SyncProgress& value) { values.append(value); });
        QObject::connect(stream.get(), &SourceSyncStream::closed, stream.get(), [this] { ++closed; });
    }
    QStringList statuses() const {
        QStringList list;
        for (const auto& value : values)
            list << value.status;
        return list;
    }
    std::shared_ptr<SourceSyncStream> stream;
    QList<SyncProgress> values;
    // A count instead of a flag, so that closing twice would be noticed.
    int closed = 0;
};

class SyncWithProgressTest : public ::testing::Test {
protected:
    std::shared_ptr<SourceActions> makeActions() {
        SourceActions::Dependencies deps;
        deps.profileId = QStringLiteral("profile-1");
        deps.runner = engine.runner;
        deps.onSynced = [this](QString sourceId) -> QCoro::Task<void> {
            // The id is noted before the throw, so a failing callback still shows that it was
            // called. The flags are read at call time and can be set after the actions are built.
            synced << sourceId;
            if (failOnSynced)
                throw std::runtime_error("guide host down");
            co_return;
        };
        deps.captureException = [this](std::exception_ptr error, QString hint) -> QCoro::Task<void> {
            // Joins the error's text and the hint with a bar, so one entry shows both.
            reported << SourceActions::errorText(error) + QStringLiteral(" | ") + hint;
            if (failReport)
                throw std::runtime_error("crash service down");
            co_return;
        };
        return std::make_shared<SourceActions>(deps);
    }

    test::ScriptedRunner engine;
    QStringList synced;
    QStringList reported;
    bool failOnSynced = false;
    bool failReport = false;
    // Declared last because makeActions() takes the runner out of engine, which therefore has to
    // be built already.
    std::shared_ptr<SourceActions> actions = makeActions();
};

TEST_F(SyncWithProgressTest, NothingStartsBeforeTheListenerArrives) {
    auto stream = actions->syncWithProgress(QStringLiteral("a"));
    // Gives a wrongly started run the chance to show itself before the engine is checked.
    settle();
    EXPECT_TRUE(engine.calls.isEmpty());
    Listener listener(stream);
    stream->listen();
    ASSERT_EQ(engine.calls.size(), 1);
    EXPECT_EQ(engine.last()->sourceId, QStringLiteral("a"));
    EXPECT_EQ(engine.last()->profileId, QStringLiteral("profile-1"));
    // The started sync holds its stream until the engine ends it.
    engine.succeed(engine.last());
    settle();
    EXPECT_EQ(listener.closed, 1);
}

TEST_F(SyncWithProgressTest, MapsThisSourcesEventsAndEndsWithItsOwnDoneValue) {
    auto stream = actions->syncWithProgress(QStringLiteral("a"));
    Listener listener(stream);
    stream->listen();
    engine.progress(QStringLiteral("a"), SyncPhase::Credentials);
    // An event of another source. The engine's progress is shared between runs, so the stream must
    // pick out its own by source id.
    engine.progress(QStringLiteral("b"), SyncPhase::Download, 1, 6);
    engine.progress(QStringLiteral("a"), SyncPhase::Download, 2, 6);
    engine.progress(QStringLiteral("a"), SyncPhase::Parse);
    engine.progress(QStringLiteral("a"), SyncPhase::Upsert, 40, 120);
    engine.progress(QStringLiteral("a"), SyncPhase::Upsert);
    engine.progress(QStringLiteral("a"), SyncPhase::Push);
    engine.progress(QStringLiteral("a"), SyncPhase::Analyze);
    // Neither Complete nor Error from the engine becomes a value. The final one comes from the
    // run's outcome, so nine events for this source give seven values plus "done".
    engine.progress(QStringLiteral("a"), SyncPhase::Complete);
    engine.progress(QStringLiteral("a"), SyncPhase::Error);
    engine.succeed(engine.last(), 3, 1);
    settle();

    EXPECT_EQ(listener.statuses(), (QStringList{"connecting", "downloading", "parsing", "storing", "storing",
                                                "pushing_user_catalog", "cleanup", "done"}));
    // Index 1 is this source's own download event: b's event with 1 of 6 came earlier and was
    // dropped.
    const auto& download = listener.values.at(1);
    EXPECT_EQ(download.current, 2);
    EXPECT_EQ(download.total, 6);
    const auto& counted = listener.values.at(3);
    EXPECT_EQ(counted.total, 120);
    EXPECT_EQ(counted.reportedTotal, 120);
    EXPECT_EQ(counted.phaseLabel(), QStringLiteral("Storing channels..."));
    // An event without counts keeps its status but has no reported total, though total reads 0.
    // The label follows that difference and does not mention channels.
    const auto& uncounted = listener.values.at(4);
    EXPECT_EQ(uncounted.total, 0);
    EXPECT_EQ(uncounted.reportedTotal, std::nullopt);
    EXPECT_EQ(uncounted.phaseLabel(), QStringLiteral("Storing..."));
    const auto& done = listener.values.last();
    ASSERT_TRUE(done.result);
    // The numbers passed to succeed() arrive as they were: 3 added and 1 updated.
    EXPECT_EQ(*done.result, (SourceSyncResult{QStringLiteral("a"), 3, 1}));
    EXPECT_EQ(listener.closed, 1);
    EXPECT_EQ(synced, QStringList{QStringLiteral("a")});
}

TEST_F(SyncWithProgressTest, CancellingTheTokenClosesAtOnceWithoutAFinalValue) {
    CancelToken cancel;
    auto stream = actions->syncWithProgress(QStringLiteral("a"), cancel);
    Listener listener(stream);
    stream->listen();
    engine.progress(QStringLiteral("a"), SyncPhase::Credentials);
    cancel.cancel();
    // Checked before settling, so the close has to happen inside cancel() itself and not in a
    // later turn of the event loop.
    EXPECT_EQ(listener.closed, 1);
    settle();
    // The engine's own cancellation error arrives later and adds nothing.
    EXPECT_EQ(listener.statuses(), QStringList{QStringLiteral("connecting")});
    EXPECT_EQ(listener.closed, 1);
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(SyncWithProgressTest, EarlyLeaveStopsValuesButNotTheSync) {
    auto stream = actions->syncWithProgress(QStringLiteral("a"));
    Listener listener(stream);
    stream->listen();
    // Leaving the stream is weaker than cancelling the token: values stop, but the engine goes on
    // and the after-sync callback still runs.
    stream->cancelSubscription();
    engine.progress(QStringLiteral("a"), SyncPhase::Parse);
    engine.succeed(engine.last(), 1, 0);
    settle();
    EXPECT_TRUE(listener.values.isEmpty());
    EXPECT_EQ(synced, QStringList{QStringLiteral("a")});
}

TEST_F(SyncWithProgressTest, FailingAfterSyncCallbackKeepsTheDoneValue) {
    failOnSynced = true;
    test::MessageCapture console;
    auto stream = actions->syncWithProgress(QStringLiteral("a"));
    Listener listener(stream);
    stream->listen();
    engine.succeed(engine.last(), 0, 0);
    settle();
    // The callback's failure is logged and goes no further: no error value follows "done", and the
    // result stays readable.
    ASSERT_EQ(listener.statuses(), QStringList{QStringLiteral("done")});
    EXPECT_EQ(listener.values.last().result->summaryMessage(), QStringLiteral("No changes"));
    EXPECT_EQ(
        console.linesWith(QStringLiteral("syncWithProgress: post-sync EPG refresh failed for a: ")).size(),
        1);
}

TEST_F(SyncWithProgressTest, EngineCancellationBecomesAnUnlocalisedCancelledValue) {
    auto stream = actions->syncWithProgress(QStringLiteral("a"));
    Listener listener(stream);
    stream->listen();
    // Here the engine reports the cancellation itself, with no token cancelled. The listener
    // therefore gets a last value, but without an exception attached, and nothing is reported.
    engine.fail(engine.last(), std::make_exception_ptr(CancelledError()));
    settle();
    ASSERT_EQ(listener.statuses(), QStringList{QStringLiteral("error")});
    EXPECT_EQ(listener.values.last().message, QStringLiteral("Cancelled"));
    EXPECT_FALSE(listener.values.last().error);
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(SyncWithProgressTest, OnlyUnexpectedFailuresAreReported) {
    struct FailureCase {
        const char* name;
        std::exception_ptr error;
        bool reported;
    };
    HttpRequest request;
    HttpResponse gateway;
    // Only the status matters for the gateway case; the request stays empty because the error type
    // needs one.
    gateway.status = 503;
    // Type alone does not decide: three of the cases are plain runtime errors, and their wording
    // separates a dropped connection or a 503 from a parse error. A SyncFailure can likewise go
    // either way, unreported from the provider and reported from the server.
    const std::vector<FailureCase> cases = {
        {"provider refusal",
         std::make_exception_ptr(SyncFailure::provider(QStringLiteral("Authentication failed."))), false},
        {"gateway status",
         std::make_exception_ptr(RequestError(RequestError::Kind::BadResponse, request, gateway,
                                              QStringLiteral("GET x answered 503"))),
         false},
        {"dropped connection text", std::make_exception_ptr(std::runtime_error("Connection reset by peer")),
         false},
        {"old client wording", std::make_exception_ptr(std::runtime_error("invalid status code of 503")),
         false},
        {"server failure",
         std::make_exception_ptr(SyncFailure(QStringLiteral("server"), QStringLiteral("boom"))), true},
        {"parse error", std::make_exception_ptr(std::runtime_error("parse error at byte 12")), true},
    };
    for (const FailureCase& c : cases) {
        // The list belongs to the fixture and would otherwise carry a report from one case into
        // the next.
        reported.clear();
        auto stream = actions->syncWithProgress(QStringLiteral("a"));
        Listener listener(stream);
        stream->listen();
        engine.fail(engine.last(), c.error);
        settle();
        ASSERT_EQ(listener.statuses(), QStringList{QStringLiteral("error")}) << c.name;
        // Equal exception pointers mean that the listener gets the very exception the engine
        // threw, not a new one made from its text.
        EXPECT_EQ(listener.values.last().error, c.error) << c.name;
        EXPECT_EQ(*listener.values.last().message, SourceActions::errorText(c.error)) << c.name;
        EXPECT_EQ(reported.size(), c.reported ? 1 : 0) << c.name;
        if (c.reported) {
            // Only the end is compared, because the error's text before the bar differs from case
            // to case.
            EXPECT_TRUE(reported.first().endsWith(QStringLiteral(" | syncWithProgress: V3 sync threw")))
                << c.name;
        }
    }
}

TEST_F(SyncWithProgressTest, FailingCrashReportKeepsTheErrorValue) {
    failReport = true;
    test::MessageCapture console;
    auto stream = actions->syncWithProgress(QStringLiteral("a"));
    Listener listener(stream);
    stream->listen();
    engine.fail(engine.last(), std::make_exception_ptr(std::runtime_error("parse error")));
    settle();
    ASSERT_EQ(listener.statuses(), QStringList{QStringLiteral("error")});
    EXPECT_EQ(listener.values.last().message, QStringLiteral("parse error"));
    // The reporting failure ends in one log line, and the message checked above is still that of
    // the sync's own error.
    EXPECT_EQ(console.linesWith(QStringLiteral("SourceActions: Telemetry.captureException failed: ")).size(),
              1);
}

TEST_F(SyncWithProgressTest, ErrorTextsAreRedacted) {
    auto stream = actions->syncWithProgress(QStringLiteral("a"));
    Listener listener(stream);
    stream->listen();
    // The password is a path segment here and not a query value, so removing query parameters
    // alone would leave it in the text.
    engine.fail(engine.last(), std::make_exception_ptr(std::runtime_error(
                                   "GET http://panel.invalid/live/alice/s3cret/1.ts failed")));
    settle();
    ASSERT_TRUE(listener.values.last().message);
    EXPECT_FALSE(listener.values.last().message->contains(QStringLiteral("s3cret")));
}

TEST(SourceSyncValues, SummaryAndLabels) {
    // A count of zero is left out of the summary, and only when both are zero does the fixed text
    // appear.
    EXPECT_EQ((SourceSyncResult{QStringLiteral("s"), 3, 0}).summaryMessage(), QStringLiteral("3 new"));
    EXPECT_EQ((SourceSyncResult{QStringLiteral("s"), 3, 1}).summaryMessage(),
              QStringLiteral("3 new, 1 updated"));
    EXPECT_EQ((SourceSyncResult{QStringLiteral("s"), 0, 2}).summaryMessage(), QStringLiteral("2 updated"));
    EXPECT_EQ((SourceSyncResult{QStringLiteral("s"), 0, 0}).summaryMessage(), QStringLiteral("No changes"));

    // An unknown status such as "mystery" is shown as it is, so a new status never leaves an empty
    // label.
    const std::pair<const char*, const char*> labels[] = {
        {"connecting", "Connecting..."},
        {"downloading", "Downloading..."},
        {"parsing", "Parsing..."},
        {"pushing_user_catalog", "Updating recommendations..."},
        {"cleanup", "Cleaning up old channels..."},
        {"mystery", "mystery"},
    };
    for (const auto& [status, label] : labels) {
        SyncProgress progress;
        progress.status = QString::fromLatin1(status);
        EXPECT_EQ(progress.phaseLabel(), QString::fromLatin1(label)) << status;
    }
}

TEST(ActiveSyncProgress, PushesReplaceAndClearOfAnUnknownSourceIsSilent) {
    ActiveSyncProgressNotifier notifier;
    // Counts the change signals: one for each push, one for removing an existing entry and none
    // for an unknown id, which gives 2, 2 and 3.
    QSignalSpy changes(&notifier, &NotifierBase::changed);
    SyncProgress running;
    running.status = QStringLiteral("parsing");
    notifier.pushProgress(QStringLiteral("a"), running);
    notifier.pushProgress(QStringLiteral("b"), running);
    EXPECT_EQ(changes.count(), 2);
    notifier.clear(QStringLiteral("zzz"));
    EXPECT_EQ(changes.count(), 2);
    notifier.clear(QStringLiteral("a"));
    EXPECT_EQ(changes.count(), 3);
    EXPECT_FALSE(notifier.progressOf(QStringLiteral("a")));
    // Clearing a leaves b alone, as entries are kept per source.
    EXPECT_TRUE(notifier.progressOf(QStringLiteral("b")));
}

TEST_F(SyncWithProgressTest, ControllerMirrorsProgressAndDropsTheEntryWhenTheStreamCloses) {
    ActiveSyncProgressNotifier progress;
    std::shared_ptr<SourceActions> current;
    // The controller gets a function and not the actions themselves, so changing current later is
    // enough to make it ready.
    SourceSyncController controller([&] { return current; }, &progress);
    const Source source = test::makeSource(QStringLiteral("a"));

    test::MessageCapture console;
    QSignalSpy changes(&progress, &NotifierBase::changed);
    // With no actions the start leaves one log line and nothing else: no engine run and no change
    // signal.
    controller.start(source);
    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(
        console.linesWith(QStringLiteral("[SourceSyncController] start: sourceActionsProvider not ready"))
            .size(),
        1);

    current = actions;
    controller.start(source);
    engine.progress(QStringLiteral("a"), SyncPhase::Download, 1, 6);
    ASSERT_TRUE(progress.progressOf(QStringLiteral("a")));
    EXPECT_EQ(progress.progressOf(QStringLiteral("a"))->status, QStringLiteral("downloading"));
    QStringList seen;
    // Connected after the download value, so only what the end of the run causes is collected.
    // Reading the entry inside the signal shows the state at that moment.
    QObject::connect(&progress, &NotifierBase::changed, &progress, [&] {
        const auto entry = progress.progressOf(QStringLiteral("a"));
        seen << (entry ? entry->status : QStringLiteral("(none)"));
    });
    engine.succeed(engine.last(), 5, 0);
    settle();
    // The final value is visible for one change before the entry goes, so those watching the
    // notifier can still read the result.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("done"), QStringLiteral("(none)")}));
}

}  // namespace
}  // namespace tavix
