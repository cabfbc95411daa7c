/*
 * Takes shared ownership of the database and gives each repository its own set of read memos.
 */
#include "data/local/repositories/local_channel_repository.h"

#include "data/local/repositories/channel_read_memos.h"

namespace tavix {

LocalChannelRepository::LocalChannelRepository(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)), m_memos(std::make_shared<ChannelReadMemos>()) {}

}  // namespace tavix
