#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "core/profiles/profile_screen_services.h"
#include "models/profile.h"

namespace tavix {

class HttpClient;
class PinAttemptGuard;

// Keeps only the digits of `text`, at most four: what a PIN field accepts.
QString profilePinInput(const QString& text);

// The PIN dialog of one profile: checks the entry locally, asks the backend
// (POST /profiles/{id}/unlock) and reports "Incorrect PIN", "Failed to unlock
// profile" or the wait of the attempt guard. While the guard holds the
// profile, Confirm is off and the text counts the seconds down. The entry is
// emptied whenever the dialog ends.
class ProfilePinDialogModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY pinChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY errorTextChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY canConfirmChanged)
public:
    struct Target {
        QString profileId;
        QString profileName;
        // Set when the PIN is asked of another (parent) profile than the one
        // acted on; only the prompt differs.
        bool parentCheck = false;
    };

    ProfilePinDialogModel(std::shared_ptr<HttpClient> api, std::shared_ptr<PinAttemptGuard> guard,
                          std::shared_ptr<Clock> clock, Target target, QObject* parent = nullptr);
    ~ProfilePinDialogModel() override;

    // A dialog for `profile` owned by `owner`; `done` runs once with its
    // answer, after which the dialog deletes itself.
    static ProfilePinDialogModel* open(const ProfileScreenServices& services, const Profile& profile,
                                       bool parentCheck, QObject* owner, std::function<void(bool)> done);

    QString title() const;
    QString prompt() const;
    QString pin() const { return m_pin; }
    // Digits only, at most four; anything else is dropped.
    void setPin(const QString& pin);
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    bool locked() const { return m_lockedSeconds.has_value(); }
    bool canConfirm() const { return !m_busy && !locked(); }
    const Target& target() const { return m_target; }

    Q_INVOKABLE void submit();
    Q_INVOKABLE void cancel();
    QCoro::Task<void> handleSubmit();

Q_SIGNALS:
    void pinChanged();
    void busyChanged();
    void errorTextChanged();
    void canConfirmChanged();
    // The dialog ends: true only when the backend accepted the PIN.
    void finished(bool unlocked);

private:
    void setBusy(bool busy);
    void setError(const QString& text);
    // Reads the guard; shows and counts down its wait.
    void refreshLock();
    void finish(bool unlocked);

    std::shared_ptr<HttpClient> m_api;
    std::shared_ptr<PinAttemptGuard> m_guard;
    std::shared_ptr<Clock> m_clock;
    Target m_target;
    QString m_pin;
    bool m_busy = false;
    bool m_done = false;
    QString m_errorText;
    std::optional<qint64> m_lockedSeconds;
    TimerHandle m_countdown;
};

}  // namespace tavix
