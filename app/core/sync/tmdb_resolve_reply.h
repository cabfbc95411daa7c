#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

#include "data/local/repositories/tmdb_resolve_hit.h"

namespace tavix {

// Reads the backend resolver's answer {"resolved": [...]}.
class TmdbResolveReply {
public:
    // The counted entries in answer order (an object with a text
    // "source_local_ref" and an integer "tmdb_id" of 1 or more), or only
    // those for `onlyRef`. A reply that is no object, or whose "resolved" is
    // no list, gives none. A counted entry whose "certification_age" is not an
    // integer or null, or whose "is_kids_safe" is not a bool or null, throws.
    static TmdbHits hits(const QJsonValue& reply, const std::optional<QString>& onlyRef = std::nullopt);

    // A text stays; a non-empty list becomes "[a,b]" (elements written out,
    // no quotes); anything else, an empty list included, gives none.
    static std::optional<QString> encodeGenresRaw(const QJsonValue& genres);

    // Adds `more` to `into`; a reference already there takes the newer hit.
    static void merge(TmdbHits& into, const TmdbHits& more);

    // Whether a JSON number holds a whole value.
    static bool isInteger(const QJsonValue& value);
};

}  // namespace tavix
