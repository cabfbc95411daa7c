/*
 * Persists the account token in the secure store, and the username and anonymous quota in the
 * preferences. Token and username are also cached in memory once known, while the quota is read
 * from the preferences at each call. A write reaches the store before the cache changes, so one
 * that throws leaves the cached value as it was. Numbers and times are kept as text, and text that
 * does not parse counts as absent.
 */
#include "core/opensubtitles/open_subtitles_storage.h"

#include <stdexcept>

namespace tavix {

namespace {

QString osStoreKey(const char* name) {
    return QLatin1String(name);
}

QCoro::Task<void> osStoreWrite(PreferenceStore& store, const char* name, QString value) {
    // Awaited by name: GCC 12 never frees a task awaited inside a condition.
    auto writing = store.setString(osStoreKey(name), value);
    if (!co_await writing)
        throw std::runtime_error(std::string("could not store ") + name);
}

}  // namespace

OpenSubtitlesStorage::OpenSubtitlesStorage(std::shared_ptr<PreferenceStore> preferences,
                                           std::shared_ptr<SecureStore> secure, std::shared_ptr<Clock> clock)
    : m_preferences(std::move(preferences)), m_secure(std::move(secure)), m_clock(std::move(clock)) {}

// An empty result is not remembered, so while no token is known each call asks the secure store
// again.
QCoro::Task<std::optional<QString>> OpenSubtitlesStorage::getJwt() {
    // Returned as a copy: a returned member would be moved out of.
    if (!m_jwt)
        m_jwt = co_await m_secure->read(osStoreKey(kJwtKey));
    std::optional<QString> token = m_jwt;
    co_return token;
}

QCoro::Task<void> OpenSubtitlesStorage::saveJwt(QString token) {
    co_await m_secure->write(osStoreKey(kJwtKey), token);
    m_jwt = std::move(token);
}

QCoro::Task<void> OpenSubtitlesStorage::clearJwt() {
    co_await m_secure->remove(osStoreKey(kJwtKey));
    m_jwt.reset();
}

QCoro::Task<std::optional<QString>> OpenSubtitlesStorage::getUsername() {
    if (!m_username)
        m_username = m_preferences->getString(osStoreKey(kUsernameKey));
    std::optional<QString> username = m_username;
    co_return username;
}

QCoro::Task<void> OpenSubtitlesStorage::saveUsername(QString username) {
    co_await osStoreWrite(*m_preferences, kUsernameKey, username);
    m_username = std::move(username);
}

// The text "7" gives 7; "7x" gives nothing, and the caller's fallback applies.
std::optional<qint64> OpenSubtitlesStorage::storedInteger(const char* name) const {
    const std::optional<QString> text = m_preferences->getString(osStoreKey(name));
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// With 2 of 5 remaining and a reset time in the past, this returns 5 of 5 and no reset time. Up to
// and including the reset instant the stored 2 stands, as it does when there is no valid reset
// time.
OsAnonQuota OpenSubtitlesStorage::getAnonQuota() const {
    const qint64 allowed = storedInteger(kAnonAllowedKey).value_or(kDefaultAnonAllowed);
    std::optional<QDateTime> reset;
    if (const auto text = m_preferences->getString(osStoreKey(kAnonResetKey))) {
        const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
        if (parsed.isValid())
            reset = parsed;
    }
    // A period that has ended gives the full allowance; the stored values are
    // left for the next download to overwrite.
    if (reset && m_clock->now() > *reset)
        return OsAnonQuota{allowed, allowed, std::nullopt};
    return OsAnonQuota{allowed, storedInteger(kAnonRemainingKey).value_or(allowed), reset};
}

QCoro::Task<void> OpenSubtitlesStorage::saveAnonQuota(qint64 allowed, qint64 remaining,
                                                      std::optional<QDateTime> resetTime) {
    co_await osStoreWrite(*m_preferences, kAnonRemainingKey, QString::number(remaining));
    co_await osStoreWrite(*m_preferences, kAnonAllowedKey, QString::number(allowed));
    // Without a reset time the stored one is left in place. The format must match the one
    // getAnonQuota() parses.
    if (resetTime)
        co_await osStoreWrite(*m_preferences, kAnonResetKey, resetTime->toString(Qt::ISODateWithMs));
}

QCoro::Task<void> OpenSubtitlesStorage::clearAnonQuota() {
    co_await m_preferences->remove(osStoreKey(kAnonAllowedKey));
    co_await m_preferences->remove(osStoreKey(kAnonRemainingKey));
    co_await m_preferences->remove(osStoreKey(kAnonResetKey));
}

// The token goes first, so a failure in a later step does not leave the account connected. The
// cached username is dropped as well, or getUsername() would go on returning it after the removal.
QCoro::Task<void> OpenSubtitlesStorage::clear() {
    co_await clearJwt();
    co_await clearAnonQuota();
    co_await m_preferences->remove(osStoreKey(kUsernameKey));
    m_username.reset();
}

}  // namespace tavix
