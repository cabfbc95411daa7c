/*
 * Takes a share in the database that the repository's operations run on.
 */
#include "data/local/repositories/local_category_repository.h"

namespace tavix {

LocalCategoryRepository::LocalCategoryRepository(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)) {}

}  // namespace tavix
