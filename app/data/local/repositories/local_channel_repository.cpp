#include "data/local/repositories/local_channel_repository.h"

#include "data/local/repositories/browse_groups.h"

namespace tavix {

LocalChannelRepository::LocalChannelRepository(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)), m_browseGroups(std::make_shared<BrowseGroupCache>()) {}

}  // namespace tavix
