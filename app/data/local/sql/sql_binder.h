#pragma once

#include <QString>
#include <optional>

struct sqlite3_stmt;

namespace tavix {

// Binds the parameters of one prepared statement in order, straight from
// typed values: bulk writers bind hundreds of thousands of values per sync,
// where a QVariant per value would cost more than the insert itself.
class SqlBinder {
public:
    explicit SqlBinder(sqlite3_stmt* statement) : m_statement(statement) {}

    void null();
    void integer(qint64 value);
    void real(double value);
    void text(const QString& value);

    void integer(const std::optional<qint64>& value) { value ? integer(*value) : null(); }
    void real(const std::optional<double>& value) { value ? real(*value) : null(); }
    void text(const std::optional<QString>& value) { value ? text(*value) : null(); }

    // Parameters bound so far.
    int count() const { return m_next - 1; }
    // The first SQLite error code met while binding, or 0.
    int error() const { return m_error; }

private:
    void check(int rc);

    sqlite3_stmt* m_statement;
    int m_next = 1;
    int m_error = 0;
};

}  // namespace tavix
