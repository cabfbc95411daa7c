/*
 * Builds the exception text from kind, key path and problem, and keeps kind and path for callers.
 */
#include "models/json_read_error.h"

namespace tavix {

namespace {

std::string describe(JsonReadError::Kind kind, const QString& keyPath, const QString& problem) {
    const QString prefix = kind == JsonReadError::Kind::Type ? QStringLiteral("JSON type error at ")
                                                             : QStringLiteral("JSON format error at ");
    return (prefix + (keyPath.isEmpty() ? QStringLiteral("(root)") : keyPath) + QStringLiteral(": ") +
            problem)
        .toStdString();
}

}  // namespace

// The base class is initialised before the members, so describe() reads keyPath before it is moved
// away.
JsonReadError::JsonReadError(Kind kind, QString keyPath, const QString& problem)
    : std::runtime_error(describe(kind, keyPath, problem)), m_kind(kind), m_keyPath(std::move(keyPath)) {}

}  // namespace tavix
