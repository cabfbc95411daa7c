#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace tavix {

// The position of one episode in a batch progress answer. Immutable.
class BatchProgressEntry {
public:
    BatchProgressEntry(qint64 progressSeconds, qint64 durationSeconds)
        : m_progressSeconds(progressSeconds), m_durationSeconds(durationSeconds) {}

    // "progress_seconds" and "duration_seconds", both required integers.
    // Throws JsonReadError.
    static BatchProgressEntry fromJson(const QJsonObject& json, const QString& path = QString());

    qint64 progressSeconds() const { return m_progressSeconds; }
    qint64 durationSeconds() const { return m_durationSeconds; }
    // A ratio of 0.9 or more (0 when the duration is below 1 s).
    bool isCompleted() const;

    bool operator==(const BatchProgressEntry& other) const = default;

private:
    qint64 m_progressSeconds;
    qint64 m_durationSeconds;
};

// The key of a batch progress read: the ids joined with "," in the given
// order, empty ones included.
QString batchProgressKey(const QStringList& ids);

// Whether the key names at least one id (a non-empty piece between commas).
bool batchKeyHasIds(const QString& key);

}  // namespace tavix
