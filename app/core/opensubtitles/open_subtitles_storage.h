#pragma once

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/storage/preference_store.h"
#include "base/storage/secure_store.h"
#include "base/time/clock.h"
#include "core/opensubtitles/os_records.h"

namespace tavix {

// The subtitle service's small on-device state: the account token (secure
// store only), the user name typed when connecting and the anonymous quota.
// One instance lives for the run, so its memory copies of the token and the
// user name are process-wide.
class OpenSubtitlesStorage {
public:
    static constexpr auto kJwtKey = "os_jwt";
    static constexpr auto kUsernameKey = "os_username";
    static constexpr auto kAnonAllowedKey = "os_anon_allowed";
    static constexpr auto kAnonRemainingKey = "os_anon_remaining";
    static constexpr auto kAnonResetKey = "os_anon_reset";
    static constexpr qint64 kDefaultAnonAllowed = 5;

    OpenSubtitlesStorage(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<SecureStore> secure,
                         std::shared_ptr<Clock> clock);

    QCoro::Task<std::optional<QString>> getJwt();
    QCoro::Task<void> saveJwt(QString token);
    QCoro::Task<void> clearJwt();

    QCoro::Task<std::optional<QString>> getUsername();
    QCoro::Task<void> saveUsername(QString username);

    OsAnonQuota getAnonQuota() const;
    // Without a reset time the stored one stays. Throws when a value could not
    // be stored.
    QCoro::Task<void> saveAnonQuota(qint64 allowed, qint64 remaining, std::optional<QDateTime> resetTime);
    QCoro::Task<void> clearAnonQuota();
    QCoro::Task<void> clear();

private:
    std::optional<qint64> storedInteger(const char* key) const;

    std::shared_ptr<PreferenceStore> m_preferences;
    std::shared_ptr<SecureStore> m_secure;
    std::shared_ptr<Clock> m_clock;
    std::optional<QString> m_jwt;
    std::optional<QString> m_username;
};

}  // namespace tavix
