#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tavix {

// A failure of the catalogue database: an SQLite error, a failed open, a
// closed database or a row that cannot be read. `code` is SQLite's extended
// result code, or 0 when the error did not come from SQLite.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0);

    QString message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

// A write refused before any SQL ran, naming each offending field.
class DbValidationError : public DbError {
public:
    DbValidationError(const QString& table, QStringList fields, const QString& message);

    const QStringList& fields() const { return m_fields; }

private:
    QStringList m_fields;
};

}  // namespace tavix
