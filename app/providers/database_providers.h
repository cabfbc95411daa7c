#pragma once

#include <chrono>
#include <memory>

#include "base/state/providers.h"
#include "data/local/app_database.h"
#include "data/local/local_account_repository.h"
#include "data/local/local_data_wipe_service.h"
#include "data/local/repositories/local_category_repository.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_detail_cache_repository.h"
#include "data/local/repositories/local_epg_repository.h"
#include "data/local/repositories/local_source_sync_state_repository.h"

namespace tavix {

// The holders through which the rest of the app reaches the catalogue. Each
// value is created at its first read and kept for the run; every repository
// is built over the same AppDatabase.

// The one AppDatabase of the run, in the app data folder of the settings.
// Creating it does no input or output (the file opens at the first
// statement); disposing the container closes it.
extern const ValueProvider<std::shared_ptr<AppDatabase>> appDatabaseProvider;
extern const ValueProvider<std::shared_ptr<LocalChannelRepository>> localChannelRepositoryProvider;
extern const ValueProvider<std::shared_ptr<LocalCategoryRepository>> localCategoryRepositoryProvider;
extern const ValueProvider<std::shared_ptr<LocalEpgRepository>> localEpgRepositoryProvider;
// Detail cache entries count for 30 days.
inline constexpr std::chrono::seconds kDetailCacheMaxAge{2592000};
extern const ValueProvider<std::shared_ptr<LocalDetailCacheRepository>> localDetailCacheRepositoryProvider;
extern const ValueProvider<std::shared_ptr<LocalSourceSyncStateRepository>>
    localSourceSyncStateRepositoryProvider;
extern const ValueProvider<std::shared_ptr<LocalAccountRepository>> localAccountRepositoryProvider;
extern const ValueProvider<std::shared_ptr<LocalDataWipeService>> localDataWipeServiceProvider;

}  // namespace tavix
