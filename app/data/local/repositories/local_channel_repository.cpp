#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

LocalChannelRepository::LocalChannelRepository(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)) {}

}  // namespace tavix
