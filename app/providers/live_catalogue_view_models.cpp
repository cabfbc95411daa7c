/*
 * Connects the live TV tab's view model and its favorites feed to the holders in the provider
 * container. Both read through callbacks at the moment of use, and a holder's change only tells
 * them to refresh. A category chosen in the tab is written to the shared browse state and returns
 * through that holder's notification. Channel pages are subscribed to on first read, while the
 * other holders are listened to from creation. The container must outlive both models.
 */
#include "providers/live_catalogue_view_models.h"

#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "base/async/spawn.h"
#include "providers/catalogue_providers.h"
#include "providers/category_page_providers.h"
#include "providers/favorite_providers.h"
#include "providers/live_merge_providers.h"
#include "providers/live_refresh.h"
#include "providers/live_tv_providers.h"
#include "providers/playback_providers.h"
#include "providers/shell_providers.h"
#include "providers/source_providers.h"
#include "providers/virtual_favorite_providers.h"

namespace tavix {

namespace {

// The subscriptions of one view, closed with it.
struct LiveWiring {
    // Made once at creation, for the holders a view depends on whatever category is shown.
    std::vector<ProviderSubscription> subscriptions;
    // Keyed by the holder's address, so a page that is read many times is listened to once.
    // Visiting categories A, B and A again leaves two entries, both open until the view goes.
    std::map<const ProviderBase*, ProviderSubscription> pages;

    void close() {
        for (ProviderSubscription& subscription : subscriptions)
            subscription.close();
        for (auto& [holder, subscription] : pages)
            subscription.close();
    }
};

// Returns a reference because deps.page uses the holder's address as its map key; the same
// category id has to lead to the same object.
const NotifierProvider<CategoryPageNotifier>& livePage(const QString& categoryId) {
    return categoryPageProvider(CategoryPageKey{categoryId, QStringLiteral("live")});
}

// Opens the player from `page` (the view) with the list to zap through.
LiveOpen liveOpener(ProviderContainer* scope, std::shared_ptr<QPointer<QObject>> page) {
    // The slot is captured instead of the view, which does not exist yet when the opener is made.
    // It is read when a channel is opened.
    return [scope, page](Channel channel, QList<Channel> zapping, QString title,
                         std::optional<QString> liveCategoryId) {
        liveTvNavigation(*scope).navigateToLiveTv(*page, std::move(channel), std::move(zapping),
                                                  std::move(title), std::move(liveCategoryId));
    };
}

// Merges the sync state of the active sources: if one is syncing content and another live
// channels, both flags are set. Inactive sources are skipped, and without a source list the flags
// keep their defaults.
LiveSyncFlags syncFlagsOf(ProviderContainer& container) {
    LiveSyncFlags flags;
    const AsyncValue<QList<Source>> sources = container.read(sourcesProvider);
    if (!sources.valueOrNull())
        return flags;
    // One moment is used for the whole loop, so the sources are all judged against the same time.
    const QDateTime now = container.sharedClock()->now();
    for (const Source& source : *sources.valueOrNull()) {
        if (!source.isActive())
            continue;
        flags.content = flags.content || source.isContentSyncingNow(now);
        flags.live = flags.live || source.isLiveSyncingNow(now);
    }
    return flags;
}

}  // namespace

// Has its own subscriptions and page slot, so a feed made through the catalogue's
// makeFavoritesFeed can be destroyed before the catalogue without disturbing it.
LiveFavoritesFeedModel* makeLiveFavoritesFeedModel(ProviderContainer& container, const QString& language,
                                                   QObject* parent) {
    ProviderContainer* scope = &container;
    auto page = std::make_shared<QPointer<QObject>>();
    LiveFavoritesFeedDependencies deps;
    deps.favorites = [scope] { return scope->read(favoritesListProvider); };
    deps.synthesized = [scope] { return scope->read(synthesizedVirtualFavoritesProvider); };
    deps.shadowed = [scope] { return scope->read(shadowedLiveFavoriteIdsProvider); };
    // The two reorder callbacks take different kinds of id, favorite ids here and channel ids
    // below, so their lists are not interchangeable.
    deps.reorderByFavoriteId = [scope](QStringList ids) {
        return scope->notifier(favoriteIdsProvider).reorderByFavoriteId(std::move(ids));
    };
    deps.reorderByChannelId = [scope](QStringList ids) {
        return scope->notifier(favoriteIdsProvider).reorder(std::move(ids));
    };
    deps.reloadFavorites = [scope] { scope->invalidate(favoritesListProvider); };
    // The service can be null, in which case the message is dropped.
    deps.showSnack = [scope](QString text) {
        if (const auto snackBar = scope->read(snackBarServiceProvider))
            snackBar->show(text);
    };
    deps.openLive = liveOpener(scope, page);
    deps.language = language;

    auto* feed = new LiveFavoritesFeedModel(std::move(deps), parent);
    *page = feed;
    auto wiring = std::make_shared<LiveWiring>();
    QPointer<LiveFavoritesFeedModel> guard(feed);
    for (const ProviderBase* holder : std::initializer_list<const ProviderBase*>{
             &favoritesListProvider, &synthesizedVirtualFavoritesProvider,
             &shadowedLiveFavoriteIdsProvider}) {
        // The notification carries no data; the feed reads its three lists again through the
        // callbacks above.
        wiring->subscriptions.push_back(container.listen(*holder, [guard] {
            if (guard)
                guard->refresh();
        }));
    }
    QObject::connect(feed, &QObject::destroyed, [wiring] { wiring->close(); });
    feed->refresh();
    return feed;
}

LiveCatalogueViewModel* makeLiveCatalogueViewModel(ProviderContainer& container, bool active,
                                                   const QString& language, QObject* parent) {
    ProviderContainer* scope = &container;
    auto wiring = std::make_shared<LiveWiring>();
    // Two slots for the same model: this typed one allows refreshState to be called, and the plain
    // QObject one below serves as the page for navigation.
    auto owner = std::make_shared<QPointer<LiveCatalogueViewModel>>();
    auto page = std::make_shared<QPointer<QObject>>();
    // Does nothing while the slot is empty, so a notification that arrives during construction is
    // ignored; the refreshState call at the end catches up.
    const auto refreshOwner = [owner] {
        if (*owner)
            (*owner)->refreshState();
    };

    LiveCatalogueDependencies deps;
    deps.clock = container.sharedClock();
    deps.categories = [scope] { return scope->read(mergedLiveCatalogueProvider); };
    // The selection is kept in the browse holder, not in this view model, so a change made
    // elsewhere also reaches the tab through the listener on that holder.
    deps.storedSelection = [scope] { return scope->read(liveBrowseProvider).selectedCategoryId; };
    deps.setCategory = [scope](QString id) {
        scope->notifier(liveBrowseProvider).setCategory(std::move(id));
    };
    // Subscribes to the page on its first read and then returns its current state. A merged source
    // is found by its merge key; otherwise its category pointer must not be null.
    deps.page = [scope, wiring, refreshOwner](const GuideChannelSource& source) -> AsyncValue<CategoryPage> {
        const ProviderBase* holder =
            source.merged ? static_cast<const ProviderBase*>(&mergedLiveCategoryPageProvider(source.mergeKey))
                          : &livePage(source.category->id);
        // Checked before emplace, whose arguments are evaluated even for a key already present:
        // without the check each read would open another subscription.
        if (!wiring->pages.count(holder))
            wiring->pages.emplace(holder, scope->listen(*holder, refreshOwner));
        if (source.merged)
            return scope->read(mergedLiveCategoryPageProvider(source.mergeKey));
        return scope->read(livePage(source.category->id));
    };
    // Returns at once; the loaded channels arrive through the subscription that deps.page made for
    // the same holder.
    deps.loadMore = [scope](const GuideChannelSource& source) {
        // The page holders ignore a request while one is loading.
        if (source.merged)
            spawn(scope->notifier(mergedLiveCategoryPageProvider(source.mergeKey)).loadMore(),
                  QStringLiteral("live page"));
        else
            spawn(scope->notifier(livePage(source.category->id)).loadMore(), QStringLiteral("live page"));
    };
    const auto invalidatePage = [scope](const GuideChannelSource& source) {
        if (source.merged)
            scope->invalidate(mergedLiveCategoryPageProvider(source.mergeKey));
        else
            scope->invalidate(livePage(source.category->id));
    };
    deps.reloadPage = invalidatePage;
    // Reloads the catalogue, its merged form and the given page. Other pages visited earlier are
    // not invalidated here.
    deps.refreshList = [scope, invalidatePage](const GuideChannelSource& source) {
        scope->invalidate(liveCatalogueProvider);
        scope->invalidate(mergedLiveCatalogueProvider);
        invalidatePage(source);
    };
    deps.reloadCatalogue = [scope] { scope->invalidate(mergedLiveCatalogueProvider); };
    deps.invalidateLive = [scope] { invalidateLiveCatalogueHolders(*scope); };
    deps.kickNetworkRefresh = [scope] { kickActiveGuideRefresh(*scope, QStringLiteral("live-tab")); };
    // Worked out against the clock at each call, so the answer can change with time even when the
    // source list stays the same.
    deps.syncFlags = [scope] { return syncFlagsOf(*scope); };
    deps.growCategories = [scope] {
        scope->notifier(categoryBatchLimitProvider(QStringLiteral("live"))).grow();
    };
    deps.openLive = liveOpener(scope, page);
    // The view model chooses the feed's parent, and with it how long the feed lives.
    deps.makeFavoritesFeed = [scope, language](QObject* parent) {
        return makeLiveFavoritesFeedModel(*scope, language, parent);
    };
    deps.language = language;

    auto* model = new LiveCatalogueViewModel(std::move(deps), active, parent);
    *owner = model;
    *page = model;
    // sourcesProvider is listened to because the sync flags are computed from it. Page holders are
    // missing here since deps.page adds them as they are read.
    for (const ProviderBase* holder : std::initializer_list<const ProviderBase*>{
             &mergedLiveCatalogueProvider, &liveBrowseProvider, &sourcesProvider}) {
        wiring->subscriptions.push_back(container.listen(*holder, refreshOwner));
    }
    // The wiring is shared with deps.page, so page subscriptions opened long after this line are
    // closed here too.
    QObject::connect(model, &QObject::destroyed, [wiring] { wiring->close(); });
    model->refreshState();
    return model;
}

}  // namespace tavix
