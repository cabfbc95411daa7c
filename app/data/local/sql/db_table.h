#pragma once

#include "data/local/sql/table_info.h"

namespace tavix {

// A typed handle of one catalogue table: its definition plus the row and
// companion record types that the typed statements read and write.
template <typename RowType, typename CompanionType>
class DbTable {
public:
    using Row = RowType;
    using Companion = CompanionType;

    explicit DbTable(const TableInfo& info) : m_info(&info) {}

    const TableInfo& info() const { return *m_info; }
    const QString& name() const { return m_info->name; }

private:
    const TableInfo* m_info;
};

namespace detail {
// The values an insert writes: a companion's present fields, or a row's
// non-null fields; validated before any SQL runs.
template <typename Table, typename Value>
SqlAssignments insertValues(const Table& table, const Value& value) {
    static_assert(
        std::is_same_v<Value, typename Table::Row> || std::is_same_v<Value, typename Table::Companion>,
        "write a row or a companion of this table");
    SqlAssignments values = value.toColumns();
    table.info().validateInsert(values);
    return values;
}
template <typename Table>
SqlAssignments updateValues(const Table& table, const typename Table::Companion& value) {
    SqlAssignments values = value.toColumns();
    table.info().validateUpdate(values);
    return values;
}
}  // namespace detail

}  // namespace tavix
