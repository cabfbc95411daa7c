#pragma once

#include <QSet>
#include <QString>
#include <optional>

namespace tavix {

// The age rule of kids profiles in its two forms. A maximum age that is null
// or not above 0 filters nothing.
//
// The SQL condition over `local_channels` columns, each name preceded by
// `prefix` (e.g. "c."), without a leading connective; empty when nothing is
// filtered. The age is written as a decimal literal: it is an integer, never
// text from outside.
QString kidsFilterSql(std::optional<qint64> maxAge, const QString& prefix = {});

// The in-memory test of one row; stricter than the SQL form for unrated rows
// below age 10.
bool passesKidsFilter(std::optional<qint64> certificationAge, std::optional<bool> isKidsSafe,
                      const std::optional<QString>& genres, qint64 maxAge, const QString& type);

// The genre ids of a `tmdb_genres` text ("[16,35]"); a piece that is not an
// integer reads as -1.
QSet<qint64> parseKidsFilterGenres(const std::optional<QString>& genres);

}  // namespace tavix
