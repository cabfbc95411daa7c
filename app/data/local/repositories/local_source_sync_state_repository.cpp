#include "data/local/repositories/local_source_sync_state_repository.h"

namespace tavix {

LocalSourceSyncStateRepository::LocalSourceSyncStateRepository(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)) {}

}  // namespace tavix
