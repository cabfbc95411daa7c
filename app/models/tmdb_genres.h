#pragma once

#include <QString>
#include <optional>

namespace tavix {

// Name of a TMDB genre id in the language "en", "fr", "es" or "tr"; any other code
// gives the English name. Nothing for an id the table does not hold.
std::optional<QString> tmdbGenreName(qint64 genreId, const QString& languageCode);

}  // namespace tavix
