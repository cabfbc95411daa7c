/*
 * Carries one PIN entry from typed text to a single finished signal. Typed text is filtered into
 * m_pin; submit() spawns a coroutine that consults the attempt guard, posts the PIN, records the
 * outcome with the guard and then either ends the dialog or shows an error. The guard's wait
 * drives locked(), the error text and a one-second countdown. Both success and cancel end in
 * finish(), where m_done keeps the signal to one.
 */
#include "core/profiles/profile_pin_dialog_model.h"

#include <QJsonObject>
#include <QPointer>

#include "base/async/spawn.h"
#include "core/api/api_error.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/api/request_error.h"
#include "core/onboarding/onboarding_texts.h"
#include "core/onboarding/profile_creation.h"
#include "core/profiles/pin_attempt_guard.h"
#include "core/profiles/profile_texts.h"

namespace tavix {

// Compares with ASCII '0' to '9', so digits of other scripts are dropped as well. "12a345" gives
// "1234": the letter is skipped and the 5 comes after the fourth digit.
QString profilePinInput(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 4)
            digits.append(c);
    }
    return digits;
}

ProfilePinDialogModel::ProfilePinDialogModel(std::shared_ptr<HttpClient> api,
                                             std::shared_ptr<PinAttemptGuard> guard,
                                             std::shared_ptr<Clock> clock, Target target, QObject* parent)
    : QObject(parent),
      m_api(std::move(api)),
      m_guard(std::move(guard)),
      m_clock(std::move(clock)),
      m_target(std::move(target)) {
    // A profile the guard already holds opens locked, with the wait as its error text.
    refreshLock();
}

ProfilePinDialogModel* ProfilePinDialogModel::open(const ProfileScreenServices& services,
                                                   const Profile& profile, bool parentCheck, QObject* owner,
                                                   std::function<void(bool)> done) {
    auto* dialog = new ProfilePinDialogModel(services.api, services.pinGuard, services.clock,
                                             {profile.id(), profile.name(), parentCheck}, owner);
    // With `owner` as the context object, `done` is not called once the owner is gone.
    QObject::connect(dialog, &ProfilePinDialogModel::finished, owner,
                     [dialog, done = std::move(done)](bool unlocked) {
                         // Deletion is deferred because this runs inside the dialog's own signal.
                         dialog->deleteLater();
                         done(unlocked);
                     });
    return dialog;
}

ProfilePinDialogModel::~ProfilePinDialogModel() {
    // Covers a dialog destroyed before finish() emptied the entry, for example together with its
    // owner.
    m_pin.fill(QLatin1Char('0'));
    m_pin.clear();
}

QString ProfilePinDialogModel::title() const {
    return profile_texts::enterPin();
}

QString ProfilePinDialogModel::prompt() const {
    return m_target.parentCheck ? profile_texts::parentPinFor(m_target.profileName)
                                : profile_texts::enterPinFor(m_target.profileName);
}

void ProfilePinDialogModel::setPin(const QString& pin) {
    const QString accepted = profilePinInput(pin);
    if (accepted == m_pin) {
        // With "1234" held, "12345" filters to the same value, so only this extra signal makes the
        // field drop the 5.
        if (accepted != pin)
            Q_EMIT pinChanged();  // the field shows what was refused; put it back
        return;
    }
    m_pin = accepted;
    Q_EMIT pinChanged();
}

void ProfilePinDialogModel::setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
    Q_EMIT canConfirmChanged();
}

void ProfilePinDialogModel::setError(const QString& text) {
    if (text == m_errorText)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

// Runs at construction, on each countdown tick and around each request. The remaining time is read
// from the guard again each time, not counted down here.
void ProfilePinDialogModel::refreshLock() {
    const bool wasLocked = locked();
    m_lockedSeconds = m_guard->secondsLocked(m_target.profileId);
    if (m_lockedSeconds) {
        setError(profile_texts::tooManyAttempts(*m_lockedSeconds));
        // The ticks come back through this method, so a running timer is kept and not started
        // again.
        if (!m_countdown.isActive()) {
            QPointer<ProfilePinDialogModel> self(this);
            m_countdown = m_clock->every(std::chrono::seconds(1), [self] {
                if (self)
                    self->refreshLock();
            });
        }
    } else {
        m_countdown.cancel();
        // Clears only the wait text: without a previous lock, the error shown may be about
        // something else and stays.
        if (wasLocked)
            setError(QString());
    }
    if (wasLocked != locked()) {
        // `locked` shares this notify signal, so it must fire on a lock change even if setError()
        // saw the same text.
        Q_EMIT errorTextChanged();
        Q_EMIT canConfirmChanged();
    }
}

void ProfilePinDialogModel::submit() {
    spawn(handleSubmit(), QStringLiteral("profile unlock"));
}

void ProfilePinDialogModel::cancel() {
    finish(false);
}

void ProfilePinDialogModel::finish(bool unlocked) {
    if (m_done)
        return;
    // Set before any signal goes out, so a handler that calls cancel() cannot end the dialog
    // twice.
    m_done = true;
    m_countdown.cancel();
    if (!m_pin.isEmpty()) {
        m_pin.clear();
        Q_EMIT pinChanged();
    }
    Q_EMIT finished(unlocked);
}

QCoro::Task<void> ProfilePinDialogModel::handleSubmit() {
    if (m_busy || m_done)
        co_return;
    // The wait may have begun or run out since the last reading.
    refreshLock();
    if (locked())
        co_return;
    const QString pin = m_pin.trimmed();
    if (!isValidProfilePin(pin)) {
        setError(onboarding_texts::pinMustBeFourDigits());
        co_return;
    }
    setBusy(true);
    setError(QString());

    // The dialog can be destroyed while the request is out, so what is needed afterwards is copied
    // into the coroutine's own locals.
    QPointer<ProfilePinDialogModel> self(this);
    const auto api = m_api;
    const auto guard = m_guard;
    const auto clock = m_clock;
    const QString id = m_target.profileId;
    bool unlocked = false;
    // Stays empty for a failure that is not a RequestError; such a failure matches neither 401 nor
    // 429 and leaves the guard untouched.
    std::optional<int> status;
    std::optional<qint64> retryAfter;
    try {
        const QString path = QStringLiteral("/profiles/") + pathSegment(id) + QStringLiteral("/unlock");
        auto posting = api->post(path, QJsonObject{{QStringLiteral("pin"), pin}});
        co_await posting;
        unlocked = true;
    } catch (const RequestError& failure) {
        status = failure.status();
        if (status == 429)
            retryAfter = ApiError::fromRequestError(failure, clock->now()).retryAfter();
    } catch (...) {
    }

    // The count is the profile's, whether or not the dialog is still there.
    if (unlocked)
        guard->recordSuccess(id);
    else if (status == 401)
        guard->recordFailure(id);
    else if (status == 429)
        guard->recordRefusal(id, retryAfter);
    // From here on members are used, which needs the dialog alive.
    if (!self)
        co_return;

    setBusy(false);
    if (unlocked) {
        finish(true);
        co_return;
    }
    // The failure just recorded may have started a wait; its text then stands in place of
    // "Incorrect PIN".
    refreshLock();
    if (locked())
        co_return;
    setError(status == 401 ? profile_texts::incorrectPin() : profile_texts::failedToUnlock());
}

}  // namespace tavix
