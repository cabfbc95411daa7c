#pragma once

#include <memory>

#include "data/local/app_database.h"

namespace tavix {

// The one reader and bulk writer of `local_channels`: diff apply, TMDB matches and corrections,
// browse, search, live groups and quality variants.
// Built once per run over the one AppDatabase (see database_providers.h);
// its operations are added by the issue that builds them.
class LocalChannelRepository {
public:
    explicit LocalChannelRepository(std::shared_ptr<AppDatabase> database);

    AppDatabase& database() const { return *m_database; }

private:
    std::shared_ptr<AppDatabase> m_database;
};

}  // namespace tavix
