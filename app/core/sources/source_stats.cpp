/*
 * Turns a list of type and count pairs into SourceStats.
 */
#include "core/sources/source_stats.h"

namespace tavix {

SourceStats SourceStats::fromBreakdown(const QList<std::pair<QString, qint64>>& breakdown) {
    SourceStats stats;
    for (const auto& [key, count] : breakdown) {
        if (key == QLatin1String("movie"))
            stats.movie = count;
        else if (key == QLatin1String("series"))
            stats.series = count;
        else if (key == QLatin1String("live"))
            stats.live = count;
    }
    // Only the three known types are summed: movie 3, live 5 and an unknown key with 2 give a
    // total of 8.
    stats.total = stats.movie + stats.series + stats.live;
    return stats;
}

}  // namespace tavix
