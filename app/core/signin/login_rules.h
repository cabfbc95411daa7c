#pragma once

#include <QString>

namespace tavix::login_rules {

// The whole text must look like an address: a local part, "@", a domain with
// a dot and at least two letters at its end. Case-sensitive, no trimming.
bool isValidEmail(const QString& email);

// Registration accepts passwords of this many UTF-16 code units or more.
inline constexpr int kMinPasswordLength = 8;

// 0 for an empty text, 1 below the minimum length, else 1 plus one level for
// each of a capital A–Z, a digit and a character that is no ASCII letter or
// digit; a capital together with such a character is always 4.
int passwordStrength(const QString& password);

// The label under the meter ("" for level 0) and its colour role: "error",
// "warning", "success" or "".
QString strengthLabel(int level);
QString strengthRole(int level);

}  // namespace tavix::login_rules
