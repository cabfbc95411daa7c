/*
 * A query far too long to finish keeps a reader of DatabaseConnection busy while the tests cancel
 * it, queue behind it, read beside it or close the readers. A flag set inside the read tells the
 * test when a reader has taken the work, so the next step does not depend on guessed delays. The
 * outcome is judged by how the future ends: with rows, with CancelledError or with another error.
 * A long read must be cancelled before its test ends, since it would otherwise go on for a long
 * time.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFuture>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

#include "base/async/cancel_token.h"
#include "data/local/sql/database_connection.h"

namespace tavix {
namespace {

// Counts to a number a reader takes many seconds to reach: finishing it means
// the read was not stopped.
const QString kLongRead = QStringLiteral(
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000000000) "
    "SELECT count(*) FROM n");

class ReadCancellation : public ::testing::Test {
protected:
    // Declared before the connection, so it is created first and destroyed last; the folder is
    // removed only after the connection is gone.
    QTemporaryDir m_folder;
    DatabaseConnection m_connection{m_folder.filePath("reads.sqlite"), [](SqliteConnection&) {},
                                    [](SqliteConnection&) {}};

    // A read that says when it has started its statement.
    QFuture<SqlRows> startLongRead(std::atomic<bool>& started, std::optional<CancelToken> cancel) {
        // The flag is captured by reference, so it must outlive the read. It is set just before
        // the select, so a waiting test knows that a reader is occupied, though the statement
        // itself may start a moment later.
        auto work = [&started](SqliteConnection& connection) {
            started = true;
            return connection.select(kLongRead);
        };
        return cancel ? m_connection.read<SqlRows>(work, *cancel) : m_connection.read<SqlRows>(work);
    }

    // Waits for the end, then lets the future rethrow what the read threw. Only CancelledError
    // counts; a normal result or another error gives false, so a read that failed for a different
    // reason is not mistaken for a cancelled one.
    template <typename T>
    static bool endsCancelled(QFuture<T> future) {
        try {
            future.waitForFinished();
            future.result();
        } catch (const CancelledError&) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

TEST_F(ReadCancellation, ACancelledReadStopsItsRunningStatementAndTheNextReadRuns) {
    std::atomic<bool> started = false;
    const CancelToken cancel;
    QFuture<SqlRows> reading = startLongRead(started, cancel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }));
    cancel.cancel();
    EXPECT_TRUE(endsCancelled(reading));

    // Shows that the cancellation stays with its own read: a new read with a new token still gets
    // its row.
    QFuture<SqlRows> next = m_connection.read<SqlRows>(
        [](SqliteConnection& connection) { return connection.select("SELECT 7"); }, CancelToken());
    EXPECT_EQ(next.result().front().at(0).toInt(), 7);
}

TEST_F(ReadCancellation, AReadCancelledWhileQueuedNeverRuns) {
    // Both readers busy, so that the read queues.
    std::atomic<bool> firstStarted = false;
    std::atomic<bool> secondStarted = false;
    const CancelToken blockersCancel;
    QFuture<SqlRows> first = startLongRead(firstStarted, blockersCancel);
    QFuture<SqlRows> second = startLongRead(secondStarted, blockersCancel);
    // Once both flags are set no reader is free, so the next read has to wait in the queue.
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstStarted.load() && secondStarted.load(); }));
    std::atomic<bool> queuedRan = false;
    const CancelToken cancel;
    QFuture<int> queued = m_connection.read<int>(
        [&queuedRan](SqliteConnection&) {
            queuedRan = true;
            return 1;
        },
        cancel);
    // The queued read is cancelled before the two blockers. In the other order a freed reader
    // could pick it up first and set the flag.
    cancel.cancel();
    blockersCancel.cancel();
    EXPECT_TRUE(endsCancelled(first));
    EXPECT_TRUE(endsCancelled(second));
    EXPECT_TRUE(endsCancelled(queued));
    EXPECT_FALSE(queuedRan);
}

TEST_F(ReadCancellation, AReadAskedForWhileAnotherRunsRunsBesideIt) {
    std::atomic<bool> started = false;
    const CancelToken cancel;
    QFuture<SqlRows> running = startLongRead(started, cancel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }));
    QFuture<SqlRows> beside = m_connection.read<SqlRows>(
        [](SqliteConnection& connection) { return connection.select("SELECT 7"); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return beside.isFinished(); }, 5000));
    // The long read must still be going; otherwise the short one might merely have waited for its
    // turn.
    EXPECT_FALSE(running.isFinished());
    EXPECT_EQ(beside.result().front().at(0).toInt(), 7);
    cancel.cancel();
    EXPECT_TRUE(endsCancelled(running));
}

TEST_F(ReadCancellation, ClosingStopsEveryReader) {
    // Two reads at once open both readers.
    std::atomic<bool> started = false;
    const CancelToken cancel;
    QFuture<SqlRows> running = startLongRead(started, cancel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }));
    // The first reader is occupied, so this short read has to be served by the second one, which
    // is thereby opened before the close.
    ASSERT_EQ(
        m_connection.read<SqlRows>([](SqliteConnection& c) { return c.select("SELECT 1"); }).result().size(),
        1u);
    cancel.cancel();
    EXPECT_TRUE(endsCancelled(running));

    QFuture<void> closed = m_connection.closeReader();
    closed.waitForFinished();
    // Asked for at once, so that they spread over the readers.
    QList<QFuture<SqlRows>> after;
    for (int i = 0; i < 4; ++i)
        after.append(m_connection.read<SqlRows>([](SqliteConnection& c) { return c.select("SELECT 1"); }));
    // With four reads and two readers, one that was left open would probably answer at least one
    // of them. The kind of error does not matter, only that no rows come back.
    for (const QFuture<SqlRows>& read : after)
        EXPECT_THROW(read.result(), std::exception);
}

TEST_F(ReadCancellation, ALateCancellationLeavesTheReadRunningNow) {
    const CancelToken early;
    QFuture<SqlRows> done = m_connection.read<SqlRows>(
        [](SqliteConnection& connection) { return connection.select("SELECT 1"); }, early);
    ASSERT_EQ(done.result().size(), 1u);

    // The next read belongs to someone else; cancelling the finished one
    // must not stop it. It is stopped afterwards by its own token.
    std::atomic<bool> started = false;
    const CancelToken own;
    QFuture<SqlRows> running = startLongRead(started, own);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }));
    early.cancel();
    // A wrongly delivered stop would arrive with some delay, so the running read gets 200 ms in
    // which to end before it is checked.
    QTest::qWait(200);
    EXPECT_FALSE(running.isFinished()) << "a finished read's token stopped another read";
    own.cancel();
    EXPECT_TRUE(endsCancelled(running));
}

TEST_F(ReadCancellation, AFailureOfAnUncancelledReadKeepsItsError) {
    QFuture<SqlRows> failing = m_connection.read<SqlRows>(
        [](SqliteConnection& connection) { return connection.select("SELECT * FROM no_such_table"); },
        CancelToken());
    // The token was passed but not cancelled, so the SQL error must come through as itself and not
    // be turned into a CancelledError.
    EXPECT_FALSE(endsCancelled(failing));
    EXPECT_THROW(failing.result(), std::exception);
}

}  // namespace
}  // namespace tavix
