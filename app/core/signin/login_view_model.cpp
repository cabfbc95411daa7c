/*
 * Drives one form for both sign-in and registration. handleSubmit() checks the fields, probes the
 * servers and then calls AuthNotifier, but does not read the result itself. The outcome arrives
 * through AuthNotifier's changed signal, where onAuthChanged() announces a new error text or
 * navigates. Failed field checks are set as errors on AuthNotifier too, so error() has a single
 * source.
 */
#include "core/signin/login_view_model.h"

#include "base/async/spawn.h"
#include "core/auth/auth_notifier.h"
#include "core/signin/login_rules.h"
#include "core/signin/signin_texts.h"

namespace tavix {

LoginViewModel::LoginViewModel(LoginDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    if (m_deps.auth) {
        // Records an error that already stands, so the first change that leaves it as it was does
        // not emit errorChanged().
        m_lastError = error();
        connect(m_deps.auth.data(), &NotifierBase::changed, this, &LoginViewModel::onAuthChanged);
    }
}

LoginViewModel::~LoginViewModel() = default;

void LoginViewModel::setEmail(const QString& email) {
    if (email == m_email)
        return;
    m_email = email;
    Q_EMIT emailChanged();
}

void LoginViewModel::setPassword(const QString& password) {
    if (password == m_password)
        return;
    m_password = password;
    Q_EMIT passwordChanged();
}

void LoginViewModel::setConfirmation(const QString& confirmation) {
    if (confirmation == m_confirmation)
        return;
    m_confirmation = confirmation;
    Q_EMIT confirmationChanged();
}

QString LoginViewModel::error() const {
    if (!m_deps.auth)
        return QString();
    return m_deps.auth->state().error().value_or(QString());
}

int LoginViewModel::passwordStrength() const {
    return login_rules::passwordStrength(m_password);
}

QString LoginViewModel::strengthLabel() const {
    return login_rules::strengthLabel(passwordStrength());
}

QString LoginViewModel::strengthRole() const {
    return login_rules::strengthRole(passwordStrength());
}

bool LoginViewModel::hasCommunityLink() const {
    return webAddress(m_deps.communityUrl).has_value();
}

void LoginViewModel::submit() {
    spawn(handleSubmit(), QStringLiteral("sign-in form"));
}

void LoginViewModel::toggleMode() {
    // The mode cannot change while the sign-in or registration request runs.
    if (m_loading)
        return;
    m_registrationMode = !m_registrationMode;
    setConfirmation(QString());
    Q_EMIT registrationModeChanged();
    if (m_deps.auth)
        m_deps.auth->clearError();
}

void LoginViewModel::toggleObscure() {
    m_obscure = !m_obscure;
    Q_EMIT obscureChanged();
}

void LoginViewModel::openCommunity() {
    openWebAddress(m_deps.openUrl, m_deps.communityUrl);
}

QCoro::Task<void> LoginViewModel::handleSubmit() {
    // m_submitting covers the probe and the request, while m_loading covers only the request, so a
    // second submit during the probe is stopped here.
    if (m_submitting || !m_deps.auth)
        co_return;
    const QString email = m_email.trimmed();
    // Unlike the address, the password is not trimmed: spaces around it are part of it.
    const QString password = m_password;
    if (email.isEmpty() || password.isEmpty())
        co_return;
    QPointer<AuthNotifier> auth = m_deps.auth;
    if (!login_rules::isValidEmail(email)) {
        auth->setError(signin_texts::invalidEmail());
        co_return;
    }
    // Kept in a local because toggleMode() still works during the probe, before loading is set;
    // the request must match the mode that was checked.
    const bool registering = m_registrationMode;
    if (registering) {
        if (password.size() < login_rules::kMinPasswordLength) {
            auth->setError(signin_texts::shortPassword());
            co_return;
        }
        if (m_confirmation != password) {
            auth->setError(signin_texts::passwordMismatch());
            co_return;
        }
    }

    QPointer<LoginViewModel> self(this);
    m_submitting = true;
    // Without a ping function the servers count as reachable.
    bool reachable = true;
    if (m_deps.ping) {
        auto probe = m_deps.ping();
        reachable = co_await probe;
    }
    if (!self)
        co_return;
    if (!reachable) {
        m_submitting = false;
        // The second text is empty when there is no usable community address to open.
        Q_EMIT serversUnreachable(signin_texts::serversTrouble(),
                                  hasCommunityLink() ? signin_texts::followIncident() : QString());
        co_return;
    }
    if (!auth) {
        m_submitting = false;
        co_return;
    }

    setLoading(true);
    // Set before the request, because the authenticated state can arrive while it is still
    // running, and onAuthChanged() then reads this to choose "/onboarding" or "/profiles".
    m_submittedAsRegistration = registering;
    if (registering) {
        auto request = auth->registerAccount(email, password);
        co_await request;
    } else {
        auto request = auth->login(email, password);
        co_await request;
    }
    // Navigation may already have closed the form, so no member is touched before this test.
    if (!self)
        co_return;
    m_submitting = false;
    setLoading(false);
}

void LoginViewModel::setLoading(bool loading) {
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void LoginViewModel::onAuthChanged() {
    const QString current = error();
    // The notifier signals other state changes too; the comparison limits errorChanged() to a
    // different text.
    if (current != m_lastError) {
        m_lastError = current;
        Q_EMIT errorChanged();
    }
    if (!m_deps.auth || !m_deps.auth->state().isAuthenticated())
        return;
    if (m_submittedAsRegistration) {
        m_submittedAsRegistration = false;
        Q_EMIT navigate(QStringLiteral("/onboarding"));
    } else {
        Q_EMIT navigate(QStringLiteral("/profiles"));
    }
}

}  // namespace tavix
