#include "data/local/local_account_repository.h"

namespace tavix {

LocalAccountRepository::LocalAccountRepository(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)) {}

}  // namespace tavix
