#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrlQuery>
#include <optional>

#include "core/history/watch_next_service.h"

namespace tavix {

// "season:episode", both in decimal: how a watched episode is named.
QString watchedEpisodeKey(qint64 season, qint64 episode);

// One progress save of the player (or a reset of a title's position).
struct ProgressWrite {
    QString channelId;
    qint64 progressSeconds = 0;
    qint64 durationSeconds = 0;
    std::optional<QString> episodeId;
    std::optional<qint64> episodeSeason;
    std::optional<qint64> episodeNumber;
    std::optional<QString> episodeTitle;
    std::optional<QString> episodeStreamUrl;
    bool force = false;
    std::optional<bool> manuallyWatched;
};

// The body of a progress save, the identity merged in last. The episode's
// stream address is sent only when it carries no provider credentials: the
// body may wait in the offline queue on disk, and the episode id already
// names the episode.
QJsonObject progressBody(const ProgressWrite& write, const QJsonObject& identity);

// Keys of `extra` copied over `body` (the identity of a history call).
QJsonObject mergedBody(QJsonObject body, const QJsonObject& extra);

// "progress:<channel id>:<episode id or nothing>"; queued saves with one key
// replace each other.
QString progressDedupeKey(const QString& channelId, const std::optional<QString>& episodeId);

// The query of an episode's unmark: season, episode and, of the identity,
// only the TMDB id and the source reference (never the type or the name).
QUrlQuery episodeUnmarkQuery(qint64 season, qint64 episode, const QJsonObject& identity);

// The keys of every episode object ({"season", "episode_num"}) of a batch;
// objects without both numbers name no key.
QStringList episodeKeysOf(const QJsonArray& episodes);

// Where a series stands, as the series button records it.
struct ResumePointer {
    QString seriesChannelId;
    qint64 season = 0;
    qint64 episode = 0;
    qint64 progressSeconds = 0;
    qint64 durationSeconds = 0;
    qint64 totalEpisodeCount = 0;
    std::optional<QString> episodeId;
    std::optional<QString> episodeTitle;
    bool markComplete = false;
};
QJsonObject resumePointerBody(const ResumePointer& pointer, const QJsonObject& identity);

// The total-episode-count body, or none when nothing is to be sent (count not
// above 0, or an identity without TMDB id or source).
std::optional<QJsonObject> totalEpisodeCountBody(qint64 count, const QJsonObject& identity);

// What a progress save hands the watch-next hook.
struct WatchNextChange {
    enum class Kind { Nothing, Remove, Upsert };
    Kind kind = Kind::Nothing;
    WatchNextEntry entry;
};

// The display texts of the item the hook is told about.
struct WatchNextItemTexts {
    QString title;
    QString image;
    QString description;
};

WatchNextChange watchNextChangeFor(const ProgressWrite& write, const WatchNextItemTexts& texts);

}  // namespace tavix
