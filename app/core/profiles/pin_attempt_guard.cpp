/*
 * Turns wrong PINs and backend refusals into a lock time for each profile. All profiles share one
 * JSON object under a single preference key: each change reads the whole object, replaces or
 * removes one entry and writes it back. Nothing is cached here, so every query reads the store and
 * compares with the clock.
 */
#include "core/profiles/pin_attempt_guard.h"

#include <QJsonDocument>
#include <algorithm>

#include "base/async/spawn.h"
#include "base/storage/preference_store.h"
#include "base/time/clock.h"

namespace tavix {

PinAttemptGuard::PinAttemptGuard(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<Clock> clock)
    : m_preferences(std::move(preferences)), m_clock(std::move(clock)) {}

std::optional<std::chrono::seconds> PinAttemptGuard::lockAfter(int failures) {
    if (failures < kFreeAttempts)
        return std::nullopt;
    // Five failures give 30 s, six 60 s, nine 480 s; ten would give 960 s and is cut to 900 s. The
    // limit of 16 keeps the shift in range for any count.
    const int doublings = std::min(failures - kFreeAttempts, 16);
    const auto length = kFirstLock * (qint64(1) << doublings);
    return std::min<std::chrono::seconds>(length, kMaxLock);
}

QJsonObject PinAttemptGuard::all() const {
    const auto text = m_preferences->getString(QLatin1String(kKey));
    if (!text)
        return {};
    return QJsonDocument::fromJson(text->toUtf8()).object();
}

PinAttemptGuard::Entry PinAttemptGuard::entry(const QString& profileId) const {
    const QJsonObject stored = all().value(profileId).toObject();
    Entry result;
    // A missing entry reads as no failures and no lock; a negative stored count is raised to 0.
    result.failures = std::max(0, stored.value(QLatin1String("failures")).toInt());
    result.lockedUntilMs = qint64(stored.value(QLatin1String("locked_until_ms")).toDouble());
    return result;
}

void PinAttemptGuard::store(const QString& profileId, const std::optional<Entry>& entry) {
    QJsonObject everything = all();
    if (entry) {
        everything.insert(profileId,
                          QJsonObject{{QStringLiteral("failures"), entry->failures},
                                      {QStringLiteral("locked_until_ms"), double(entry->lockedUntilMs)}});
    } else {
        everything.remove(profileId);
    }
    const QString text = QString::fromUtf8(QJsonDocument(everything).toJson(QJsonDocument::Compact));
    // Memory holds the change at once; the disk follows.
    spawn(m_preferences->setString(QLatin1String(kKey), text), QStringLiteral("pin attempts"));
}

std::optional<qint64> PinAttemptGuard::secondsLocked(const QString& profileId) const {
    const qint64 left = entry(profileId).lockedUntilMs - m_clock->nowMs();
    if (left <= 0)
        return std::nullopt;
    // Rounds up, so 1 ms left still reads as 1 s and 1500 ms as 2 s.
    return (left + 999) / 1000;
}

void PinAttemptGuard::recordFailure(const QString& profileId) {
    Entry current = entry(profileId);
    ++current.failures;
    // Below the threshold only the count changes and lockedUntilMs keeps its old value.
    if (const auto lock = lockAfter(current.failures))
        current.lockedUntilMs = m_clock->nowMs() + std::chrono::milliseconds(*lock).count();
    store(profileId, current);
}

void PinAttemptGuard::recordRefusal(const QString& profileId, std::optional<qint64> retryAfterSeconds) {
    Entry current = entry(profileId);
    // Raised to the threshold, so the next wrong PIN counts as at least the sixth and locks for 60
    // s or more.
    current.failures = std::max(current.failures, kFreeAttempts);
    const qint64 seconds =
        std::clamp<qint64>(retryAfterSeconds.value_or(kFirstLock.count()), 1, kMaxLock.count());
    // Takes the later of both ends: a short refusal doesn't cut a longer lock that is already
    // running.
    current.lockedUntilMs = std::max(current.lockedUntilMs, m_clock->nowMs() + seconds * 1000);
    store(profileId, current);
}

void PinAttemptGuard::recordSuccess(const QString& profileId) {
    store(profileId, std::nullopt);
}

}  // namespace tavix
