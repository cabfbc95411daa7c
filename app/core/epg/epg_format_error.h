#pragma once

#include <QString>
#include <stdexcept>

namespace tavix {

// A guide file that cannot be read: a refused or broken container, markup
// that is not XMLTV, or a document past the size limit.
class EpgFormatError : public std::runtime_error {
public:
    explicit EpgFormatError(const QString& message);

    QString message() const { return QString::fromUtf8(what()); }
};

}  // namespace tavix
