/*
 * Joins the detail page's screen model to the app's holders and services. The factory at the end
 * picks the page holder from the route arguments, fills the model's inputs with callbacks that
 * read the container when called, and attaches a wiring object that refreshes the model whenever a
 * holder it listens to changes. The wiring also remembers which title and row are shown, and the
 * inputs ask it for these to choose the holder to read. Play decisions live in a separate
 * controller, made on the model's request. The container must outlive the model and the calls
 * started from it, as it is kept by plain pointer.
 */
#include "providers/channel_detail_view_models.h"

#include <QPointer>
#include <memory>
#include <vector>

#include "base/async/spawn.h"
#include "base/platform/platform_registry.h"
#include "base/platform/platform_services.h"
#include "core/auth/token_storage.h"
#include "core/detail/video_launcher.h"
#include "core/playback/play_launcher.h"
#include "core/shell/snack_bar_service.h"
#include "providers/api_providers.h"
#include "providers/channel_detail_providers.h"
#include "providers/core_providers.h"
#include "providers/detail_play_providers.h"
#include "providers/dismissal_providers.h"
#include "providers/favorite_providers.h"
#include "providers/history_providers.h"
#include "providers/history_write_providers.h"
#include "providers/playback_providers.h"
#include "providers/profile_providers.h"
#include "providers/router_providers.h"
#include "providers/shell_providers.h"
#include "providers/source_providers.h"
#include "providers/title_extras_providers.h"

namespace tavix {

namespace {

// The holders the page listens to. The page's own holder is always one; the
// others follow from what it shows (its TMDB key, its id and type), and are
// listened to again whenever that changes.
class ChannelDetailWiring {
public:
    // Only stores its arguments; nothing is listened to before attach(). The page holder is kept
    // by address and therefore has to outlive the wiring.
    ChannelDetailWiring(ProviderContainer& container, const ProviderBase& page,
                        std::function<AsyncValue<ChannelDetail>()> readPage, QString language)
        : m_container(&container),
          m_page(&page),
          m_readPage(std::move(readPage)),
          m_language(std::move(language)) {}

    // Must be called once, with a fully built model. The model is stored first because the
    // callbacks registered here go through it.
    void attach(ChannelDetailScreenModel* model) {
        m_model = model;
        m_pageSubscription = m_container->listen(*m_page, [this] { onChange(); });
        const auto refreshModel = [this] {
            if (m_model)
                m_model->refresh();
        };
        // These four do not depend on the title shown, so they stay in place while the other
        // subscriptions are replaced.
        m_userState.push_back(m_container->listen(favoritesListProvider, refreshModel));
        m_userState.push_back(m_container->listen(currentDismissedContentProvider, refreshModel));
        m_userState.push_back(m_container->listen(watchHistoryMapProvider, refreshModel));
        m_userState.push_back(m_container->listen(sourceNameMapProvider, refreshModel));
        // The controller can be replaced or removed during the page's life. A new one is connected
        // here, and followActiveCopy() runs in either case, so that without a controller the
        // subscriptions of the former copy are dropped.
        QObject::connect(model, &ChannelDetailScreenModel::playControllerChanged, model, [this] {
            if (m_model && m_model->playController())
                QObject::connect(m_model->playController(), &DetailPlayController::changed, m_model,
                                 [this] { followActiveCopy(); });
            followActiveCopy();
        });
        // Takes over the value the page holder may already have; otherwise the model would wait
        // for the next change.
        onChange();
    }

    std::optional<DetailKey> key() const { return m_key; }
    QString shownId() const { return m_shownId; }
    QString shownType() const { return m_shownType; }

private:
    // Derives the shown key, id and type from the page. While the page has no value all three are
    // empty, which also ends the section subscriptions.
    void onChange() {
        const AsyncValue<ChannelDetail> page = m_readPage();
        std::optional<DetailKey> key;
        QString id;
        QString type;
        if (page.hasValue()) {
            const Channel& channel = page.value().channel;
            id = channel.id();
            type = channel.type();
            // Only a positive TMDB id on a title that is not live gives a key. A movie with id 603
            // gives the key 603 and "movie"; with id 0, or for a live channel, there is none, and
            // the sections fed by TMDB stay empty.
            if (channel.tmdbId() && *channel.tmdbId() > 0 && !channel.isLive())
                key = DetailKey{*channel.tmdbId(), channel.type()};
        }
        // A reload that yields the same title keeps its subscriptions and only refreshes the
        // model. The new values are stored before resubscribe(), which reads them.
        if (key != m_key || id != m_shownId || type != m_shownType) {
            m_key = key;
            m_shownId = id;
            m_shownType = type;
            resubscribe();
        }
        if (m_model)
            m_model->refresh();
    }

    template <typename P>
    void follow(const P& holder) {
        m_sections.push_back(m_container->listen(holder, [this] {
            if (m_model)
                m_model->refresh();
        }));
    }

    // The play decisions read the active copy's progress and seasons; the
    // active copy changes with the "Version" box.
    void followActiveCopy() {
        const DetailPlayController* controller = m_model ? m_model->playController() : nullptr;
        const QString active = controller ? controller->activeChannelId() : QString();
        // The controller's changed signal may come for other reasons than a new copy; the same id
        // leaves the subscriptions alone.
        if (active == m_activeId)
            return;
        // Stored even when nothing is listened to below, so that the next signal with this id
        // returns early.
        m_activeId = active;
        m_active.clear();
        // The page's own row is already followed by resubscribe(), and a "tmdb:" id has no row to
        // follow. With page row "a", choosing copy "b" listens to the progress of "b"; going back
        // to "a" just clears the list.
        if (active.isEmpty() || active.startsWith(QLatin1String("tmdb:")) || active == m_shownId)
            return;
        const auto refreshModel = [this] {
            if (m_model)
                m_model->refresh();
        };
        m_active.push_back(m_container->listen(channelProgressProvider(active), refreshModel));
        if (m_shownType == QLatin1String("series"))
            m_active.push_back(m_container->listen(episodesProvider(active), refreshModel));
    }

    // Replaces the section subscriptions by two independent groups: those of the catalogue row and
    // those of the TMDB key. A live row gets only the first, a title known by "tmdb:603" only the
    // second, and a matched movie row both.
    void resubscribe() {
        m_sections.clear();
        const bool local = !m_shownId.isEmpty() && !m_shownId.startsWith(QLatin1String("tmdb:"));
        if (local) {
            follow(channelQualityVariantsProvider(m_shownId));
            follow(channelProgressProvider(m_shownId));
            // Episodes and watched marks are followed for series only, so opening a movie does not
            // ask for seasons.
            if (m_shownType == QLatin1String("series")) {
                follow(episodesProvider(m_shownId));
                follow(watchedEpisodesProvider(m_shownId));
            }
        }
        if (m_key) {
            follow(detailProvider(*m_key));
            follow(detailCreditsProvider(*m_key));
            follow(detailVideosProvider(DetailVideosParams{*m_key, m_language}));
            follow(detailSimilarProvider(*m_key));
            follow(detailCollectionProvider(*m_key));
        }
    }

    ProviderContainer* m_container;
    const ProviderBase* m_page;
    std::function<AsyncValue<ChannelDetail>()> m_readPage;
    QString m_language;
    // Becomes null when the model is destroyed, which is why the callbacks test it before a
    // refresh.
    QPointer<ChannelDetailScreenModel> m_model;
    ProviderSubscription m_pageSubscription;
    std::vector<ProviderSubscription> m_userState;
    // Belongs to the title shown and is rebuilt by resubscribe(); m_active belongs to the chosen
    // copy and is rebuilt by followActiveCopy().
    std::vector<ProviderSubscription> m_sections;
    std::vector<ProviderSubscription> m_active;
    QString m_activeId;
    std::optional<DetailKey> m_key;
    QString m_shownId;
    QString m_shownType;
};

// A finished load with nothing in it. This differs from a default AsyncValue, which carries no
// data, so a section using this has its answer at once.
template <typename T>
AsyncValue<T> emptyData() {
    return AsyncValue<T>::data(T());
}

// True for a row id. Both an empty id and one such as "tmdb:603" give false and must not be used
// as a key of the row holders.
bool isCatalogueId(const QString& id) {
    return !id.isEmpty() && !id.startsWith(QLatin1String("tmdb:"));
}

// The calls below run in frames of their own, holding what they use by
// value: a launch or a history write outlives the page that started it.
QCoro::Task<bool> launchFromDetail(ProviderContainer* c, QPointer<QObject> page, Channel channel,
                                   QVariantMap map) {
    // The launcher is a local of this coroutine so that it lives until the launch has finished;
    // the page is only a QPointer and may become null meanwhile.
    PlayLauncher launcher = playLauncher(*c);
    auto launching = launcher.launchWithExtra(page, std::move(channel), std::move(map));
    co_return co_await launching;
}

QCoro::Task<std::optional<QString>> resolveFromDetail(ProviderContainer* c, Channel channel) {
    PlayLauncher launcher = playLauncher(*c);
    auto resolving = launcher.resolveUrl(std::move(channel));
    co_return co_await resolving;
}

QCoro::Task<void> sendResumePointer(std::shared_ptr<WatchHistoryService> service, ResumePointer pointer) {
    co_await service->setResumePointer(std::move(pointer));
}

QCoro::Task<void> deleteHistoryOf(std::shared_ptr<WatchHistoryService> service, QString channelId) {
    co_await service->deleteHistory(std::move(channelId));
}

QCoro::Task<void> toggleWatchedOf(std::shared_ptr<WatchHistoryService> service, QString channelId) {
    co_await service->toggleMarkAsWatched(std::move(channelId));
}

// Gives loadCopies a task to return when there is no row, so that both of its branches have the
// same type.
QCoro::Task<ChannelQualityVariants> noCopies() {
    co_return ChannelQualityVariants{};
}

// The play decisions of one page over the app's holders and services. A
// title known only by its TMDB identity has no catalogue row: no copies,
// progress or episodes.
DetailPlayController* makeDetailPlayController(ProviderContainer& container, DetailPlayController::Page page,
                                               const QString& language, bool fromQuality, QObject* parent) {
    ProviderContainer* c = &container;
    // Copied out before the page is moved into the controller at the end; the callbacks capture
    // this copy.
    const QString pageId = page.pageChannel.id();
    const bool local = isCatalogueId(pageId);

    DetailPlayInputs inputs;
    inputs.copies = [c, pageId, local] {
        return local ? c->read(channelQualityVariantsProvider(pageId)) : emptyData<ChannelQualityVariants>();
    };
    inputs.episodes = [c](const QString& id) {
        return isCatalogueId(id) ? c->read(episodesProvider(id)) : emptyData<QList<EpisodeSeason>>();
    };
    inputs.progress = [c](const QString& id) {
        // Without a row the progress is a value without data, not a zero progress, unlike the
        // empty lists given for copies and episodes.
        return isCatalogueId(id) ? c->read(channelProgressProvider(id)) : AsyncValue<ChannelProgress>();
    };
    inputs.watchedEpisodes = [c](const QString& id) {
        return isCatalogueId(id) ? c->read(watchedEpisodesProvider(id)) : emptyData<QSet<QString>>();
    };
    inputs.historyChannelIds = [c] {
        // Kept in a local so that both key iterators belong to the same hash.
        const QHash<QString, WatchHistoryItem> history = c->read(watchHistoryMapProvider);
        return QSet<QString>(history.keyBegin(), history.keyEnd());
    };
    inputs.sourceNames = [c] { return c->read(sourceNameMapProvider); };

    DetailPlayServices services;
    services.tokens = c->read(tokenStorageProvider);
    // Tells the launch and the controller whether the owner still exists, without keeping it
    // alive.
    const QPointer<QObject> owner(parent);
    services.launchWithExtra = [c, owner](Channel channel, QVariantMap map) {
        return launchFromDetail(c, owner, std::move(channel), std::move(map));
    };
    services.resolveUrl = [c](Channel channel) { return resolveFromDetail(c, std::move(channel)); };
    services.push = [c](const QString& route, const QVariant& extra) {
        c->read(routerProvider)->push(route, extra);
    };
    services.showSnackBar = [c](SnackBarMessage message) {
        c->read(snackBarServiceProvider)->show(std::move(message));
    };
    // Gives an empty string while the profile has no value; a caller has to expect that.
    services.profileId = [c] {
        const AsyncValue<Profile> profile = c->read(currentProfileProvider);
        return profile.hasValue() ? profile.value().id() : QString();
    };
    services.setResumePointer = [c](ResumePointer pointer) {
        return sendResumePointer(c->read(watchHistoryServiceProvider), std::move(pointer));
    };
    services.deleteHistory = [c](QString channelId) {
        return deleteHistoryOf(c->read(watchHistoryServiceProvider), std::move(channelId));
    };
    services.toggleMarkAsWatched = [c](QString channelId) {
        return toggleWatchedOf(c->read(watchHistoryServiceProvider), std::move(channelId));
    };
    // Marks are written to the holder of the page's own row, whichever copy is active. The
    // watchedEpisodes input, in contrast, reads the id it is given.
    services.markEpisodesBatch = [c, pageId](QJsonArray episodes) {
        return c->notifier(watchedEpisodesProvider(pageId)).markBatch(std::move(episodes));
    };
    services.toggleEpisode = [c, pageId](QString episodeId, qint64 season, qint64 episode) {
        return c->notifier(watchedEpisodesProvider(pageId)).toggle(std::move(episodeId), season, episode);
    };
    services.invalidateEpisodes = [c](const QString& id) {
        // Without this test, a "tmdb:" id would reach a holder that is keyed by row.
        if (isCatalogueId(id))
            c->invalidate(episodesProvider(id));
    };
    services.loadCopies = [c, pageId, local]() {
        return local ? c->future(channelQualityVariantsProvider(pageId)) : noCopies();
    };
    services.loadEpisodes = [c](QString id) { return c->future(episodesProvider(id)); };
    services.resumePointers = c->read(resumePointerMemoryProvider);
    // No download manager in this app yet: nothing is offered for download.
    services.downloads = nullptr;

    // The controller is created with the given parent, which owns it if it is not null. The
    // callback before it reports whether that owner still exists, for work that finishes late.
    return new DetailPlayController(
        std::move(page), std::move(inputs), std::move(services), language, fromQuality,
        [owner] { return !owner.isNull(); }, parent);
}

}  // namespace

// Builds the model for either route, by catalogue row or by TMDB title. The returned object
// belongs to the parent, or to the caller if that is null. After construction the wiring lives
// exactly as long as the model.
ChannelDetailScreenModel* makeChannelDetailScreenModel(ProviderContainer& container,
                                                       const QVariantMap& arguments,
                                                       std::function<void(QString address)> push,
                                                       const QString& language, QObject* parent) {
    ProviderContainer* scope = &container;
    const ProviderBase* pageHolder = nullptr;
    std::function<AsyncValue<ChannelDetail>()> readPage;
    QString heroId;
    // A channelId takes precedence, even if a TMDB id and type are given as well. Otherwise tmdbId
    // 603 with type "movie" opens that key, and the hero id becomes "tmdb:603".
    if (arguments.contains(QStringLiteral("channelId"))) {
        heroId = arguments.value(QStringLiteral("channelId")).toString();
        // The address is kept by readPage, the retry callback and the wiring, so the family's
        // entry has to stay where it is for as long as the page is open.
        const auto* holder = &channelDetailProvider(heroId);
        pageHolder = holder;
        readPage = [scope, holder] { return scope->read(*holder); };
    } else {
        // A missing or unreadable tmdbId becomes 0 here, since toLongLong() does not fail.
        const DetailKey key{arguments.value(QStringLiteral("tmdbId")).toLongLong(),
                            arguments.value(QStringLiteral("type")).toString()};
        heroId = QStringLiteral("tmdb:") + QString::number(key.tmdbId);
        const auto* holder = &tmdbDetailProvider(key);
        pageHolder = holder;
        readPage = [scope, holder] { return scope->read(*holder); };
    }

    auto wiring = std::make_shared<ChannelDetailWiring>(container, *pageHolder, readPage, language);
    // The inputs hold the wiring weakly, which leaves its lifetime to the destroyed connection
    // below. Once the wiring is gone they find neither key nor row and fall back to their empty
    // values.
    std::weak_ptr<ChannelDetailWiring> weak = wiring;
    const auto keyOf = [weak]() -> std::optional<DetailKey> {
        const auto w = weak.lock();
        return w ? w->key() : std::nullopt;
    };
    // An empty result means that there is no row to read: the page has no value yet, or the title
    // is known by its TMDB identity alone.
    const auto localIdOf = [weak]() -> QString {
        const auto w = weak.lock();
        if (!w || w->shownId().startsWith(QLatin1String("tmdb:")))
            return QString();
        return w->shownId();
    };

    ChannelDetailScreenInputs inputs;
    inputs.page = readPage;
    inputs.detail = [scope, keyOf] {
        const auto key = keyOf();
        // Without a key there is no detail, which is not the same as an empty one.
        return key ? scope->read(detailProvider(*key)) : AsyncValue<QJsonObject>();
    };
    inputs.copies = [scope, localIdOf] {
        const QString id = localIdOf();
        return id.isEmpty() ? emptyData<ChannelQualityVariants>()
                            : scope->read(channelQualityVariantsProvider(id));
    };
    inputs.episodes = [scope, weak, localIdOf] {
        const auto w = weak.lock();
        const QString id = localIdOf();
        // Seasons are read for series rows only; the type is known once the page has a value, so
        // until then the list is empty.
        if (id.isEmpty() || !w || w->shownType() != QLatin1String("series"))
            return emptyData<QList<EpisodeSeason>>();
        return scope->read(episodesProvider(id));
    };
    inputs.cast = [scope, keyOf] {
        const auto key = keyOf();
        return key ? scope->read(detailCreditsProvider(*key)) : emptyData<QList<CastMember>>();
    };
    inputs.videos = [scope, keyOf, language] {
        const auto key = keyOf();
        return key ? scope->read(detailVideosProvider(DetailVideosParams{*key, language}))
                   : emptyData<QList<TmdbVideo>>();
    };
    inputs.similar = [scope, keyOf] {
        const auto key = keyOf();
        return key ? scope->read(detailSimilarProvider(*key)) : emptyData<QList<Channel>>();
    };
    inputs.collection = [scope, keyOf] {
        const auto key = keyOf();
        return key ? scope->read(detailCollectionProvider(*key))
                   : emptyData<std::optional<CollectionPayload>>();
    };
    // No row means no data here, as in the play controller's progress input.
    inputs.progress = [scope, localIdOf] {
        const QString id = localIdOf();
        return id.isEmpty() ? AsyncValue<ChannelProgress>() : scope->read(channelProgressProvider(id));
    };
    inputs.favorites = [scope] { return scope->read(favoritesListProvider); };
    inputs.toggleFavoriteChannel = [scope](Channel channel) {
        return scope->notifier(favoriteIdsProvider).toggleChannel(std::move(channel));
    };
    inputs.toggleFavoriteTmdb = [scope](qint64 tmdbId, QString type) {
        return scope->notifier(favoriteIdsProvider).toggleTmdb(tmdbId, std::move(type));
    };
    inputs.isDismissed = [scope](qint64 tmdbId, QString type) {
        return scope->read(currentDismissedContentProvider).contains(DismissedContent{type, tmdbId});
    };
    inputs.dismiss = [scope](qint64 tmdbId, QString type) {
        return scope->notifier(dismissedContentProvider).dismiss(tmdbId, std::move(type));
    };
    inputs.undismiss = [scope](qint64 tmdbId, QString type) {
        return scope->notifier(dismissedContentProvider).undismiss(tmdbId, std::move(type));
    };
    inputs.showSnack = [scope](QString text, int milliseconds) {
        SnackBarMessage message;
        message.text = std::move(text);
        // Zero or a negative number keeps the message's own default duration.
        if (milliseconds > 0)
            message.duration = Clock::Duration(milliseconds);
        scope->read(snackBarServiceProvider)->show(std::move(message));
    };
    inputs.copyText = [](QString text) {
        // On a platform without a clipboard service the call does nothing.
        if (auto* clipboard =
                PlatformRegistry::get<ClipboardService>(QString::fromLatin1(platform::kClipboard)))
            clipboard->setText(text);
    };
    inputs.openUrl = [](QUrl url) {
        auto* opener = PlatformRegistry::get<UrlOpenerService>(QString::fromLatin1(platform::kUrlOpener));
        // False if the platform has no opener as well as when opening fails, so the caller can
        // treat both alike.
        return opener && opener->openUrl(url);
    };
    inputs.resetVideoPreference = [scope] {
        // Started without waiting for it: the callback returns at once and the removal runs on by
        // itself.
        spawn(scope->read(tokenStorageProvider)
                  ->removePref(QString::fromLatin1(VideoLauncher::kPreferredVideoAppKey)),
              QStringLiteral("video app preference"));
    };
    inputs.webBaseUrl = container.read(appConfigProvider).webUrl;
    inputs.openedByTmdb = !arguments.contains(QStringLiteral("channelId"));
    // Drops the page holder's value, whichever route opened it. The wiring listens to that holder,
    // so the model follows the new load without further steps.
    inputs.retry = [scope, pageHolder] { scope->invalidate(*pageHolder); };
    inputs.pullRefresh = [scope, localIdOf] {
        // These holders are keyed by catalogue row; a title known only by its
        // TMDB identity has none of them.
        const QString id = localIdOf();
        // Only the row's page, episodes and credits are loaded again; the holders keyed by the
        // TMDB title are not invalidated here.
        if (!id.isEmpty()) {
            scope->invalidate(channelDetailProvider(id));
            scope->invalidate(episodesProvider(id));
            scope->invalidate(creditsProvider(id));
        }
    };
    inputs.push = std::move(push);
    const bool fromQuality = arguments.value(QStringLiteral("fromQuality")).toBool();
    // Called by the model with the object that is to own the controller. The quality flag is taken
    // from the route arguments now, since those are not kept.
    inputs.makePlayController = [scope, language, fromQuality](DetailPlayController::Page page,
                                                               QObject* owner) {
        return makeDetailPlayController(*scope, std::move(page), language, fromQuality, owner);
    };

    auto* model = new ChannelDetailScreenModel(std::move(inputs), heroId, language, parent);
    // This connection holds the last shared reference after the function returns. Releasing it
    // when the model goes ends the subscriptions, whose callbacks point into the wiring.
    QObject::connect(model, &QObject::destroyed, model, [wiring]() mutable { wiring.reset(); });
    // Comes last because attaching refreshes the model at once, and that refresh can already call
    // the inputs and ask the wiring for its key.
    wiring->attach(model);
    return model;
}

}  // namespace tavix
