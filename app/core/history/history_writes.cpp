/*
 * Builds the bodies, queries and keys that describe history changes to the backend, and works out
 * what a progress save means for the watch-next row. The functions only compute values from their
 * arguments; sending and queueing are left to the caller. Bodies start from the write's own fields
 * and get the identity merged in last, so identity keys win a clash. Optional fields that are
 * unset are left out instead of being sent as null.
 */
#include "core/history/history_writes.h"

#include <QJsonValue>

#include "base/logging/redaction.h"

namespace tavix {

namespace {

// A position must lie above this to count as started for the hook: 10 s does not, 11 s does.
constexpr qint64 kStartedSeconds = 10;

bool holdsCredentials(const QString& address) {
    // The program's one secret finder: an address it would change carries a
    // user name, password or token.
    return redactSecrets(address) != address;
}

// Finished for the hook: strictly above 90 %.
bool finishedForHook(qint64 progress, qint64 duration) {
    // The duration is tested first, which keeps a zero duration out of the division. Of 1000 s,
    // 900 is not finished yet and 901 is.
    return duration >= 1 && static_cast<double>(progress) / static_cast<double>(duration) > 0.9;
}

}  // namespace

QString watchedEpisodeKey(qint64 season, qint64 episode) {
    return QString::number(season) + QLatin1Char(':') + QString::number(episode);
}

QJsonObject mergedBody(QJsonObject body, const QJsonObject& extra) {
    // insert replaces a key that is already there, so {"a": 1} merged with {"a": 2} gives 2. The
    // body is the function's own copy, and the caller's object stays as it was.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

QJsonObject progressBody(const ProgressWrite& write, const QJsonObject& identity) {
    QJsonObject body{{QStringLiteral("progress_seconds"), write.progressSeconds},
                     {QStringLiteral("duration_seconds"), write.durationSeconds}};
    if (write.episodeId)
        body.insert(QStringLiteral("episode_id"), *write.episodeId);
    if (write.episodeSeason)
        body.insert(QStringLiteral("episode_season"), *write.episodeSeason);
    if (write.episodeNumber)
        body.insert(QStringLiteral("episode_number"), *write.episodeNumber);
    if (write.episodeTitle)
        body.insert(QStringLiteral("episode_title"), *write.episodeTitle);
    if (write.episodeStreamUrl && !holdsCredentials(*write.episodeStreamUrl))
        body.insert(QStringLiteral("episode_stream_url"), *write.episodeStreamUrl);
    if (write.force)
        body.insert(QStringLiteral("force"), true);
    // Three states: unset is left out, while an explicit false is sent like true. Testing the
    // value instead of its presence would lose the false.
    if (write.manuallyWatched)
        body.insert(QStringLiteral("manually_watched"), *write.manuallyWatched);
    return mergedBody(body, identity);
}

QString progressDedupeKey(const QString& channelId, const std::optional<QString>& episodeId) {
    // Without an episode id the key ends in the colon: channel "abc" gives "progress:abc:". Saves
    // of different episodes of one channel get different keys and do not replace each other.
    return QStringLiteral("progress:") + channelId + QLatin1Char(':') + episodeId.value_or(QString());
}

QUrlQuery episodeUnmarkQuery(qint64 season, qint64 episode, const QJsonObject& identity) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("season"), QString::number(season));
    query.addQueryItem(QStringLiteral("episode_num"), QString::number(episode));
    for (const QLatin1String key :
         {QLatin1String("tmdb_id"), QLatin1String("source_id"), QLatin1String("source_local_ref")}) {
        // A key the identity lacks gives an undefined value, which passes neither test below and
        // adds no parameter. Numbers go through toInteger() to be written as plain digits:
        // 1234567, not 1.23457e+06.
        const QJsonValue value = identity.value(key);
        if (value.isDouble())
            query.addQueryItem(key, QString::number(value.toInteger()));
        else if (value.isString())
            query.addQueryItem(key, value.toString());
    }
    return query;
}

QStringList episodeKeysOf(const QJsonArray& episodes) {
    QStringList keys;
    for (const QJsonValue& value : episodes) {
        // An entry that is no object becomes an empty one here, fails the number test below and is
        // skipped without failing the batch. {"season": 2, "episode_num": 5} gives "2:5"; repeated
        // episodes give repeated keys.
        const QJsonObject episode = value.toObject();
        const QJsonValue season = episode.value(QLatin1String("season"));
        const QJsonValue number = episode.value(QLatin1String("episode_num"));
        if (season.isDouble() && number.isDouble())
            keys << watchedEpisodeKey(season.toInteger(), number.toInteger());
    }
    return keys;
}

QJsonObject resumePointerBody(const ResumePointer& pointer, const QJsonObject& identity) {
    QJsonObject body{{QStringLiteral("last_season"), pointer.season},
                     {QStringLiteral("last_episode"), pointer.episode},
                     {QStringLiteral("progress_seconds"), pointer.progressSeconds},
                     {QStringLiteral("duration_seconds"), pointer.durationSeconds}};
    if (pointer.episodeId)
        body.insert(QStringLiteral("last_episode_id"), *pointer.episodeId);
    if (pointer.episodeTitle)
        body.insert(QStringLiteral("last_episode_title"), *pointer.episodeTitle);
    // A total of 0 or less is left out, so an unknown total is not reported as a count.
    if (pointer.totalEpisodeCount > 0)
        body.insert(QStringLiteral("total_episode_count"), pointer.totalEpisodeCount);
    if (pointer.markComplete)
        body.insert(QStringLiteral("mark_complete"), true);
    return mergedBody(body, identity);
}

std::optional<QJsonObject> totalEpisodeCountBody(qint64 count, const QJsonObject& identity) {
    if (count <= 0)
        return std::nullopt;
    const QJsonValue tmdbId = identity.value(QLatin1String("tmdb_id"));
    const QJsonValue sourceId = identity.value(QLatin1String("source_id"));
    // Both ids are needed. toInteger() gives 0 for a number that is not whole, so a TMDB id of
    // 12.5 is refused along with 0 and negative ones.
    if (!tmdbId.isDouble() || tmdbId.toInteger() < 1 || !sourceId.isString())
        return std::nullopt;
    // The type is fixed to "series", whatever type the identity carries.
    return QJsonObject{{QStringLiteral("count"), count},
                       {QStringLiteral("source_id"), sourceId},
                       {QStringLiteral("tmdb_id"), tmdbId.toInteger()},
                       {QStringLiteral("content_type"), QStringLiteral("series")}};
}

// Chooses between removing, writing and leaving alone the title's entry. The presence of an
// episode id alone decides whether the save is treated as a series or a film. Callers must look at
// kind first, because the entry is partly filled even when nothing is to be done.
WatchNextChange watchNextChangeFor(const ProgressWrite& write, const WatchNextItemTexts& texts) {
    WatchNextChange change;
    const bool finished = finishedForHook(write.progressSeconds, write.durationSeconds);
    WatchNextEntry& entry = change.entry;
    entry.id = write.channelId;
    entry.title = texts.title;
    entry.posterUrl = texts.image;
    entry.description = texts.description;
    if (!write.episodeId) {
        // For a film of 5400 s, position 10 removes the entry as barely started, 300 writes it,
        // and 5000 (about 93 %) removes it as finished.
        if (finished || write.progressSeconds <= kStartedSeconds) {
            change.kind = WatchNextChange::Kind::Remove;
            return change;
        }
        change.kind = WatchNextChange::Kind::Upsert;
        entry.contentType = QStringLiteral("movie");
        entry.durationMs = write.durationSeconds * 1000;
        entry.positionMs = write.progressSeconds * 1000;
        entry.kind = QStringLiteral("continue");
        return change;
    }
    entry.contentType = QStringLiteral("series");
    entry.seasonNumber = write.episodeSeason;
    if (finished) {
        change.kind = WatchNextChange::Kind::Upsert;
        // The entry now points at the following episode: 5 becomes 6 in the same season. Position,
        // duration and episode title stay unset because those of the write belong to the episode
        // just finished.
        entry.kind = QStringLiteral("next");
        if (write.episodeNumber)
            entry.episodeNumber = *write.episodeNumber + 1;
        return change;
    }
    // The kind is still Nothing here, so a barely started episode leaves the series' present entry
    // in place, where a film in the same state is removed. The finished test has to come first: 10
    // s of an 11 s episode counts as finished.
    if (write.progressSeconds <= kStartedSeconds)
        return change;
    change.kind = WatchNextChange::Kind::Upsert;
    entry.kind = QStringLiteral("continue");
    entry.durationMs = write.durationSeconds * 1000;
    entry.positionMs = write.progressSeconds * 1000;
    entry.episodeNumber = write.episodeNumber;
    entry.episodeTitle = write.episodeTitle;
    return change;
}

}  // namespace tavix
