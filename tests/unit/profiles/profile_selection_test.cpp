/*
 * Drives the profile selection page against the fake backend and checks what it asks of its
 * surroundings: navigation, a PIN dialog or the add-profile wizard. Each test seeds profiles,
 * sources and perhaps a stored default, then calls open(), which creates the page and attaches
 * spies to its three signals. Dialog and wizard models are taken out of the recorded signals and
 * operated directly, with no widgets involved. Positive results are waited for with waitUntil(),
 * while the absence of a signal is checked after the page has settled on its list.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QSignalSpy>

#include "core/onboarding/profile_wizard_view_model.h"
#include "core/profiles/profile_pin_dialog_model.h"
#include "core/profiles/profile_selection_view_model.h"
#include "core/sources/source_form_model.h"
#include "profile_screen_harness.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/profile_screen_providers.h"
#include "providers/source_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::InjectedFailure;
using test::ProfileScreenHarness;

// Lets every queued step of the page run.
void drainEvents() {
    // Callers expect nothing to happen and so have no condition to wait for; a fixed number of
    // rounds gives an unwanted signal the chance to show up.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
}

struct SelectionFixture {
    // Call this after seeding. The spies are attached once the page exists, so they record only
    // what it emits after its creation. `manual` stands for the "manual=1" form of the page, which
    // makes no automatic choice.
    void open(bool manual = false) {
        page.reset(makeProfileSelectionViewModel(*h.container, manual, nullptr));
        navigations = std::make_unique<QSignalSpy>(page.get(), &ProfileSelectionViewModel::navigate);
        pinDialogs = std::make_unique<QSignalSpy>(page.get(), &ProfileSelectionViewModel::pinDialogRequested);
        wizards = std::make_unique<QSignalSpy>(page.get(), &ProfileSelectionViewModel::wizardRequested);
    }
    bool waitForNavigation() {
        // Satisfied by any navigation since open(), not just a new one, because the spy is never
        // cleared.
        return ProfileScreenHarness::waitUntil([&] { return !navigations->isEmpty(); });
    }
    QString lastNavigation() const {
        return navigations->isEmpty() ? QString() : navigations->last().at(0).toString();
    }
    // The signal carries the model as a QObject*; the result is null when no dialog was requested
    // or the object has another type.
    ProfilePinDialogModel* lastPinDialog() const {
        return pinDialogs->isEmpty()
                   ? nullptr
                   : qobject_cast<ProfilePinDialogModel*>(pinDialogs->last().at(0).value<QObject*>());
    }
    ProfileWizardViewModel* lastWizard() const {
        return wizards->isEmpty()
                   ? nullptr
                   : qobject_cast<ProfileWizardViewModel*>(wizards->last().at(0).value<QObject*>());
    }
    void waitForList() {
        // A failed ASSERT_ leaves only this helper and the test carries on; the message shows the
        // state in which the page got stuck.
        ASSERT_TRUE(ProfileScreenHarness::waitUntil([&] { return page->body() == QLatin1String("list"); }))
            << page->view().toStdString() << " " << page->body().toStdString();
    }
    // Submits to the most recent dialog and waits until the attempt is over, whether or not the
    // PIN was right. Calling it again retries on the same dialog as long as no newer one was
    // requested.
    void unlock(const QString& pin) {
        ProfilePinDialogModel* dialog = lastPinDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->setPin(pin);
        auto task = dialog->handleSubmit();
        test::waitFor(task);
    }

    // Declared first so that it is destroyed last: the spies go before the page they watch, and
    // the page before the container whose services it uses.
    ProfileScreenHarness h;
    std::unique_ptr<ProfileSelectionViewModel> page;
    std::unique_ptr<QSignalSpy> navigations;
    std::unique_ptr<QSignalSpy> pinDialogs;
    std::unique_ptr<QSignalSpy> wizards;
};

TEST(ProfileSelection, LoadingThenTheCardsInTheBackendsOrder) {
    SelectionFixture f;
    const QString ada = f.h.addProfile(QStringLiteral("Ada"));
    const QString kid = f.h.addProfile(QStringLiteral("Kid"), {}, true, 7);
    // Without a source on the account the page would leave for onboarding instead of showing
    // cards.
    f.h.addSource(ada, QStringLiteral("http://lists.example/a.m3u"));
    f.open();
    // The event loop has not run since open(), so no answer from the backend can have been handled
    // yet.
    EXPECT_EQ(f.page->view(), QStringLiteral("loading"));
    f.waitForList();
    EXPECT_EQ(f.page->view(), QStringLiteral("page"));
    EXPECT_EQ(f.page->title(), QStringLiteral("Who's watching?"));
    EXPECT_TRUE(f.page->showManage());
    const QVariantList cards = f.page->profileItems();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards.at(0).toMap().value(QStringLiteral("id")).toString(), ada);
    EXPECT_EQ(cards.at(1).toMap().value(QStringLiteral("kids")).toBool(), true);
    EXPECT_EQ(cards.at(1).toMap().value(QStringLiteral("tileColor")).toString(), QStringLiteral("#e39aab"));
    Q_UNUSED(kid);
    // Nothing stored as default: nothing is chosen.
    EXPECT_TRUE(f.navigations->isEmpty());
}

// Each block has its own fixture, and with it a fresh backend and account, so nothing carries over
// between cases.
TEST(ProfileSelection, RedirectsOfAnAccountWithoutSourcesOrProfiles) {
    {
        SelectionFixture f;  // no source at all
        f.open();
        ASSERT_TRUE(f.waitForNavigation());
        EXPECT_EQ(f.lastNavigation(), QStringLiteral("/onboarding"));
    }
    {
        SelectionFixture f;  // sources on the account, no profile left
        f.h.addSource(QStringLiteral("removed-profile"), QStringLiteral("http://lists.example/a.m3u"));
        const QString last =
            f.h.addSource(QStringLiteral("removed-profile"), QStringLiteral("http://lists.example/b.m3u"));
        f.open();
        ASSERT_TRUE(f.waitForNavigation());
        // With two sources and no profile, the wizard address names the source added last: b.m3u's
        // id, not a.m3u's.
        EXPECT_EQ(f.lastNavigation(), QStringLiteral("/onboarding/profile?source=") + last);
    }
}

// Four outcomes for a stored default: entered at once, entered after its PIN, ignored because the
// list lacks it, and ignored because the page was opened manually.
TEST(ProfileSelection, AutomaticChoiceOfTheStoredDefault) {
    {
        SelectionFixture f;  // unprotected default: entered without a tap
        const QString ada = f.h.addProfile(QStringLiteral("Ada"));
        f.h.addSource(ada, QStringLiteral("http://lists.example/a.m3u"));
        f.h.storeDefaultProfile(ada);
        f.open();
        ASSERT_TRUE(f.waitForNavigation());
        EXPECT_EQ(f.lastNavigation(), QStringLiteral("/home"));
        EXPECT_EQ(f.h.selectedProfile(), ada);
    }
    {
        SelectionFixture f;  // protected default: its PIN first
        const QString ada = f.h.addProfile(QStringLiteral("Ada"), QStringLiteral("4321"));
        f.h.addSource(ada, QStringLiteral("http://lists.example/a.m3u"));
        f.h.storeDefaultProfile(ada);
        f.open();
        ASSERT_TRUE(ProfileScreenHarness::waitUntil([&] { return !f.pinDialogs->isEmpty(); }));
        // Asking for the PIN must not select the profile yet; both checks run before unlock() for
        // that reason.
        EXPECT_TRUE(f.navigations->isEmpty());
        EXPECT_EQ(f.h.selectedProfile(), std::nullopt);
        f.unlock(QStringLiteral("4321"));
        ASSERT_TRUE(f.waitForNavigation());
        EXPECT_EQ(f.lastNavigation(), QStringLiteral("/home"));
        EXPECT_EQ(f.h.selectedProfile(), ada);
    }
    {
        SelectionFixture f;  // a default the list does not hold
        const QString ada = f.h.addProfile(QStringLiteral("Ada"));
        f.h.addSource(ada, QStringLiteral("http://lists.example/a.m3u"));
        f.h.storeDefaultProfile(QStringLiteral("3f1c0000-0000-4000-8000-000000000000"));
        f.open();
        f.waitForList();
        // The list can be showing before the choice has been tried, so the attempt itself is
        // awaited; only then does an absence of signals mean anything.
        ASSERT_TRUE(ProfileScreenHarness::waitUntil([&] { return f.page->autoChoiceAttempted(); }));
        drainEvents();
        EXPECT_TRUE(f.navigations->isEmpty());
        EXPECT_TRUE(f.pinDialogs->isEmpty());
    }
    {
        SelectionFixture f;  // "manual=1": the cards, never a choice
        const QString ada = f.h.addProfile(QStringLiteral("Ada"));
        f.h.addSource(ada, QStringLiteral("http://lists.example/a.m3u"));
        f.h.storeDefaultProfile(ada);
        f.open(true);
        f.waitForList();
        drainEvents();
        // In manual mode the attempt is not even made, unlike the case above, where it is made and
        // finds no match.
        EXPECT_FALSE(f.page->autoChoiceAttempted());
        EXPECT_TRUE(f.navigations->isEmpty());
    }
}

TEST(ProfileSelection, PickingAskesThePinOfAProtectedProfileOnly) {
    SelectionFixture f;
    const QString open = f.h.addProfile(QStringLiteral("Open"));
    const QString locked = f.h.addProfile(QStringLiteral("Locked"), QStringLiteral("1111"));
    f.h.addSource(open, QStringLiteral("http://lists.example/a.m3u"));
    // Opened manually so that only pick() can lead to a dialog or a navigation.
    f.open(true);
    f.waitForList();

    f.page->pick(locked);
    // Checked without waiting: the dialog request is expected before pick() returns.
    ASSERT_EQ(f.pinDialogs->size(), 1);
    f.unlock(QStringLiteral("2222"));
    EXPECT_EQ(f.lastPinDialog()->errorText(), QStringLiteral("Incorrect PIN"));
    EXPECT_TRUE(f.navigations->isEmpty());
    // The wrong PIN left the same dialog usable, so the second attempt goes to it and not to a new
    // one.
    f.unlock(QStringLiteral("1111"));
    ASSERT_TRUE(f.waitForNavigation());
    EXPECT_EQ(f.lastNavigation(), QStringLiteral("/home"));
    EXPECT_EQ(f.h.selectedProfile(), locked);
    // Picking does not make it the default.
    EXPECT_EQ(f.h.storedDefaultProfile(), std::nullopt);
}

// Runs the wizard of the add card to the end with an existing source.
void createThroughWizard(SelectionFixture& f, const QString& name) {
    // The add card must already have requested a wizard. The name is set before advancing, and two
    // advances have to end on step 3, where the source is chosen and the form submitted.
    ProfileWizardViewModel* wizard = f.lastWizard();
    ASSERT_NE(wizard, nullptr);
    wizard->setName(name);
    wizard->goNext();
    wizard->goNext();
    ASSERT_EQ(wizard->step(), 3);
    ASSERT_TRUE(wizard->useExistingSource()) << "the known source is preselected";
    auto task = wizard->handleSubmit();
    test::waitFor(task);
}

TEST(ProfileSelection, AddCardEntersTheProfileItCreated) {
    // Runs once with the new profile's id in the creation answer and once without it; the page has
    // to enter the right profile either way.
    for (const bool answerHasId : {true, false}) {
        SelectionFixture f;
        const QString ada = f.h.addProfile(QStringLiteral("Ada"));
        const QString zed = f.h.addProfile(QStringLiteral("Zed"));
        f.h.addSource(ada, QStringLiteral("http://lists.example/a.m3u"));
        f.h.profileRoutes->setOmitProfileId(!answerHasId);
        // The user sources are known when the wizard opens.
        ASSERT_TRUE(ProfileScreenHarness::waitUntil(
            [&] { return f.h.container->read(userSourcesProvider).hasValue(); }));
        f.open(true);
        f.waitForList();
        f.page->addProfile();
        ASSERT_EQ(f.pinDialogs->size(), 0) << "no adult profile has a PIN";
        // The backend lists the new profile first, not last.
        f.h.backend->route("GET", QStringLiteral("/profiles"), [&](const fakes::BackendRequest& request) {
            // Installed after the first list was loaded, so only later loads see this order. Ada,
            // Zed, New becomes New, Ada, Zed: a page that took the last entry for the new one
            // would enter Zed, which the checks below rule out.
            QJsonArray list = f.h.backend->profiles(*request.accountId);
            list.prepend(list.takeAt(list.size() - 1));
            return fakes::FakeResponse::json(QJsonObject{{QStringLiteral("profiles"), list}});
        });
        createThroughWizard(f, QStringLiteral("New"));
        ASSERT_TRUE(f.waitForNavigation()) << answerHasId;
        EXPECT_EQ(f.lastNavigation(), QStringLiteral("/home"));
        const auto entered = f.h.selectedProfile();
        // Has to be fatal, since the lines below dereference the value.
        ASSERT_TRUE(entered.has_value());
        EXPECT_NE(*entered, ada);
        EXPECT_NE(*entered, zed);
        EXPECT_EQ(f.h.backend->profile(*entered).value(QLatin1String("name")).toString(),
                  QStringLiteral("New"));
        // Creating a profile here also stores it as the default, whereas picking an existing one
        // does not.
        EXPECT_EQ(f.h.storedDefaultProfile(), entered);
    }
}

TEST(ProfileSelection, AddingAProfileWhileAnAdultHasAPinAsksThatPin) {
    SelectionFixture f;
    // The kids profile has no PIN; the one asked for belongs to the adult, whose name appears in
    // the prompt.
    const QString kid = f.h.addProfile(QStringLiteral("Kid"), {}, true, 8);
    f.h.addProfile(QStringLiteral("Parent"), QStringLiteral("5555"));
    f.h.addSource(kid, QStringLiteral("http://lists.example/a.m3u"));
    f.open(true);
    f.waitForList();
    f.page->addProfile();
    ASSERT_EQ(f.pinDialogs->size(), 1);
    EXPECT_EQ(f.lastPinDialog()->prompt(),
              QStringLiteral("A parent's PIN is needed: enter the PIN for \"Parent\""));
    EXPECT_TRUE(f.wizards->isEmpty());
    f.unlock(QStringLiteral("0000"));
    // A wrong PIN must not open the wizard; only the right one does, and by the time its
    // submission has finished.
    EXPECT_TRUE(f.wizards->isEmpty());
    f.unlock(QStringLiteral("5555"));
    EXPECT_EQ(f.wizards->size(), 1);
}

TEST(ProfileSelection, FailedListShowsTheErrorAndRetries) {
    SelectionFixture f;
    const QString ada = f.h.addProfile(QStringLiteral("Ada"));
    f.h.addSource(ada, QStringLiteral("http://lists.example/a.m3u"));
    // Injected before open(), so the page's first request for the list already fails.
    f.h.backend->injectFailure("GET", QStringLiteral("/profiles"), InjectedFailure::status(500));
    f.open(true);
    ASSERT_TRUE(ProfileScreenHarness::waitUntil([&] { return f.page->body() == QLatin1String("error"); }));
    EXPECT_EQ(f.page->title(), QStringLiteral("Who's watching?"));
    // Lifted before the retry so that the second request gets the ordinary answer.
    f.h.backend->clearFailures();
    f.page->retry();
    f.waitForList();
}

}  // namespace
}  // namespace tavix
