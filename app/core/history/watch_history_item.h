#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "models/channel.h"

namespace tavix {

class AppLocalizations;

// One row of the current profile's watch history. Immutable.
class WatchHistoryItem {
public:
    struct Fields {
        Channel channel;
        qint64 progressSeconds = 0;
        qint64 durationSeconds = 0;
        QDateTime watchedAt{};
        std::optional<qint64> lastSeason{};
        std::optional<qint64> lastEpisode{};
        qint64 watchedEpisodeCount = 0;
        qint64 totalEpisodeCount = 0;
        bool manuallyWatched = false;
    };

    explicit WatchHistoryItem(Fields fields) : m_f(std::move(fields)) {}

    // A history row of the backend: "channel" (object), "progress_seconds",
    // "duration_seconds" (integers) and "watched_at" (ISO-8601) required; the
    // episode fields optional. "last_episode_id", "last_episode_title" and
    // "last_episode_stream_url" must be text or null (they are checked, not
    // kept). Throws JsonReadError.
    static WatchHistoryItem fromJson(const QJsonObject& json, const QString& path = QString());
    // A virtual row already resolved to `channel`: its numbers are read
    // leniently (any number, truncated; 0 or none when absent), only
    // "watched_at" is required. Throws JsonReadError.
    static WatchHistoryItem fromVirtualRow(Channel channel, const QJsonObject& row,
                                           const QString& path = QString());

    const Channel& channel() const { return m_f.channel; }
    qint64 progressSeconds() const { return m_f.progressSeconds; }
    qint64 durationSeconds() const { return m_f.durationSeconds; }
    const QDateTime& watchedAt() const { return m_f.watchedAt; }
    const std::optional<qint64>& lastSeason() const { return m_f.lastSeason; }
    const std::optional<qint64>& lastEpisode() const { return m_f.lastEpisode; }
    qint64 watchedEpisodeCount() const { return m_f.watchedEpisodeCount; }
    qint64 totalEpisodeCount() const { return m_f.totalEpisodeCount; }
    bool manuallyWatched() const { return m_f.manuallyWatched; }

    // Position over duration; 0 when the duration is below 1 s.
    double progressRatio() const;
    // Films and live items: ratio of 0.9 or more (a manual mark does not
    // count). Series: the manual mark, else every known episode watched, else
    // (no total) only an unstarted episode count with a ratio of 0.9 or more.
    bool isCompleted() const;
    bool isSeriesInProgress() const;
    bool shouldAppearInContinueWatching() const;
    // Duration minus position, within 0..duration.
    qint64 remainingSeconds() const;
    // "S01E12", "E03", or none without an episode number.
    std::optional<QString> episodeTag() const;
    // "1h 1min left", "<1min left", "3 ep. watched", or the empty text.
    QString remainingTimeLabel(const AppLocalizations& texts) const;

private:
    Fields m_f;
};

}  // namespace tavix
