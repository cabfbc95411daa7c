#include "providers/home_tab_view_models.h"

#include <QPointer>
#include <memory>
#include <vector>

#include "core/home/continue_watching_card.h"
#include "providers/catalogue_providers.h"
#include "providers/core_providers.h"
#include "providers/custom_list_providers.h"
#include "providers/favorite_providers.h"
#include "providers/history_providers.h"
#include "providers/home_content_providers.h"
#include "providers/home_feed_providers.h"
#include "providers/home_section_providers.h"
#include "providers/playback_providers.h"
#include "providers/source_providers.h"
#include "providers/virtual_favorite_providers.h"

namespace tavix {

namespace {

struct HomeRefreshStep {
    const char* name;
    std::function<void(ProviderContainer&)> invalidate;
};

const std::vector<HomeRefreshStep>& homeRefreshSteps() {
    static const std::vector<HomeRefreshStep> steps{
        {"sourcesProvider", [](ProviderContainer& c) { c.invalidate(sourcesProvider); }},
        {"favoritesListProvider", [](ProviderContainer& c) { c.invalidate(favoritesListProvider); }},
        {"watchHistoryProvider", [](ProviderContainer& c) { c.invalidate(watchHistoryProvider); }},
        {"continueWatchingProvider", [](ProviderContainer& c) { c.invalidate(continueWatchingProvider); }},
        {"recentlyAddedMoviesProvider",
         [](ProviderContainer& c) { c.invalidate(recentlyAddedMoviesProvider); }},
        {"recentlyAddedSeriesProvider",
         [](ProviderContainer& c) { c.invalidate(recentlyAddedSeriesProvider); }},
        {"popularMoviesProvider", [](ProviderContainer& c) { c.invalidate(popularMoviesProvider); }},
        {"popularSeriesProvider", [](ProviderContainer& c) { c.invalidate(popularSeriesProvider); }},
        {"recommendationsProvider", [](ProviderContainer& c) { c.invalidate(recommendationsProvider); }},
        {"recommendationsForTypeProvider(movie)",
         [](ProviderContainer& c) { c.invalidate(recommendationsForTypeProvider(QStringLiteral("movie"))); }},
        {"recommendationsForTypeProvider(series)",
         [](ProviderContainer& c) {
             c.invalidate(recommendationsForTypeProvider(QStringLiteral("series")));
         }},
        {"comingSoonProvider", [](ProviderContainer& c) { c.invalidate(comingSoonProvider); }},
        {"customListsProvider", [](ProviderContainer& c) { c.invalidate(customListsProvider); }},
    };
    return steps;
}

HomeTabFeeds readHomeTabFeeds(ProviderContainer& c) {
    HomeTabFeeds feeds;
    feeds.continueWatching = c.read(continueWatchingProvider);
    feeds.watchHistory = c.read(watchHistoryProvider);
    feeds.customLists = c.read(customListsProvider);
    feeds.newContent = c.read(newContentProvider);
    feeds.popularMovies = c.read(popularMoviesProvider);
    feeds.popularSeries = c.read(popularSeriesProvider);
    feeds.recommendations = c.read(recommendationsProvider);
    feeds.recentMovies = c.read(recentlyAddedMoviesProvider);
    feeds.recentSeries = c.read(recentlyAddedSeriesProvider);
    feeds.favorites = c.read(favoritesListProvider);
    feeds.homeFavorites = c.read(homeFavoritesByTypeProvider);
    feeds.recentlyWatched = c.read(recentlyWatchedProvider);
    // Coming soon is only fetched once another row has something (it never
    // shows alone), so that an empty home asks the network for nothing.
    if (c.read(homeHasContentProvider))
        feeds.comingSoon = c.read(comingSoonProvider);
    else
        feeds.comingSoon = AsyncValue<QList<Channel>>::data({});
    return feeds;
}

}  // namespace

QStringList homeRefreshHolderNames() {
    QStringList names;
    for (const HomeRefreshStep& step : homeRefreshSteps())
        names << QString::fromLatin1(step.name);
    return names;
}

void refreshHomeTab(ProviderContainer& container) {
    for (const HomeRefreshStep& step : homeRefreshSteps())
        step.invalidate(container);
}

HomeTabViewModel* makeHomeTabViewModel(ProviderContainer& container,
                                       std::function<void(QString address, QVariant extra)> push,
                                       const QString& language, QObject* parent) {
    ProviderContainer* c = &container;
    auto texts = std::make_shared<AppLocalizations>(AppLocalizations::lookup(language));
    HomeTabViewDependencies deps;
    deps.sources = [c]() -> std::optional<QList<Source>> { return c->read(sourcesProvider).valueOrNull(); };
    deps.sectionOrder = [c]() -> std::optional<QList<HomeSection>> {
        return c->read(homeSectionsProvider).valueOrNull();
    };
    deps.hiddenSections = [c]() -> std::optional<QList<HomeSection>> {
        return c->read(hiddenHomeSectionsProvider).valueOrNull();
    };
    deps.hasContent = [c] { return c->read(homeHasContentProvider); };
    deps.isLoading = [c] { return c->read(homeIsLoadingProvider); };
    deps.hasHero = [c] { return c->read(homeHasHeroProvider); };
    deps.visibleSections = [c] { return c->read(homeVisibleSectionsProvider); };
    deps.feeds = [c] { return readHomeTabFeeds(*c); };
    deps.historyCard = [c, texts](const WatchHistoryItem& item) {
        std::optional<QString> sourceName;
        if (c->read(hasMultipleSourcesProvider)) {
            const QHash<QString, QString> names = c->read(sourceNameMapProvider);
            const auto it = names.constFind(item.channel().sourceId());
            if (it != names.cend() && !it->isEmpty())
                sourceName = *it;
        }
        return continueWatchingCard(item, *texts, sourceName);
    };
    deps.refresh = [c] { refreshHomeTab(*c); };
    deps.push = std::move(push);
    deps.clock = container.sharedClock();

    auto page = std::make_shared<QPointer<QObject>>();
    deps.openLive = [c, page](Channel channel, QString title) {
        liveTvNavigation(*c).navigateToLiveTv(*page, std::move(channel), std::nullopt, std::move(title),
                                              std::nullopt);
    };
    auto* model = new HomeTabViewModel(std::move(deps), language, parent);
    *page = model;
    QPointer<HomeTabViewModel> guard(model);
    auto subscriptions = std::make_shared<std::vector<ProviderSubscription>>();
    const auto rebuild = [guard] {
        if (guard)
            guard->rebuild();
    };
    const std::vector<const ProviderBase*> watched{
        &sourcesProvider,
        &homeSectionsProvider,
        &hiddenHomeSectionsProvider,
        &homeHasContentProvider,
        &homeIsLoadingProvider,
        &homeVisibleSectionsProvider,
        &homeHasHeroProvider,
        &continueWatchingProvider,
        &watchHistoryProvider,
        &customListsProvider,
        &newContentProvider,
        &popularMoviesProvider,
        &popularSeriesProvider,
        &recommendationsProvider,
        &recentlyAddedMoviesProvider,
        &recentlyAddedSeriesProvider,
        &favoritesListProvider,
        &homeFavoritesByTypeProvider,
        &recentlyWatchedProvider,
        &hasMultipleSourcesProvider,
        &sourceNameMapProvider,
    };
    for (const ProviderBase* holder : watched)
        subscriptions->push_back(container.listen(*holder, rebuild));
    QObject::connect(model, &QObject::destroyed, [subscriptions] {
        for (ProviderSubscription& subscription : *subscriptions)
            subscription.close();
    });
    // Coming soon joins once another row has content; listening to it before
    // would fetch it for an empty home.
    auto comingSoon = std::make_shared<ProviderSubscription>();
    subscriptions->push_back(container.listen(homeHasContentProvider, [c, guard, comingSoon, rebuild] {
        if (guard && c->read(homeHasContentProvider) && !comingSoon->isActive())
            *comingSoon = c->listen(comingSoonProvider, rebuild);
    }));
    QObject::connect(model, &QObject::destroyed, [comingSoon] { comingSoon->close(); });
    if (container.read(homeHasContentProvider))
        *comingSoon = container.listen(comingSoonProvider, rebuild);
    model->rebuild();
    return model;
}

}  // namespace tavix
