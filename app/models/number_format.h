#pragma once

#include <QString>

namespace tavix {

// The shortest decimal text that reads back as the same double, always with a
// fractional part and never in exponent form: 7 gives "7.0", 7.25 gives "7.25",
// 0.1 + 0.2 gives "0.30000000000000004". Infinities and not-a-number give
// "Infinity", "-Infinity" and "NaN".
QString shortestDecimal(double value);

// The value rounded to one decimal from its exact binary value, halves away from
// zero (7.25 gives "7.3", 7.35, stored just below, gives "7.3", 8 gives "8.0"),
// with a comma as the decimal mark when the language code is "fr".
QString formatOneDecimal(double value, const QString& languageCode = QString());

}  // namespace tavix
