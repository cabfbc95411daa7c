#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <stdexcept>

#include "base/async/async_mutex.h"
#include "wait_for.h"

namespace tavix {
namespace {

// A body that yields to the event loop `turns` times before finishing, so
// holders that were not ordered would interleave.
QCoro::Task<void> yieldTurns(int turns) {
    struct Yield {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        }
        void await_resume() const noexcept {}
    };
    for (int i = 0; i < turns; ++i)
        co_await Yield{};
}

TEST(AsyncMutex, HoldersRunOneAfterAnotherInCallOrder) {
    AsyncMutex lock;
    QStringList events;
    auto holder = [&](QString name, int turns) {
        return lock.protect([&events, name, turns]() -> QCoro::Task<QString> {
            events << name + QStringLiteral(" start");
            co_await yieldTurns(turns);
            events << name + QStringLiteral(" end");
            co_return name;
        });
    };
    // The first holder takes longest: a lock that did not order would let
    // the others overtake it.
    auto a = holder(QStringLiteral("a"), 5);
    auto b = holder(QStringLiteral("b"), 1);
    auto c = holder(QStringLiteral("c"), 3);
    EXPECT_EQ(test::waitFor(c), QStringLiteral("c"));
    EXPECT_EQ(test::waitFor(a), QStringLiteral("a"));
    EXPECT_EQ(test::waitFor(b), QStringLiteral("b"));
    EXPECT_EQ(events, (QStringList{"a start", "a end", "b start", "b end", "c start", "c end"}));
    EXPECT_FALSE(lock.isLocked());
}

TEST(AsyncMutex, AThrowingBodyPassesItsErrorOnAndFreesTheLock) {
    AsyncMutex lock;
    bool secondRan = false;
    auto failing = lock.protect([]() -> QCoro::Task<void> {
        co_await yieldTurns(2);
        throw std::runtime_error("disk full");
    });
    auto waiting = lock.protect([&]() -> QCoro::Task<int> {
        secondRan = true;
        co_return 7;
    });
    try {
        test::waitFor(failing);
        FAIL() << "the body's error was swallowed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
    EXPECT_EQ(test::waitFor(waiting), 7);
    EXPECT_TRUE(secondRan);
}

TEST(AsyncMutex, AFreeLockGrantsAsynchronouslyButWithoutWaitingForOthers) {
    AsyncMutex lock;
    bool started = false;
    auto task = lock.protect([&]() -> QCoro::Task<void> {
        started = true;
        co_return;
    });
    EXPECT_FALSE(started) << "the first grant must not run inside the call";
    test::waitFor(task);
    EXPECT_TRUE(started);
}

TEST(AsyncMutex, ReleasingTwiceIsLikeReleasingOnce) {
    AsyncMutex lock;
    QStringList events;
    auto first = test::waitFor(lock.acquire());
    auto second = lock.protect([&]() -> QCoro::Task<void> {
        events << QStringLiteral("second");
        co_return;
    });
    auto third = lock.protect([&]() -> QCoro::Task<void> {
        events << QStringLiteral("third");
        co_await yieldTurns(3);
        events << QStringLiteral("third end");
    });
    first();
    first();  // must not release the second holder's hold as well
    test::waitFor(third);
    test::waitFor(second);
    EXPECT_EQ(events, (QStringList{"second", "third", "third end"}));
}

TEST(AsyncMutex, TheNextHolderWakesOnlyAfterReleaseReturns) {
    AsyncMutex lock;
    auto release = test::waitFor(lock.acquire());
    bool nextRan = false;
    auto next = lock.protect([&]() -> QCoro::Task<void> {
        nextRan = true;
        co_return;
    });
    release();
    EXPECT_FALSE(nextRan);
    test::waitFor(next);
    EXPECT_TRUE(nextRan);
}

TEST(AsyncMutex, AHolderWaitsUntilReleasedEvenAcrossManyTurns) {
    AsyncMutex lock;
    auto release = test::waitFor(lock.acquire());
    bool ran = false;
    auto next = lock.protect([&]() -> QCoro::Task<void> {
        ran = true;
        co_return;
    });
    test::waitFor(yieldTurns(20));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(lock.isLocked());
    release();
    test::waitFor(next);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tavix
