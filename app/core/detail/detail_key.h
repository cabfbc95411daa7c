#pragma once

#include <QHashFunctions>
#include <QString>
#include <tuple>

namespace tavix {

// A title by its TMDB identity: the key of the backend's detail, credits,
// videos, similar titles and collection of one film or series.
struct DetailKey {
    qint64 tmdbId = 0;
    // "movie" or "series".
    QString type;

    bool operator==(const DetailKey&) const = default;
    bool operator<(const DetailKey& other) const {
        return std::tie(tmdbId, type) < std::tie(other.tmdbId, other.type);
    }
};

inline size_t qHash(const DetailKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.tmdbId, key.type);
}

}  // namespace tavix
