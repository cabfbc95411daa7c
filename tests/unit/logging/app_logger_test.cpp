/*
 * Exercises the in-memory application log: what it stores, what it drops, how it redacts and
 * exports, and how it tells listeners about new entries. Records enter through the level methods,
 * stamped by a clock the tests control, or through the native entry point, which brings its own
 * time. Both routes end in one bounded buffer. Listeners hear of an entry only when the event loop
 * runs, so tests that count deliveries must connect first, log, and then process events.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>

#include "base/logging/app_logger.h"

namespace tavix {
namespace {

// 2023-11-14T22:13:20Z
constexpr qint64 kBaseMicros = 1'700'000'000'000'000;

// gtest builds a new fixture object for each TEST_F, so every test starts with an empty logger,
// the same start time and no deliveries.
class AppLoggerTest : public ::testing::Test {
protected:
    // What a listener saw: the entry and the buffer's state while it ran.
    struct Delivery {
        LogEntry entry;
        qsizetype lengthAtCall;
        QString newestMessageAtCall;
    };

    // Must run before the records a test wants to see delivered. The logger is also the context
    // object, so the connection ends with it.
    void listen() {
        QObject::connect(&m_logger, &AppLogger::logged, &m_logger, [this](const LogEntry& entry) {
            // Reads the buffer during the delivery, not when the record was added. The empty check
            // matters because last() may not be called on an empty list, and a clear() can come
            // between adding and delivery.
            const QList<LogEntry> buffered = m_logger.entries();
            m_deliveries.push_back(
                {entry, buffered.size(), buffered.isEmpty() ? QString() : buffered.last().message()});
        });
    }

    // Delivers the queued log signals. Without this call m_deliveries stays as it was, however
    // many records were added.
    static void runEventLoop() { QCoreApplication::processEvents(); }

    QStringList messages() const {
        QStringList result;
        for (const LogEntry& entry : m_logger.entries()) {
            result << entry.message();
        }
        return result;
    }

    qint64 m_now = kBaseMicros + 123'456;
    // The lambda reads m_now at each call, so a test moves the logger's clock simply by assigning
    // to m_now.
    AppLogger m_logger{[this] { return m_now; }};
    std::vector<Delivery> m_deliveries;
};

TEST_F(AppLoggerTest, StoresInfoWarningAndErrorWithTimeLevelAndTag) {
    m_logger.info("app", "Tavix starting");
    // One millisecond in microseconds: 123'456 becomes 124'456, which the second entry must carry
    // while the first keeps its old time.
    m_now += 1000;
    m_logger.warning("app", "Memory pressure signal — clearing image cache");
    m_logger.error("os", "init failed: boom");

    const QList<LogEntry> entries = m_logger.entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].timeMicros(), kBaseMicros + 123'456);
    EXPECT_EQ(entries[0].level(), LogLevel::Info);
    EXPECT_EQ(entries[0].tag(), "app");
    EXPECT_EQ(entries[0].message(), "Tavix starting");
    EXPECT_FALSE(entries[0].data().has_value());
    EXPECT_EQ(entries[1].timeMicros(), kBaseMicros + 124'456);
    EXPECT_EQ(entries[1].level(), LogLevel::Warning);
    EXPECT_FALSE(entries[1].data().has_value());
    EXPECT_EQ(entries[2].level(), LogLevel::Error);
    EXPECT_EQ(entries[2].tag(), "os");
}

TEST_F(AppLoggerTest, DebugRecordsAreDroppedAndNotEmitted) {
    listen();
    m_logger.debug("http", "GET /profiles/", QVariantMap{{"a", 1}});
    // The native route must apply the same level filter as debug(), so neither record reaches the
    // buffer or the listener.
    m_logger.injectNativeLog(kBaseMicros, LogLevel::Debug, "native", "demuxer: probing");
    runEventLoop();

    EXPECT_EQ(m_logger.length(), 0);
    EXPECT_TRUE(m_deliveries.empty());
}

TEST_F(AppLoggerTest, KeepsTheNewest2000Entries) {
    // The bound is inclusive, so 2001 records go in and exactly one, "0", is pushed out.
    for (int i = 0; i <= 2000; ++i) {
        m_logger.info("app", QString::number(i));
    }
    ASSERT_EQ(m_logger.length(), 2000);
    QStringList buffered = messages();
    EXPECT_EQ(buffered.first(), "1");
    EXPECT_EQ(buffered.last(), "2000");

    // Native records share the buffer and its limit, so this one pushes out "1" and leaves "2" as
    // the oldest.
    m_logger.injectNativeLog(kBaseMicros, LogLevel::Error, "native", "native last");
    buffered = messages();
    EXPECT_EQ(buffered.size(), 2000);
    EXPECT_EQ(buffered.first(), "2");
    EXPECT_EQ(buffered.last(), "native last");
}

TEST_F(AppLoggerTest, FeedIsAsynchronousOrderedAndSeesTheBuffer) {
    listen();
    m_logger.info("app", "first");
    EXPECT_TRUE(m_deliveries.empty()) << "delivered inside the adding call";
    runEventLoop();
    ASSERT_EQ(m_deliveries.size(), 1u);
    EXPECT_EQ(m_deliveries[0].entry.message(), "first");
    EXPECT_EQ(m_deliveries[0].lengthAtCall, 1);
    EXPECT_EQ(m_deliveries[0].newestMessageAtCall, "first");

    m_logger.warning("app", "second");
    m_logger.error("app", "third");
    m_logger.injectNativeLog(kBaseMicros, LogLevel::Info, "vo", "fourth");
    // Three more records are stored by now, yet the count is still the one from the first round
    // because the loop has not run again.
    EXPECT_EQ(m_deliveries.size(), 1u);
    runEventLoop();
    ASSERT_EQ(m_deliveries.size(), 4u);
    EXPECT_EQ(m_deliveries[1].entry.message(), "second");
    EXPECT_EQ(m_deliveries[2].entry.message(), "third");
    EXPECT_EQ(m_deliveries[3].entry.message(), "fourth");
    EXPECT_EQ(m_deliveries[3].entry.tag(), "vo");
    // All four records were stored before the loop ran, so the delivery of "second" already sees a
    // buffer of 4. A listener must take its entry from the signal argument, not from the end of
    // the buffer.
    EXPECT_EQ(m_deliveries[1].lengthAtCall, 4);
}

TEST_F(AppLoggerTest, EntriesStoredWithoutListenersAreNotReplayedToLaterOnes) {
    m_logger.info("app", "before anyone listened");
    // Connecting after the record was added is the point here: even though the loop has not run
    // yet, the earlier entry must not arrive.
    listen();
    runEventLoop();
    EXPECT_TRUE(m_deliveries.empty());
    EXPECT_EQ(m_logger.length(), 1);
}

TEST_F(AppLoggerTest, ClearEmptiesTheBufferAndEmitsNothing) {
    listen();
    m_logger.info("app", "a");
    m_logger.info("app", "b");
    runEventLoop();
    ASSERT_EQ(m_deliveries.size(), 2u);

    // The two earlier deliveries stay counted, so an unchanged total of 2 shows that clearing
    // sends no signal.
    m_logger.clear();
    runEventLoop();

    EXPECT_EQ(m_logger.length(), 0);
    EXPECT_TRUE(m_logger.entries().isEmpty());
    EXPECT_TRUE(m_logger.exportEntries().isEmpty());
    EXPECT_EQ(m_deliveries.size(), 2u);
}

TEST_F(AppLoggerTest, EntriesIsASnapshot) {
    m_logger.info("app", "a");
    // The copy has to survive both a later append and a clear of the logger's own buffer.
    const QList<LogEntry> snapshot = m_logger.entries();
    m_logger.info("app", "b");
    m_logger.clear();
    ASSERT_EQ(snapshot.size(), 1);
    EXPECT_EQ(snapshot[0].message(), "a");
}

TEST_F(AppLoggerTest, RedactsMessagesAndTopLevelDataButNeverTheTag) {
    m_logger.info("http", "GET /me Authorization: Bearer abc.def");
    // The tag holds text that would be redacted in a message, and the nested map holds a password
    // one level down. Both must come out as given, while the message and the top-level text value
    // are redacted and the number keeps its value.
    m_logger.warning("Bearer tagword", "GET /get.php?username=bob&password=pw → 403",
                     {{"type", "badResponse"},
                      {"message", "retry with password=pw"},
                      {"ms", 12},
                      {"nested", QVariantMap{{"note", "password=pw"}}}});
    m_logger.error("os", R"(logout failed: {"Authorization" : "Basic x"})");

    const QList<LogEntry> entries = m_logger.entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].message(), "GET /me Authorization: Bearer [REDACTED]");
    EXPECT_EQ(entries[1].tag(), "Bearer tagword");
    EXPECT_EQ(entries[1].message(), "GET /get.php?username=[REDACTED]&password=[REDACTED] → 403");
    const QVariantMap data = entries[1].data().value();
    EXPECT_EQ(data.value("type").toString(), "badResponse");
    EXPECT_EQ(data.value("message").toString(), "retry with password=[REDACTED]");
    EXPECT_EQ(data.value("ms").toInt(), 12);
    EXPECT_EQ(data.value("nested").toMap().value("note").toString(), "password=pw");
    EXPECT_EQ(entries[2].message(), R"(logout failed: {"authorization":"[REDACTED]"})");
}

TEST_F(AppLoggerTest, NativeRecordsAreRedactedAndKeepTheirTime) {
    m_logger.injectNativeLog(kBaseMicros + 7'000, LogLevel::Warning, "ffmpeg",
                             "http: HTTP error 401 for Bearer tok-123 at /live/u/p/1.ts");
    // The second overload takes a QDateTime with millisecond precision, so 123 ms past the base
    // second exports as .123Z.
    m_logger.injectNativeLog(QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC), LogLevel::Error,
                             "native", "x");

    const QJsonArray exported = m_logger.exportEntries();
    ASSERT_EQ(exported.size(), 2);
    const QJsonObject first = exported[0].toObject();
    EXPECT_EQ(first.value("ts").toString(), "2023-11-14T22:13:20.007Z");
    EXPECT_EQ(first.value("level").toString(), "warning");
    EXPECT_EQ(first.value("tag").toString(), "ffmpeg");
    EXPECT_EQ(first.value("message").toString(),
              "http: HTTP error 401 for Bearer [REDACTED] at /live/[REDACTED]/[REDACTED]/1.ts");
    EXPECT_FALSE(first.contains("data"));
    EXPECT_EQ(exported[1].toObject().value("ts").toString(), "2023-11-14T22:13:20.123Z");
}

TEST_F(AppLoggerTest, ExportIsOldestFirstWithDataOnlyWhenNonEmpty) {
    m_logger.info("app", "no data");
    // Sets the clock back by 123'456 microseconds, so the second entry is stamped earlier than the
    // first. The export must still list them in the order they were added, not sorted by time.
    m_now = kBaseMicros;
    m_logger.warning("http", "empty data", QVariantMap{});
    m_logger.warning("http", "with data", QVariantMap{{"ms", 5}, {"nested", QVariantMap{{"k", "v"}}}});

    const QJsonArray exported = m_logger.exportEntries();
    ASSERT_EQ(exported.size(), 3);
    EXPECT_EQ(exported[0].toObject().value("message").toString(), "no data");
    EXPECT_EQ(exported[0].toObject().value("ts").toString(), "2023-11-14T22:13:20.123456Z");
    EXPECT_FALSE(exported[0].toObject().contains("data"));
    EXPECT_FALSE(exported[1].toObject().contains("data"));
    EXPECT_EQ(exported[1].toObject().value("ts").toString(), "2023-11-14T22:13:20.000Z");
    const QJsonObject withData = exported[2].toObject();
    EXPECT_EQ(withData.value("data").toObject(),
              (QJsonObject{{"ms", 5}, {"nested", QJsonObject{{"k", "v"}}}}));
}

TEST(AppLoggerInstance, IsOneObjectForTheRun) {
    EXPECT_EQ(&AppLogger::instance(), &AppLogger::instance());
}

TEST(AppLoggerClock, DefaultTimeSourceIsTheSystemClock) {
    AppLogger logger;
    // The system clock is read in whole milliseconds, so the lower bound rounds down and the upper
    // bound adds one. A record stamped at 5'400 microseconds would lie between 5'000 and 6'000.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    logger.info("app", "now");
    const qint64 after = (QDateTime::currentMSecsSinceEpoch() + 1) * 1000;
    const qint64 stamped = logger.entries().value(0).timeMicros();
    EXPECT_GE(stamped, before);
    EXPECT_LT(stamped, after);
}

}  // namespace
}  // namespace tavix
