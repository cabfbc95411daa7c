#pragma once

#include <QString>
#include <optional>

namespace tavix {

// A film or series row whose TMDB id is due for re-validation.
struct ValidatableTmdbChannelRow {
    QString sourceLocalRef;
    QString name;
    QString type;
    std::optional<qint64> year;
    qint64 currentTmdbId = 0;

    bool operator==(const ValidatableTmdbChannelRow&) const = default;
};

}  // namespace tavix
