/*
 * Tests the add-source page without servers: the picker of existing sources, the screen that swaps
 * form and picker, and the first sync after a creation. Links and syncs are coroutines that wait
 * on a OneShotEvent. A test starts one, checks the state in between, sets an error if it wants a
 * failure, fires the event and waits for the task to end.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

#include "core/source_setup/existing_source_picker_model.h"
#include "core/source_setup/first_sync_kickoff.h"
#include "core/source_setup/source_setup_form_model.h"
#include "core/source_setup/source_setup_screen_model.h"
#include "core/sources/active_sync_progress_notifier.h"
#include "core/sources/one_shot_event.h"
#include "core/sources/source_actions.h"
#include "core/sources/source_sync_runner.h"
#include "models/sync_failure.h"
#include "wait_for.h"

namespace tavix {
namespace {

Source makeSource(const QString& id, const QString& type = QStringLiteral("m3u")) {
    Source::Fields fields;
    fields.id = id;
    fields.name = QStringLiteral("Name of ") + id;
    fields.sourceType = type;
    fields.isActive = true;
    return Source(fields);
}

// An id starting with "x" makes an Xtream source and any other an M3U source, so a test picks the
// type through the id. The list keeps the given order.
AsyncValue<QList<Source>> listOf(std::initializer_list<const char*> ids) {
    QList<Source> sources;
    for (const char* id : ids)
        sources.append(makeSource(QString::fromLatin1(id), id[0] == 'x' ? QStringLiteral("xtream") : "m3u"));
    return AsyncValue<QList<Source>>::data(sources);
}

// Reads the rows as the maps handed to the interface, so the "id" key is checked along with the
// order.
QStringList candidateIds(const ExistingSourcePickerModel& picker) {
    QStringList ids;
    for (const QVariant& row : picker.candidates())
        ids << row.toMap().value(QStringLiteral("id")).toString();
    return ids;
}

// The "Existing" tab with a link the test finishes by hand.
struct PickerHarness {
    PickerHarness() {
        ExistingSourcePickerDependencies deps;
        deps.language = [] { return QStringLiteral("en"); };
        deps.showNotice = [this](const QString& text, int) { notices << text; };
        // The id is taken by value because the coroutine lives on after the call returns, when a
        // reference could dangle. It is recorded before the wait, so a test sees the call at once.
        deps.link = [this](QString sourceId) -> QCoro::Task<void> {
            linkCalls << sourceId;
            co_await linkDone;
            // Looked at after the event, so linkError has to be set before linkDone is fired.
            if (linkError)
                std::rethrow_exception(linkError);
        };
        deps.afterLinked = [this]() -> QCoro::Task<void> {
            ++refreshes;
            co_return;
        };
        picker = std::make_unique<ExistingSourcePickerModel>(std::move(deps));
    }

    std::unique_ptr<ExistingSourcePickerModel> picker;
    OneShotEvent linkDone;
    std::exception_ptr linkError;
    QStringList linkCalls;
    QStringList notices;
    int refreshes = 0;
};

TEST(ExistingSourcePicker, CandidatesAreTheAccountsOthersInItsOrder) {
    PickerHarness h;
    EXPECT_EQ(h.picker->status(), QStringLiteral("loading"));
    // The account's list alone isn't enough: while the profile's list is loading, it can't be
    // known which sources are already linked.
    h.picker->setLists(listOf({"m3", "x1", "m2", "x4"}), AsyncValue<QList<Source>>::loading());
    EXPECT_EQ(h.picker->status(), QStringLiteral("loading"));
    // The first list is the account's and the second the profile's. Taking x1 and x4 out of m3,
    // x1, m2, x4 leaves m3, m2 in the account's order; sorting would give m2 first.
    h.picker->setLists(listOf({"m3", "x1", "m2", "x4"}), listOf({"x1", "x4"}));
    EXPECT_EQ(h.picker->status(), QStringLiteral("ready"));
    EXPECT_EQ(candidateIds(*h.picker), (QStringList{"m3", "m2"}));
    EXPECT_FALSE(h.picker->candidates().first().toMap().value("xtream").toBool());

    // The account has a source, but it is linked already, and the text for the empty list says so.
    h.picker->setLists(listOf({"x1"}), listOf({"x1"}));
    EXPECT_TRUE(h.picker->candidates().isEmpty());
    EXPECT_EQ(h.picker->emptyText(), QStringLiteral("All your sources are already linked to this profile"));
}

TEST(ExistingSourcePicker, AccountListErrorDecidesFirst) {
    PickerHarness h;
    const auto failed = AsyncValue<QList<Source>>::error(
        std::make_exception_ptr(SyncFailure(QStringLiteral("network"), QStringLiteral("Offline"))),
        "Offline");
    // The profile's list is still loading, yet the status is "error": a failed account list isn't
    // held back by the other one.
    h.picker->setLists(failed, AsyncValue<QList<Source>>::loading());
    EXPECT_EQ(h.picker->status(), QStringLiteral("error"));
    EXPECT_TRUE(
        h.picker->errorText().startsWith(QStringLiteral("The network connection to the source failed")));
    // Recovers once the holders are refreshed.
    h.picker->setLists(listOf({"a"}), listOf({}));
    EXPECT_EQ(h.picker->status(), QStringLiteral("ready"));
    EXPECT_EQ(candidateIds(*h.picker), QStringList{"a"});
}

TEST(ExistingSourcePicker, LinkingRefusesTapsAndReportsTheOutcome) {
    PickerHarness h;
    h.picker->setLists(listOf({"a", "b"}), listOf({}));
    QSignalSpy linked(h.picker.get(), &ExistingSourcePickerModel::linked);
    // Runs up to the wait inside the link service before it returns, so linking() is true without
    // a turn of the event loop.
    auto linking = h.picker->linkSource(h.picker->candidateSources().first());
    EXPECT_TRUE(h.picker->linking());
    h.picker->link(QStringLiteral("b"));  // refused while one runs
    EXPECT_EQ(h.linkCalls, QStringList{"a"});
    h.linkError = std::make_exception_ptr(SyncFailure(QStringLiteral("server"), QStringLiteral("Boom"), 500));
    h.linkDone.fire();
    test::waitFor(linking);
    EXPECT_FALSE(h.picker->linking());
    // A failed link neither refreshes the lists nor emits linked. The single notice is the
    // failure's own text behind the "Failed: " prefix; the refused tap on "b" added none.
    EXPECT_EQ(linked.count(), 0);
    EXPECT_EQ(h.refreshes, 0);
    ASSERT_EQ(h.notices.size(), 1);
    EXPECT_TRUE(h.notices.first().startsWith(QStringLiteral("Failed: The Tavix server failed")))
        << h.notices.first().toStdString();
}

TEST(ExistingSourcePicker, SuccessfulLinkRefreshesAndCloses) {
    PickerHarness h;
    h.picker->setLists(listOf({"a"}), listOf({}));
    QSignalSpy linked(h.picker.get(), &ExistingSourcePickerModel::linked);
    // Fired before anything waits on it. The event stays fired, so the link goes straight through
    // instead of hanging.
    h.linkDone.fire();
    test::waitFor(h.picker->linkSource(h.picker->candidateSources().first()));
    EXPECT_EQ(h.refreshes, 1);
    EXPECT_EQ(linked.count(), 1);
    EXPECT_EQ(h.notices, QStringList{"Source linked successfully"});
}

// The add-source page over forms and pickers that do no network work.
struct ScreenHarness {
    ScreenHarness() {
        SourceSetupScreenDependencies deps;
        // Logs the profile of each form it makes, which lets a test count how often the screen
        // asked for one. The profile id is all the form gets, which will do as long as nothing is
        // submitted.
        deps.makeForm = [this](const QString& profileId, QObject* parent) {
            formProfiles << profileId;
            SourceSetupFormDependencies formDeps;
            formDeps.profileId = profileId;
            return new SourceSetupFormModel(formDeps, parent);
        };
        deps.makePicker = [](QObject* parent) {
            return new ExistingSourcePickerModel(ExistingSourcePickerDependencies{}, parent);
        };
        deps.startFirstSync = [this](const Source& source) { firstSyncs << source.id(); };
        screen = std::make_unique<SourceSetupScreenModel>(std::move(deps));
    }
    std::unique_ptr<SourceSetupScreenModel> screen;
    QStringList formProfiles;
    QStringList firstSyncs;
};

TEST(SourceSetupScreen, SpinnerUntilAProfileThenAFreshFormPerVisit) {
    ScreenHarness h;
    EXPECT_EQ(h.screen->mode(), QStringLiteral("create"));
    EXPECT_EQ(h.screen->form(), nullptr);
    // An empty id counts as no profile yet, so no form is made.
    h.screen->setProfileId(QString());
    EXPECT_EQ(h.screen->form(), nullptr);
    h.screen->setProfileId(QStringLiteral("p1"));
    // A QPointer turns null when its object is deleted, which is how the test sees the form go.
    QPointer<SourceSetupFormModel> first = h.screen->formModel();
    ASSERT_TRUE(first);
    first->setName(QStringLiteral("Changed"));

    h.screen->setMode(QStringLiteral("existing"));
    EXPECT_FALSE(first);  // leaving the tab removes the form
    EXPECT_NE(h.screen->picker(), nullptr);
    h.screen->setMode(QStringLiteral("create"));
    EXPECT_EQ(h.screen->picker(), nullptr);
    ASSERT_TRUE(h.screen->formModel());
    // The default name is back, so "Changed" went away with the first form. The factory log below
    // confirms two forms, both for p1.
    EXPECT_EQ(h.screen->formModel()->name(), QStringLiteral("My IPTV"));
    EXPECT_EQ(h.formProfiles, (QStringList{"p1", "p1"}));
}

// One sync of the engine the test finishes by hand.
struct ScriptedSync {
    std::shared_ptr<SourceSyncRunner> runner;
    QStringList started;
    OneShotEvent finished;
    std::exception_ptr error;

    ScriptedSync() {
        // The lambda captures this and the runner keeps it, so the struct must stay where it was
        // built while a sync can run.
        runner = std::make_shared<SourceSyncRunner>(
            [this](QString sourceId, std::optional<CancelToken>, QString) -> QCoro::Task<SyncResult> {
                started << sourceId;
                co_await finished;
                if (error)
                    std::rethrow_exception(error);
                co_return SyncResult{};
            });
    }
    // Publishes through the runner, so the event takes the same way to its listeners as one from a
    // real sync.
    void report(const QString& sourceId, SyncPhase phase) {
        SyncProgressEvent event;
        event.sourceId = sourceId;
        event.phase = phase;
        runner->publish(event);
    }
};

struct FirstSyncHarness {
    FirstSyncHarness() {
        SourceActions::Dependencies actionDeps;
        actionDeps.profileId = QStringLiteral("p1");
        actionDeps.runner = engine.runner;
        actions = std::make_shared<SourceActions>(actionDeps);
        // As a coroutine it throws when awaited, not when called, so the code under test meets the
        // error at its co_await.
        deps.actions = [this]() -> QCoro::Task<std::shared_ptr<SourceActions>> {
            if (noActions)
                throw std::runtime_error("no profile");
            co_return actions;
        };
        deps.progress = &progress;
        deps.afterFinished = [this](QString sourceId) -> QCoro::Task<void> {
            finishedSources << sourceId;
            co_return;
        };
    }
    ScriptedSync engine;
    std::shared_ptr<SourceActions> actions;
    ActiveSyncProgressNotifier progress;
    FirstSyncDependencies deps;
    QStringList finishedSources;
    bool noActions = false;
};

TEST(FirstSync, PublishesProgressThenRemovesTheEntry) {
    // Both outcomes must remove the progress entry; they differ in whether afterFinished is
    // called.
    for (const bool fails : {false, true}) {
        FirstSyncHarness h;
        auto running = runFirstSync(h.deps, makeSource(QStringLiteral("s1")));
        // The runner is reached only after some asynchronous steps. Waiting for it puts the report
        // below inside a running sync.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.engine.started.isEmpty(); }, 5000));
        h.engine.report(QStringLiteral("s1"), SyncPhase::Parse);
        // Must be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(h.progress.progressOf(QStringLiteral("s1")).has_value());
        EXPECT_EQ(h.progress.progressOf(QStringLiteral("s1"))->status, QStringLiteral("parsing"));
        if (fails)
            h.engine.error = std::make_exception_ptr(SyncFailure::provider(QStringLiteral("refused")));
        h.engine.finished.fire();
        test::waitFor(running);
        EXPECT_FALSE(h.progress.progressOf(QStringLiteral("s1")).has_value()) << fails;
        // Only a finished sync refreshes and marks the source.
        EXPECT_EQ(h.finishedSources, fails ? QStringList() : QStringList{"s1"});
    }
}

TEST(FirstSync, MissingActionsAreSwallowed) {
    FirstSyncHarness h;
    h.noActions = true;
    // Put there by hand, so that finding it gone afterwards proves the clean-up runs even when no
    // sync was started.
    h.progress.pushProgress(QStringLiteral("s1"), SyncProgress{});
    // If the error from the actions escaped the task, it would surface here and fail the test.
    test::waitFor(runFirstSync(h.deps, makeSource(QStringLiteral("s1"))));
    EXPECT_TRUE(h.engine.started.isEmpty());
    EXPECT_FALSE(h.progress.progressOf(QStringLiteral("s1")).has_value());
}

}  // namespace
}  // namespace tavix
