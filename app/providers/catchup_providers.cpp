/*
 * Provides the channels that can be replayed and, for each profile and channel, the programmes
 * that can be replayed. Both come from local repositories and stay cached once computed. The
 * channel list also watches the hidden channels, while the programmes are computed by a loader
 * made for each run. Both are registered as account-bound when the program starts.
 */
#include "providers/catchup_providers.h"

#include "core/catchup/catchup_programs_loader.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_channel_repository.h"
#include "providers/auth_providers.h"
#include "providers/catalogue_providers.h"
#include "providers/database_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/xtream_providers.h"

namespace tavix {

const Provider<QList<Channel>> catchupChannelsProvider(
    "catchupChannelsProvider",
    [](Ref& ref) -> QCoro::Task<QList<Channel>> {
        const auto channels = ref.read(localChannelRepositoryProvider);
        ProviderContainer* container = &ref.container();
        auto hiddenWaiting = ref.watchFuture(hiddenChannelIdsProvider);
        // Watched, so hiding or showing a channel recomputes the list. The source ids and rows are
        // fetched without a watch.
        const QSet<QString> hidden = co_await hiddenWaiting;
        auto sourcesWaiting = profileSourceIds(*container);
        const QStringList sourceIds = co_await sourcesWaiting;
        auto rowsWaiting = channels->catchupChannels(sourceIds);
        const std::vector<LocalChannel> rows = co_await rowsWaiting;
        QList<Channel> result;
        for (const LocalChannel& row : rows) {
            // Filtering while copying keeps the order in which the repository returned the rows.
            if (!hidden.contains(row.id))
                result.append(channelFromLocal(row));
        }
        co_return result;
    },
    Lifetime::KeepAlive);

const Family<CatchupProgramsKey, Provider<CatchupProgramsResult>> catchupProgramsProvider(
    "catchupProgramsProvider",
    [](Ref& ref, const CatchupProgramsKey& key) -> QCoro::Task<CatchupProgramsResult> {
        const CatchupProgramsLoader loader({.channels = ref.read(localChannelRepositoryProvider),
                                            .guide = ref.read(localEpgRepositoryProvider),
                                            .urls = ref.read(xtreamUrlBuilderProvider),
                                            .clock = ref.container().sharedClock()});
        // The key is only a reference, which the coroutine does not own. The copy lives in its
        // frame and lasts until the load has finished, as does the loader.
        const CatchupProgramsKey member = key;
        auto loading = loader.load(member.profileId, member.channelId);
        co_return co_await loading;
    },
    Lifetime::KeepAlive);

// Sign-out drops what the account could replay.
const bool kCatchupHoldersRegistered = [] {
    // A single holder is registered directly. A family needs a callback, because its members come
    // into being per key and invalidateAll has to reach whichever exist at that moment.
    addAccountBoundHolder(catchupChannelsProvider);
    addAccountBoundFamily(
        [](ProviderContainer& container) { catchupProgramsProvider.invalidateAll(container); });
    return true;
}();

}  // namespace tavix
