/*
 * Holds the search state and the recent searches for the run. What the search notifier watches
 * decides when it is thrown away and built anew; what it needs during a search comes through
 * reader callbacks that ask the container at that moment.
 */
#include "providers/search_providers.h"

#include "models/profile.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/database_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

const ValueProvider<QString> currentProfileIdKeyProvider("currentProfileIdKeyProvider", [](Ref& ref) {
    const AsyncValue<Profile> profile = ref.watch(currentProfileProvider);
    return profile.hasValue() ? profile.value().id() : QString();
});

const NotifierProvider<SearchNotifier> searchProvider(
    "searchProvider",
    [](Ref& ref) {
        // A kids profile opening search never sees the previous profile's
        // results.
        ref.watch(currentProfileIdKeyProvider);
        // These two watches are here only for their effect: a change in either rebuilds the
        // notifier. The services below are read instead, so a change in them does not drop a
        // running search.
        ref.watch(knownHiddenChannelIdsProvider);
        ProviderContainer* container = &ref.container();
        SearchReaders readers;
        readers.client = ref.read(apiClientProvider);
        readers.channels = ref.read(localChannelRepositoryProvider);
        readers.epg = ref.read(localEpgRepositoryProvider);
        readers.clock = container->sharedClock();
        // Waits for the profile instead of taking the one at hand, so a search begun while the
        // profile still loads gets a real id and not an empty one.
        readers.profileId = [container]() -> QCoro::Task<QString> {
            auto waiting = container->future(currentProfileProvider);
            const Profile profile = co_await waiting;
            co_return profile.id();
        };
        readers.sourceIds = [container]() -> QCoro::Task<QStringList> {
            auto listing = resolveSourcesImmediately(*container);
            const QList<Source> sources = co_await listing;
            QStringList ids;
            for (const Source& source : sources)
                ids.append(source.id());
            co_return ids;
        };
        readers.kidsAge = [container] { return currentKidsAge(*container); };
        readers.hiddenChannelIds = [container]() -> QCoro::Task<QSet<QString>> {
            auto waiting = container->future(hiddenChannelIdsProvider);
            co_return co_await waiting;
        };
        return std::make_unique<SearchNotifier>(std::move(readers));
    },
    Lifetime::KeepAlive);

const NotifierProvider<RecentSearchesNotifier> recentSearchesProvider(
    "recentSearchesProvider",
    [](Ref& ref) { return std::make_unique<RecentSearchesNotifier>(ref.read(tokenStorageProvider)); },
    Lifetime::KeepAlive);

// The initialiser runs the registration at static initialisation; the bool itself carries nothing.
// It must stay below searchProvider, because objects in one source file are initialised in the
// order of their definition.
const bool kSearchHoldersRegistered = [] {
    addAccountBoundHolder(searchProvider);
    return true;
}();

}  // namespace tavix
