#include "data/local/repositories/local_epg_repository.h"

namespace tavix {

LocalEpgRepository::LocalEpgRepository(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)) {}

}  // namespace tavix
