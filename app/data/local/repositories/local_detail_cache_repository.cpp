#include "data/local/repositories/local_detail_cache_repository.h"

namespace tavix {

LocalDetailCacheRepository::LocalDetailCacheRepository(std::shared_ptr<AppDatabase> database,
                                                       std::chrono::seconds maxAge)
    : m_database(std::move(database)), m_maxAge(maxAge) {}

}  // namespace tavix
