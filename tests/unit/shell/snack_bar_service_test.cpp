/*
 * Drives a SnackBarService on a ManualClock, so a message's end is reached by advance() and not by
 * real waiting. The fixture gives the service the same clock the tests move. show() puts a message
 * up or in the queue; a step of the clock, dismiss(), clear() or triggerAction() then moves on
 * from the current one. The last test takes the service from a ProviderContainer instead, to check
 * that the container hands its own clock on.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/shell/snack_bar_service.h"
#include "fakes/time/manual_clock.h"
#include "providers/shell_providers.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;

struct SnackBarFixture : ::testing::Test {
    // Stays above the service: members are built in this order, and the service's initializer
    // takes the clock.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    SnackBarService service{clock};
};

TEST_F(SnackBarFixture, ShowsMessagesOneAtATimeInOrderEachForItsDuration) {
    service.show(QStringLiteral("first"));
    SnackBarMessage second;
    second.text = QStringLiteral("second");
    second.duration = 1500ms;
    service.show(second);
    service.show(QStringLiteral("third"));

    EXPECT_TRUE(service.showing());
    EXPECT_EQ(service.text(), QStringLiteral("first"));
    // The message on show is not counted: three were given, so two wait.
    EXPECT_EQ(service.waiting(), 2);

    // A message without a duration of its own stays for 4000 ms: at 3999 ms the first is still up,
    // and 1 ms more brings the second. The second's 1500 ms run from that moment, not from its
    // show() call.
    clock->advance(3999ms);
    EXPECT_EQ(service.text(), QStringLiteral("first"));
    clock->advance(1ms);
    EXPECT_EQ(service.text(), QStringLiteral("second"));
    clock->advance(1500ms);
    EXPECT_EQ(service.text(), QStringLiteral("third"));
    clock->advance(4000ms);
    EXPECT_FALSE(service.showing());
    EXPECT_TRUE(service.text().isEmpty());
}

TEST_F(SnackBarFixture, TheSameTextTwiceStillCountsAsTwoMessages) {
    QSignalSpy changes(&service, &SnackBarService::currentChanged);
    service.show(QStringLiteral("Saved"));
    const int first = service.serial();
    clock->advance(4000ms);
    service.show(QStringLiteral("Saved"));
    EXPECT_NE(service.serial(), first);
    // One signal for the first show, one for its end at 4000 ms and one for the second show.
    EXPECT_EQ(changes.size(), 3);
}

TEST_F(SnackBarFixture, DismissShowsTheNextAndClearDropsAll) {
    service.show(QStringLiteral("a"));
    service.show(QStringLiteral("b"));
    service.show(QStringLiteral("c"));
    service.dismiss();
    EXPECT_EQ(service.text(), QStringLiteral("b"));
    // The dismissed message's timer is gone: b keeps its full duration.
    clock->advance(3999ms);
    EXPECT_EQ(service.text(), QStringLiteral("b"));

    service.clear();
    EXPECT_FALSE(service.showing());
    EXPECT_EQ(service.waiting(), 0);
    // Longer than the two remaining messages would need, so a timer that outlived clear() would
    // have fired by now.
    clock->advance(10s);
    EXPECT_FALSE(service.showing());
}

TEST_F(SnackBarFixture, TheActionRunsOnceAndItsOwnMessageFollows) {
    int runs = 0;
    SnackBarMessage message;
    message.text = QStringLiteral("Sync failed");
    message.actionLabel = QStringLiteral("Retry");
    message.action = [&] {
        ++runs;
        // Runs inside triggerAction(), so the service has to accept a show() while an action is
        // still under way.
        service.show(QStringLiteral("Retrying"));
    };
    service.show(message);
    EXPECT_EQ(service.actionLabel(), QStringLiteral("Retry"));
    service.triggerAction();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(service.text(), QStringLiteral("Retrying"));
    EXPECT_TRUE(service.actionLabel().isEmpty());
    // "Retrying" carries no action, so this call has nothing to run and the count stays at 1.
    service.triggerAction();
    EXPECT_EQ(runs, 1);
}

TEST_F(SnackBarFixture, TextsAreRedactedBeforeTheyShow) {
    service.show(QStringLiteral("Cannot open http://panel.example/live/alice/s3cret/1.ts"));
    EXPECT_FALSE(service.text().contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(service.text().startsWith(QStringLiteral("Cannot open")));
}

TEST(SnackBarHolder, OneServicePerContainerOnItsClock) {
    auto clock = std::make_shared<ManualClock>();
    ProviderContainer container(clock);
    const auto service = container.read(snackBarServiceProvider);
    // The second read gives the same pointer, so all readers of this container share one queue.
    EXPECT_EQ(service, container.read(snackBarServiceProvider));
    service->show(QStringLiteral("hello"));
    clock->advance(4s);
    EXPECT_FALSE(service->showing());
}

}  // namespace
}  // namespace tavix
