#pragma once

#include <QString>

namespace tavix {

// The Unicode CLDR plural categories.
enum class PluralCategory { Zero, One, Two, Few, Many, Other };

// The category of a whole count in `language` ("en", "es", "fr" or "tr"; any
// other language is treated as English). French puts 0 and 1 in "one";
// Spanish and French put exact millions in "many".
PluralCategory pluralCategory(const QString& language, qint64 count);

// Whether a count takes the form for one: exactly 1, or a count in the
// language's "one" category (0 in French).
bool usesOneForm(const QString& language, qint64 count);

}  // namespace tavix
