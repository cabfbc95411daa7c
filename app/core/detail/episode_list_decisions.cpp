/*
 * Decides how a series' episodes are shown and which of them are to be marked, from three inputs:
 * the season list, the last playback record and the set of watched keys. The functions are pure,
 * so the controller can call them again whenever an input changes. Watched state comes from the
 * key set, while the record tells which episode is under way.
 */
#include "core/detail/episode_list_decisions.h"

#include <QJsonObject>

#include "core/history/history_writes.h"

namespace tavix {

namespace {

// The key is made of season and episode number, not the id, so two entries with the same numbers
// share one mark.
bool isWatched(const EpisodeDetail& e, const QSet<QString>& watchedKeys) {
    return watchedKeys.contains(watchedEpisodeKey(e.seasonNumber, e.episodeNumber));
}

QJsonObject batchEntry(const EpisodeDetail& e) {
    return QJsonObject{{QStringLiteral("episode_id"), e.id},
                       {QStringLiteral("season"), e.seasonNumber},
                       {QStringLiteral("episode_num"), e.episodeNumber}};
}

// A record of an episode under way: past 10 s and not completed.
bool underWay(const std::optional<ChannelProgress>& progress) {
    return progress && progress->progressSeconds() > 10 && !progress->isCompleted();
}

}  // namespace

std::optional<int> initialSeasonIndex(const QList<EpisodeSeason>& seasons,
                                      const std::optional<ChannelProgress>& progress,
                                      const QSet<QString>& watchedKeys) {
    // A record without an episode id or season cannot name a season. If its season is not in the
    // list, the search for an unwatched episode below decides.
    if (underWay(progress) && progress->lastEpisodeId() && progress->lastSeason())
        for (int i = 0; i < seasons.size(); ++i)
            if (seasons[i].seasonNumber == *progress->lastSeason())
                return i;
    // A season without episodes is passed over, since it has nothing unwatched.
    for (int i = 0; i < seasons.size(); ++i)
        for (const EpisodeDetail& e : seasons[i].episodes)
            if (!isWatched(e, watchedKeys))
                return i;
    return std::nullopt;
}

EpisodeMarks episodeMarksOf(const EpisodeDetail& episode, const std::optional<ChannelProgress>& progress,
                            const QSet<QString>& watchedKeys) {
    EpisodeMarks marks;
    marks.watched = isWatched(episode, watchedKeys);
    // An empty optional compares unequal to a number, so a record without season or episode
    // matches nothing. Unlike in underWay(), the completed flag plays no part.
    marks.inProgress = !marks.watched && progress && progress->lastSeason() == episode.seasonNumber &&
                       progress->lastEpisode() == episode.episodeNumber && progress->progressSeconds() > 10;
    // An unknown duration leaves the fraction at 0 and avoids a division by zero; 600 s of 2400 s
    // gives 0.25.
    if (marks.inProgress && progress->durationSeconds() > 0)
        marks.progress = double(progress->progressSeconds()) / double(progress->durationSeconds());
    return marks;
}

QString episodeTag(qint64 season, qint64 episode) {
    return QStringLiteral("S%1 \u00B7 E%2")
        .arg(season, 2, 10, QLatin1Char('0'))
        .arg(episode, 2, 10, QLatin1Char('0'));
}

QString episodeThumbnail(const EpisodeDetail& episode, const QString& fallbackImage) {
    if (episode.imageUrl && !episode.imageUrl->isEmpty())
        return *episode.imageUrl;
    return fallbackImage;
}

// The season is compared too, so a record from another season does not pull the focus. The result
// is also 0 for an empty list, so it is not proof that a row exists.
int targetEpisodeIndex(const QList<EpisodeDetail>& seasonEpisodes,
                       const std::optional<ChannelProgress>& progress, const QSet<QString>& watchedKeys) {
    if (underWay(progress))
        for (int i = 0; i < seasonEpisodes.size(); ++i)
            if (progress->lastSeason() == seasonEpisodes[i].seasonNumber &&
                progress->lastEpisode() == seasonEpisodes[i].episodeNumber)
                return i;
    for (int i = 0; i < seasonEpisodes.size(); ++i)
        if (!isWatched(seasonEpisodes[i], watchedKeys))
            return i;
    return 0;
}

QJsonArray earlierUnwatchedEpisodes(const QList<EpisodeSeason>& seasons, const EpisodeDetail& episode,
                                    const QSet<QString>& watchedKeys) {
    QJsonArray earlier;
    for (const EpisodeSeason& season : seasons)
        for (const EpisodeDetail& e : season.episodes) {
            // Compared by number, so the order of the list does not matter. For S02E03 this takes
            // all of season 1 plus S02E01 and S02E02.
            const bool before =
                season.seasonNumber < episode.seasonNumber ||
                (season.seasonNumber == episode.seasonNumber && e.episodeNumber < episode.episodeNumber);
            if (before && !isWatched(e, watchedKeys))
                earlier.append(batchEntry(e));
        }
    return earlier;
}

QJsonArray unwatchedEpisodes(const QList<EpisodeSeason>& seasons, const QSet<QString>& watchedKeys) {
    QJsonArray missing;
    for (const EpisodeSeason& season : seasons)
        for (const EpisodeDetail& e : season.episodes)
            if (!isWatched(e, watchedKeys))
                missing.append(batchEntry(e));
    return missing;
}

bool isTitleWatched(bool panelSeries, const std::optional<ChannelProgress>& progress,
                    const std::optional<QList<EpisodeSeason>>& seasons,
                    const std::optional<QSet<QString>>& watchedKeys) {
    if (panelSeries && seasons && watchedKeys) {
        qsizetype total = 0;
        for (const EpisodeSeason& season : *seasons)
            total += season.episodes.size();
        // Only the counts are compared: of 10 episodes, 9 keys are not enough and 10 are. An empty
        // series is not watched, though 0 >= 0 would hold.
        return total > 0 && watchedKeys->size() >= total;
    }
    return progress && progress->isCompleted();
}

}  // namespace tavix
