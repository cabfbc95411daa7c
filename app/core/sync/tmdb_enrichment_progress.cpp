/*
 * Adds up per-type counts over the given sources, one repository read after another, and divides
 * the matched ones by the total.
 */
#include "core/sync/tmdb_enrichment_progress.h"

#include <algorithm>

#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

QCoro::Task<double> tmdbEnrichmentFraction(std::shared_ptr<LocalChannelRepository> channels,
                                           QStringList activeSourceIds) {
    if (activeSourceIds.isEmpty())
        co_return 1.0;
    qint64 total = 0;
    qint64 matched = 0;
    for (const QString& sourceId : activeSourceIds) {
        auto read = channels->typeBreakdown(sourceId);
        const auto breakdown = co_await read;
        // Totals and matches come under separate keys: 200 films, 50 series and 100 matched films
        // give 100 / 250 = 0.4.
        for (const auto& [key, count] : breakdown) {
            if (key == QLatin1String("movie") || key == QLatin1String("series"))
                total += count;
            else if (key == QLatin1String("movie_with_tmdb") || key == QLatin1String("series_with_tmdb"))
                matched += count;
        }
    }
    if (total == 0)
        co_return 1.0;
    co_return std::clamp(double(matched) / double(total), 0.0, 1.0);
}

}  // namespace tavix
