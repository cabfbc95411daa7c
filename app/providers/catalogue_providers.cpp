/*
 * Builds the catalogue views for movies, series and live channels, and the rows of recent titles,
 * from the local repositories. Each view resolves the profile's sources, gathers what is hidden
 * and passes both to a builder; the catalogue views add the category order and a batch limit.
 * Watched values recompute a view by themselves, while the two invalidate functions serve edits to
 * hidden categories and to the order. At start the views register for reloads by name and for
 * sign-out.
 */
#include "providers/catalogue_providers.h"

#include "core/catalogue/catalogue_builder.h"
#include "core/catalogue/recently_added_rows.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/category_order_providers.h"
#include "providers/database_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {

// A backend-owned set that cannot be read counts as empty: the catalogue
// then shows everything in its default order.
template <typename P>
QCoro::Task<typename P::ValueType> catalogueGuardedRead(Ref& ref, const P& provider) {
    // The call and the wait both sit inside the try, so a failure at either point gives the empty
    // value. Because the provider is watched, a later change in it can still recompute the
    // catalogue.
    try {
        auto waiting = ref.watchFuture(provider);
        co_return co_await waiting;
    } catch (...) {
        co_return typename P::ValueType();
    }
}

// The type is taken by value because the coroutine goes on after the caller's temporary string has
// gone.
QCoro::Task<QList<CategoryWithChannels>> catalogueOfType(Ref& ref, QString type, bool hydrateEpg) {
    ProviderContainer* container = &ref.container();
    // The value is unused, but the watch is needed: profileSourceIds() works on the container and
    // subscribes nobody, so without this line a change of sources would leave the old catalogue
    // standing.
    ref.watch(sourceSignatureProvider);
    const std::optional<qint64> kidsAge = ref.watch(currentKidsAgeProvider);
    // The limit is kept per type, so raising it for "movie" recomputes the movie catalogue and
    // leaves "series" and "live" alone.
    const int limit = ref.watch(categoryBatchLimitProvider(type));
    const auto categories = ref.read(localCategoryRepositoryProvider);
    const auto channels = ref.read(localChannelRepositoryProvider);
    const auto epg = ref.read(localEpgRepositoryProvider);
    const auto clock = container->sharedClock();

    auto listing = profileSourceIds(*container);
    CatalogueScope scope;
    scope.sourceIds = co_await listing;
    // Without sources there is nothing to list, so the hidden sets and the order are not even
    // read. The source signature watched above brings a new run once sources appear.
    if (scope.sourceIds.isEmpty())
        co_return QList<CategoryWithChannels>();
    scope.kidsAge = kidsAge;
    auto hiddenCategories = catalogueGuardedRead(ref, hiddenCategoryLocalIdsProvider);
    scope.hiddenCategoryLocalIds = co_await hiddenCategories;
    auto hiddenChannels = catalogueGuardedRead(ref, hiddenChannelIdsProvider);
    scope.hiddenChannelIds = co_await hiddenChannels;
    auto orders = catalogueGuardedRead(ref, categoryOrderByNameProvider);
    scope.orderByName = co_await orders;

    // The readers carry bare pointers. The locals they come from stay in this coroutine's frame
    // until the build has been awaited, so the task must be awaited here and not returned
    // unfinished.
    CatalogueReaders readers{categories.get(), channels.get(), epg.get(), clock.get()};
    auto building = catalogueForType(readers, scope, type, limit, hydrateEpg);
    co_return co_await building;
}

// Shares the hidden channels, sources and kids age with the catalogue views, but takes neither
// batch limit nor category order. An empty source list is passed on as it is.
QCoro::Task<QList<Channel>> recentlyAddedOfType(Ref& ref, QString type) {
    ProviderContainer* container = &ref.container();
    const std::optional<qint64> kidsAge = ref.watch(currentKidsAgeProvider);
    const auto channels = ref.read(localChannelRepositoryProvider);
    auto hiddenChannels = catalogueGuardedRead(ref, hiddenChannelIdsProvider);
    const QSet<QString> hidden = co_await hiddenChannels;
    auto listing = profileSourceIds(*container);
    const QStringList sourceIds = co_await listing;
    auto reading = recentlyAddedByType(*channels, container->sharedClock(), type, sourceIds, kidsAge, hidden);
    co_return co_await reading;
}

}  // namespace

// The stored switch is read once and then kept. Nothing here follows a later write to the storage,
// so code that changes the setting must also invalidate this provider.
const Provider<bool> liveAutoMergeProvider(
    "liveAutoMergeProvider",
    [](Ref& ref) -> QCoro::Task<bool> {
        const auto tokens = ref.read(tokenStorageProvider);
        auto reading = tokens->getLiveAutoMerge();
        co_return co_await reading;
    },
    Lifetime::KeepAlive);

// Kept for the run, so a raised limit survives when a catalogue view is dropped and built again.
const Family<QString, NotifierProvider<CategoryBatchLimitNotifier>> categoryBatchLimitProvider(
    "categoryBatchLimitProvider",
    [](Ref&, const QString&) { return std::make_unique<CategoryBatchLimitNotifier>(); }, Lifetime::KeepAlive);

const Provider<QList<CategoryWithChannels>> moviesCatalogueProvider("moviesCatalogueProvider", [](Ref& ref) {
    return catalogueOfType(ref, QStringLiteral("movie"), true);
});

const Provider<QList<CategoryWithChannels>> seriesCatalogueProvider("seriesCatalogueProvider", [](Ref& ref) {
    return catalogueOfType(ref, QStringLiteral("series"), true);
});

// The switch is awaited first because it decides the last argument: with merging on, hydrateEpg is
// false; with it off, true. The read is not guarded, so a failure becomes the view's own error
// instead of counting as off.
const Provider<QList<CategoryWithChannels>> liveCatalogueProvider(
    "liveCatalogueProvider", [](Ref& ref) -> QCoro::Task<QList<CategoryWithChannels>> {
        auto switching = ref.watchFuture(liveAutoMergeProvider);
        const bool autoMerge = co_await switching;
        auto building = catalogueOfType(ref, QStringLiteral("live"), !autoMerge);
        co_return co_await building;
    });

const Provider<QList<CategoryWithChannels>> catalogueProvider(
    "catalogueProvider",
    [](Ref&) -> QCoro::Task<QList<CategoryWithChannels>> { co_return QList<CategoryWithChannels>(); },
    Lifetime::KeepAlive);

const Provider<QList<Channel>> recentlyAddedMoviesProvider("recentlyAddedMoviesProvider", [](Ref& ref) {
    return recentlyAddedOfType(ref, QStringLiteral("movie"));
});

const Provider<QList<Channel>> recentlyAddedSeriesProvider("recentlyAddedSeriesProvider", [](Ref& ref) {
    return recentlyAddedOfType(ref, QStringLiteral("series"));
});

// Repeats the steps of recentlyAddedOfType() without a type, as newContent() is not given one.
// Kids age and hidden channels are watched, so a change in either recomputes the row.
const Provider<QList<Channel>> newContentProvider(
    "newContentProvider", [](Ref& ref) -> QCoro::Task<QList<Channel>> {
        ProviderContainer* container = &ref.container();
        const std::optional<qint64> kidsAge = ref.watch(currentKidsAgeProvider);
        const auto channels = ref.read(localChannelRepositoryProvider);
        auto hiddenChannels = catalogueGuardedRead(ref, hiddenChannelIdsProvider);
        const QSet<QString> hidden = co_await hiddenChannels;
        auto listing = profileSourceIds(*container);
        const QStringList sourceIds = co_await listing;
        auto reading = newContent(*channels, container->sharedClock(), sourceIds, kidsAge, hidden);
        co_return co_await reading;
    });

// Keeps the order in which the sources were resolved, and gives an empty list for a profile
// without any. A failure to resolve them is not caught here and reaches the caller.
QCoro::Task<QStringList> profileSourceIds(ProviderContainer& container) {
    auto resolving = resolveSourcesImmediately(container);
    const QList<Source> sources = co_await resolving;
    QStringList ids;
    for (const Source& source : sources)
        ids.append(source.id());
    co_return ids;
}

// The hidden sets go first and the views built on them afterwards, so that a view recomputed on
// the way does not pick up an old set. A new view that depends on hidden categories belongs at the
// end.
void invalidateAfterHiddenCategoriesChange(ProviderContainer& container) {
    container.invalidate(hiddenCategoriesProvider);
    container.invalidate(hiddenCategoryIdsProvider);
    container.invalidate(hiddenCategoryLocalIdsProvider);
    container.invalidate(hiddenCategoryNamesProvider);
    container.invalidate(hiddenChannelIdsProvider);
    container.invalidate(catalogueProvider);
    container.invalidate(moviesCatalogueProvider);
    container.invalidate(seriesCatalogueProvider);
    container.invalidate(liveCatalogueProvider);
    container.invalidate(recentlyAddedMoviesProvider);
    container.invalidate(recentlyAddedSeriesProvider);
}

// The recently added rows are left out because they do not read the category order; invalidating
// them would only repeat their queries.
void invalidateAfterCategoryOrderChange(ProviderContainer& container) {
    container.invalidate(categoryOrdersProvider);
    container.invalidate(categoryOrderMapProvider);
    container.invalidate(catalogueProvider);
    container.invalidate(moviesCatalogueProvider);
    container.invalidate(seriesCatalogueProvider);
    container.invalidate(liveCatalogueProvider);
}

// A sync, a foreground return or a sign-in reloads the catalogue views by
// these names; an account change drops them.
const bool kCatalogueHoldersRegistered = [] {
    // Each view enters two registries, one for reloads by name and one for sign-out, and this
    // order becomes their order in the sign-out list. The addresses are valid because the
    // providers are globals defined above in this file.
    for (const ProviderBase* holder : std::initializer_list<const ProviderBase*>{
             &catalogueProvider, &moviesCatalogueProvider, &seriesCatalogueProvider, &liveCatalogueProvider,
             &recentlyAddedMoviesProvider, &recentlyAddedSeriesProvider}) {
        registerCatalogueHolder(*holder);
        addAccountBoundHolder(*holder);
    }
    return true;
}();

}  // namespace tavix
