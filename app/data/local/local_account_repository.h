#pragma once

#include <memory>

#include "data/local/app_database.h"

namespace tavix {

// Reads and writes the single row of `local_account_state`.
// Built once per run over the one AppDatabase (see database_providers.h);
// its operations are added by the issue that builds them.
class LocalAccountRepository {
public:
    explicit LocalAccountRepository(std::shared_ptr<AppDatabase> database);

    AppDatabase& database() const { return *m_database; }

private:
    std::shared_ptr<AppDatabase> m_database;
};

}  // namespace tavix
