#pragma once

#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "core/detail/series_episodes.h"
#include "core/history/channel_progress.h"

namespace tavix {

// The season the episode list opens on: the season of the episode under way,
// else the first season with an unwatched episode; none (reads as the first)
// when every episode is watched.
std::optional<int> initialSeasonIndex(const QList<EpisodeSeason>& seasons,
                                      const std::optional<ChannelProgress>& progress,
                                      const QSet<QString>& watchedKeys);

// How an episode shows in the list.
struct EpisodeMarks {
    bool watched = false;
    // The record's episode, above 10 s and not watched.
    bool inProgress = false;
    // Position over duration of the episode under way; 0 otherwise.
    double progress = 0;

    bool operator==(const EpisodeMarks&) const = default;
};

EpisodeMarks episodeMarksOf(const EpisodeDetail& episode, const std::optional<ChannelProgress>& progress,
                            const QSet<QString>& watchedKeys);

// "S01 · E03".
QString episodeTag(qint64 season, qint64 episode);

// The episode's own picture, else the page's.
QString episodeThumbnail(const EpisodeDetail& episode, const QString& fallbackImage);

// The TV panel's row that takes focus in a season: the episode under way,
// else the first unwatched, else the first.
int targetEpisodeIndex(const QList<EpisodeDetail>& seasonEpisodes,
                       const std::optional<ChannelProgress>& progress, const QSet<QString>& watchedKeys);

// The unwatched episodes before `episode` (earlier seasons, then earlier
// numbers of its season), each {"episode_id", "season", "episode_num"}.
QJsonArray earlierUnwatchedEpisodes(const QList<EpisodeSeason>& seasons, const EpisodeDetail& episode,
                                    const QSet<QString>& watchedKeys);

// Every unwatched episode of the series, in order, in the same form.
QJsonArray unwatchedEpisodes(const QList<EpisodeSeason>& seasons, const QSet<QString>& watchedKeys);

// Whether a title counts as watched. A panel series counts its watched
// episodes once both its seasons and its watched set are known; anything
// else (and a series still loading) asks its record.
bool isTitleWatched(bool panelSeries, const std::optional<ChannelProgress>& progress,
                    const std::optional<QList<EpisodeSeason>>& seasons,
                    const std::optional<QSet<QString>>& watchedKeys);

}  // namespace tavix
