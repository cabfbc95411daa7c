/*
 * Parses an item's progress record and derives from it whether the item is finished or was ever
 * started.
 */
#include "core/history/channel_progress.h"

#include "models/json_reader.h"
#include "models/watch_progress_rules.h"

namespace tavix {

ChannelProgress ChannelProgress::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    Fields f;
    f.progressSeconds = r.requiredInteger("progress_seconds");
    f.durationSeconds = r.requiredInteger("duration_seconds");
    f.lastEpisodeId = r.optionalString("last_episode_id");
    f.lastSeason = r.optionalInteger("last_season");
    f.lastEpisode = r.optionalInteger("last_episode");
    f.watchedEpisodeCount = r.optionalInteger("watched_episode_count").value_or(0);
    f.totalEpisodeCount = r.optionalInteger("total_episode_count").value_or(0);
    f.manuallyWatched = r.boolOr("manually_watched", false);
    // Read for the type check alone: a number here rejects the whole record.
    r.optionalString("last_episode_title");
    r.optionalString("last_episode_stream_url");
    return ChannelProgress(std::move(f));
}

bool ChannelProgress::isCompleted() const {
    if (m_f.manuallyWatched)
        return true;
    // A known total decides alone: 9 of 10 episodes is unfinished even with the last position at
    // its end.
    if (m_f.totalEpisodeCount >= 1)
        return m_f.watchedEpisodeCount >= m_f.totalEpisodeCount;
    // Without a total, a single watched episode rules completion out, whatever the ratio.
    return m_f.watchedEpisodeCount < 1 && watchProgress::isCompleted(progressPercent());
}

double ChannelProgress::progressPercent() const {
    // Keeps a zero or negative duration from being divided by.
    if (m_f.durationSeconds < 1)
        return 0.0;
    return static_cast<double>(m_f.progressSeconds) / static_cast<double>(m_f.durationSeconds);
}

bool ChannelProgress::hasAnyHistory() const {
    return m_f.progressSeconds > 0 || m_f.watchedEpisodeCount > 0 || m_f.manuallyWatched || isCompleted();
}

}  // namespace tavix
