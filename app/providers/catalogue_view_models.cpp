/*
 * Builds the view models of the film and series tabs, the browse grid, the category page and the
 * category list on top of the provider holders. Each factory fills a struct of callbacks that read
 * or change holders when called, creates the model, subscribes it to the holders behind it and
 * ends with one rebuild or refresh so that the model starts filled. A change in a holder then
 * reaches the model through a guarded pointer, and the subscriptions are closed when the model is
 * destroyed. The callbacks keep the container as a raw pointer, so it must outlive the models.
 */
#include "providers/catalogue_view_models.h"

#include <QPointer>
#include <memory>

#include "base/async/spawn.h"
#include "core/catalogue/category_page_fetch.h"
#include "core/catalogue/platform_cards_model.h"
#include "core/home/continue_watching_card.h"
#include "core/l10n/app_localizations.h"
#include "providers/browse_providers.h"
#include "providers/catalogue_providers.h"
#include "providers/category_page_providers.h"
#include "providers/favorite_providers.h"
#include "providers/history_providers.h"
#include "providers/home_feed_providers.h"
#include "providers/home_tab_view_models.h"
#include "providers/live_merge_providers.h"
#include "providers/platform_providers.h"
#include "providers/playback_providers.h"
#include "providers/source_providers.h"
#include "providers/virtual_favorite_providers.h"

namespace tavix {

namespace {

// The source name is set only when there are several sources and the map holds a non-empty name
// for the item's source. In every other case the card gets nullopt, and with a single source the
// map is not even read.
QVariantMap catalogueHistoryCard(ProviderContainer* c, const AppLocalizations& texts,
                                 const WatchHistoryItem& item) {
    std::optional<QString> sourceName;
    if (c->read(hasMultipleSourcesProvider)) {
        const QHash<QString, QString> names = c->read(sourceNameMapProvider);
        const auto it = names.constFind(item.channel().sourceId());
        if (it != names.cend() && !it->isEmpty())
            sourceName = *it;
    }
    return continueWatchingCard(item, texts, sourceName);
}

// Takes its arguments by value because they must last as long as the coroutine: the frame keeps
// the launcher alive until the activation ends, while the page pointer turns null by itself if the
// page goes first.
QCoro::Task<void> runCatalogueContinueWatching(std::shared_ptr<ContinueWatchingLauncher> launcher,
                                               QPointer<QObject> page, WatchHistoryItem item) {
    co_await launcher->activate(std::move(page), std::move(item));
}

// What choosing a continue-watching card does, as on the home tab.
std::function<void(WatchHistoryItem)> catalogueHistoryActivation(ProviderContainer* c, RoutePush push,
                                                                 std::shared_ptr<QPointer<QObject>> page,
                                                                 const QString& language) {
    // Starts from the shared launcher dependencies and replaces only the two navigation callbacks,
    // so live playback is tied to this page and routes go through the caller's push.
    ContinueWatchingLauncher::Dependencies deps = continueWatchingLauncherDependencies(c);
    // The page is looked up when the callback runs. At this point the shared pointer is still
    // null, since the factories set it only after the model has been created, so copying its
    // present value would lose the page.
    deps.openLive = [c, page](Channel channel, QString title) {
        liveTvNavigation(*c).navigateToLiveTv(*page, std::move(channel), std::nullopt, std::move(title),
                                              std::nullopt);
    };
    deps.pushRoute = [push](QString route) {
        // An empty push is allowed here: the route is dropped, where calling an empty
        // std::function would throw.
        if (push)
            push(std::move(route), QVariant());
    };
    auto launcher = std::make_shared<ContinueWatchingLauncher>(std::move(deps), language);
    // One launcher is shared by every activation from the same model, and this function owns it
    // together with any activation still running.
    return [launcher, page](WatchHistoryItem item) {
        spawn(runCatalogueContinueWatching(launcher, *page, std::move(item)),
              QStringLiteral("continue watching"));
    };
}

// The connection's lambda owns the subscriptions, so they last exactly as long as the owner. The
// destroyed signal is emitted from inside QObject's destructor, when the derived model is already
// gone, so the handler must touch only the subscriptions and not the model.
void keepCatalogueSubscriptions(QObject* owner, std::vector<ProviderSubscription> subscriptions) {
    auto held = std::make_shared<std::vector<ProviderSubscription>>(std::move(subscriptions));
    QObject::connect(owner, &QObject::destroyed, owner, [held] {
        for (ProviderSubscription& subscription : *held)
            subscription.close();
    });
}

// Pairs a holder's name with the action that invalidates it, so the list of names and the actual
// refresh come from one table and cannot drift apart.
struct CatalogueTabRefreshStep {
    QString name;
    std::function<void(ProviderContainer&)> invalidate;
};

// Any type other than "series" gets the film holders. For "series" the table runs from
// seriesCatalogueProvider through history, continue watching and favourites to
// recommendationsForTypeProvider(series) and popularSeriesProvider. The order matters, because
// both users of the table walk it from first to last.
QList<CatalogueTabRefreshStep> catalogueTabRefreshSteps(const QString& type) {
    const bool series = type == QLatin1String("series");
    return {
        {series ? QStringLiteral("seriesCatalogueProvider") : QStringLiteral("moviesCatalogueProvider"),
         [series](ProviderContainer& c) {
             c.invalidate(series ? seriesCatalogueProvider : moviesCatalogueProvider);
         }},
        {QStringLiteral("watchHistoryProvider"),
         [](ProviderContainer& c) { c.invalidate(watchHistoryProvider); }},
        {QStringLiteral("continueWatchingProvider"),
         [](ProviderContainer& c) { c.invalidate(continueWatchingProvider); }},
        {QStringLiteral("favoritesListProvider"),
         [](ProviderContainer& c) { c.invalidate(favoritesListProvider); }},
        {QStringLiteral("recommendationsForTypeProvider(%1)").arg(type),
         [type](ProviderContainer& c) { c.invalidate(recommendationsForTypeProvider(type)); }},
        {series ? QStringLiteral("popularSeriesProvider") : QStringLiteral("popularMoviesProvider"),
         [series](ProviderContainer& c) {
             c.invalidate(series ? popularSeriesProvider : popularMoviesProvider);
         }},
    };
}

void keepCatalogueSubscription(QObject* owner, ProviderSubscription subscription) {
    auto held = std::make_shared<ProviderSubscription>(std::move(subscription));
    QObject::connect(owner, &QObject::destroyed, owner, [held] { held->close(); });
}

// Serves both kinds of page holder, which have different types but the same operations. The
// callbacks keep the holder's address, so the holder passed in must stay in place for as long as
// the model lives; a temporary would leave them dangling.
template <typename P>
CategoryPageViewDependencies pageDependencies(ProviderContainer* container, const P* holder, RoutePush push) {
    CategoryPageViewDependencies deps;
    deps.state = [container, holder] { return container->read(*holder); };
    deps.loadMore = [container, holder] {
        spawn(container->notifier(*holder).loadMore(), QStringLiteral("category page"));
    };
    deps.reload = [container, holder] { container->invalidate(*holder); };
    deps.push = [push](QString address) { push(std::move(address), QVariant()); };
    return deps;
}

// Live maps to the merged catalogue rather than liveCatalogueProvider, and an unknown type falls
// through to films. The result refers to a global holder, so callers may keep its address.
const Provider<QList<CategoryWithChannels>>& catalogueHolderOf(const QString& type) {
    if (type == QLatin1String("live"))
        return mergedLiveCatalogueProvider;
    if (type == QLatin1String("series"))
        return seriesCatalogueProvider;
    return moviesCatalogueProvider;
}

}  // namespace

QStringList catalogueTabRefreshHolderNames(const QString& type) {
    QStringList names;
    for (const CatalogueTabRefreshStep& step : catalogueTabRefreshSteps(type))
        names.append(step.name);
    return names;
}

void refreshCatalogueTab(ProviderContainer& container, const QString& type) {
    for (const CatalogueTabRefreshStep& step : catalogueTabRefreshSteps(type))
        step.invalidate(container);
}

// The holders for the type and language are resolved once and kept by address, so a model stays
// with one type and one language for life; another language needs a new model.
CatalogueTabViewModel* makeCatalogueTabViewModel(ProviderContainer& container, const QString& type,
                                                 RoutePush push, const QString& language, QObject* parent) {
    ProviderContainer* c = &container;
    const bool series = type == QLatin1String("series");
    const auto* catalogue = series ? &seriesCatalogueProvider : &moviesCatalogueProvider;
    const auto* popular = series ? &popularSeriesProvider : &popularMoviesProvider;
    const auto* recommendations = &recommendationsForTypeProvider(type);
    const auto* batch = &categoryBatchLimitProvider(type);
    const auto* filter = &browseFilterCacheProvider(type);
    const auto* genres = &genresProvider(GenresKey{type, language});
    auto texts = std::make_shared<AppLocalizations>(AppLocalizations::lookup(language));
    // Shared slot for the page. The callbacks below copy it while it is empty, and it is filled
    // once the model exists, so they all see the model without needing it first.
    auto page = std::make_shared<QPointer<QObject>>();

    CatalogueTabDependencies deps;
    deps.categories = [c, catalogue] { return c->read(*catalogue); };
    deps.popular = [c, popular] { return c->read(*popular); };
    // One holder carries the favourites of both types, so a change to a favourite film also
    // rebuilds the series tab.
    deps.favorites = [c, series] {
        const HomeFavoritesByType favorites = c->read(homeFavoritesByTypeProvider);
        return series ? favorites.series : favorites.movies;
    };
    deps.continueWatching = [c] { return c->read(continueWatchingProvider); };
    deps.recommendations = [c, recommendations] { return c->read(*recommendations); };
    deps.batchLimit = [c, batch] { return int(c->read(*batch)); };
    deps.genres = [c, genres] { return c->read(*genres); };
    deps.filter = [c, filter] { return c->read(*filter); };
    // A value replaces the cached filter and nullopt clears it. The model hears of either through
    // its subscription to the same holder.
    deps.setFilter = [c, filter](std::optional<BrowseFilter> next) {
        if (next)
            c->notifier(*filter).set(std::move(*next));
        else
            c->notifier(*filter).clear();
    };
    deps.grow = [c, batch] { c->notifier(*batch).grow(); };
    // Reloads the category rows alone, whereas refresh below runs the whole table of steps,
    // history and recommendations included.
    deps.reloadCatalogue = [c, catalogue] { c->invalidate(*catalogue); };
    deps.refresh = [c, type] { refreshCatalogueTab(*c, type); };
    deps.push = push;
    deps.historyCard = [c, texts](const WatchHistoryItem& item) {
        return catalogueHistoryCard(c, *texts, item);
    };
    // Uses the locale name of the texts that were looked up, not the raw language argument, so the
    // launcher and the history cards work from the same locale.
    deps.activateHistory = catalogueHistoryActivation(c, push, page, texts->localeName());
    deps.openLive = [c, page](Channel channel, QList<Channel> zapping, QString title) {
        liveTvNavigation(*c).navigateToLiveTv(*page, std::move(channel), std::move(zapping), std::move(title),
                                              std::nullopt);
    };
    auto* model = new CatalogueTabViewModel(std::move(deps), type, language, parent);
    *page = model;
    // A notification may still arrive while the model is going away. The guard is null by then, so
    // the rebuild does nothing instead of reaching a dead object.
    QPointer<CatalogueTabViewModel> guard(model);
    const auto rebuild = [guard] {
        if (guard)
            guard->rebuild();
    };
    std::vector<ProviderSubscription> subscriptions;
    // Covers the holders the callbacks above read, plus the two that catalogueHistoryCard reads
    // for the source name, so a renamed source also redraws the cards. A holder newly read by a
    // callback belongs in this list too, or its changes will not show.
    for (const ProviderBase* holder : std::initializer_list<const ProviderBase*>{
             catalogue, popular, recommendations, batch, filter, genres, &homeFavoritesByTypeProvider,
             &continueWatchingProvider, &hasMultipleSourcesProvider, &sourceNameMapProvider})
        subscriptions.push_back(container.listen(*holder, rebuild));
    keepCatalogueSubscriptions(model, std::move(subscriptions));
    // Comes after the subscriptions, so a change that these first reads set off still reaches the
    // model.
    model->rebuild();
    return model;
}

// Rows and filter come from the same grid holder, the rows from its state and the filter from its
// notifier, so one subscription to the grid serves both.
BrowseViewModel* makeBrowseViewModel(ProviderContainer& container, const QString& type, RoutePush push,
                                     const QString& language, QObject* parent) {
    ProviderContainer* c = &container;
    const auto* grid = &browseProvider(type);
    auto texts = std::make_shared<AppLocalizations>(AppLocalizations::lookup(language));
    auto page = std::make_shared<QPointer<QObject>>();
    BrowseViewDependencies deps;
    deps.state = [c, grid] { return c->read(*grid); };
    deps.filter = [c, grid] { return c->notifier(*grid).filter(); };
    // Read once, when the model is made, unlike the callbacks around it, which go to the container
    // on each call.
    deps.platformName = c->read(platformNameLookupProvider);
    deps.continueWatching = [c] { return c->read(continueWatchingProvider); };
    deps.historyCard = [c, texts](const WatchHistoryItem& item) {
        return catalogueHistoryCard(c, *texts, item);
    };
    deps.activateHistory = catalogueHistoryActivation(c, push, page, texts->localeName());
    deps.loadMore = [c, grid] { spawn(c->notifier(*grid).loadMore(), QStringLiteral("browse page")); };
    // The history holders are invalidated, but the grid is asked to refresh through its own
    // notifier. That is a coroutine, so this callback does not wait for the new rows.
    deps.refresh = [c, grid] {
        c->invalidate(watchHistoryProvider);
        c->invalidate(continueWatchingProvider);
        spawn(c->notifier(*grid).refresh(), QStringLiteral("browse refresh"));
    };
    // Going back only clears the cached filter of this type; no route is pushed or popped here.
    deps.back = [c, type] { c->notifier(browseFilterCacheProvider(type)).clear(); };
    deps.push = [push](QString address) {
        if (push)
            push(std::move(address), QVariant());
    };
    deps.openLive = [c, page](Channel channel, QList<Channel> zapping, QString title) {
        liveTvNavigation(*c).navigateToLiveTv(*page, std::move(channel), std::move(zapping), std::move(title),
                                              std::nullopt);
    };
    auto* model = new BrowseViewModel(std::move(deps), type, language, parent);
    *page = model;
    QPointer<BrowseViewModel> guard(model);
    const auto rebuild = [guard] {
        if (guard)
            guard->rebuild();
    };
    std::vector<ProviderSubscription> subscriptions;
    subscriptions.push_back(container.listen(*grid, rebuild));
    subscriptions.push_back(container.listen(continueWatchingProvider, rebuild));
    // The title names the chosen platform once its list is at hand; live
    // has no platforms.
    if (type != QLatin1String("live"))
        subscriptions.push_back(container.listen(
            platformProvidersProvider(PlatformListKey{type, platformCountryFor(language)}), rebuild));
    keepCatalogueSubscriptions(model, std::move(subscriptions));
    model->rebuild();
    return model;
}

// Missing arguments have defaults: no name gives the title "Category", and no type gives a key
// that is not bound to one type.
CategoryPageViewModel* makeCategoryPageViewModel(ProviderContainer& container, const QVariantMap& arguments,
                                                 RoutePush push, QObject* parent, const QString& language) {
    ProviderContainer* scope = &container;
    const QString named = arguments.value(QStringLiteral("name")).toString();
    const QString title = named.isEmpty() ? QStringLiteral("Category") : named;
    const QVariant typeArgument = arguments.value(QStringLiteral("type"));
    // A missing type and an empty one differ. Without the entry the variant is invalid and the key
    // holds nullopt; an entry holding an empty string is valid and gives a key with an empty type,
    // which is a different page.
    const std::optional<QString> type =
        typeArgument.isValid() ? std::optional<QString>(typeArgument.toString()) : std::nullopt;
    const QStringList members = mergedLivePageIds(arguments.value(QStringLiteral("memberIds")).toString());

    // The two branches pick holders of different types, so the choice is kept as the common base,
    // which is all that listen needs.
    const ProviderBase* holder = nullptr;
    CategoryPageViewDependencies deps;
    if (members.size() >= 2) {
        const auto* merged = &mergedLiveCategoryPageProvider(mergedLivePageKey(members));
        deps = pageDependencies(scope, merged, std::move(push));
        holder = merged;
    } else {
        const auto* plain = &categoryPageProvider(
            CategoryPageKey{arguments.value(QStringLiteral("categoryId")).toString(), type});
        deps = pageDependencies(scope, plain, std::move(push));
        holder = plain;
    }
    auto page = std::make_shared<QPointer<QObject>>();
    // Must follow the branches above: they assign the whole struct, so anything set on it earlier
    // would be lost.
    deps.openLive = [scope, page](Channel channel, QList<Channel> zapping, QString liveTitle,
                                  std::optional<QString> category) {
        liveTvNavigation(*scope).navigateToLiveTv(*page, std::move(channel), std::move(zapping),
                                                  std::move(liveTitle), std::move(category));
    };
    deps.categoryId = arguments.value(QStringLiteral("categoryId")).toString();
    deps.language = language;
    // A merged page counts as live even when the arguments name no type. With two member ids and
    // no type the first test is false and the second true.
    auto* model = new CategoryPageViewModel(std::move(deps), title,
                                            type == QLatin1String("live") || members.size() >= 2, parent);
    *page = model;
    QPointer<CategoryPageViewModel> guard(model);
    keepCatalogueSubscription(model, container.listen(*holder, [guard] {
        if (guard)
            guard->refresh();
    }));
    model->refresh();
    return model;
}

CatalogueListViewModel* makeCatalogueListViewModel(ProviderContainer& container, const QString& type,
                                                   RoutePush push, QObject* parent, const QString& language) {
    ProviderContainer* scope = &container;
    const auto* holder = &catalogueHolderOf(type);
    const QString batchType = type == QLatin1String("live") ? QStringLiteral("live") : type;
    CatalogueListViewDependencies deps;
    deps.state = [scope, holder] { return scope->read(*holder); };
    // Growing raises the batch limit of the type, but the model listens only to the catalogue
    // holder, so more rows appear once that holder has changed.
    deps.grow = [scope, batchType] { scope->notifier(categoryBatchLimitProvider(batchType)).grow(); };
    deps.reload = [scope, holder] { scope->invalidate(*holder); };
    deps.push = std::move(push);
    auto page = std::make_shared<QPointer<QObject>>();
    deps.openLive = [scope, page](Channel channel, QList<Channel> zapping, QString title,
                                  std::optional<QString> category) {
        liveTvNavigation(*scope).navigateToLiveTv(*page, std::move(channel), std::move(zapping),
                                                  std::move(title), std::move(category));
    };
    deps.language = language;
    auto* model = new CatalogueListViewModel(std::move(deps), type, parent);
    *page = model;
    QPointer<CatalogueListViewModel> guard(model);
    keepCatalogueSubscription(model, container.listen(*holder, [guard] {
        if (guard)
            guard->refresh();
    }));
    model->refresh();
    return model;
}

}  // namespace tavix
