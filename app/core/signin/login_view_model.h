#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include <qcoro/qcorotask.h>

#include "core/signin/web_link.h"

namespace tavix {

class AuthNotifier;

// What the sign-in page works with.
struct LoginDependencies {
    // The account state of the run; it outlives the page.
    QPointer<AuthNotifier> auth;
    // The backend reachability probe; true when it answered.
    std::function<QCoro::Task<bool>()> ping;
    UrlOpener openUrl;
    // Where "Follow the incident" leads; empty: no such action.
    QString communityUrl;
};

// The sign-in and registration form: field contents, mode, local checks,
// the reachability check before anything is sent, and the navigation once the
// account is signed in. Errors live in the account state, so a message set by
// a check and one from the backend show in the same place.
class LoginViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY confirmationChanged)
    Q_PROPERTY(bool registrationMode READ registrationMode NOTIFY registrationModeChanged)
    Q_PROPERTY(bool obscure READ obscure NOTIFY obscureChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(int passwordStrength READ passwordStrength NOTIFY passwordChanged)
    Q_PROPERTY(QString strengthLabel READ strengthLabel NOTIFY passwordChanged)
    Q_PROPERTY(QString strengthRole READ strengthRole NOTIFY passwordChanged)
    Q_PROPERTY(bool hasCommunityLink READ hasCommunityLink CONSTANT)
public:
    explicit LoginViewModel(LoginDependencies deps, QObject* parent = nullptr);
    ~LoginViewModel() override;

    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    QString confirmation() const { return m_confirmation; }
    void setConfirmation(const QString& confirmation);
    bool registrationMode() const { return m_registrationMode; }
    bool obscure() const { return m_obscure; }
    bool loading() const { return m_loading; }
    QString error() const;
    int passwordStrength() const;
    QString strengthLabel() const;
    QString strengthRole() const;
    bool hasCommunityLink() const;

    // The button and the last field's Enter; runs handleSubmit.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void toggleMode();
    Q_INVOKABLE void toggleObscure();
    Q_INVOKABLE void openCommunity();

    // Checks the fields, probes the backend, then signs in or registers.
    // A submission while one runs (probe or request) is ignored.
    QCoro::Task<void> handleSubmit();

Q_SIGNALS:
    void emailChanged();
    void passwordChanged();
    void confirmationChanged();
    void registrationModeChanged();
    void obscureChanged();
    void loadingChanged();
    void errorChanged();
    // Replace the current location with `path`.
    void navigate(const QString& path);
    // The backend did not answer the probe: a lasting notice with an action.
    void serversUnreachable(const QString& message, const QString& actionLabel);

private:
    void setLoading(bool loading);
    void onAuthChanged();

    LoginDependencies m_deps;
    QString m_email;
    QString m_password;
    QString m_confirmation;
    bool m_registrationMode = false;
    bool m_obscure = true;
    bool m_loading = false;
    bool m_submitting = false;
    bool m_submittedAsRegistration = false;
    QString m_lastError;
};

}  // namespace tavix
