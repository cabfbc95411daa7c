/*
 * Keeps the record of synced sources as one JSON array of "profile:source" texts under a single
 * preference key. Both operations first decode the whole array through storedPairs(); the writer
 * then adds its pair and stores the array back whole, while the reader filters it by profile.
 * Nothing is cached in memory, so a call works on what the store holds at that moment.
 */
#include "core/sources/profile_sync_tracker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <stdexcept>

namespace tavix {

namespace {

// The text elements of the stored list, in order; empty for a missing or
// malformed entry.
QStringList storedPairs(const PreferenceStore& preferences) {
    const auto text = preferences.getString(QString::fromLatin1(ProfileSyncTracker::kPreferenceKey));
    if (!text)
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    QStringList pairs;
    for (const QJsonValue& value : document.array()) {
        // Elements that are not text and repeated pairs are dropped here, so the next write also
        // removes them from the stored list.
        if (value.isString() && !pairs.contains(value.toString()))
            pairs.append(value.toString());
    }
    return pairs;
}

}  // namespace

ProfileSyncTracker::ProfileSyncTracker(std::shared_ptr<PreferenceStore> preferences)
    : m_preferences(std::move(preferences)) {}

QCoro::Task<void> ProfileSyncTracker::markSyncedForProfile(QString profileId, QString sourceId) {
    // Read, change and write with no wait in between: two records started
    // together both end up in the list.
    auto preferences = m_preferences;
    QStringList pairs = storedPairs(*preferences);
    const QString pair = profileId + QLatin1Char(':') + sourceId;
    if (!pairs.contains(pair))
        pairs.append(pair);
    const QString json =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(pairs)).toJson(QJsonDocument::Compact));
    auto writing = preferences->setString(QString::fromLatin1(kPreferenceKey), json);
    // The local shared pointer lives in the coroutine frame and keeps the store alive across this
    // wait, even if the tracker is destroyed meanwhile.
    if (!co_await writing)
        throw std::runtime_error("the synced-sources record could not be stored");
}

QCoro::Task<QSet<QString>> ProfileSyncTracker::getSyncedSourceIdsForProfile(QString profileId) {
    // The colon belongs to the prefix so that profile "p1" does not match "p10:s3"; from "p1:s3"
    // the cut below leaves "s3".
    const QString prefix = profileId + QLatin1Char(':');
    QSet<QString> ids;
    for (const QString& pair : storedPairs(*m_preferences)) {
        if (pair.startsWith(prefix))
            ids.insert(pair.mid(prefix.size()));
    }
    co_return ids;
}

}  // namespace tavix
