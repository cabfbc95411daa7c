/*
 * Builds the paged holders behind plain and merged live categories over one common set of readers:
 * the local repositories, the container's clock, and callbacks for hidden categories, hidden
 * channels and source ids. The factory of either family watches what must restart the pages, hands
 * the readers to a new notifier and starts it before returning it. Both families are also
 * registered by name, so that a catalogue-wide reload can invalidate all their keys.
 */
#include "providers/category_page_providers.h"

#include "providers/catalogue_providers.h"
#include "providers/database_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {

CategoryPageReaders categoryPageReaders(Ref& ref) {
    // The callbacks below keep the container and not the Ref, because they may run after this
    // function has returned. They look their values up at the time of the call and add no
    // dependency to the page.
    ProviderContainer* container = &ref.container();
    CategoryPageReaders readers;
    readers.channels = ref.read(localChannelRepositoryProvider);
    readers.categories = ref.read(localCategoryRepositoryProvider);
    readers.epg = ref.read(localEpgRepositoryProvider);
    readers.clock = container->sharedClock();
    readers.hiddenCategoryLocalIds = [container]() -> QCoro::Task<QSet<QString>> {
        auto waiting = container->future(hiddenCategoryLocalIdsProvider);
        co_return co_await waiting;
    };
    readers.hiddenChannelIds = [container]() -> QCoro::Task<QSet<QString>> {
        auto waiting = container->future(hiddenChannelIdsProvider);
        co_return co_await waiting;
    };
    readers.sourceIds = [container] { return profileSourceIds(*container); };
    return readers;
}

}  // namespace

const Family<CategoryPageKey, NotifierProvider<CategoryPageNotifier>> categoryPageProvider(
    "categoryPageProvider",
    [](Ref& ref, const CategoryPageKey& key) {
        // The value is dropped; the watch is there so that a change builds the holder anew.
        ref.watch(knownHiddenChannelIdsProvider);
        CategoryPageReaders readers = categoryPageReaders(ref);
        // Only plain pages set this; the merged live pages below leave it at its default.
        readers.kidsAge = ref.watch(currentKidsAgeProvider);
        auto notifier =
            std::make_unique<CategoryPageNotifier>(std::move(readers), key.categoryId, key.channelType);
        notifier->start();
        return notifier;
    },
    Lifetime::KeepAlive);

const Family<QString, NotifierProvider<MergedLiveCategoryPageNotifier>> mergedLiveCategoryPageProvider(
    "mergedLiveCategoryPageProvider",
    [](Ref& ref, const QString& key) {
        ref.watch(knownHiddenChannelIdsProvider);
        auto notifier = std::make_unique<MergedLiveCategoryPageNotifier>(categoryPageReaders(ref), key);
        notifier->start();
        return notifier;
    },
    Lifetime::KeepAlive);

// The end of a TMDB matching reloads every open category page by this name,
// a return to the foreground every merged live page.
const bool kCategoryPageHoldersRegistered = [] {
    registerCatalogueHolder(QStringLiteral("categoryPageProvider"), [](ProviderContainer& container) {
        categoryPageProvider.invalidateAll(container);
    });
    registerCatalogueHolder(QStringLiteral("mergedLiveCategoryPageProvider"), [](ProviderContainer& container) {
        mergedLiveCategoryPageProvider.invalidateAll(container);
    });
    return true;
}();

}  // namespace tavix
