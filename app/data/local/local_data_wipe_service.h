#pragma once

#include <memory>

#include "data/local/app_database.h"

namespace tavix {

// Empties the catalogue tables (not the account row) under the write lock.
// Built once per run over the one AppDatabase (see database_providers.h);
// its operations are added by the issue that builds them.
class LocalDataWipeService {
public:
    explicit LocalDataWipeService(std::shared_ptr<AppDatabase> database);

    AppDatabase& database() const { return *m_database; }

    // Empties every catalogue table and the full-text index in one
    // transaction under writeLock, then removes the sync digests; the
    // account row stays.
    QCoro::Task<void> wipeCatalogue() const;

private:
    std::shared_ptr<AppDatabase> m_database;
};

}  // namespace tavix
