/*
 * Reads an episode's saved position, judges whether it is finished, and builds and checks batch
 * keys.
 */
#include "core/history/batch_progress_entry.h"

#include "models/json_reader.h"
#include "models/watch_progress_rules.h"

namespace tavix {

BatchProgressEntry BatchProgressEntry::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    const qint64 progress = r.requiredInteger("progress_seconds");
    const qint64 duration = r.requiredInteger("duration_seconds");
    return BatchProgressEntry(progress, duration);
}

bool BatchProgressEntry::isCompleted() const {
    // Keeps a zero or negative duration out of the division; 1800 of 2000 seconds gives 0.9 and
    // counts as completed.
    if (m_durationSeconds < 1)
        return false;
    return watchProgress::isCompleted(static_cast<double>(m_progressSeconds) /
                                      static_cast<double>(m_durationSeconds));
}

QString batchProgressKey(const QStringList& ids) {
    return ids.join(QLatin1Char(','));
}

bool batchKeyHasIds(const QString& key) {
    // Joining only empty ids gives a key like ",,", which leaves no piece here.
    return !key.split(QLatin1Char(','), Qt::SkipEmptyParts).isEmpty();
}

}  // namespace tavix
