/*
 * Keeps the message as a QString beside the UTF-8 copy for what(); validation errors name the
 * table and carry code 0.
 */
#include "data/local/sql/db_error.h"

namespace tavix {

DbError::DbError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}

DbValidationError::DbValidationError(const QString& table, QStringList fields, const QString& message)
    : DbError(QStringLiteral("Invalid write to %1: %2").arg(table, message)), m_fields(std::move(fields)) {}

}  // namespace tavix
