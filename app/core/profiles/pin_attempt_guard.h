#pragma once

#include <QJsonObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace tavix {

class Clock;
class PreferenceStore;

// Bounds the PIN attempts of each profile: after kFreeAttempts wrong PINs in
// a row, unlocking waits 30 s, doubling with every further wrong PIN up to
// 15 min; a right PIN forgets the count. A refusal of the backend that names
// its own wait (429 with Retry-After) counts the same way. Kept per profile
// id in the preference store with the clock's times, so neither closing the
// dialog nor restarting the app starts the count afresh.
class PinAttemptGuard {
public:
    static constexpr auto kKey = "profile_pin_attempts";
    static constexpr int kFreeAttempts = 5;
    static constexpr std::chrono::seconds kFirstLock{30};
    static constexpr std::chrono::seconds kMaxLock{15 * 60};

    PinAttemptGuard(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<Clock> clock);

    // Whole seconds (rounded up) until the profile may be tried again; none
    // when it may be tried now.
    std::optional<qint64> secondsLocked(const QString& profileId) const;
    // A wrong PIN.
    void recordFailure(const QString& profileId);
    // The backend refused to try, for `retryAfterSeconds` (none: the first
    // lock length).
    void recordRefusal(const QString& profileId, std::optional<qint64> retryAfterSeconds);
    // A right PIN.
    void recordSuccess(const QString& profileId);

    // The wait after the n-th wrong PIN in a row (none below the threshold).
    static std::optional<std::chrono::seconds> lockAfter(int failures);

private:
    struct Entry {
        int failures = 0;
        qint64 lockedUntilMs = 0;
    };
    Entry entry(const QString& profileId) const;
    void store(const QString& profileId, const std::optional<Entry>& entry);
    QJsonObject all() const;

    std::shared_ptr<PreferenceStore> m_preferences;
    std::shared_ptr<Clock> m_clock;
};

}  // namespace tavix
