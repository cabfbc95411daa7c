#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tavix {

// The "exp" claim of a JWT as a local time; none when the token is not three
// dot-separated parts, the payload is not URL-safe Base64 of UTF-8 JSON of a
// map, or "exp" is missing or not an integer. Nothing else is read, and the
// signature is not checked: the backend remains the judge of validity.
std::optional<QDateTime> jwtExpiry(const QString& token);

}  // namespace tavix
