#pragma once

#include <QString>
#include <optional>
#include <string_view>

struct sqlite3_stmt;

namespace tavix {

// The current row of a running query, read column by column without turning
// each value into a QVariant: bulk readers that visit every stored row of a
// source use it. Valid only inside the callback it is handed to.
class SqlCursor {
public:
    explicit SqlCursor(sqlite3_stmt* statement) : m_statement(statement) {}

    bool isNull(int column) const;
    qint64 integer(int column) const;
    std::optional<qint64> optionalInteger(int column) const;
    double real(int column) const;
    QString text(int column) const;
    std::optional<QString> optionalText(int column) const;
    // The stored UTF-8 bytes; valid until the cursor moves on.
    std::string_view utf8(int column) const;
    int columnCount() const;
    // The value's storage class as SQLite reports it (SQLITE_INTEGER, …).
    int storageClass(int column) const;

private:
    sqlite3_stmt* m_statement;
};

}  // namespace tavix
