#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tavix {

// The resolver's answer for one catalogue row. A null classification value
// writes NULL: a hit never leaves a classification column as it was.
struct TmdbResolveHit {
    qint64 tmdbId = 0;
    std::optional<qint64> certificationAge;
    std::optional<bool> isKidsSafe;
    // JSON array of TMDB genre ids, e.g. "[16,10751]".
    std::optional<QString> genres;

    bool operator==(const TmdbResolveHit&) const = default;
};

// Hits keyed by source-local reference, in the order the resolver answered
// (the first hit of a TMDB id supplies the classification of its group).
using TmdbHits = std::vector<std::pair<QString, TmdbResolveHit>>;

}  // namespace tavix
