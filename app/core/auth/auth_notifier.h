#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/state_notifier.h"
#include "core/auth/auth_dependencies.h"
#include "core/auth/auth_state.h"
#include "core/auth/jwt_expiry.h"

namespace tavix {

class RequestError;

// The account's sign-in state for the run: e-mail sign-in and registration,
// the TV code sign-in, sign-out (here and everywhere), and the token refresh on
// return to the foreground. It also decides what is cleared when an account
// comes or goes.
//
// Everything runs on the event loop; the notifier must outlive the tasks it
// returns (it lives for the run).
class AuthNotifier : public StateNotifier<AuthState> {
    Q_OBJECT
public:
    static constexpr int kRefreshMarginSeconds = 300;

    // Registers the sign-out for a refused session renewal and starts the
    // re-read of the secure store. The initial status follows the start-up
    // snapshot.
    explicit AuthNotifier(AuthDependencies deps, QObject* parent = nullptr);
    ~AuthNotifier() override;

    QCoro::Task<void> login(QString email, QString password);
    QCoro::Task<void> registerAccount(QString email, QString password);
    // The TV code screen has stored the tokens.
    QCoro::Task<void> setAuthenticated();
    QCoro::Task<void> logout();
    // Signs out locally in every case; true only when the backend confirmed
    // that the sign-ins of every device ended.
    QCoro::Task<bool> logoutAllDevices();
    QCoro::Task<void> proactivelyRefreshIfNeeded();
    void setError(const QString& message);
    void clearError();

    // True once the start-up re-read of the secure store is done.
    bool isChecked() const { return m_checked; }

    // The reply body's "error" text when it is a map with a non-empty text there.
    static std::optional<QString> extractErrorMessage(const QJsonValue& body);

Q_SIGNALS:
    void checked();

private:
    QCoro::Task<void> checkAuth();
    QCoro::Task<void> signIn(QString path, QString email, QString password, QString fallback);
    QCoro::Task<void> reconcileLocalAccount(User user);
    QCoro::Task<void> clearAccountData();
    void capture(const QString& what, std::exception_ptr error) const;

    AuthDependencies m_deps;
    bool m_checked = false;
};

}  // namespace tavix
