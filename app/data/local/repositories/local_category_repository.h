#pragma once

#include <memory>

#include "data/local/app_database.h"

namespace tavix {

// Reads and writes `local_categories` and `local_channel_categories`.
// Built once per run over the one AppDatabase (see database_providers.h);
// its operations are added by the issue that builds them.
class LocalCategoryRepository {
public:
    explicit LocalCategoryRepository(std::shared_ptr<AppDatabase> database);

    AppDatabase& database() const { return *m_database; }

private:
    std::shared_ptr<AppDatabase> m_database;
};

}  // namespace tavix
