/*
 * Sends the profile's history changes to the backend and brings the loaded state into line
 * afterwards. A write resolves the profile, builds the title's identity, sends the request and
 * then invalidates the affected providers, so a failed request leaves them untouched. Progress
 * writes alone can go to the mutation queue while the API is degraded. The notifier holds the
 * watched episode keys of one series, changes them once the backend has accepted, and bumps the
 * revision that per-item progress watches. Because owners can vanish during a wait, the service
 * tests the container's lifetime and the notifier tests itself before going on.
 */
#include "providers/history_write_providers.h"

#include <QPointer>

#include "base/async/spawn.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/history/history_identity.h"
#include "core/lifecycle/app_lifecycle_tracker.h"
#include "core/offline/mutation_queue.h"
#include "models/json_read_error.h"
#include "models/json_reader.h"
#include "models/profile.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/database_providers.h"
#include "providers/history_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"

namespace tavix {

namespace {

// Passed wherever the id is known to be that of a series; the other writes leave the hint out.
const QString kSeriesHint = QStringLiteral("series");

// Profile 7 and channel c1 give "/profiles/7/history/c1"; callers append actions such as
// "/mark-watched". Both ids go through pathSegment because they are data placed inside a path.
QString historyItemPath(const Profile& profile, const QString& channelId) {
    return QStringLiteral("/profiles/%1/history/%2").arg(pathSegment(profile.id()), pathSegment(channelId));
}

// The id and the hint are taken by value, since references could dangle once the coroutine
// suspends. The container is used only before the wait.
QCoro::Task<QJsonObject> identityIn(ProviderContainer& container, QString channelId,
                                    std::optional<QString> hint = std::nullopt) {
    auto building =
        v2IdentityFor(container.read(localChannelRepositoryProvider), std::move(channelId), std::move(hint));
    co_return co_await building;
}

// Waits for a profile that is still loading. A profile that fails to load throws here, which stops
// the calling write before anything is sent.
QCoro::Task<Profile> profileIn(ProviderContainer& container) {
    auto waiting = container.future(currentProfileProvider);
    co_return co_await waiting;
}

bool playerIsActive(ProviderContainer& container) {
    return container.read(appLifecycleTrackerProvider)->playerActive();
}

// A POST body, or none at all for an empty one.
QJsonValue bodyOrNone(const QJsonObject& body) {
    return body.isEmpty() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(body);
}

// Each text takes the first value present: the title goes from the TMDB title to the channel name,
// the image from poster to cover to logo, the description from TMDB overview to plot. An item that
// is not in the loaded history has none of these.
WatchNextItemTexts watchNextTexts(ProviderContainer& container, const ProgressWrite& write) {
    WatchNextItemTexts texts;
    // The local copy keeps the iterator and the channel reference below valid.
    const QHash<QString, WatchHistoryItem> history = container.read(watchHistoryMapProvider);
    const auto it = history.constFind(write.channelId);
    if (it != history.cend()) {
        const Channel& channel = it->channel();
        texts.title = channel.tmdbTitle().value_or(channel.name());
        texts.image = channel.tmdbPosterUrl().value_or(
            channel.coverUrl().value_or(channel.logoUrl().value_or(QString())));
        texts.description = channel.tmdbOverview().value_or(channel.plot().value_or(QString()));
    }
    // Also catches a title that is present but empty, which value_or lets through. With no episode
    // title either, the channel id is shown, so a write with an id gets some title.
    if (texts.title.isEmpty())
        texts.title = write.episodeTitle.value_or(write.channelId);
    return texts;
}

}  // namespace

// The two lists go as a whole, and progress and watched episodes just for this id. Batch members
// are keyed by lists of episode ids, so the ones touched by a channel can't be picked out and all
// of them are dropped. The revision is not bumped here; settleChange does that itself.
void invalidateHistory(ProviderContainer& container, const QString& channelId) {
    container.invalidate(watchHistoryProvider);
    container.invalidate(continueWatchingProvider);
    container.invalidate(channelProgressProvider(channelId));
    container.invalidate(watchedEpisodesProvider(channelId));
    batchProgressProvider.invalidateAll(container);
}

// ---- WatchHistoryService --------------------------------------------------------

QCoro::Task<void> WatchHistoryService::updateProgress(ProgressWrite write) {
    // Taken before the first wait. After each resume throwIfGone tests it, because `container` is
    // a reference and must not be used once the container is gone; the exception then ends the
    // write.
    const auto alive = m_container->lifetime();
    ProviderContainer& container = *m_container;
    auto profiling = profileIn(container);
    const Profile profile = co_await profiling;
    throwIfGone(alive);
    const auto client = container.read(apiClientProvider);
    auto identifying = identityIn(container, write.channelId);
    const QJsonObject identity = co_await identifying;
    throwIfGone(alive);
    // Built before the choice below, so the queued and the direct request carry the same path and
    // body.
    const QJsonObject body = progressBody(write, identity);
    const QString path = historyItemPath(profile, write.channelId);
    if (container.read(isApiDegradedProvider)) {
        PendingMutation pending;
        const QDateTime now = container.clock().now();
        // At 1700000000000 ms the id for channel c1 is "1700000000000000-c1".
        pending.id = QString::number(now.toMSecsSinceEpoch() * 1000) + QLatin1Char('-') + write.channelId;
        pending.method = QStringLiteral("POST");
        pending.path = path;
        pending.body = body;
        pending.createdAt = now;
        // Built from channel and episode without the time, so repeated writes for the same episode
        // share this key although their ids differ.
        pending.dedupeKey = progressDedupeKey(write.channelId, write.episodeId);
        auto sending = container.read(mutationQueueProvider)->enqueue(pending);
        co_await sending;
        throwIfGone(alive);
    } else {
        auto sending = client->post(path, body);
        co_await sending;
        throwIfGone(alive);
    }
    // While a player is active the write ends here: neither the loaded lists nor the watch-next
    // hook change with it. This holds for queued writes too.
    if (playerIsActive(container))
        co_return;
    invalidateHistory(container, write.channelId);
    auto telling = tellWatchNext(write);
    co_await telling;
}

// The change is worked out from the write and the loaded history before the first wait. A kind
// other than Upsert or Remove leaves the hook alone.
QCoro::Task<void> WatchHistoryService::tellWatchNext(ProgressWrite write) {
    const WatchNextChange change = watchNextChangeFor(write, watchNextTexts(*m_container, write));
    const auto hook = m_container->read(watchNextServiceProvider);
    if (change.kind == WatchNextChange::Kind::Upsert) {
        auto hooking = hook->upsert(change.entry);
        co_await hooking;
    } else if (change.kind == WatchNextChange::Kind::Remove) {
        auto hooking = hook->remove(write.channelId);
        co_await hooking;
    }
}

// Shared by marking, toggling and deleting, none of which should leave the title offered for
// resuming.
QCoro::Task<void> WatchHistoryService::dropFromWatchNext(QString channelId) {
    auto dropping = m_container->read(watchNextServiceProvider)->remove(channelId);
    co_await dropping;
}

// Unlike updateProgress it goes straight to the client even while the API is degraded, and it
// refreshes the lists even while a player is active. A refused request throws before anything is
// invalidated.
QCoro::Task<void> WatchHistoryService::markAsWatched(QString channelId) {
    const auto alive = m_container->lifetime();
    ProviderContainer& container = *m_container;
    auto profiling = profileIn(container);
    const Profile profile = co_await profiling;
    throwIfGone(alive);
    const auto client = container.read(apiClientProvider);
    auto identifying = identityIn(container, channelId);
    const QJsonObject identity = co_await identifying;
    throwIfGone(alive);
    // The identity is the whole body here, so with an empty identity the request is sent without
    // one.
    auto sending = client->post(historyItemPath(profile, channelId) + QStringLiteral("/mark-watched"),
                                bodyOrNone(identity));
    co_await sending;
    throwIfGone(alive);
    invalidateHistory(container, channelId);
    auto dropping = dropFromWatchNext(channelId);
    co_await dropping;
}

// The direction comes from the backend's progress record, which is awaited first; if that read
// fails, nothing is written.
QCoro::Task<void> WatchHistoryService::toggleMarkAsWatched(QString channelId) {
    const auto alive = m_container->lifetime();
    ProviderContainer& container = *m_container;
    auto reading = container.future(channelProgressProvider(channelId));
    const ChannelProgress progress = co_await reading;
    throwIfGone(alive);
    if (progress.isCompleted()) {
        // Only the id and the cleared watched mark are set; the other fields keep their defaults.
        // Going through updateProgress means this direction can be queued while the API is
        // degraded.
        ProgressWrite reset;
        reset.channelId = channelId;
        reset.manuallyWatched = false;
        auto writing = updateProgress(reset);
        co_await writing;
        throwIfGone(alive);
    } else {
        auto writing = markAsWatched(channelId);
        co_await writing;
        throwIfGone(alive);
    }
    // Needed for the reset: updateProgress skips its own invalidation while a player is active.
    // After markAsWatched it merely repeats what was already done.
    invalidateHistory(container, channelId);
    auto dropping = dropFromWatchNext(channelId);
    co_await dropping;
}

QCoro::Task<void> WatchHistoryService::deleteHistory(QString channelId) {
    const auto alive = m_container->lifetime();
    ProviderContainer& container = *m_container;
    auto profiling = profileIn(container);
    const Profile profile = co_await profiling;
    throwIfGone(alive);
    const auto client = container.read(apiClientProvider);
    auto identifying = identityIn(container, channelId);
    const QJsonObject identity = co_await identifying;
    throwIfGone(alive);
    RequestOptions options;
    // The DELETE carries the identity in its query, where the POST requests put it in the body.
    options.query = identityQuery(identity);
    auto sending = client->deleteResource(historyItemPath(profile, channelId), options);
    co_await sending;
    throwIfGone(alive);
    invalidateHistory(container, channelId);
    auto dropping = dropFromWatchNext(channelId);
    co_await dropping;
}

// The pointer belongs to the series, so the path, the identity and the invalidation all use the
// series id and not an episode's. The watch-next hook is not told.
QCoro::Task<void> WatchHistoryService::setResumePointer(ResumePointer pointer) {
    const auto alive = m_container->lifetime();
    ProviderContainer& container = *m_container;
    auto profiling = profileIn(container);
    const Profile profile = co_await profiling;
    throwIfGone(alive);
    const auto client = container.read(apiClientProvider);
    auto identifying = identityIn(container, pointer.seriesChannelId, kSeriesHint);
    const QJsonObject identity = co_await identifying;
    throwIfGone(alive);
    auto sending =
        client->post(historyItemPath(profile, pointer.seriesChannelId) + QStringLiteral("/resume-pointer"),
                     resumePointerBody(pointer, identity));
    co_await sending;
    throwIfGone(alive);
    invalidateHistory(container, pointer.seriesChannelId);
}

QCoro::Task<void> WatchHistoryService::pushTotalEpisodeCount(QString seriesChannelId, qint64 count) {
    const auto alive = m_container->lifetime();
    // A count of 0 or below is no usable total, so nothing is looked up or sent.
    if (count <= 0)
        co_return;
    ProviderContainer& container = *m_container;
    // The try also covers throwIfGone, so a container that went away ends this task quietly, while
    // the other writes throw. Nothing is invalidated after success either.
    try {
        auto profiling = profileIn(container);
        const Profile profile = co_await profiling;
        throwIfGone(alive);
        const auto client = container.read(apiClientProvider);
        auto identifying = identityIn(container, seriesChannelId, kSeriesHint);
        const QJsonObject identity = co_await identifying;
        throwIfGone(alive);
        // No body means there is nothing to send for this identity.
        const std::optional<QJsonObject> body = totalEpisodeCountBody(count, identity);
        if (!body)
            co_return;
        auto sending = client->post(
            historyItemPath(profile, seriesChannelId) + QStringLiteral("/total-episode-count"), *body);
        co_await sending;
    } catch (...) {
        // Only a hint for the backend's episode counts: the next playback
        // sends it again.
    }
}

// Gives the identity that the progress writes send for the same id, built without a type hint, so
// both name the title alike.
QCoro::Task<QJsonObject> WatchHistoryService::nativePlayerV2Identity(QString channelId) {
    auto identifying = identityIn(*m_container, std::move(channelId));
    co_return co_await identifying;
}

const ValueProvider<std::shared_ptr<WatchHistoryService>> watchHistoryServiceProvider(
    "watchHistoryServiceProvider",
    [](Ref& ref) { return std::make_shared<WatchHistoryService>(ref.container()); });

// ---- watched episodes --------------------------------------------------------------

QCoro::Task<QSet<QString>> WatchedEpisodesNotifier::build(Ref& ref) {
    // Copied before the first wait, so the rest of the load does not go back to the member.
    const QString seriesId = m_seriesId;
    // A bump by any series' notifier therefore loads this set again.
    ref.watch(watchedEpisodesRevisionProvider);
    const auto client = ref.watch(apiClientProvider);
    const auto channels = ref.read(localChannelRepositoryProvider);
    auto waiting = ref.watchFuture(currentProfileProvider);
    const Profile profile = co_await waiting;
    auto identifying = v2IdentityFor(channels, seriesId, kSeriesHint);
    const QJsonObject identity = co_await identifying;
    RequestOptions options;
    options.query = identityQuery(identity);
    auto request =
        client->get(historyItemPath(profile, seriesId) + QStringLiteral("/episodes/watched"), options);
    const HttpResponse response = co_await request;
    if (!response.json.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("not an object"));
    const JsonReader reader(response.json.toObject());
    QSet<QString> keys;
    // A missing field is undefined and fails like one of the wrong type; an empty list is valid
    // and gives the empty set.
    const QJsonValue list = response.json.toObject().value(QLatin1String("episode_keys"));
    if (!list.isArray())
        reader.throwTypeError("episode_keys", QStringLiteral("a list"));
    const QJsonArray entries = list.toArray();
    // One entry that is not a text fails the whole load. The path counts from zero: a number in
    // third place is reported as "episode_keys[2]".
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries.at(i).isString())
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("episode_keys[%1]").arg(i),
                                QStringLiteral("not a text"));
        keys.insert(entries.at(i).toString());
    }
    co_return keys;
}

// Publishes first, so watchers see the new set at once and the later fetch only confirms it. The
// container and the series id are copied beforehand because invalidateHistory also invalidates
// this notifier's own provider; after that call no member is touched.
void WatchedEpisodesNotifier::settleChange(QSet<QString> keys) {
    ProviderContainer& container = *m_container;
    const QString seriesId = m_seriesId;
    publish(std::move(keys));
    invalidateHistory(container, seriesId);
    container.notifier(watchedEpisodesRevisionProvider).bump();
}

// The direction is fixed from the set at hand before the first wait. While no set is loaded the
// episode counts as unwatched, so the call marks it. The set changes only after the backend
// accepts; a failed request throws and leaves it as it was.
QCoro::Task<void> WatchedEpisodesNotifier::toggle(QString episodeId, qint64 season, qint64 episode) {
    QPointer<WatchedEpisodesNotifier> self(this);
    ProviderContainer& container = *m_container;
    const QString seriesId = m_seriesId;
    const QString key = watchedEpisodeKey(season, episode);
    const bool watched = valueOrNull().value_or(QSet<QString>()).contains(key);
    auto profiling = profileIn(container);
    const Profile profile = co_await profiling;
    const auto client = container.read(apiClientProvider);
    auto identifying = identityIn(container, seriesId, kSeriesHint);
    const QJsonObject identity = co_await identifying;
    const QString path = historyItemPath(profile, seriesId) +
                         QStringLiteral("/episodes/%1/mark-watched").arg(pathSegment(episodeId));
    // Unmarking sends season, episode and identity in the query of a DELETE, marking sends them in
    // the body of a POST, both to the same path.
    if (watched) {
        RequestOptions options;
        options.query = episodeUnmarkQuery(season, episode, identity);
        auto sending = client->deleteResource(path, options);
        co_await sending;
    } else {
        const QJsonObject body{{QStringLiteral("season"), season}, {QStringLiteral("episode_num"), episode}};
        auto sending = client->post(path, mergedBody(body, identity));
        co_await sending;
    }
    // The notifier may have been destroyed during the waits. The backend has the change by then,
    // so just the local update is dropped.
    if (!self)
        co_return;
    // Read again instead of reusing the set from the start, which may have changed during the
    // waits. If it held A then and B was added since, marking C gives A, B and C.
    QSet<QString> keys = valueOrNull().value_or(QSet<QString>());
    if (watched)
        keys.remove(key);
    else
        keys.insert(key);
    settleChange(std::move(keys));
}

// Only marks, never unmarks, and sends all episodes in one request. An empty list returns before
// anything is sent or refreshed.
QCoro::Task<void> WatchedEpisodesNotifier::markBatch(QJsonArray episodes) {
    if (episodes.isEmpty())
        co_return;
    QPointer<WatchedEpisodesNotifier> self(this);
    ProviderContainer& container = *m_container;
    const QString seriesId = m_seriesId;
    auto profiling = profileIn(container);
    const Profile profile = co_await profiling;
    const auto client = container.read(apiClientProvider);
    auto identifying = identityIn(container, seriesId, kSeriesHint);
    const QJsonObject identity = co_await identifying;
    const QJsonObject body{{QStringLiteral("episodes"), episodes}};
    auto sending =
        client->post(historyItemPath(profile, seriesId) + QStringLiteral("/episodes/mark-watched-batch"),
                     mergedBody(body, identity));
    co_await sending;
    if (!self)
        co_return;
    // The new keys are joined to the set as it is now, so keys added during the waits stay and an
    // episode already watched changes nothing.
    QSet<QString> keys = valueOrNull().value_or(QSet<QString>());
    for (const QString& key : episodeKeysOf(episodes))
        keys.insert(key);
    settleChange(std::move(keys));
}

// Keeps one notifier per series id. invalidateHistory finds it by the channel id of the write, so
// callers must use the same id string for the series in both places.
const Family<QString, AsyncNotifierProvider<WatchedEpisodesNotifier>> watchedEpisodesProvider(
    "watchedEpisodesProvider",
    [](Ref& ref, const QString& seriesId) {
        return std::make_unique<WatchedEpisodesNotifier>(ref.container(), seriesId);
    },
    Lifetime::KeepAlive);

}  // namespace tavix
