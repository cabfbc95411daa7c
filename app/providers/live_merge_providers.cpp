/*
 * Computes the live category list with its optional merge, and the list of the profile's source
 * ids. The merge runs only when the switch is on and the catalogue has categories; otherwise the
 * catalogue passes through as loaded. The merge also takes the hidden channel ids, the source ids,
 * and the channel and guide repositories.
 */
#include "providers/live_merge_providers.h"

#include "core/catalogue/live_category_merge.h"
#include "providers/catalogue_providers.h"
#include "providers/database_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

const Provider<QList<CategoryWithChannels>> mergedLiveCatalogueProvider(
    "mergedLiveCatalogueProvider", [](Ref& ref) -> QCoro::Task<QList<CategoryWithChannels>> {
        ProviderContainer* container = &ref.container();
        // Watched, so flipping the switch computes the list again.
        auto switching = ref.watchFuture(liveAutoMergeProvider);
        const bool autoMerge = co_await switching;
        auto cataloguing = ref.watchFuture(liveCatalogueProvider);
        QList<CategoryWithChannels> live = co_await cataloguing;
        if (!autoMerge || live.isEmpty())
            co_return live;
        QSet<QString> hidden;
        // The hidden ids are read, not watched, so a change to them does not by itself repeat the
        // merge. A failed read leaves the set empty and the merge still runs.
        try {
            auto reading = ref.readFuture(hiddenChannelIdsProvider);
            hidden = co_await reading;
        } catch (...) {
        }
        const auto channels = container->read(localChannelRepositoryProvider);
        const auto epg = container->read(localEpgRepositoryProvider);
        const auto clock = container->sharedClock();
        auto listing = profileSourceIds(*container);
        const QStringList sourceIds = co_await listing;
        auto merging =
            mergeLiveCatalogue(std::move(live), std::move(hidden), sourceIds, *channels, *epg, *clock);
        co_return co_await merging;
    });

// A guide refresh and a return to the foreground reload the merged list by
// this name.
const bool kMergedLiveCatalogueRegistered = [] {
    // Runs during static initialization; the holder is defined higher up in this file and so is
    // already constructed.
    registerCatalogueHolder(mergedLiveCatalogueProvider);
    return true;
}();

const Provider<QStringList> profileLiveSourceIdsProvider(
    "profileLiveSourceIdsProvider",
    [](Ref& ref) -> QCoro::Task<QStringList> {
        // Another profile's sources must not stand in after a switch, so the
        // list follows the profile and the source signature.
        ref.watch(sourceSignatureProvider);
        auto waiting = ref.watchFuture(currentProfileProvider);
        // The profile value is dropped: the wait makes sure a profile is loaded before its sources
        // are listed.
        co_await waiting;
        auto listing = profileSourceIds(ref.container());
        co_return co_await listing;
    },
    Lifetime::KeepAlive);

}  // namespace tavix
