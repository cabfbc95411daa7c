#include "data/local/local_data_wipe_service.h"

namespace tavix {

LocalDataWipeService::LocalDataWipeService(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)) {}

}  // namespace tavix
