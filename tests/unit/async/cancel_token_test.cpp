/*
 * Exercises a shared-state cancellation token and a detached task launcher. Token callbacks are
 * tied to a QObject context and are observed through locals they capture by reference. The spawn
 * tests drive one coroutine with a manual clock, so nothing fails until the test advances time,
 * and a message capture then shows what was logged.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <stdexcept>

#include "base/async/cancel_token.h"
#include "base/async/spawn.h"
#include "fakes/time/manual_clock.h"
#include "message_capture.h"

using namespace std::chrono_literals;

namespace tavix {
namespace {

TEST(CancelToken, CopiesShareOneStateAndCallbacksRunOnce) {
    CancelToken token;
    CancelToken copy = token;
    QObject context;
    int calls = 0;
    token.onCancel(&context, [&] { ++calls; });
    EXPECT_NO_THROW(copy.throwIfCancelled());
    copy.cancel();
    copy.cancel();
    EXPECT_TRUE(token.isCancelled());
    // The second cancel() finds the state already cancelled, so the count stays at 1 although both
    // calls came through the copy.
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(token.throwIfCancelled(), CancelledError);
}

TEST(CancelToken, CallbackAfterCancellationRunsAtOnce) {
    CancelToken token;
    token.cancel();
    QObject context;
    bool called = false;
    token.onCancel(&context, [&] { called = true; });
    EXPECT_TRUE(called);
}

TEST(CancelToken, CallbackOfADestroyedContextDoesNotRun) {
    CancelToken token;
    bool called = false;
    {
        // The inner scope destroys the context before cancel() runs, while `called` outlives both
        // and can still be read.
        QObject context;
        token.onCancel(&context, [&] { called = true; });
    }
    token.cancel();
    EXPECT_FALSE(called);
}

TEST(CancelToken, FreshTokensAreIndependent) {
    CancelToken a;
    CancelToken b;
    a.cancel();
    EXPECT_FALSE(b.isCancelled());
}

QCoro::Task<int> failAfter(Clock& clock, std::exception_ptr error) {
    co_await clock.sleep(1s);
    std::rethrow_exception(error);
    co_return 0;
}

TEST(Spawn, RunsToTheEndAndLogsWhatItThrows) {
    ManualClock clock;
    test::MessageCapture capture;
    spawn(failAfter(clock, std::make_exception_ptr(std::runtime_error("disk full"))),
          QStringLiteral("saving"));
    // The task is still suspended in its one second sleep here, so a line at this point would have
    // come from starting it, not from its failure.
    EXPECT_TRUE(capture.lines().isEmpty());
    clock.advance(1s);
    ASSERT_EQ(capture.lines().size(), 1);
    EXPECT_TRUE(capture.lines().first().contains(QStringLiteral("saving")));
    EXPECT_TRUE(capture.lines().first().contains(QStringLiteral("disk full")));
}

TEST(Spawn, CancellationIsNotReportedAsAFailure) {
    ManualClock clock;
    test::MessageCapture capture;
    spawn(failAfter(clock, std::make_exception_ptr(CancelledError())), QStringLiteral("cancelled work"));
    clock.advance(1s);
    EXPECT_TRUE(capture.lines().isEmpty());
}

}  // namespace
}  // namespace tavix
