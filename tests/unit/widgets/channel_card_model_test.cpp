/*
 * Puts a channel card model through key presses, channel changes and history entries, and a retry
 * countdown through start and cancel, on a clock that the tests advance by hand. The card fixture
 * and the model share that clock, so one advance both passes time and fires the model's timer. Key
 * tests read two results: the returned bool tells whether the key was consumed, and the signal
 * spies count what it caused. A spy sees only signals emitted after its creation, so it must exist
 * before the step it counts.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/widgets/channel_card_model.h"
#include "core/widgets/retry_countdown.h"
#include "fakes/time/manual_clock.h"

using namespace std::chrono_literals;

namespace tavix {
namespace {

// Wraps the test's clock in the type that setClock takes, so advancing the ManualClock also drives
// the model.
class ManualClockObject : public ClockObject {
public:
    explicit ManualClockObject(std::shared_ptr<ManualClock> clock) : ClockObject(clock) {}
};

class ChannelCardModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setClock(&clockObject);
        model.setTvLayout(true);
        model.setChannel(film(QStringLiteral("m1")));
    }
    Channel film(const QString& id) {
        return Channel(id, QStringLiteral("s1"), QStringLiteral("Film"), QString(), QStringLiteral("movie"),
                       clock->now().addDays(-10));
    }
    // Builds a live channel whose programme started the given seconds before the clock's current
    // time. The times are fixed at the call, so after advancing 70 s, a call with 70 gives the
    // same start as an earlier call with 0.
    Channel live(const QString& id, const QString& programmeId, int startedSecondsAgo, int lengthSeconds) {
        Channel::Details d;
        EpgProgram::Fields p;
        p.id = programmeId;
        p.title = QStringLiteral("Show");
        p.startTime = clock->now().addSecs(-startedSecondsAgo);
        p.endTime = p.startTime.addSecs(lengthSeconds);
        d.epg = ChannelEpg(EpgProgram(p), {});
        return Channel(id, QStringLiteral("s1"), QStringLiteral("Live"), QString(), QStringLiteral("live"),
                       clock->now().addDays(-10), d);
    }
    bool press(int key, bool repeat = false, int modifiers = 0) {
        return model.handleKey(key, modifiers, true, repeat);
    }
    bool release(int key, bool repeat = false, int modifiers = 0) {
        return model.handleKey(key, modifiers, false, repeat);
    }

    // Declaration order matters: clockObject is built from clock, and model, which was given a
    // pointer to clockObject, comes last and so is destroyed first.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    ManualClockObject clockObject{clock};
    ChannelCardModel model;
};

TEST_F(ChannelCardModelTest, ShortSelectPressTapsOnceOnRelease) {
    QSignalSpy taps(&model, &ChannelCardModel::tapped);
    QSignalSpy actions(&model, &ChannelCardModel::quickActionsRequested);
    EXPECT_TRUE(press(Qt::Key_Select));
    // One millisecond short of the 550 ms hold, so the release still counts as a tap.
    clock->advance(549ms);
    EXPECT_EQ(taps.count(), 0) << "nothing before the release";
    EXPECT_TRUE(release(Qt::Key_Select));
    EXPECT_EQ(taps.count(), 1);
    EXPECT_EQ(actions.count(), 0);
    clock->advance(1s);
    EXPECT_EQ(actions.count(), 0) << "the timer went with the release";
}

TEST_F(ChannelCardModelTest, HoldingEnterFor550msOpensQuickActionsAndTheReleaseDoesNotTap) {
    QSignalSpy taps(&model, &ChannelCardModel::tapped);
    QSignalSpy actions(&model, &ChannelCardModel::quickActionsRequested);
    press(Qt::Key_Return);
    // Auto-repeat while held: both halves of each repeat are swallowed.
    for (int i = 0; i < 5; ++i) {
        clock->advance(100ms);
        EXPECT_TRUE(release(Qt::Key_Return, true));
        EXPECT_TRUE(press(Qt::Key_Return, true));
    }
    // The loop used 5 x 100 ms, so this reaches 550 ms from the first press. The repeats therefore
    // neither restarted the hold nor ended it.
    clock->advance(50ms);
    EXPECT_EQ(actions.count(), 1);
    EXPECT_TRUE(release(Qt::Key_Return));
    EXPECT_EQ(taps.count(), 0);
}

// The hold belongs to the key that started it. The other key's press and release are consumed
// without effect, and only the first key's release taps.
TEST_F(ChannelCardModelTest, ASecondKeyDuringAHoldIsIgnored) {
    QSignalSpy taps(&model, &ChannelCardModel::tapped);
    press(Qt::Key_Select);
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_TRUE(release(Qt::Key_Return));
    EXPECT_EQ(taps.count(), 0);
    release(Qt::Key_Select);
    EXPECT_EQ(taps.count(), 1);
}

TEST_F(ChannelCardModelTest, KeypadEnterAndSpaceDoNotActivateAndOffTvSelectIsNotHandled) {
    QSignalSpy taps(&model, &ChannelCardModel::tapped);
    EXPECT_FALSE(press(Qt::Key_Enter, false, Qt::KeypadModifier));
    EXPECT_FALSE(release(Qt::Key_Enter, false, Qt::KeypadModifier));
    EXPECT_FALSE(press(Qt::Key_Return, false, Qt::KeypadModifier));
    EXPECT_FALSE(press(Qt::Key_Space));
    model.setTvLayout(false);
    EXPECT_FALSE(press(Qt::Key_Return));
    EXPECT_FALSE(release(Qt::Key_Return));
    EXPECT_EQ(taps.count(), 0);
}

TEST_F(ChannelCardModelTest, ComingSoonHoldOpensNothingAndTheReleaseDoesNotTap) {
    model.setChannel(Channel(QStringLiteral("coming_soon_9"), QString(), QStringLiteral("Soon"), QString(),
                             QStringLiteral("movie"), clock->now()));
    QSignalSpy taps(&model, &ChannelCardModel::tapped);
    QSignalSpy actions(&model, &ChannelCardModel::quickActionsRequested);
    press(Qt::Key_Select);
    // Past the 550 ms mark, so the hold has run out: it opens nothing here, yet still uses up the
    // press, and the release does not become a tap.
    clock->advance(600ms);
    release(Qt::Key_Select);
    EXPECT_EQ(actions.count(), 0);
    EXPECT_EQ(taps.count(), 0);
    EXPECT_FALSE(press(Qt::Key_Menu));
    // A right click is refused on the TV layout for an ordinary film too, so only the other layout
    // shows that this card itself refuses it.
    model.setTvLayout(false);
    EXPECT_FALSE(model.secondaryClick());
    EXPECT_EQ(actions.count(), 0);
}

TEST_F(ChannelCardModelTest, ArrowAndMenuKeyRules) {
    QSignalSpy left(&model, &ChannelCardModel::moveLeftRequested);
    QSignalSpy up(&model, &ChannelCardModel::moveUpRequested);
    QSignalSpy actions(&model, &ChannelCardModel::quickActionsRequested);
    // Without handlers and not at a row end, arrows travel on to focus traversal.
    EXPECT_FALSE(press(Qt::Key_Left));
    EXPECT_FALSE(press(Qt::Key_Up));
    EXPECT_FALSE(press(Qt::Key_Right));
    model.setHasMoveLeft(true);
    model.setHasMoveUp(true);
    model.setIsRowEnd(true);
    EXPECT_TRUE(press(Qt::Key_Left));
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_TRUE(press(Qt::Key_Right));
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(up.count(), 1);
    // Repeats of the arrows are left to the traversal.
    EXPECT_FALSE(press(Qt::Key_Left, true));
    EXPECT_FALSE(press(Qt::Key_Right, true));
    EXPECT_EQ(left.count(), 1);
    EXPECT_TRUE(press(Qt::Key_Menu));
    EXPECT_EQ(actions.count(), 1);
    // Menu acts on the press alone, with no hold to finish, so its release is not consumed.
    EXPECT_FALSE(release(Qt::Key_Menu));
    // Right click: off the TV layout only.
    EXPECT_FALSE(model.secondaryClick());
    model.setTvLayout(false);
    EXPECT_TRUE(model.secondaryClick());
    EXPECT_EQ(actions.count(), 2);
}

TEST_F(ChannelCardModelTest, LiveCardRedrawsEvery30sAndKeepsItsTimerForTheSameProgramme) {
    model.setChannel(live(QStringLiteral("l1"), QStringLiteral("p1"), 0, 600));
    EXPECT_TRUE(model.clockTimerActive());
    EXPECT_TRUE(model.showProgressBar() == false) << "nothing elapsed yet";
    clock->advance(30s);
    EXPECT_NEAR(model.progressValue(), 0.05, 1e-9);
    clock->advance(30s);
    EXPECT_NEAR(model.progressValue(), 0.10, 1e-9);
    EXPECT_EQ(clock->pendingTimers(), 1);

    // Same channel and programme: the same timer runs on.
    clock->advance(10s);
    // The clock stands 70 s after the first call, so this programme has the same start. The last
    // tick was at 60 s and the next is due at 90 s, which leaves 20 s; a restarted timer would
    // show 30 s.
    model.setChannel(live(QStringLiteral("l1"), QStringLiteral("p1"), 70, 600));
    EXPECT_EQ(clock->nextDueIn(), 20s);
    // Another programme still needs the timer: the running one stays.
    model.setChannel(live(QStringLiteral("l1"), QStringLiteral("p2"), 0, 600));
    EXPECT_EQ(clock->nextDueIn(), 20s);
    EXPECT_EQ(clock->pendingTimers(), 1);
    // A live channel without guide data has none.
    model.setChannel(Channel(QStringLiteral("l2"), QStringLiteral("s1"), QStringLiteral("Bare"), QString(),
                             QStringLiteral("live"), clock->now()));
    EXPECT_FALSE(model.clockTimerActive());
    // The channel without guide data dropped the timer, so this one starts afresh with the full 30
    // s instead of keeping the old rhythm.
    model.setChannel(live(QStringLiteral("l1"), QStringLiteral("p2"), 0, 600));
    EXPECT_EQ(clock->nextDueIn(), 30s);

    model.setChannel(film(QStringLiteral("m2")));
    EXPECT_FALSE(model.clockTimerActive());
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST_F(ChannelCardModelTest, ChannelFromJsonMapAndInputsFromMaps) {
    QVariantMap json{{QStringLiteral("id"), QStringLiteral("j1")},
                     {QStringLiteral("source_id"), QStringLiteral("s1")},
                     {QStringLiteral("name"), QStringLiteral("Json Film")},
                     {QStringLiteral("stream_url"), QStringLiteral("http://x")},
                     {QStringLiteral("type"), QStringLiteral("movie")},
                     {QStringLiteral("created_at"), clock->now().addSecs(-3600).toString(Qt::ISODate)}};
    model.setChannel(QVariant(json));
    ASSERT_TRUE(model.valid());
    EXPECT_EQ(model.title(), QStringLiteral("Json Film"));
    EXPECT_TRUE(model.showNew());
    model.setHistoryEntry(QVariantMap{{QStringLiteral("progressSeconds"), 50},
                                      {QStringLiteral("durationSeconds"), 100},
                                      {QStringLiteral("isCompleted"), false}});
    EXPECT_TRUE(model.showProgressBar());
    EXPECT_DOUBLE_EQ(model.progressValue(), 0.5);
    // Completion outranks the numbers: at 100 of 100 s the card is watched, and that hides both
    // the bar and the new mark, though the channel is still only an hour old.
    model.setHistoryEntry(QVariantMap{{QStringLiteral("progressSeconds"), 100},
                                      {QStringLiteral("durationSeconds"), 100},
                                      {QStringLiteral("isCompleted"), true}});
    EXPECT_TRUE(model.watched());
    EXPECT_FALSE(model.showNew());
    EXPECT_FALSE(model.showProgressBar());

    json.remove(QStringLiteral("name"));
    model.setChannel(QVariant(json));
    EXPECT_FALSE(model.valid()) << "a malformed record is no card";
}

// A run ends once: the signal comes at zero and later time adds no second one. The same object can
// then be started again.
TEST(RetryCountdownTest, CountsDownOnTheClockAndAsksForTheRetryAtZero) {
    auto clock = std::make_shared<ManualClock>();
    RetryCountdown countdown(clock);
    QSignalSpy due(&countdown, &RetryCountdown::retryDue);
    countdown.start(3);
    EXPECT_EQ(countdown.secondsLeft(), 3);
    clock->advance(1s);
    EXPECT_EQ(countdown.secondsLeft(), 2);
    clock->advance(2s);
    EXPECT_EQ(countdown.secondsLeft(), 0);
    EXPECT_FALSE(countdown.running());
    EXPECT_EQ(due.count(), 1);
    clock->advance(5s);
    EXPECT_EQ(due.count(), 1);

    countdown.start(12);
    clock->advance(4s);
    // Cancelled with 12 - 4 = 8 s to go. The next 20 s would cover the rest, yet the count stays
    // at the 1 from the first run, and secondsLeft reads 0 rather than 8.
    countdown.cancel();
    clock->advance(20s);
    EXPECT_EQ(due.count(), 1);
    EXPECT_EQ(countdown.secondsLeft(), 0);
}

}  // namespace
}  // namespace tavix
