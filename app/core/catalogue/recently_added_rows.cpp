/*
 * Produces the recently added rows of the catalogue as one-time reads of a watched local query.
 * Both public readers share one coroutine, which waits for the first list the watch delivers,
 * drops rows of other types and hidden channels, folds rows of the same title into the best one,
 * and converts the rest to Channel. The repository is held by reference and must outlive the
 * returned task.
 */
#include "core/catalogue/recently_added_rows.h"

#include <QHash>

#include "core/sources/one_shot_event.h"
#include "data/local/repositories/channel_list_watch.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

namespace {

// Count and window go into the watched query, while types, hidden ids and the folding of titles
// apply to its result. The final list can therefore be shorter than what the query delivered.
QCoro::Task<QList<Channel>> recentRowsOfTypes(const LocalChannelRepository& channels,
                                              std::shared_ptr<Clock> clock, int count,
                                              std::chrono::seconds window, QStringList types,
                                              QStringList sourceIds, std::optional<qint64> kidsAge,
                                              QSet<QString> hiddenChannelIds) {
    auto watching = firstEmission(channels.watchRecentlyAdded(kidsAge, count, sourceIds, window, clock));
    const std::vector<LocalChannel> newest = co_await watching;
    std::vector<LocalChannel> kept;
    for (const LocalChannel& row : newest) {
        // Filtering comes before the folding: otherwise a hidden row could win as the best of its
        // title, and the title would vanish with it although a visible row exists.
        if (types.contains(row.type) && !hiddenChannelIds.contains(row.id))
            kept.push_back(row);
    }
    QList<Channel> result;
    for (const LocalChannel& row : dedupByTmdb(kept))
        result.append(localToChannel(row));
    co_return result;
}

}  // namespace

// The match is exact, letter case included: "4k", an empty text or any other label ranks 0, below
// "SD".
int catalogueQualityRank(const QString& quality) {
    if (quality == QLatin1String("4K"))
        return 4;
    if (quality == QLatin1String("FHD") || quality == QLatin1String("1080p"))
        return 3;
    if (quality == QLatin1String("HD") || quality == QLatin1String("720p"))
        return 2;
    if (quality == QLatin1String("SD"))
        return 1;
    return 0;
}

// Works in two passes: the first finds the best row of each title, the second writes it at the
// place of the title's first row. For film A in SD, film B, then film A in 4K, the result is the
// 4K row of A followed by B.
std::vector<LocalChannel> dedupByTmdb(const std::vector<LocalChannel>& rows) {
    // Per title: the index of its first row (its place) and of its best row.
    QHash<QString, std::pair<size_t, size_t>> titles;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LocalChannel& row = rows[i];
        if (!row.tmdbId)
            continue;
        // The type is part of the key because TMDB numbers films and series separately, so the
        // same number can mean two different titles.
        const QString key = row.type + QLatin1Char(':') + QString::number(*row.tmdbId);
        auto found = titles.find(key);
        if (found == titles.end()) {
            titles.insert(key, {i, i});
            continue;
        }
        const LocalChannel& best = rows[found->second];
        const int rank = catalogueQualityRank(row.quality);
        const int bestRank = catalogueQualityRank(best.quality);
        // Quality decides first, then the lower source order; on a full tie the earlier row stays.
        // "FHD" and "1080p" rank alike, so between them the source order decides.
        if (rank > bestRank || (rank == bestRank && row.sourceOrder < best.sourceOrder))
            found->second = i;
    }
    std::vector<LocalChannel> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LocalChannel& row = rows[i];
        // Without a TMDB id there is nothing to compare by, so such rows all stay, even if their
        // names are equal.
        if (!row.tmdbId) {
            out.push_back(row);
            continue;
        }
        const auto place = titles.value(row.type + QLatin1Char(':') + QString::number(*row.tmdbId));
        if (place.first == i)
            out.push_back(rows[place.second]);
    }
    return out;
}

// The source's own poster, cleaned name, rating and year fill the fields named after TMDB. The
// poster serves as logo as well.
Channel localToChannel(const LocalChannel& row) {
    Channel::Details details;
    details.logoUrl = row.sourcePosterUrl;
    details.tmdbPosterUrl = row.sourcePosterUrl;
    details.tmdbTitle = row.cleanedName;
    details.tvgId = row.tvgId;
    details.tmdbId = row.tmdbId;
    details.tmdbRating = row.sourceRating;
    details.tmdbYear = row.year;
    details.xtreamId = row.xtreamId;
    details.quality = row.quality;
    details.tvArchive = false;
    details.tvArchiveDuration = 0;
    details.qualityVariantCount = 1;
    details.isRemote = false;
    // A row without a date counts as created at the start of 1970.
    const QDateTime created = row.addedAt.value_or(QDateTime::fromSecsSinceEpoch(0));
    return Channel(row.id, row.sourceId, row.cleanedName, row.streamUrl.value_or(QString()), row.type,
                   created, std::move(details));
}

// Turns a watch into a single awaited answer: the first list, or the first error thrown to the
// awaiting caller. The watch must not be null, and the coroutine owns it until the answer is
// there.
QCoro::Task<std::vector<LocalChannel>> firstEmission(std::unique_ptr<ChannelListWatch> watch) {
    struct Outcome {
        OneShotEvent done;
        std::vector<LocalChannel> rows;
        std::exception_ptr error;
    };
    // Shared with both callbacks, so the state lives as long as either of them is still held.
    auto outcome = std::make_shared<Outcome>();
    watch->listen(
        [outcome](const std::vector<LocalChannel>& rows) {
            // Only the first emission counts; a later one must not overwrite the rows before the
            // coroutine has taken them.
            if (outcome->done.isFired())
                return;
            outcome->rows = rows;
            outcome->done.fire();
        },
        [outcome](std::exception_ptr error) {
            if (outcome->done.isFired())
                return;
            outcome->error = error;
            outcome->done.fire();
        });
    co_await outcome->done;
    // Lets go of the watch before returning or throwing, since no further emission is wanted.
    watch.reset();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(outcome->rows);
}

QCoro::Task<QList<Channel>> recentlyAddedByType(const LocalChannelRepository& channels,
                                                std::shared_ptr<Clock> clock, QString type,
                                                QStringList sourceIds, std::optional<qint64> kidsAge,
                                                QSet<QString> hiddenChannelIds) {
    auto reading = recentRowsOfTypes(channels, std::move(clock), kRecentlyAddedCount,
                                     LocalChannelRepository::kRecentlyAddedWindow, {type},
                                     std::move(sourceIds), kidsAge, std::move(hiddenChannelIds));
    co_return co_await reading;
}

QCoro::Task<QList<Channel>> newContent(const LocalChannelRepository& channels, std::shared_ptr<Clock> clock,
                                       QStringList sourceIds, std::optional<qint64> kidsAge,
                                       QSet<QString> hiddenChannelIds) {
    // Both types are read from one query, so films and series share the count and come back mixed,
    // in the order the query gave them.
    auto reading = recentRowsOfTypes(channels, std::move(clock), kNewContentCount, kNewContentWindow,
                                     {QStringLiteral("movie"), QStringLiteral("series")},
                                     std::move(sourceIds), kidsAge, std::move(hiddenChannelIds));
    co_return co_await reading;
}

}  // namespace tavix
