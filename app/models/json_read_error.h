#pragma once

#include <QString>
#include <stdexcept>

namespace tavix {

// Failure of a record's JSON reader. A type error means a key is missing or holds
// the wrong JSON type; a format error means a text is there but does not parse
// (a date-time that is not ISO-8601). The message names the key path only, never
// the value, since values may carry addresses with credentials.
class JsonReadError : public std::runtime_error {
public:
    enum class Kind { Type, Format };

    JsonReadError(Kind kind, QString keyPath, const QString& problem);

    Kind kind() const { return m_kind; }
    bool isTypeError() const { return m_kind == Kind::Type; }
    bool isFormatError() const { return m_kind == Kind::Format; }
    const QString& keyPath() const { return m_keyPath; }

private:
    Kind m_kind;
    QString m_keyPath;
};

}  // namespace tavix
