/*
 * Connects the home tab's view model, its pull-to-refresh and the continue-watching launcher to
 * the holders in the provider container. The view model gets callbacks that read the container
 * when called, and a change in a watched holder only triggers a rebuild, which pulls fresh values
 * through those callbacks. The callbacks keep a raw container pointer, so the container must
 * outlive the model and its running launches. The model is built after its callbacks, so they
 * reach it through a shared slot filled right after construction. Subscriptions belong to the
 * model and close when it is destroyed.
 */
#include "providers/home_tab_view_models.h"

#include <QPointer>
#include <memory>
#include <vector>

#include "base/async/spawn.h"
#include "core/auth/token_storage.h"
#include "core/home/continue_watching_card.h"
#include "core/home/continue_watching_launch.h"
#include "data/local/repositories/local_channel_repository.h"
#include "providers/api_providers.h"
#include "providers/catalogue_providers.h"
#include "providers/core_providers.h"
#include "providers/custom_list_providers.h"
#include "providers/database_providers.h"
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

// Pairs a holder's printable name with the call that invalidates it, so the list of names and the
// refresh itself come from one table and cannot drift apart.
struct HomeRefreshStep {
    const char* name;
    // Takes the container as an argument because the table is shared by the whole process and must
    // not be tied to one container.
    std::function<void(ProviderContainer&)> invalidate;
};

// The table is built on the first call and lasts for the process, so the returned reference stays
// valid. Its order is the order of invalidation.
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
             // A family member is invalidated by its key, so this reaches only the "series"
             // recommendations; the "movie" member needs its own step.
             c.invalidate(recommendationsForTypeProvider(QStringLiteral("series")));
         }},
        {"comingSoonProvider", [](ProviderContainer& c) { c.invalidate(comingSoonProvider); }},
        {"customListsProvider", [](ProviderContainer& c) { c.invalidate(customListsProvider); }},
    };
    return steps;
}

// Takes one snapshot of the rows for a rebuild. A holder read here must also be watched in
// makeHomeTabViewModel, or its changes would stay unseen until something else caused a rebuild.
// While the home has no content, coming soon is given as a loaded empty list, not as one still
// loading.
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

// A plain coroutine (not a lambda) so that nothing it uses lives in a
// callable that may be gone when it resumes.
QCoro::Task<std::vector<QualityVariantRow>> profileQualityVariants(ProviderContainer* c, QString channelId) {
    // The copies are looked up only within the profile's sources, so their ids must be known
    // before the query. The container is used again after this wait and has to be alive then.
    const QStringList sourceIds = co_await profileSourceIds(*c);
    const auto repository = c->read(localChannelRepositoryProvider);
    co_return co_await repository->getQualityVariants(channelId, sourceIds);
}

// Holds the launcher for as long as the launch runs, even when the tab goes.
QCoro::Task<void> runContinueWatching(std::shared_ptr<ContinueWatchingLauncher> launcher,
                                      QPointer<QObject> page, WatchHistoryItem item) {
    co_await launcher->activate(std::move(page), std::move(item));
}

// A launch resumes after its waits (the TMDB check, the address): the
// launcher lives in the launch's own frame, not in a temporary that ends with
// the call that started it.
QCoro::Task<bool> launchHeld(PlayLauncher launcher, QPointer<QObject> page, Channel channel, QVariantMap map,
                             std::optional<QString> title) {
    auto launching = launcher.launch(std::move(page), std::move(channel), std::move(map), std::move(title));
    co_return co_await launching;
}

// Follows the ownership rule of launchHeld: the launcher is a by-value parameter, so it stays in
// this frame until the awaited launch ends.
QCoro::Task<bool> launchWithExtraHeld(PlayLauncher launcher, QPointer<QObject> page, Channel channel,
                                      QVariantMap map) {
    auto launching = launcher.launchWithExtra(std::move(page), std::move(channel), std::move(map));
    co_return co_await launching;
}

}  // namespace

// Storage and player are looked up in the container at each call rather than captured here, so a
// holder rebuilt in the meantime is picked up by the next launch.
ContinueWatchingLauncher::Dependencies continueWatchingLauncherDependencies(ProviderContainer* c) {
    ContinueWatchingLauncher::Dependencies deps;
    deps.qualityVariants = [c](QString channelId) { return profileQualityVariants(c, std::move(channelId)); };
    deps.preferredQuality = [c] { return c->read(tokenStorageProvider)->getPreferredQuality(); };
    // The type goes along with the id because TMDB numbers movies and series separately: id 100
    // alone could mean one of each.
    deps.lastWatchedLabel = [c](qint64 tmdbId, QString type) {
        return c->read(tokenStorageProvider)->getLastWatchedQualityForTmdb(tmdbId, std::move(type));
    };
    deps.lastWatchedVariant = [c](qint64 tmdbId, QString type) {
        return c->read(tokenStorageProvider)->getLastWatchedVariantForTmdb(tmdbId, std::move(type));
    };
    // The save is spawned, so the launch does not wait for the write and its outcome does not come
    // back to the launcher.
    deps.rememberVariant = [c](qint64 tmdbId, QString type, QString channelId) {
        spawn(c->read(tokenStorageProvider)
                  ->saveLastWatchedVariantForTmdb(tmdbId, std::move(type), std::move(channelId)),
              QStringLiteral("remembering the watched copy"));
    };
    // The quality label is saved apart from the channel id above, under the same id and type, so
    // one can be present without the other.
    deps.rememberLabel = [c](qint64 tmdbId, QString type, QString label) {
        spawn(c->read(tokenStorageProvider)
                  ->saveLastWatchedQualityForTmdb(tmdbId, std::move(type), std::move(label)),
              QStringLiteral("remembering the watched quality"));
    };
    // A launcher is made for each launch and moved into the coroutine's frame, which lets this
    // callback return while the launch is still waiting.
    deps.launch = [c](QPointer<QObject> page, Channel channel, QVariantMap map,
                      std::optional<QString> title) {
        return launchHeld(playLauncher(*c), std::move(page), std::move(channel), std::move(map),
                          std::move(title));
    };
    deps.launchWithExtra = [c](QPointer<QObject> page, Channel channel, QVariantMap map) {
        return launchWithExtraHeld(playLauncher(*c), std::move(page), std::move(channel), std::move(map));
    };
    return deps;
}

QStringList homeRefreshHolderNames() {
    QStringList names;
    for (const HomeRefreshStep& step : homeRefreshSteps())
        names << QString::fromLatin1(step.name);
    return names;
}

// A holder takes part in pull-to-refresh only through an entry in homeRefreshSteps; watching it in
// the view model is not enough.
void refreshHomeTab(ProviderContainer& container) {
    for (const HomeRefreshStep& step : homeRefreshSteps())
        step.invalidate(container);
}

HomeTabViewModel* makeHomeTabViewModel(ProviderContainer& container,
                                       std::function<void(QString address, QVariant extra)> push,
                                       const QString& language, QObject* parent) {
    ProviderContainer* c = &container;
    // The texts are looked up once and shared by the history cards and the launcher's locale, so
    // another language needs a new view model.
    auto texts = std::make_shared<AppLocalizations>(AppLocalizations::lookup(language));
    HomeTabViewDependencies deps;
    // An empty optional means that the holder has no value yet, which the view model can tell
    // apart from a loaded list with no sources.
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
    // The source name is added only when there are several sources to tell apart. With one source,
    // or with an unknown or empty name, the card gets no name.
    deps.historyCard = [c, texts](const WatchHistoryItem& item) {
        std::optional<QString> sourceName;
        if (c->read(hasMultipleSourcesProvider)) {
            // The map is kept in a local because the iterator below points into it; searching a
            // temporary would leave the iterator dangling.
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

    // The callbacks below need the page before the model exists, so they share this slot. It holds
    // null until the model is stored in it, and again once the model is destroyed.
    auto page = std::make_shared<QPointer<QObject>>();
    // The last argument is the live category, which a channel opened from the home tab does not
    // have.
    deps.openLive = [c, page](Channel channel, std::optional<QList<Channel>> zapping, QString title) {
        liveTvNavigation(*c).navigateToLiveTv(*page, std::move(channel), std::move(zapping), std::move(title),
                                              std::nullopt);
    };
    ContinueWatchingLauncher::Dependencies launcherDeps = continueWatchingLauncherDependencies(c);
    // Captures a copy, since deps is moved into the model further down. A channel resumed from
    // history has no list to zap through, hence the empty optional.
    launcherDeps.openLive = [open = deps.openLive](Channel channel, QString title) {
        open(std::move(channel), std::nullopt, std::move(title));
    };
    // Taken from deps.push because the push parameter was already moved from above. Without a push
    // function the route is dropped.
    launcherDeps.pushRoute = [push = deps.push](QString route) {
        if (push)
            push(std::move(route), QVariant());
    };
    auto launcher = std::make_shared<ContinueWatchingLauncher>(std::move(launcherDeps), texts->localeName());
    // The slot is read at activation, not at creation, so the launch gets the model as its page.
    // The running launch holds its own reference to the launcher.
    deps.activateHistory = [launcher, page](WatchHistoryItem item) {
        spawn(runContinueWatching(launcher, *page, std::move(item)), QStringLiteral("continue watching"));
    };
    // Empties deps, so whatever the launcher needs from it has to be copied before this line.
    auto* model = new HomeTabViewModel(std::move(deps), language, parent);
    *page = model;
    QPointer<HomeTabViewModel> guard(model);
    auto subscriptions = std::make_shared<std::vector<ProviderSubscription>>();
    const auto rebuild = [guard] {
        if (guard)
            guard->rebuild();
    };
    // These are the holders the callbacks above read, including the two that historyCard uses for
    // source names. A new read in a callback needs an entry here. comingSoonProvider is left out
    // because listening alone would fetch it.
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
    // This connection keeps the shared vector alive as long as the model, so subscriptions added
    // after this point are closed as well.
    QObject::connect(model, &QObject::destroyed, [subscriptions] {
        for (ProviderSubscription& subscription : *subscriptions)
            subscription.close();
    });
    // Coming soon joins once another row has content; listening to it before
    // would fetch it for an empty home.
    auto comingSoon = std::make_shared<ProviderSubscription>();
    // The isActive check keeps this to one subscription: if content appears, goes and appears
    // again, the second appearance adds nothing. When content goes, the subscription stays open,
    // but readHomeTabFeeds stops reading the row.
    subscriptions->push_back(container.listen(homeHasContentProvider, [c, guard, comingSoon, rebuild] {
        if (guard && c->read(homeHasContentProvider) && !comingSoon->isActive())
            *comingSoon = c->listen(comingSoonProvider, rebuild);
    }));
    // This subscription sits outside the vector because it may start much later, so it needs its
    // own close.
    QObject::connect(model, &QObject::destroyed, [comingSoon] { comingSoon->close(); });
    // The listener above reacts to changes; content that is already there when the model is made
    // has to be handled here.
    if (container.read(homeHasContentProvider))
        *comingSoon = container.listen(comingSoonProvider, rebuild);
    // The first build comes after the listeners are in place, so a change during the set-up is not
    // missed.
    model->rebuild();
    return model;
}

}  // namespace tavix
