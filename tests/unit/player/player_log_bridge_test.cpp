/*
 * Checks how events from the player's log channel become logger entries, and that unusable events
 * or channel errors do not end the subscription. A test starts the bridge, pushes variants through
 * the channel, and compares what the logger then holds. Channel delivery goes through posted Qt
 * events, so entries are read only after a flush. Bridge and logger share one manual clock, which
 * makes arrival times exact.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "base/logging/app_logger.h"
#include "core/player/player_log_bridge.h"
#include "core/player/player_log_channel.h"
#include "fakes/time/manual_clock.h"

namespace tavix {
namespace {

class PlayerLogBridgeTest : public ::testing::Test {
protected:
    // Sends and waits until the channel has delivered everything sent so far.
    void deliver(const QVariant& event) {
        m_channel.send(event);
        flush();
    }
    // Dispatches the events posted to the channel object right here, with no event loop running;
    // events posted to other objects stay queued.
    void flush() { QCoreApplication::sendPostedEvents(&m_channel); }

    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    // The logger counts in microseconds while the clock gives milliseconds, hence the factor of
    // 1000.
    AppLogger m_logger{[this] { return m_clock->nowMs() * 1000; }};
    PlayerLogChannel m_channel;
    // Built from the three members above, so it must stay declared after them; it is then also
    // destroyed before them.
    PlayerLogBridge m_bridge{m_channel, m_logger, m_clock};
};

TEST_F(PlayerLogBridgeTest, ForwardsRecordsWithTheirTimeLevelAndTag) {
    m_bridge.start();
    const qint64 ts = 1'700'000'000'123;
    deliver(QVariantMap{{"level", "warning"}, {"tag", "mpv/ffmpeg"}, {"message", "slow"}, {"ts", ts}});
    deliver(QVariantMap{{"level", "verbose"}, {"message", "no tag"}});
    deliver(QVariantMap{{"level", "error"}, {"tag", "x"}, {"message", "GET /live/user/secret/1.ts failed"}});
    // Four events go in but three entries come out: debug falls under the minimum level, while the
    // verbose event above is kept as Info.
    deliver(QVariantMap{{"level", "debug"}, {"message", "below the minimum level"}});

    const auto entries = m_logger.entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].timeMicros(), ts * 1000);
    EXPECT_EQ(entries[0].level(), LogLevel::Warning);
    EXPECT_EQ(entries[0].tag(), QStringLiteral("mpv/ffmpeg"));
    EXPECT_EQ(entries[1].tag(), QStringLiteral("native"));
    EXPECT_EQ(entries[1].level(), LogLevel::Info);
    EXPECT_EQ(entries[1].timeMicros(), m_clock->nowMs() * 1000) << "no ts: the time of arrival";
    EXPECT_EQ(entries[2].level(), LogLevel::Error);
    EXPECT_FALSE(entries[2].message().contains(QStringLiteral("secret")));
}

TEST_F(PlayerLogBridgeTest, DropsEventsOfTheWrongShapeAndGoesOn) {
    m_bridge.start();
    deliver(QStringLiteral("not a map"));
    deliver(QVariantMap{{"level", 3}, {"message", "numeric level"}});
    deliver(QVariantMap{{"tag", QVariantList{}}, {"message", "list tag"}});
    deliver(QVariantMap{{"message", "real ts"}, {"ts", 1.5}});
    deliver(QVariantMap{{"message", 12}});
    // A null tag counts as no tag and falls back to "native", whereas the list tag above makes its
    // whole event fail.
    deliver(QVariantMap{{"message", "kept"}, {"tag", QVariant()}});
    const auto entries = m_logger.entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].message(), QStringLiteral("kept"));
    EXPECT_EQ(entries[0].tag(), QStringLiteral("native"));
}

TEST_F(PlayerLogBridgeTest, ChannelErrorsAreLoggedAndTheSubscriptionStays) {
    m_bridge.start();
    m_channel.sendError(QStringLiteral("broken pipe"));
    // This flush also delivers the error sent just before, so the error entry comes first.
    deliver(QVariantMap{{"message", "after the error"}});
    const auto entries = m_logger.entries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].tag(), QStringLiteral("log-bridge"));
    EXPECT_EQ(entries[0].level(), LogLevel::Warning);
    EXPECT_EQ(entries[0].message(), QStringLiteral("Native log stream error: broken pipe"));
    EXPECT_EQ(entries[1].message(), QStringLiteral("after the error"));
}

TEST_F(PlayerLogBridgeTest, StartingAgainKeepsOneSubscription) {
    EXPECT_FALSE(m_bridge.isSubscribed());
    deliver(QVariantMap{{"message", "before start"}});
    m_bridge.start();
    m_bridge.start();
    // A second subscription would log this event twice and give two entries; the one sent before
    // the start is not replayed either.
    deliver(QVariantMap{{"message", "once"}});
    EXPECT_EQ(m_logger.entries().size(), 1);
    m_bridge.stop();
    deliver(QVariantMap{{"message", "after stop"}});
    EXPECT_EQ(m_logger.entries().size(), 1);
}

}  // namespace
}  // namespace tavix
