#pragma once

#include <chrono>
#include <memory>

#include "data/local/app_database.h"

namespace tavix {

// The only reader and writer of `local_detail_cache`: entries older than
// `maxAge` count as missing.
// Built once per run over the one AppDatabase (see database_providers.h);
// its operations are added by the issue that builds them.
class LocalDetailCacheRepository {
public:
    LocalDetailCacheRepository(std::shared_ptr<AppDatabase> database, std::chrono::seconds maxAge);

    AppDatabase& database() const { return *m_database; }
    std::chrono::seconds maxAge() const { return m_maxAge; }

private:
    std::shared_ptr<AppDatabase> m_database;
    std::chrono::seconds m_maxAge;
};

}  // namespace tavix
