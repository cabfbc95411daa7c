/*
 * Supplies the paged browse grids, their saved filters, the genre lists and the lookup of platform
 * names. A grid is built from the filter cached for its type plus a set of readers, and is
 * replaced by a new one when something it watches changes. The readers fetch profile, hidden
 * channels and sources only when called, so each load works with current values. At start the
 * grids and genre lists register for reloads by name.
 */
#include "providers/browse_providers.h"

#include "models/profile.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/catalogue_providers.h"
#include "providers/database_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/platform_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {

// Uses read() throughout, so none of these objects restarts the grid; what should restart it is
// watched in browseProvider. The container is kept as a bare pointer and must outlive the readers'
// calls.
BrowseReaders browseReaders(Ref& ref) {
    ProviderContainer* container = &ref.container();
    BrowseReaders readers;
    readers.client = ref.read(apiClientProvider);
    readers.channels = ref.read(localChannelRepositoryProvider);
    readers.epg = ref.read(localEpgRepositoryProvider);
    readers.clock = container->sharedClock();
    readers.profileId = [container]() -> QCoro::Task<QString> {
        auto waiting = container->future(currentProfileProvider);
        const Profile profile = co_await waiting;
        co_return profile.id();
    };
    readers.hiddenChannelIds = [container]() -> QCoro::Task<QSet<QString>> {
        auto waiting = container->future(hiddenChannelIdsProvider);
        co_return co_await waiting;
    };
    readers.sourceIds = [container] { return profileSourceIds(*container); };
    readers.platformName = ref.read(platformNameLookupProvider);
    return readers;
}

}  // namespace

// Kept for the run, whereas the grids only linger: a grid that was dropped and built again finds
// its filter here.
const Family<QString, NotifierProvider<BrowseFilterCacheNotifier>> browseFilterCacheProvider(
    "browseFilterCacheProvider",
    [](Ref&, const QString&) { return std::make_unique<BrowseFilterCacheNotifier>(); }, Lifetime::KeepAlive);

const ValueProvider<PlatformNameLookup> platformNameLookupProvider(
    "platformNameLookupProvider", [](Ref& ref) {
        ProviderContainer* container = &ref.container();
        // The lookup can outlive the container inside an object that kept it, so it holds a
        // lifetime token and answers nullopt once that has expired, before touching the pointer.
        return PlatformNameLookup(
            [container, alive = container->lifetime()](const QString& type, const QString& country,
                                                       qint64 id) -> std::optional<QString> {
                if (alive.expired())
                    return std::nullopt;
                // The list at hand, never awaited; a failed one names nothing.
                const AsyncValue<QList<PlatformProvider>> platforms =
                    container->read(platformProvidersProvider(PlatformListKey{type, country}));
                // An error rules the list out even if an older value is still there. A list that
                // is still loading names nothing either, and a later call can succeed.
                if (platforms.hasError() || !platforms.hasValue())
                    return std::nullopt;
                for (const PlatformProvider& platform : platforms.value()) {
                    if (platform.id == id)
                        return platform.name;
                }
                return std::nullopt;
            });
    });

const Family<QString, NotifierProvider<BrowseNotifier>> browseProvider(
    "browseProvider",
    [](Ref& ref, const QString& type) {
        const std::optional<BrowseFilter> cached = ref.watch(browseFilterCacheProvider(type));
        // With nothing cached, the default filter is used; in both cases the family's key is set
        // as its type.
        const BrowseFilter filter = cached.value_or(BrowseFilter()).copyWith(type);
        // This value and the next are ignored; watching them is the point. A change in either
        // builds a new notifier, and the readers then fetch the actual hidden ids and sources.
        ref.watch(knownHiddenChannelIdsProvider);
        ref.watch(sourceSignatureProvider);
        BrowseReaders readers = browseReaders(ref);
        // Set here and not in browseReaders() because it is a fixed value, not a function: a new
        // age has to come with a new notifier, which the watch brings about.
        readers.kidsAge = ref.watch(currentKidsAgeProvider);
        auto notifier = std::make_unique<BrowseNotifier>(std::move(readers), type, filter);
        notifier->start();
        return notifier;
    },
    Lifetime::Linger);

const Family<GenresKey, Provider<QStringList>> genresProvider(
    "genresProvider",
    [](Ref& ref, const GenresKey& key) -> QCoro::Task<QStringList> {
        // Only two types have genres; a key with "live" gets an empty list without a profile
        // lookup or a request.
        if (key.channelType != QLatin1String("movie") && key.channelType != QLatin1String("series"))
            co_return QStringList();
        const auto client = ref.read(apiClientProvider);
        QString profileId;
        try {
            auto waiting = ref.readFuture(currentProfileProvider);
            const Profile profile = co_await waiting;
            profileId = profile.id();
        } catch (...) {
            // The request needs a profile id. If the profile cannot be read, the chip bar gets no
            // genres instead of an error.
            co_return QStringList();
        }
        auto fetching = fetchBrowseGenres(client, profileId, key.channelType, key.lang);
        co_return co_await fetching;
    },
    Lifetime::KeepAlive);

// The boot sync and the end of TMDB matching reload the grids and the genre
// lists by these names; signing out empties the genre lists.
const bool kBrowseHoldersRegistered = [] {
    // Runs once, during static initialisation. The strings are the keys for reloading by name, so
    // renaming one here means renaming it wherever it is requested.
    registerCatalogueHolder(QStringLiteral("browseProvider"),
                            [](ProviderContainer& container) { browseProvider.invalidateAll(container); });
    registerCatalogueHolder(QStringLiteral("genresProvider"),
                            [](ProviderContainer& container) { genresProvider.invalidateAll(container); });
    addAccountBoundFamily([](ProviderContainer& container) { genresProvider.invalidateAll(container); });
    return true;
}();

}  // namespace tavix
