/*
 * Follows a start-up gate from idle through a running migration to success or failure, and checks
 * what it shows at each stage. A scripted migration and a manual clock feed
 * BootstrapStateNotifier, and BootstrapGateModel turns the notifier's state into a name, a
 * message, a phase and a content flag. With the script, a run is started first, the clock is then
 * advanced to let the migration finish, and the task is waited for last. The final test puts the
 * app's own holder behind the same model and makes storage fail instead.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <stdexcept>

#include "base/storage/memory_preference_store.h"
#include "core/lifecycle/bootstrap_gate_model.h"
#include "core/lifecycle/bootstrap_state_notifier.h"
#include "core/lifecycle/v3_migration_service.h"
#include "fakes/time/manual_clock.h"
#include "providers/core_providers.h"
#include "providers/lifecycle_providers.h"
#include "wait_for.h"

using namespace std::chrono_literals;

namespace tavix {
namespace {

// A migration that takes 100 ms of virtual time and fails while `fail` is set.
struct ScriptedMigration {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    int runs = 0;
    bool fail = false;

    // The lambda holds a pointer to this object, so the script must outlive the notifier; the
    // tests declare it first. It counts a run before it sleeps and looks at fail after waking, so
    // a run that throws is counted too.
    BootstrapStateNotifier::Migration migration() {
        return [this]() -> QCoro::Task<bool> {
            ++runs;
            co_await clock->sleep(100ms);
            if (fail)
                throw std::runtime_error("disk on fire");
            co_return true;
        };
    }
};

struct GateView {
    QString state;
    bool showsContent;
    bool hasMessage;
    QString phase;
};

GateView viewOf(const BootstrapGateModel& model) {
    return {model.state(), model.showsContent(), !model.message().isEmpty(), model.phase()};
}

void expectView(const BootstrapGateModel& model, const GateView& expected, const char* when) {
    const GateView seen = viewOf(model);
    EXPECT_EQ(seen.state, expected.state) << when;
    EXPECT_EQ(seen.showsContent, expected.showsContent) << when;
    EXPECT_EQ(seen.hasMessage, expected.hasMessage) << when;
    EXPECT_EQ(seen.phase, expected.phase) << when;
}

TEST(BootstrapGateModel, ShowsTheChildOnlyWhenIdleOrDone) {
    ScriptedMigration script;
    BootstrapStateNotifier notifier(script.migration());
    BootstrapGateModel model(&notifier);
    QSignalSpy changed(&model, &BootstrapGateModel::changed);

    expectView(model, {QStringLiteral("idle"), true, false, QString()}, "before any run");

    // The task starts at once and runs as far as its sleep, so the model is already in progress
    // when run() returns.
    auto running = notifier.run();
    expectView(model, {QStringLiteral("inProgress"), false, false, QStringLiteral("migrating")},
               "while running");
    script.clock->advance(100ms);
    test::waitFor(running);
    expectView(model, {QStringLiteral("done"), true, false, QString()}, "after success");

    script.fail = true;
    auto failing = notifier.run();
    script.clock->advance(100ms);
    // The migration's exception does not reach the waiting test; the notifier turns it into the
    // errored state.
    test::waitFor(failing);
    expectView(model, {QStringLiteral("errored"), false, true, QString()}, "after a failure");
    EXPECT_EQ(model.message(), notifier.state().message());
    // Four changes: to inProgress and done in the first run, to inProgress and errored in the
    // second.
    EXPECT_EQ(changed.size(), 4);
}

TEST(BootstrapGateModel, ContinueAnywayShowsTheAppAndLeavesTheStepForItsNextTrigger) {
    ScriptedMigration script;
    script.fail = true;
    BootstrapStateNotifier notifier(script.migration());
    BootstrapGateModel model(&notifier);
    auto failing = notifier.run();
    script.clock->advance(100ms);
    test::waitFor(failing);
    ASSERT_EQ(model.state(), QStringLiteral("errored"));

    // The state goes back to idle and not to done, which keeps the failed step open for the next
    // run.
    model.continueAnyway();
    expectView(model, {QStringLiteral("idle"), true, false, QString()}, "after continue anyway");
    EXPECT_EQ(script.runs, 1) << "continuing does not run the step";

    // The next trigger runs it again.
    script.fail = false;
    auto next = notifier.run();
    script.clock->advance(100ms);
    test::waitFor(next);
    EXPECT_EQ(model.state(), QStringLiteral("done"));
    EXPECT_EQ(script.runs, 2);
}

TEST(BootstrapGateModel, RetryRunsTheStepAgainAndIsIgnoredWhileItRuns) {
    ScriptedMigration script;
    script.fail = true;
    BootstrapStateNotifier notifier(script.migration());
    BootstrapGateModel model(&notifier);
    auto failing = notifier.run();
    script.clock->advance(100ms);
    test::waitFor(failing);

    script.fail = false;
    // Kept as a task so that the buttons can be pressed while the step is still asleep on the
    // manual clock.
    auto retrying = model.retryAndWait();
    expectView(model, {QStringLiteral("inProgress"), false, false, QStringLiteral("migrating")}, "retrying");
    // A second press while the step runs neither resets nor starts it again.
    model.retry();
    model.continueAnyway();
    EXPECT_EQ(model.state(), QStringLiteral("inProgress"));
    script.clock->advance(100ms);
    test::waitFor(retrying);
    EXPECT_EQ(model.state(), QStringLiteral("done"));
    EXPECT_EQ(script.runs, 2);
}

TEST(BootstrapGateModel, WithoutItsStateTheGateStepsAside) {
    ScriptedMigration script;
    script.fail = true;
    auto notifier = std::make_unique<BootstrapStateNotifier>(script.migration());
    BootstrapGateModel model(notifier.get());
    auto failing = notifier->run();
    script.clock->advance(100ms);
    test::waitFor(failing);
    ASSERT_FALSE(model.showsContent());

    // From here the model has to notice that its notifier is gone. It falls back to idle and shows
    // the content, so a lost state cannot leave the app hidden behind an old error.
    notifier.reset();
    EXPECT_TRUE(model.showsContent());
    EXPECT_EQ(model.state(), QStringLiteral("idle"));
    EXPECT_EQ(model.message(), QString());
    // The buttons do nothing rather than reach a state that is gone.
    model.continueAnyway();
    auto retrying = model.retryAndWait();
    test::waitFor(retrying);
    EXPECT_EQ(script.runs, 1);
}

// Over the app's own holders: the real migration, which fails when it cannot
// store its mark, and succeeds on Retry once it can.
TEST(BootstrapGateModel, FollowsTheAppsBootstrapHolder) {
    // The holder's service also looks in the program's cache folder: keep it
    // off the real one.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    auto clock = std::make_shared<ManualClock>();
    auto preferences = std::make_shared<MemoryPreferenceStore>();
    AppConfig config;
    config.dataDir = dir.path();
    config.configDir = dir.path();
    // The configuration and the preference store are replaced; the holder itself comes from the
    // app's own providers. The container is declared after the folder and before the model, so it
    // is torn down between them.
    ProviderContainer container(clock, {appConfigProvider.overrideWithValue(config),
                                        preferenceStoreProvider.overrideWithValue(preferences)});
    BootstrapGateModel model(&container.notifier(bootstrapStateProvider));

    preferences->setWritesFail(true);
    auto failing = container.notifier(bootstrapStateProvider).run();
    test::waitFor(failing);
    EXPECT_EQ(model.state(), QStringLiteral("errored"));
    EXPECT_FALSE(model.showsContent());
    EXPECT_FALSE(model.message().isEmpty());

    preferences->setWritesFail(false);
    auto retrying = model.retryAndWait();
    test::waitFor(retrying);
    EXPECT_EQ(model.state(), QStringLiteral("done"));
    EXPECT_TRUE(model.showsContent());
    // The stored mark shows that the retry did its work and did not just change the state.
    EXPECT_TRUE(preferences->getString(QLatin1String(V3MigrationService::kDoneKey)).has_value());
}

}  // namespace
}  // namespace tavix
