#pragma once

#include <memory>

#include "data/local/app_database.h"

namespace tavix {

// Reads and writes the programme guide in `local_epg_programs`.
// Built once per run over the one AppDatabase (see database_providers.h);
// its operations are added by the issue that builds them.
class LocalEpgRepository {
public:
    explicit LocalEpgRepository(std::shared_ptr<AppDatabase> database);

    AppDatabase& database() const { return *m_database; }

private:
    std::shared_ptr<AppDatabase> m_database;
};

}  // namespace tavix
