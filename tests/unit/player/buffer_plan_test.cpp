/*
 * Checks how a stored buffer level becomes a plan, how the plan turns into engine properties and
 * grows, and when the two monitors ask for a change. The plan is a plain value, so growing one
 * gives a new plan and the tests walk through the results. The buffer monitor counts stalls on a
 * manual clock and calls back when two fall close together; after that it ignores stalls for a
 * while. The video monitor is only tested for the state that syncing and resetting leave behind.
 */
#include <gtest/gtest.h>

#include "core/player/adaptive_buffer_monitor.h"
#include "core/player/adaptive_video_monitor.h"
#include "core/player/buffer_plan.h"
#include "fakes/time/manual_clock.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;

TEST(BufferPlanTest, ResolvesTheStoredLevel) {
    struct Case {
        std::optional<QString> level;
        bool live;
        BufferPlan expected;
    };
    // The expected values are whether the plan adapts, its present seconds and its upper limit.
    // Empty, unset and unknown levels fall back to auto, and so does "HIGH", because the match is
    // case-sensitive. Auto starts at 15 s for live and at 30 s otherwise.
    const Case cases[] = {
        {QStringLiteral("low"), false, {false, 15, 15}},
        {QStringLiteral("medium"), true, {false, 30, 30}},
        {QStringLiteral("high"), false, {false, 60, 60}},
        {QStringLiteral("max"), true, {false, 120, 120}},
        {QStringLiteral("ultra"), false, {false, 240, 240}},
        {QStringLiteral("auto"), false, {true, 30, 120}},
        {QStringLiteral("auto"), true, {true, 15, 120}},
        {QString(), false, {true, 30, 120}},
        {std::nullopt, true, {true, 15, 120}},
        {QStringLiteral("HIGH"), false, {true, 30, 120}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveBufferPlan(c.level, c.live), c.expected)
            << c.level.value_or("<unset>").toStdString();
}

TEST(BufferPlanTest, EnginePropertiesBoundsAndRounding) {
    struct Case {
        int seconds;
        const char* maxBytes;
        const char* backBytes;
    };
    // The forward limit is 8 MiB per second of buffer, kept within 16 and 4096 MiB: 15 s gives
    // 120, 1 s is raised from 8 to 16, and 600 s is cut from 4800 to 4096. The back limit is half
    // a MiB per second, rounded up and at least 4: 45 s gives 22.5, so 23.
    const Case cases[] = {{1, "16MiB", "4MiB"},    {15, "120MiB", "8MiB"},     {45, "360MiB", "23MiB"},
                          {60, "480MiB", "30MiB"}, {240, "1920MiB", "120MiB"}, {600, "4096MiB", "300MiB"}};
    for (const Case& c : cases) {
        const PropertyList props = BufferPlan::fixed(c.seconds).engineProps();
        const QString s = QString::number(c.seconds);
        // Compared as a list, so the order of the properties counts as well as their values.
        EXPECT_EQ(props.entries(), (QList<PropertyList::Entry>{{"cache", "yes"},
                                                               {"cache-secs", s},
                                                               {"demuxer-readahead-secs", s},
                                                               {"demuxer-max-bytes", c.maxBytes},
                                                               {"demuxer-max-back-bytes", c.backBytes}}))
            << c.seconds;
    }
}

TEST(BufferPlanTest, AdaptivePlansGrowBy30SecondsUpToTheCap) {
    // Lists the seconds of a plan and of each larger one until it can grow no more. A plan that
    // failed to reach its limit would loop forever here.
    const auto walk = [](BufferPlan plan) {
        QList<int> steps{plan.currentSeconds};
        while (plan.canGrow()) {
            plan = plan.grown();
            steps.append(plan.currentSeconds);
        }
        return steps;
    };
    EXPECT_EQ(walk(resolveBufferPlan(std::nullopt, false)), (QList<int>{30, 60, 90, 120}));
    // The last step is shorter: 105 + 30 would be 135, so it stops at 120.
    EXPECT_EQ(walk(resolveBufferPlan(std::nullopt, true)), (QList<int>{15, 45, 75, 105, 120}));
    EXPECT_EQ(walk(resolveBufferPlan(QStringLiteral("low"), true)), (QList<int>{15}))
        << "a fixed plan never grows";
    // Calling grown() without asking canGrow() first is harmless on a fixed plan, which comes back
    // unchanged.
    EXPECT_EQ(BufferPlan::fixed(60).grown(), BufferPlan::fixed(60));
}

class AdaptiveBufferMonitorTest : public ::testing::Test {
protected:
    ManualClock m_clock;
    int m_growths = 0;
    // Declared last because it is built from the clock and its callback writes the counter; both
    // have to exist before it.
    AdaptiveBufferMonitor m_monitor{m_clock, [this] { ++m_growths; }};
};

TEST_F(AdaptiveBufferMonitorTest, TwoStallsWithinAMinuteAskForGrowth) {
    m_monitor.onBufferingStart();
    m_clock.advance(59s);
    m_monitor.onBufferingStart();
    EXPECT_EQ(m_growths, 1);
    // Growth uses up the stalls that caused it, so the next one needs two new stalls.
    EXPECT_TRUE(m_monitor.recentStarts().isEmpty());
}

TEST_F(AdaptiveBufferMonitorTest, StallsExactlyAMinuteApartStillCountButNotMore) {
    m_monitor.onBufferingStart();
    m_clock.advance(60s);
    m_monitor.onBufferingStart();
    EXPECT_EQ(m_growths, 1) << "an entry exactly 60 s old stays";

    // Also ends the quiet time from the growth above, so that the next part starts fresh.
    m_monitor.reset();
    m_clock.advance(100s);
    m_monitor.onBufferingStart();
    // At 61 s the first stall is too old and is dropped. Only the new one remains, so there is no
    // second growth.
    m_clock.advance(61s);
    m_monitor.onBufferingStart();
    EXPECT_EQ(m_growths, 1);
    EXPECT_EQ(m_monitor.recentStarts().size(), 1);
}

TEST_F(AdaptiveBufferMonitorTest, StallsRightAfterAGrowthAreIgnoredAndNotRemembered) {
    m_monitor.onBufferingStart();
    m_monitor.onBufferingStart();
    ASSERT_EQ(m_growths, 1);
    m_clock.advance(10s);
    m_monitor.onBufferingStart();
    EXPECT_TRUE(m_monitor.recentStarts().isEmpty());
    // Now 16 s after the growth, outside the quiet time. Had the stall at 10 s been kept, this one
    // would have made a pair and grown at once.
    m_clock.advance(6s);
    m_monitor.onBufferingStart();
    EXPECT_EQ(m_growths, 1) << "the start at 10 s was not remembered";
    // The stalls at 16 s and 17 s are the first pair that counts.
    m_clock.advance(1s);
    m_monitor.onBufferingStart();
    EXPECT_EQ(m_growths, 2);
}

TEST_F(AdaptiveBufferMonitorTest, ResetForgetsStartsAndTheQuietTime) {
    m_monitor.onBufferingStart();
    m_monitor.onBufferingStart();
    m_monitor.reset();
    m_monitor.onBufferingStart();
    EXPECT_EQ(m_monitor.recentStarts().size(), 1) << "no quiet time after reset";
    // Forgets the single stall before the next one, so the two never make a pair and the count
    // stays at 1.
    m_monitor.reset();
    m_monitor.onBufferingStart();
    EXPECT_EQ(m_growths, 1);
}

TEST(AdaptiveVideoMonitorTest, ResetAndSyncSetTheLevelAndClearTheRest) {
    ManualClock clock;
    int calls = 0;
    // Both callbacks raise the same counter, so a single check at the end shows that neither ran:
    // setting the level from outside must not be reported as a change.
    AdaptiveVideoMonitor monitor(
        clock, [&](QualityLevel) { ++calls; }, [&](QualityLevel) { ++calls; });
    EXPECT_EQ(monitor.currentLevel(), QualityLevel::High);
    monitor.syncToLevel(QualityLevel::Low);
    EXPECT_EQ(monitor.currentLevel(), QualityLevel::Low);
    // Syncing counts as a change made now and stamps both times, whereas the reset below leaves no
    // last change at all.
    EXPECT_EQ(monitor.lastChange(), clock.now());
    EXPECT_EQ(monitor.lastCheck(), clock.now());
    monitor.reset(QualityLevel::Medium);
    EXPECT_EQ(monitor.currentLevel(), QualityLevel::Medium);
    EXPECT_EQ(monitor.pendingLevel(), std::nullopt);
    EXPECT_EQ(monitor.lastChange(), std::nullopt);
    EXPECT_EQ(monitor.degradeCount() + monitor.stableCount(), 0);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tavix
