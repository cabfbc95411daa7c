/*
 * Drives the PIN dialog model against a fake backend and a manual clock, from typed text to the
 * error shown. Each attempt uses a fresh dialog, but all dialogs of a fixture share one attempt
 * guard, so wrong PINs add up across them. The guard locks a profile after repeated failures or
 * when the backend asks for a wait, and while it is locked no request goes out. Time moves only
 * when a test advances the clock, which makes the remaining seconds exact.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "base/logging/redaction.h"
#include "core/profiles/pin_attempt_guard.h"
#include "core/profiles/profile_pin_dialog_model.h"
#include "fakes/backend/injected_failure.h"
#include "profile_screen_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeResponse;
using fakes::InjectedFailure;
using test::ProfileScreenHarness;

// One profile named "Ada" with the PIN "0012", whose leading zeros would be lost if the PIN were
// ever handled as a number.
struct PinFixture {
    PinFixture() {
        id = h.addProfile(QStringLiteral("Ada"), QStringLiteral("0012"));
        services = h.services();
    }

    std::unique_ptr<ProfilePinDialogModel> dialog() {
        // The guard comes from the fixture's services and not from the dialog, so a count or lock
        // outlives the dialog that caused it.
        return std::make_unique<ProfilePinDialogModel>(
            services.api, services.pinGuard, h.clock,
            ProfilePinDialogModel::Target{id, QStringLiteral("Ada")});
    }

    // Types `pin` into a fresh dialog and submits it; the dialog's error text.
    QString attempt(const QString& pin, bool* unlocked = nullptr) {
        auto d = dialog();
        // The spy has to exist before the submit, or a signal emitted during it would be missed.
        QSignalSpy finished(d.get(), &ProfilePinDialogModel::finished);
        d->setPin(pin);
        auto task = d->handleSubmit();
        test::waitFor(task);
        // Stays false both when the dialog did not finish and when it finished with a false
        // argument.
        if (unlocked)
            *unlocked = !finished.isEmpty() && finished.first().at(0).toBool();
        return d->errorText();
    }

    ProfileScreenHarness h;
    QString id;
    ProfileScreenServices services;
};

TEST(ProfilePin, FieldTakesDigitsOnlyAndAtMostFour) {
    PinFixture f;
    auto d = f.dialog();
    d->setPin(QStringLiteral("1a2b"));
    EXPECT_EQ(d->pin(), QStringLiteral("12"));
    // The new text replaces the old entry and is cut after four digits, so "123456" leaves "1234".
    d->setPin(QStringLiteral("123456"));
    EXPECT_EQ(d->pin(), QStringLiteral("1234"));
    EXPECT_EQ(d->prompt(), QStringLiteral("Enter the PIN for \"Ada\""));
}

TEST(ProfilePin, AnswersOfTheBackend) {
    PinFixture f;
    // Three digits: refused here, nothing sent.
    EXPECT_EQ(f.attempt(QStringLiteral("123")), QStringLiteral("PIN must be exactly 4 digits"));
    EXPECT_EQ(f.h.unlockRequests(f.id), 0);

    // A wrong PIN: the dialog stays and says so; the session is untouched.
    EXPECT_EQ(f.attempt(QStringLiteral("1234")), QStringLiteral("Incorrect PIN"));
    EXPECT_EQ(f.h.unlockRequests(f.id), 1);
    // A wrong PIN must not be mistaken for an expired session. No token refresh ran, and the token
    // the request carried still belongs to an account; mid(7) drops the "Bearer " prefix from the
    // header.
    EXPECT_EQ(f.h.backend->refreshCount(), 0);
    EXPECT_TRUE(f.h.backend->accountForAccessToken(
        QString::fromUtf8(f.h.requests("POST", QStringLiteral("/profiles/%1/unlock").arg(f.id))
                              .first()
                              .header("Authorization"))
            .mid(7)));

    // Leading zeros are digits like any other.
    bool unlocked = false;
    EXPECT_EQ(f.attempt(QStringLiteral("0012"), &unlocked), QString());
    EXPECT_TRUE(unlocked);
    EXPECT_EQ(f.h.requests("POST", QStringLiteral("/profiles/%1/unlock").arg(f.id)).last().json().object(),
              (QJsonObject{{QStringLiteral("pin"), QStringLiteral("0012")}}));

    // The PIN is right in both rounds, so the message can only come from the failure: one server
    // error and one dropped connection. Failures are cleared after each round to keep the rounds
    // apart.
    for (const auto& failure : {InjectedFailure::status(500), InjectedFailure::dropped()}) {
        f.h.backend->injectFailure("POST", QStringLiteral("/profiles/{p}/unlock"), failure);
        EXPECT_EQ(f.attempt(QStringLiteral("0012")), QStringLiteral("Failed to unlock profile"));
        f.h.backend->clearFailures();
    }
}

TEST(ProfilePin, WrongPinsLockTheProfileForGrowingTimes) {
    PinFixture f;
    // A backend that only ever says right or wrong: the waits below are the
    // app's own.
    f.h.backend->route(
        "POST", QStringLiteral("/profiles/{p}/unlock"), [](const fakes::BackendRequest& request) {
            return request.body().value(QLatin1String("pin")).toString() == QLatin1String("0012")
                       ? FakeResponse::json(QJsonObject{})
                       : fakes::FakeBackend::error(401, QStringLiteral("invalid_pin"));
        });
    for (int i = 1; i <= 4; ++i)
        ASSERT_EQ(f.attempt(QStringLiteral("9999")), QStringLiteral("Incorrect PIN")) << i;
    // The fifth wrong PIN locks for 30 s.
    EXPECT_EQ(f.attempt(QStringLiteral("9999")), QStringLiteral("Too many attempts. Try again in 30 s."));
    // Meanwhile nothing is sent, not even the right PIN, and Confirm is off.
    const int sent = f.h.unlockRequests(f.id);
    // A dialog opened during the lock shows it at once, before anything is typed or submitted.
    auto d = f.dialog();
    EXPECT_FALSE(d->canConfirm());
    EXPECT_EQ(d->errorText(), QStringLiteral("Too many attempts. Try again in 30 s."));
    f.h.clock->advance(std::chrono::seconds(12));
    // The text follows the clock while the dialog stays open: 30 s minus the 12 s gone by leaves
    // 18 s.
    EXPECT_EQ(d->errorText(), QStringLiteral("Too many attempts. Try again in 18 s."));
    EXPECT_EQ(f.attempt(QStringLiteral("0012")), QStringLiteral("Too many attempts. Try again in 18 s."));
    EXPECT_EQ(f.h.unlockRequests(f.id), sent);
    // 12 s and 18 s make exactly 30 s, and at that moment the lock is already over. The dialog
    // opened earlier becomes usable again without being reopened.
    f.h.clock->advance(std::chrono::seconds(18));
    EXPECT_TRUE(d->canConfirm());
    EXPECT_EQ(d->errorText(), QString());

    // Each further wrong PIN doubles the wait.
    EXPECT_EQ(f.attempt(QStringLiteral("9999")), QStringLiteral("Too many attempts. Try again in 60 s."));
    // The wait must run out first, or the next attempt would be refused without being sent. The
    // end of a lock does not clear the count, so the seventh wrong PIN gives 120 s.
    f.h.clock->advance(std::chrono::seconds(60));
    EXPECT_EQ(f.attempt(QStringLiteral("9999")), QStringLiteral("Too many attempts. Try again in 120 s."));

    // A restart of the app does not start afresh.
    PinAttemptGuard reopened(f.h.reopenPreferences(), f.h.clock);
    // The new guard knows the lock only through the reopened preferences. The clock has not moved
    // since the seventh wrong PIN, so the full 120 s remain.
    EXPECT_EQ(reopened.secondsLocked(f.id), 120);
    // Another profile is not held by this one's count.
    EXPECT_EQ(reopened.secondsLocked(QStringLiteral("other")), std::nullopt);
}

TEST(ProfilePin, LockLengthsAndReset) {
    EXPECT_EQ(PinAttemptGuard::lockAfter(4), std::nullopt);
    EXPECT_EQ(PinAttemptGuard::lockAfter(5), std::chrono::seconds(30));
    EXPECT_EQ(PinAttemptGuard::lockAfter(6), std::chrono::seconds(60));
    // Doubling from 30 s at the fifth failure: the ninth is four doublings later, 30 * 16 = 480.
    EXPECT_EQ(PinAttemptGuard::lockAfter(9), std::chrono::seconds(480));
    // One more doubling would give 960 s, but the wait is capped at 900 s and stays there for
    // larger counts such as 60.
    EXPECT_EQ(PinAttemptGuard::lockAfter(10), std::chrono::seconds(900));
    EXPECT_EQ(PinAttemptGuard::lockAfter(60), std::chrono::seconds(900));

    PinFixture f;
    for (int i = 0; i < 4; ++i)
        f.attempt(QStringLiteral("9999"));
    bool unlocked = false;
    // The count stands at four here, one short of a lock. If the right PIN did not reset it, the
    // first wrong one in the loop below would be the fifth and would lock.
    f.attempt(QStringLiteral("0012"), &unlocked);
    ASSERT_TRUE(unlocked);
    // The right PIN forgot the count: four more wrong ones do not lock.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.attempt(QStringLiteral("9999")), QStringLiteral("Incorrect PIN"));
}

TEST(ProfilePin, TheBackendsOwnRefusalIsHonoured) {
    PinFixture f;
    // A single attempt is far from the app's own limit of five, so the 75 s can only come from the
    // Retry-After value.
    f.h.backend->injectFailure("POST", QStringLiteral("/profiles/{p}/unlock"),
                               InjectedFailure::status(429).withRetryAfter("75"));
    EXPECT_EQ(f.attempt(QStringLiteral("9999")), QStringLiteral("Too many attempts. Try again in 75 s."));
    f.h.backend->clearFailures();
    // The backend no longer refuses, so the answer at 74 s comes from the wait the app remembered:
    // one second is left.
    f.h.clock->advance(std::chrono::seconds(74));
    EXPECT_EQ(f.attempt(QStringLiteral("0012")), QStringLiteral("Too many attempts. Try again in 1 s."));
    f.h.clock->advance(std::chrono::seconds(1));
    bool unlocked = false;
    f.attempt(QStringLiteral("0012"), &unlocked);
    EXPECT_TRUE(unlocked);
}

TEST(ProfilePin, EntryIsEmptiedWhenTheDialogEndsAndNeverLogged) {
    PinFixture f;
    auto d = f.dialog();
    d->setPin(QStringLiteral("4321"));
    d->cancel();
    EXPECT_TRUE(d->pin().isEmpty());
    // The two lines differ in the space after the colon, and the PIN has to vanish from both
    // forms.
    EXPECT_EQ(redactSecrets(QStringLiteral(R"(POST /profiles/x/unlock {"pin":"4321"})"))
                  .contains(QLatin1String("4321")),
              false);
    EXPECT_EQ(redactSecrets(QStringLiteral(R"(PUT /profiles/x {"name":"Ada","pin": "4321"})"))
                  .contains(QLatin1String("4321")),
              false);
}

}  // namespace
}  // namespace tavix
