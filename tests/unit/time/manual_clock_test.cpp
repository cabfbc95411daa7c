/*
 * Checks the timers and sleeps of the manual clock, whose time moves only when told to, and of the
 * system clock, which needs a running event loop. A timer lives as long as its handle, so the
 * tests hold handles for timers that should fire and drop those that should not. Advancing the
 * manual clock runs due callbacks and resumes sleeping coroutines before the call returns, which
 * lets results be checked on the next line.
 */
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "base/time/clock.h"
#include "fakes/time/manual_clock.h"

using namespace std::chrono_literals;

namespace tavix {
namespace {

TEST(ManualClock, FiresDueTimersInOrderWithNowAtTheirDueTime) {
    ManualClock clock;
    const qint64 start = clock.nowMs();
    QList<std::pair<QString, qint64>> fired;
    // The name is captured by value because the callback runs after record has returned; the rest
    // refers to locals that outlive the timers.
    auto record = [&](const QString& name) {
        return [&, name] { fired.append({name, clock.nowMs() - start}); };
    };

    // Created out of order on purpose: firing must follow the due time and, for the two at 200 ms,
    // the order of creation.
    auto late = clock.singleShot(300ms, record("late"));
    auto early = clock.singleShot(100ms, record("early"));
    auto tieFirst = clock.singleShot(200ms, record("tie-1"));
    auto tieSecond = clock.singleShot(200ms, record("tie-2"));

    // Callbacks see the clock at 100 and 200 ms, not at 250; the remaining 50 ms are added once
    // they have run.
    clock.advance(250ms);
    EXPECT_EQ(fired, (QList<std::pair<QString, qint64>>{{"early", 100}, {"tie-1", 200}, {"tie-2", 200}}));
    EXPECT_EQ(clock.nowMs() - start, 250);
    EXPECT_TRUE(late.isActive());
    EXPECT_FALSE(early.isActive());

    clock.advance(50ms);
    EXPECT_EQ(fired.last(), (std::pair<QString, qint64>{"late", 300}));
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(ManualClock, DroppedOrCancelledTimersNeverFire) {
    ManualClock clock;
    int fired = 0;
    {
        // The handle dies at the end of this block, which cancels the timer before the clock
        // moves.
        auto dropped = clock.singleShot(10ms, [&] { ++fired; });
    }
    auto cancelled = clock.singleShot(10ms, [&] { ++fired; });
    cancelled.cancel();
    EXPECT_EQ(clock.pendingTimers(), 0);
    clock.advance(1s);
    EXPECT_EQ(fired, 0);
}

TEST(ManualClock, RepeatingTimerFiresOncePerIntervalUntilCancelled) {
    ManualClock clock;
    QList<qint64> at;
    const qint64 start = clock.nowMs();
    TimerHandle every = clock.every(15s, [&] { at.append((clock.nowMs() - start) / 1000); });
    // 50 s covers firings at 15, 30 and 45; each sees its own due time although a single advance
    // triggers them.
    clock.advance(50s);
    EXPECT_EQ(at, (QList<qint64>{15, 30, 45}));
    every.cancel();
    clock.advance(60s);
    EXPECT_EQ(at.size(), 3);
}

TEST(ManualClock, TimersScheduledByCallbacksFireInTheSameAdvanceWhenDue) {
    ManualClock clock;
    QList<int> order;
    // Declared outside the callback because a handle local to it would be destroyed on return and
    // cancel the second timer.
    TimerHandle second;
    auto first = clock.singleShot(10ms, [&] {
        order.append(1);
        second = clock.singleShot(10ms, [&] { order.append(2); });
    });
    // The second timer counts from the first one's due time, so it is due at 10 + 10 = 20 ms,
    // inside the 25 ms.
    clock.advance(25ms);
    EXPECT_EQ(order, (QList<int>{1, 2}));
}

TEST(ManualClock, CallbackMayCancelItsOwnAndOtherTimers) {
    ManualClock clock;
    int otherFired = 0;
    TimerHandle other = clock.singleShot(20ms, [&] { ++otherFired; });
    TimerHandle self;
    // Assigned after its declaration so that the callback can refer to the handle. At 10 ms it
    // cancels itself while running, and the other timer 10 ms before that one is due.
    self = clock.every(10ms, [&] {
        self.cancel();
        other.cancel();
    });
    clock.advance(100ms);
    EXPECT_EQ(otherFired, 0);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// The clock is held by reference across the suspension, so it must outlive the task.
QCoro::Task<int> sleepThenReturn(Clock& clock, int value) {
    co_await clock.sleep(5s);
    co_return value;
}

TEST(ManualClock, SleepingCoroutineResumesInsideAdvance) {
    ManualClock clock;
    std::optional<int> result;
    // The continuation stores the result as soon as the sleep ends, so no event loop is needed to
    // observe it.
    auto task = sleepThenReturn(clock, 7).then([&](int value) { result = value; });
    // One millisecond short of the 5 s, to show that the sleep does not end early.
    clock.advance(4999ms);
    EXPECT_FALSE(result);
    clock.advance(1ms);
    EXPECT_EQ(result, 7);
}

TEST(ManualClock, AdvanceToMovesToTheGivenInstantAndNeverBackwards) {
    ManualClock clock;
    const auto target = clock.now().addSecs(3600);
    clock.advanceTo(target);
    EXPECT_EQ(clock.now(), target);
    // A target in the past is ignored, so the time already reached stays.
    clock.advanceTo(target.addSecs(-10));
    EXPECT_EQ(clock.now(), target);
}

TEST(SystemClock, SleepResumesThroughTheEventLoop) {
    auto clock = systemClock();
    bool done = false;
    // Clock and flag are parameters, not captures: the lambda object is gone after this statement,
    // while the coroutine frame keeps its parameters.
    auto task = [](Clock& c, bool& flag) -> QCoro::Task<void> {
        co_await c.sleep(1ms);
        flag = true;
    }(*clock, done);
    EXPECT_FALSE(done);  // never resumes without the event loop
    QCoro::waitFor(task);
    EXPECT_TRUE(done);
}

TEST(SystemClock, DroppedHandleCancelsTheTimer) {
    auto clock = systemClock();
    int fired = 0;
    {
        // Due immediately, but cancelled when the handle leaves the block, before the event loop
        // has had a chance to run it.
        auto handle = clock->singleShot(0ms, [&] { ++fired; });
    }
    bool marker = false;
    // A later timer serves as the signal that the dropped one has had its chance to fire.
    auto after = clock->singleShot(5ms, [&] { marker = true; });
    QElapsedTimer guard;
    guard.start();
    // Real time passes here, so the loop gives up after 5 s; each pass waits at most 50 ms for
    // events.
    while (!marker && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(marker);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace tavix
