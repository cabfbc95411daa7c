#pragma once

#include <vector>

#include "data/local/sql/table_info.h"

namespace tavix {

// The definitions of the seven catalogue tables, in creation order.
const TableInfo& localChannelsTable();
const TableInfo& localCategoriesTable();
const TableInfo& localChannelCategoriesTable();
const TableInfo& localEpgProgramsTable();
const TableInfo& localDetailCacheTable();
const TableInfo& localSourceSyncStatesTable();
const TableInfo& localAccountStateTable();

const std::vector<const TableInfo*>& catalogueTables();

}  // namespace tavix
