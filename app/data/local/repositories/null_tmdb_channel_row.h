#pragma once

#include <QString>
#include <optional>

namespace tavix {

// A film or series row that has no TMDB id yet.
struct NullTmdbChannelRow {
    QString sourceLocalRef;
    QString name;
    QString type;
    std::optional<qint64> year;

    bool operator==(const NullTmdbChannelRow&) const = default;
};

}  // namespace tavix
