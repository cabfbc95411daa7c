#pragma once

#include <QString>

namespace tavix {

// The content type texts used everywhere: filters, queries, keys and routes.
namespace contentType {
inline constexpr QLatin1StringView kMovie("movie");
inline constexpr QLatin1StringView kSeries("series");
inline constexpr QLatin1StringView kLive("live");
}  // namespace contentType

// Key of an episode: season number, ":" and episode number ("2:5").
QString episodeKey(qint64 seasonNumber, qint64 episodeNumber);

}  // namespace tavix
