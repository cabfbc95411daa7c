#include <gtest/gtest.h>

#include <QTimer>
#include <stdexcept>

#include "base/async/exit_work.h"
#include "fakes/time/manual_clock.h"

using namespace std::chrono_literals;

namespace tavix {
namespace {

// Ends after `delay` of the clock's time, or fails then when `fail` is set.
QCoro::Task<void> exitWorkAfter(Clock& clock, Clock::Duration delay, bool fail, bool* ended) {
    co_await clock.sleep(delay);
    *ended = true;
    if (fail)
        throw std::runtime_error("the backend refused");
}

// Runs `step` once the drain's own event loop turns.
void exitWorkWhileDraining(QObject* context, std::function<void()> step) {
    QTimer::singleShot(0, context, std::move(step));
}

TEST(ExitWork, DrainWaitsForPendingWorkThatEndsWithinTheBound) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "work that fails" : "work that succeeds");
        ManualClock clock;
        ExitWork& work = ExitWork::instance();
        bool ended = false;
        work.run(exitWorkAfter(clock, 1500ms, fails, &ended), QStringLiteral("a last save"));
        EXPECT_EQ(work.pending(), 1);
        QObject context;
        exitWorkWhileDraining(&context, [&] { clock.advance(1500ms); });
        EXPECT_TRUE(work.drain(clock, 2000ms));
        EXPECT_TRUE(ended);
        EXPECT_EQ(work.pending(), 0);
    }
}

TEST(ExitWork, DrainGivesUpAtTheBoundAndNotBefore) {
    ManualClock clock;
    ExitWork& work = ExitWork::instance();
    bool ended = false;
    work.run(exitWorkAfter(clock, 60'000ms, false, &ended), QStringLiteral("a backend that never answers"));
    // Timers of this context die with the test: a step that the drain's loop
    // never reached does not run in a later one.
    QObject context;
    bool stillDrainingAtTheBound = false;
    QTimer::singleShot(0, &context, [&] {
        clock.advance(1999ms);
        // Runs only if the drain's loop still turns after 1999 ms.
        QTimer::singleShot(0, &context, [&] {
            stillDrainingAtTheBound = true;
            clock.advance(1ms);
        });
    });
    EXPECT_FALSE(work.drain(clock, 2000ms));
    EXPECT_TRUE(stillDrainingAtTheBound);
    EXPECT_FALSE(ended);
    EXPECT_EQ(work.pending(), 1);
    // The work ends later on its own and leaves nothing counted.
    clock.advance(60'000ms);
    EXPECT_TRUE(ended);
    EXPECT_EQ(work.pending(), 0);
}

TEST(ExitWork, DrainWithNothingPendingReturnsAtOnce) {
    ManualClock clock;
    EXPECT_EQ(ExitWork::instance().pending(), 0);
    EXPECT_TRUE(ExitWork::instance().drain(clock, 2000ms));
}

}  // namespace
}  // namespace tavix
