/*
 * Builds the TV guide's controller and connects it to the provider container. The controller gets
 * closures that read the catalogue, pages and favourites, and listeners on those holders call its
 * refreshState when something changes. Page holders are listened to from their first read on, the
 * others from the start. All subscriptions sit in one shared wiring object, which the closures use
 * and which is closed when the controller is destroyed.
 */
#include "providers/tv_guide_view_models.h"

#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "base/async/spawn.h"
#include "core/catalogue/category_page_fetch.h"
#include "core/epg/local_epg_refresh_service.h"
#include "providers/catalogue_providers.h"
#include "providers/category_page_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/epg_providers.h"
#include "providers/favorite_providers.h"
#include "providers/live_merge_providers.h"
#include "providers/live_refresh.h"
#include "providers/playback_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "providers/virtual_favorite_providers.h"

namespace tavix {

namespace {

// The subscriptions of one guide, closed with it; the favourites' version
// counts the publications of their three holders.
struct GuideWiring {
    std::vector<ProviderSubscription> subscriptions;
    // Keyed by the holder's address, so it relies on a page holder staying at one address for its
    // key. Entries stay until the guide closes, even after it has moved to another category.
    std::map<const ProviderBase*, ProviderSubscription> pages;
    quint64 favoritesVersion = 0;
};

// Reading, loading more and invalidating all go through this key, so they reach the same page
// holder.
const NotifierProvider<CategoryPageNotifier>& plainGuidePage(const QString& categoryId) {
    return categoryPageProvider(CategoryPageKey{categoryId, QStringLiteral("live")});
}

}  // namespace

void invalidateGuideHolders(ProviderContainer& container, const std::optional<QString>& selectedCategoryId) {
    // The guide reloads only the plain page it shows.
    invalidateLiveLists(container);
    if (selectedCategoryId)
        container.invalidate(plainGuidePage(*selectedCategoryId));
}

// The closures keep a plain pointer to the container, so the container must outlive the
// controller. The controller belongs to `parent`, as usual for a QObject.
TvGuideController* makeTvGuideController(ProviderContainer& container, bool active, const QString& language,
                                         QuickActionsReplaySteps quickActions, QObject* parent) {
    ProviderContainer* scope = &container;
    auto wiring = std::make_shared<GuideWiring>();
    // The closures are made before the controller exists, so they share this slot, which is filled
    // right after construction. A change that arrives earlier, or after the controller is gone,
    // finds it null and does nothing.
    auto owner = std::make_shared<QPointer<TvGuideController>>();
    const auto refreshOwner = [owner] {
        if (*owner)
            (*owner)->refreshState();
    };

    TvGuideDependencies deps;
    deps.clock = container.sharedClock();
    deps.epgRepository = container.read(localEpgRepositoryProvider);
    deps.language = language;
    deps.categories = [scope] { return scope->read(mergedLiveCatalogueProvider); };
    deps.page = [scope, wiring,
                 refreshOwner](const GuideChannelSource& source) -> std::optional<CategoryPage> {
        const auto watch = [&](const ProviderBase& holder) {
            // The check comes before emplace because listen is an argument of it and would run
            // even for a known page, opening a second subscription. Showing category A, then B,
            // then A again leaves two subscriptions.
            if (!wiring->pages.count(&holder))
                wiring->pages.emplace(&holder, scope->listen(holder, refreshOwner));
        };
        if (source.merged) {
            const auto& holder = mergedLiveCategoryPageProvider(source.mergeKey);
            watch(holder);
            return scope->read(holder).valueOrNull();
        }
        const auto& holder = plainGuidePage(source.category->id);
        watch(holder);
        return scope->read(holder).valueOrNull();
    };
    // The load is started and not waited for; the longer page reaches the guide through the
    // subscription made in deps.page. A source with neither a merge nor a category loads nothing.
    deps.loadMore = [scope](const GuideChannelSource& source) {
        // The page holders ignore a request while one is loading.
        if (source.merged)
            spawn(scope->notifier(mergedLiveCategoryPageProvider(source.mergeKey)).loadMore(),
                  QStringLiteral("guide page"));
        else if (source.category)
            spawn(scope->notifier(plainGuidePage(source.category->id)).loadMore(),
                  QStringLiteral("guide page"));
    };
    deps.favorites = [scope, wiring] {
        GuideFavoritesInputs inputs;
        // While the favourites have no value they count as an empty list.
        inputs.favorites =
            scope->read(favoritesListProvider).valueOrNull().value_or(FavoritesList()).channels;
        inputs.virtualFavorites = scope->read(synthesizedVirtualFavoritesProvider);
        inputs.shadowedIds = scope->read(shadowedLiveFavoriteIdsProvider);
        inputs.version = wiring->favoritesVersion;
        return inputs;
    };
    deps.openLive = [scope, owner](Channel channel, QList<Channel> zapping, QString title,
                                   std::optional<QString> liveCategoryId) {
        // The navigation gets a guarded pointer, which turns null if the controller is deleted
        // meanwhile.
        liveTvNavigation(*scope).navigateToLiveTv(QPointer<QObject>(owner->data()), std::move(channel),
                                                  std::move(zapping), std::move(title),
                                                  std::move(liveCategoryId));
    };
    deps.invalidate = [scope](const std::optional<QString>& selected) {
        invalidateGuideHolders(*scope, selected);
    };
    deps.kickNetworkRefresh = [scope] { kickActiveGuideRefresh(*scope, QStringLiteral("tv-guide")); };
    deps.quickActions = std::move(quickActions);

    auto* controller = new TvGuideController(std::move(deps), active, parent);
    *owner = controller;

    wiring->subscriptions.push_back(container.listen(mergedLiveCatalogueProvider, refreshOwner));
    for (const ProviderBase* holder : std::initializer_list<const ProviderBase*>{
             &favoritesListProvider, &synthesizedVirtualFavoritesProvider,
             &shadowedLiveFavoriteIdsProvider}) {
        // The version goes up before the refresh, so that the inputs read during it already carry
        // the new number. If one change makes all three holders publish, the version goes from 0
        // to 3.
        wiring->subscriptions.push_back(container.listen(*holder, [wiring, refreshOwner] {
            ++wiring->favoritesVersion;
            refreshOwner();
        }));
    }
    // There may be no refresh service, and then nothing is connected. The controller is the
    // connection's context, so Qt drops the connection with it and the plain pointer is not used
    // afterwards.
    if (const auto service = container.read(localEpgRefreshServiceProvider))
        QObject::connect(service.get(), &LocalEpgRefreshService::guideRefreshed, controller,
                         [controller] { controller->guideRefreshed(); });
    // QObject emits destroyed from its own destructor, when the controller's part is already gone,
    // so this touches only the wiring. The captured pointer also keeps the wiring alive until
    // then.
    QObject::connect(controller, &QObject::destroyed, [wiring] {
        for (ProviderSubscription& subscription : wiring->subscriptions)
            subscription.close();
        for (auto& [holder, subscription] : wiring->pages)
            subscription.close();
    });
    return controller;
}

}  // namespace tavix
