/*
 * Keeps the subtitle account state in step with what the client has stored and publishes each
 * change through setState(). Restore, login and logout do their client or storage work under
 * m_changing, so these three never interleave; quota updates run outside it. Coroutines that touch
 * the notifier after an await hold a QPointer to it and stop if it was destroyed meanwhile. An
 * anonymous state is built afresh from the stored quota, while a connected one carries the
 * anonymous figures along.
 */
#include "core/opensubtitles/open_subtitles_account.h"

#include <QPointer>
#include <QTimer>

#include "base/async/spawn.h"
#include "base/logging/app_logger.h"

namespace tavix {

namespace {

constexpr auto kOsAccountLogTag = "os";

// Rethrows the exception to find its type, so the pointer must not be null; callers pass
// std::current_exception() from inside a catch block.
QString osAccountErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

OsAuthState osAnonymousState(const OsAnonQuota& quota) {
    OsAuthState state;
    state.anonRemaining = quota.remaining;
    state.anonAllowed = quota.allowed;
    state.anonResetTime = quota.resetTime;
    return state;
}

}  // namespace

// An empty argument means keep, so this cannot clear a value: with a username set, passing
// std::nullopt leaves it set. Clearing takes a fresh state, as osAnonymousState() makes.
OsAuthState OsAuthState::copyWith(std::optional<bool> isLoggedIn_, std::optional<QString> username_,
                                  std::optional<OsUser> user_, std::optional<qint64> anonRemaining_,
                                  std::optional<QDateTime> anonResetTime_) const {
    OsAuthState copy = *this;
    if (isLoggedIn_)
        copy.isLoggedIn = *isLoggedIn_;
    if (username_)
        copy.username = username_;
    if (user_)
        copy.user = user_;
    if (anonRemaining_)
        copy.anonRemaining = *anonRemaining_;
    if (anonResetTime_)
        copy.anonResetTime = anonResetTime_;
    return copy;
}

OpenSubtitlesNotifier::OpenSubtitlesNotifier(std::shared_ptr<OpenSubtitlesClient> client, QObject* parent)
    : StateNotifier<OsAuthState>(OsAuthState{}, parent), m_client(std::move(client)) {}

void OpenSubtitlesNotifier::start() {
    if (m_started)
        return;
    m_started = true;
    // Runs from the event loop, after the caller has returned to it; `this` as context drops the
    // call if the notifier is destroyed first.
    QTimer::singleShot(0, this, [this] { spawn(restore(), QStringLiteral("subtitle account restore")); });
}

QCoro::Task<void> OpenSubtitlesNotifier::restore() {
    QPointer<OpenSubtitlesNotifier> self(this);
    bool connected = false;
    try {
        // Only the reading of stored values holds the lock; the quota refresh below comes after
        // its release, so a slow service does not hold up a login.
        co_await m_changing.protect([&]() -> QCoro::Task<void> { co_await restoreStored(); });
        connected = self && state().isLoggedIn;
    } catch (...) {
        AppLogger::instance().error(QLatin1String(kOsAccountLogTag),
                                    QStringLiteral("init failed: ") + osAccountErrorText(std::current_exception()));
    }
    if (self && connected)
        co_await refreshQuota();
}

QCoro::Task<void> OpenSubtitlesNotifier::restoreStored() {
    QPointer<OpenSubtitlesNotifier> self(this);
    const auto storage = m_client->storage();
    // Set before the secure store is read, and left standing when no token is found.
    setState(osAnonymousState(storage->getAnonQuota()));
    const std::optional<QString> token = co_await storage->getJwt();
    const std::optional<QString> username = co_await storage->getUsername();
    if (!self || !token)
        co_return;
    OsAuthState connected = state();
    connected.isLoggedIn = true;
    connected.username = username;
    setState(std::move(connected));
}

QCoro::Task<void> OpenSubtitlesNotifier::refreshQuota() {
    if (!state().isLoggedIn)
        co_return;
    QPointer<OpenSubtitlesNotifier> self(this);
    try {
        const std::optional<OsUser> user = co_await m_client->fetchUser();
        if (self && user)
            setState(state().copyWith(std::nullopt, std::nullopt, *user));
    } catch (...) {
        AppLogger::instance().warning(QLatin1String(kOsAccountLogTag), QStringLiteral("quota refresh failed: ") +
                                                                  osAccountErrorText(std::current_exception()));
    }
}

QCoro::Task<void> OpenSubtitlesNotifier::login(QString username, QString password) {
    QPointer<OpenSubtitlesNotifier> self(this);
    co_await m_changing.protect([&]() -> QCoro::Task<void> {
        // The old state stays until the service has accepted the credentials; if this throws,
        // nothing below runs.
        const OsUser user = co_await m_client->login(username, password);
        if (!self)
            co_return;
        OsAuthState connected;
        connected.isLoggedIn = true;
        connected.username = username;
        connected.user = user;
        connected.anonRemaining = state().anonRemaining;
        connected.anonAllowed = state().anonAllowed;
        connected.anonResetTime = state().anonResetTime;
        setState(std::move(connected));
    });
}

QCoro::Task<void> OpenSubtitlesNotifier::logout() {
    QPointer<OpenSubtitlesNotifier> self(this);
    co_await m_changing.protect([&]() -> QCoro::Task<void> {
        co_await m_client->logout();
        // The client's logout has emptied the storage by now, so the quota read here is the
        // default allowance.
        if (self)
            setState(osAnonymousState(m_client->storage()->getAnonQuota()));
    });
}

QCoro::Task<void> OpenSubtitlesNotifier::onDownloadCompleted(qint64 remaining,
                                                             std::optional<QDateTime> resetTime) {
    // A connected account's quota is updated in memory only, and not at all until a user record
    // has been loaded.
    if (state().isLoggedIn) {
        if (state().user)
            setState(
                state().copyWith(std::nullopt, std::nullopt, state().user->copyWith(remaining, resetTime)));
        co_return;
    }
    QPointer<OpenSubtitlesNotifier> self(this);
    const qint64 allowed = state().anonAllowed;
    // Stored before it is shown: a failed write throws and leaves the state as it was.
    co_await m_client->storage()->saveAnonQuota(allowed, remaining, resetTime);
    // Without a reset time the earlier one stays, here as in the storage.
    if (self)
        setState(state().copyWith(std::nullopt, std::nullopt, std::nullopt, remaining, resetTime));
}

}  // namespace tavix
