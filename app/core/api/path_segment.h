#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <stdexcept>

namespace tavix {

// Thrown for outside text that would be a dot segment. The text
// itself is left out of the message: it may be an account's password.
class UnusablePathSegment : public std::invalid_argument {
public:
    UnusablePathSegment() : std::invalid_argument("a value is not usable as a path segment") {}
};

// Outside text (an id from the backend, a code the user typed, a panel's user
// name) as exactly one path segment of an address: percent-encoded, so it can
// add no segment, query or fragment of its own. "." and ".." are refused with
// UnusablePathSegment: a server (and QUrl) reads them as "this folder" and
// "the folder above", and the request would reach another resource. `keep` lists further characters left as
// they are (for hosts that expect JavaScript's encodeURIComponent form).
QString pathSegment(QStringView text, const QByteArray& keep = {});

}  // namespace tavix
