/*
 * Finds copies of a channel on other sources, by live group key or by TMDB id, and passes the rows
 * through one filter that keeps the first row of each allowed source. Since the first row wins,
 * the live rows are sorted before they reach the filter.
 */
#include "core/playback/stream_alternatives.h"

#include <QSet>
#include <algorithm>

#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

QCoro::Task<QList<Channel>> buildAlternativeChannels(Channel played,
                                                     std::shared_ptr<LocalChannelRepository> repository,
                                                     QStringList allowedSourceIds) {
    QList<Channel> result;
    if (allowedSourceIds.isEmpty())
        co_return result;
    const QSet<QString> allowed(allowedSourceIds.cbegin(), allowedSourceIds.cend());
    // Starting with the played channel's own source makes the filter reject every copy from it.
    QSet<QString> used{played.sourceId()};
    const auto offer = [&](const std::vector<LocalChannel>& rows) {
        for (const LocalChannel& row : rows) {
            if (row.id == played.id() || !allowed.contains(row.sourceId) || used.contains(row.sourceId))
                continue;
            used.insert(row.sourceId);
            result.append(channelFromLocal(row));
        }
    };

    if (played.type() == QLatin1String("live")) {
        const QString groupKey = played.effectiveLiveGroupKey();
        if (groupKey.isEmpty())
            co_return result;
        auto loading = repository->liveQualityVariantsAcrossSources(groupKey, allowedSourceIds);
        std::vector<LocalChannel> rows = co_await loading;
        const QString playedQuality = played.quality().value_or(QString());
        // If "HD" is playing and the rows are source A "FHD" at order 0, A "HD" at order 1 and B
        // "HD" at order 2, the sort gives A "HD", B "HD", A "FHD". The filter then drops the last
        // one, as A is already used.
        std::stable_sort(rows.begin(), rows.end(), [&](const LocalChannel& a, const LocalChannel& b) {
            const bool aSame = a.quality == playedQuality;
            const bool bSame = b.quality == playedQuality;
            if (aSame != bSame)
                return aSame;
            return a.sourceOrder < b.sourceOrder;
        });
        offer(rows);
        co_return result;
    }

    const bool titled = played.type() == QLatin1String("movie") || played.type() == QLatin1String("series");
    if (!titled || !played.tmdbId() || *played.tmdbId() <= 0)
        co_return result;
    auto loading = repository->findByTmdbId(*played.tmdbId(), played.type(), allowedSourceIds);
    // These rows are not sorted here, so the repository's order decides which copy represents a
    // source.
    offer(co_await loading);
    co_return result;
}

}  // namespace tavix
