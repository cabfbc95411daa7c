/*
 * Joins two plain decimal numbers into a key, without padding or range checks.
 */
#include "models/content_types.h"

namespace tavix {

QString episodeKey(qint64 seasonNumber, qint64 episodeNumber) {
    return QString::number(seasonNumber) + QLatin1Char(':') + QString::number(episodeNumber);
}

}  // namespace tavix
