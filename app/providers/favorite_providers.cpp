/*
 * Keeps the current profile's favourites as a full list and as a set of ids, and sends the changes
 * to the backend. FavoriteIdsNotifier carries out the changes: where it can, it edits the list
 * first, sends the request, and then starts a background reload that replaces the edited list with
 * the backend's own. Channel and TMDB toggles that fail after such an edit put back a snapshot
 * instead. A separate family finds the source references behind a live channel group, in the form
 * removeLiveFavoriteRefs takes. Both favourites holders are bound to the account.
 */
#include "providers/favorite_providers.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QPointer>

#include "base/async/spawn.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/epg/live_epg_hydration.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/user_state_hydration.h"
#include "models/json_read_error.h"
#include "models/json_reader.h"
#include "models/profile.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/catalogue_providers.h"
#include "providers/database_providers.h"
#include "providers/history_providers.h"
#include "providers/live_merge_providers.h"
#include "providers/profile_providers.h"

namespace tavix {

namespace {

QString favoritesPath(const Profile& profile) {
    return QStringLiteral("/profiles/%1/favorites").arg(pathSegment(profile.id()));
}

// A list, a null or a missing body throws here, so callers can look up keys without checking the
// shape again. The empty path in the error stands for the root of the reply.
QJsonObject favoritesReplyObject(const HttpResponse& response) {
    if (!response.json.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("not an object"));
    return response.json.toObject();
}

// Waits if the profile is still loading. Callers await it inside their try block when a failed
// profile load must also undo an optimistic edit.
QCoro::Task<Profile> favoritesProfile(ProviderContainer& container) {
    auto waiting = container.future(currentProfileProvider);
    co_return co_await waiting;
}

// GET the favourites of the profile and read them: the channel objects
// (wrapped like every user-state list, live ones with their programme), the
// favourite id of each, and the virtual favourites. One malformed row fails
// the whole load; the error names its key path only.
QCoro::Task<FavoritesList> fetchFavorites(ProviderContainer& container, Profile profile) {
    // Everything of the container is taken before the first wait: a reload
    // still in flight when the app ends must not reach back into it.
    const auto client = container.read(apiClientProvider);
    const auto epg = container.read(localEpgRepositoryProvider);
    const std::shared_ptr<Clock> clock = container.sharedClock();
    RequestOptions options;
    // One request is made and no further page is asked for, so the list holds at most what the
    // backend returns under this limit.
    options.query.addQueryItem(QStringLiteral("limit"), QStringLiteral("500"));
    options.query.addQueryItem(QStringLiteral("v"), QStringLiteral("2"));
    auto request = client->get(favoritesPath(profile), options);
    const HttpResponse response = co_await request;
    const QJsonObject body = favoritesReplyObject(response);
    const JsonReader reader(body);
    const QJsonValue channelsValue = body.value(QLatin1String("channels"));
    if (!channelsValue.isArray())
        reader.throwTypeError("channels", QStringLiteral("a list"));
    const QJsonArray rows = channelsValue.toArray();
    QList<Channel> parsed;
    QList<QString> favoriteIds;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString path = QStringLiteral("channels[%1]").arg(i);
        if (!rows.at(i).isObject())
            throw JsonReadError(JsonReadError::Kind::Type, path, QStringLiteral("not an object"));
        const QJsonObject row = rows.at(i).toObject();
        parsed.append(Channel::fromJson(row, path));
        const QJsonValue favoriteId = row.value(QLatin1String("favorite_id"));
        // A missing id is stored as an empty text rather than skipped, because parsed and
        // favoriteIds must keep the same index for the same row. The loop after hydration depends
        // on it.
        favoriteIds.append(favoriteId.isString() ? favoriteId.toString() : QString());
    }
    QList<VirtualFavorite> virtuals;
    // A reply without virtual favourites counts as having none, whereas a reply without channels
    // is an error.
    const QJsonArray virtualRows = reader.optionalArray("virtual_favorites").value_or(QJsonArray());
    for (qsizetype i = 0; i < virtualRows.size(); ++i) {
        const QString path = QStringLiteral("virtual_favorites[%1]").arg(i);
        if (!virtualRows.at(i).isObject())
            throw JsonReadError(JsonReadError::Kind::Type, path, QStringLiteral("not an object"));
        const QJsonObject row = virtualRows.at(i).toObject();
        // Required by the record although not kept.
        const JsonReader rowReader(row, path);
        rowReader.requiredString("profile_id");
        rowReader.requiredDateTime("created_at");
        virtuals.append(VirtualFavorite::fromJson(row, path));
    }

    FavoritesList list;
    auto hydrating = hydrateUserStateChannels(parsed);
    // The result has one slot per parsed channel, empty where the channel is to be left out, so
    // index i still points at row i.
    const QList<std::optional<HydratedChannel>> hydrated = co_await hydrating;
    QList<Channel> kept;
    for (qsizetype i = 0; i < hydrated.size(); ++i) {
        if (!hydrated.at(i))
            continue;
        kept.append(hydrated.at(i)->channel);
        // The key is the id of the hydrated channel, the same one that goes into the list, so
        // looking up a listed channel finds its favourite id. With hydrated [A, empty, C] and ids
        // [f1, f2, f3], the list gets A and C, and the map A to f1 and C to f3.
        if (!favoriteIds.at(i).isEmpty())
            list.favoriteIdByChannelId.insert(hydrated.at(i)->channel.id(), favoriteIds.at(i));
    }
    // The repository and clock are passed by reference; the shared pointers held in this coroutine
    // keep them alive during the wait.
    auto programmes = hydrateLiveEpg(kept, *epg, *clock);
    list.channels = co_await programmes;
    list.virtualFavorites = virtuals;
    co_return list;
}

// Sends one toggle and returns the state the backend reports afterwards. The same request adds or
// removes depending on what the backend holds, so callers compare the result with what they meant,
// and undo a toggle by sending the same body again.
QCoro::Task<bool> postToggle(ProviderContainer& container, QString channelId, QJsonValue body) {
    auto profiling = favoritesProfile(container);
    const Profile profile = co_await profiling;
    const auto client = container.read(apiClientProvider);
    auto sending = client->post(favoritesPath(profile) + QLatin1Char('/') + pathSegment(channelId), body);
    const HttpResponse response = co_await sending;
    const QJsonObject reply = favoritesReplyObject(response);
    const QJsonValue state = reply.value(QLatin1String("is_favorited"));
    // A missing flag is an error and not false, since false would tell the caller that the
    // favourite was removed.
    if (!state.isBool())
        JsonReader(reply).throwTypeError("is_favorited", QStringLiteral("a boolean"));
    co_return state.toBool();
}

}  // namespace

// ---- the list ----------------------------------------------------------------------

QCoro::Task<FavoritesList> FavoritesListNotifier::build(Ref& ref) {
    ProviderContainer* container = &ref.container();
    // Watched only for the dependency: fetchFavorites reads both without watching, so without
    // these two lines a replaced client or repository would not rebuild the list.
    ref.watch(apiClientProvider);
    ref.watch(localChannelRepositoryProvider);
    auto gate = ref.watchFuture(historyBootSyncGateProvider);
    // No favourites request goes out before this gate has completed.
    co_await gate;
    auto waiting = ref.watchFuture(currentProfileProvider);
    const Profile profile = co_await waiting;
    try {
        auto loading = fetchFavorites(*container, profile);
        co_return co_await loading;
    } catch (const JsonReadError& error) {
        // Only a malformed reply is logged here. Other failures pass straight through, and either
        // way the load ends in an error.
        qWarning().noquote() << "[favorites] unreadable favourites reply:" << error.what();
        throw;
    }
}

// This edit and the four after it change the local list only: each derives a new list from the
// current one and publishes it. Sending the change, and repairing the list if that fails, is the
// caller's task.
void FavoritesListNotifier::optimisticAddChannel(const Channel& channel) {
    publish(withChannelFavoriteAdded(current(), channel, m_container->clock().now()));
}

void FavoritesListNotifier::optimisticAddTmdb(qint64 tmdbId, const QString& contentType) {
    publish(withTmdbFavoriteAdded(current(), tmdbId, contentType, m_container->clock().now()));
}

void FavoritesListNotifier::optimisticRemoveChannel(const Channel& channel) {
    publish(withChannelFavoriteRemoved(current(), channel));
}

void FavoritesListNotifier::optimisticRemoveTmdb(qint64 tmdbId, const QString& contentType) {
    publish(withTmdbFavoriteRemoved(current(), tmdbId, contentType));
}

void FavoritesListNotifier::removeSourceRef(const QString& sourceId, const QString& ref) {
    publish(withSourceRefRemoved(current(), sourceId, ref));
}

// Publishes a fresh load over the present value instead of rebuilding the holder, so the list need
// not pass through a loading state. Optimistic entries give way to the backend's rows.
QCoro::Task<void> FavoritesListNotifier::reconcile() {
    QPointer<FavoritesListNotifier> self(this);
    ProviderContainer& container = *m_container;
    try {
        auto profiling = favoritesProfile(container);
        const Profile profile = co_await profiling;
        // The container (and this list with it) may have ended meanwhile.
        if (!self)
            co_return;
        auto loading = fetchFavorites(container, profile);
        FavoritesList list = co_await loading;
        // Checked again because the list may also have ended during the fetch, which is the longer
        // wait.
        if (self)
            publish(std::move(list));
    } catch (...) {
        // The list on screen stays; the next change or load tries again.
    }
}

// Runs apart from the caller, so a change can return once its own request is done. Failures are
// already swallowed inside reconcile.
void FavoritesListNotifier::startReconcile() {
    spawn(reconcile(), QStringLiteral("favourites reconcile"));
}

const AsyncNotifierProvider<FavoritesListNotifier> favoritesListProvider(
    "favoritesListProvider",
    [](Ref& ref) { return std::make_unique<FavoritesListNotifier>(ref.container()); }, Lifetime::KeepAlive);

// ---- favourite ids and the changes ----------------------------------------------------

QCoro::Task<QSet<QString>> FavoriteIdsNotifier::build(Ref& ref) {
    const auto client = ref.watch(apiClientProvider);
    auto waiting = ref.watchFuture(currentProfileProvider);
    const Profile profile = co_await waiting;
    auto request = client->get(favoritesPath(profile) + QStringLiteral("/ids"));
    const HttpResponse response = co_await request;
    const QJsonObject body = favoritesReplyObject(response);
    const QJsonValue ids = body.value(QLatin1String("ids"));
    if (!ids.isArray())
        JsonReader(body).throwTypeError("ids", QStringLiteral("a list"));
    QSet<QString> set;
    const QJsonArray entries = ids.toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // One entry that is not a text fails the whole load, as a malformed row does in the full
        // list. Repeated ids simply collapse in the set.
        if (!entries.at(i).isString())
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("ids[%1]").arg(i),
                                QStringLiteral("not a text"));
        set.insert(entries.at(i).toString());
    }
    co_return set;
}

// Sets the membership to the given state rather than flipping it, so following the same answer
// twice changes nothing. If no set is loaded yet, it starts from an empty one.
void FavoriteIdsNotifier::follow(const QString& channelId, bool favorited) {
    QSet<QString> ids = valueOrNull().value_or(QSet<QString>());
    if (favorited)
        ids.insert(channelId);
    else
        ids.remove(channelId);
    publish(std::move(ids));
}

// Toggles by channel id alone and shows nothing in advance: the id set changes when the reply
// arrives, and the list with the reload.
QCoro::Task<bool> FavoriteIdsNotifier::toggle(QString channelId) {
    QPointer<FavoriteIdsNotifier> self(this);
    ProviderContainer& container = *m_container;
    auto sending = postToggle(container, channelId, QJsonValue(QJsonValue::Undefined));
    const bool favorited = co_await sending;
    if (self)
        follow(channelId, favorited);
    container.notifier(favoritesListProvider).startReconcile();
    co_return favorited;
}

QCoro::Task<bool> FavoriteIdsNotifier::toggleChannel(Channel channel) {
    // Without server-side toggling by reference, the channel goes by its id and the list gets no
    // optimistic edit.
    if (!canToggleViaServer(channel)) {
        auto toggling = toggle(channel.id());
        co_return co_await toggling;
    }
    QPointer<FavoriteIdsNotifier> self(this);
    ProviderContainer& container = *m_container;
    FavoritesListNotifier& list = container.notifier(favoritesListProvider);
    // Taken before the edit, for two uses: it fixes whether this call means to add or remove, and
    // it is what comes back on failure. No wait comes before the edit, so the tap shows at once.
    const FavoritesList snapshot = list.current();
    const bool wasFavorite = isChannelFavorite(snapshot, channel);
    if (wasFavorite)
        list.optimisticRemoveChannel(channel);
    else
        list.optimisticAddChannel(channel);
    // Built once and reused, because the undo below must send the same reference to flip the same
    // favourite back.
    const QJsonObject body = toggleFavoriteBody(channel);
    bool favorited = false;
    try {
        auto sending = postToggle(container, channel.id(), body);
        favorited = co_await sending;
        // Only a removal answered with true is treated as a contradiction. An add is accepted with
        // either answer, and the id set and the reload then follow what the backend said.
        if (wasFavorite && favorited) {
            // The backend turned a removal into an add (a stale view, or a
            // reference it matched differently): toggle back once, then fail.
            auto undoing = postToggle(container, channel.id(), body);
            favorited = co_await undoing;
            // The id set takes the state reported after the undo, even though this call ends in an
            // error.
            if (self)
                follow(channel.id(), favorited);
            container.notifier(favoritesListProvider).startReconcile();
            // The catch just below receives this and puts the snapshot back; the reload started
            // above replaces it with the backend's list when it finishes.
            throw std::runtime_error("The favourite could not be removed");
        }
    } catch (...) {
        // The notifier is looked up again rather than used through the earlier reference, because
        // sign-out may have replaced it during the waits.
        container.notifier(favoritesListProvider).restore(snapshot);
        throw;
    }
    if (self)
        follow(channel.id(), favorited);
    container.notifier(favoritesListProvider).startReconcile();
    co_return favorited;
}

QCoro::Task<bool> FavoriteIdsNotifier::toggleTmdb(qint64 tmdbId, QString contentType) {
    ProviderContainer& container = *m_container;
    FavoritesListNotifier& list = container.notifier(favoritesListProvider);
    const FavoritesList snapshot = list.current();
    const bool wasFavorite = isTmdbFavorite(snapshot, tmdbId, contentType);
    // The tap shows before anything is awaited.
    if (wasFavorite)
        list.optimisticRemoveTmdb(tmdbId, contentType);
    else
        list.optimisticAddTmdb(tmdbId, contentType);
    try {
        // The profile is awaited inside the try, so a failure to get it also takes back the edit
        // already on screen.
        auto profiling = favoritesProfile(container);
        const Profile profile = co_await profiling;
        const auto client = container.read(apiClientProvider);
        // Adding and removing are separate requests here, unlike the channel toggle. The direction
        // comes from the snapshot, and the reply need not be read.
        if (wasFavorite) {
            RequestOptions options;
            options.query.addQueryItem(QStringLiteral("content_type"), contentType);
            auto sending = client->deleteResource(
                favoritesPath(profile) + QStringLiteral("/by-tmdb/") + pathSegment(QString::number(tmdbId)),
                options);
            co_await sending;
        } else {
            auto sending = client->post(favoritesPath(profile) + QStringLiteral("/by-tmdb"),
                                        QJsonObject{{QStringLiteral("tmdb_id"), tmdbId},
                                                    {QStringLiteral("content_type"), contentType}});
            co_await sending;
        }
    } catch (...) {
        container.notifier(favoritesListProvider).restore(snapshot);
        throw;
    }
    container.notifier(favoritesListProvider).startReconcile();
    // The result is the state asked for. The id set is left alone, since its changes are made by
    // channel id and there is none here.
    co_return !wasFavorite;
}

QCoro::Task<void> FavoriteIdsNotifier::removeLiveFavoriteRefs(QString channelId, QList<LiveGroupRef> refs) {
    // Nothing to remove means no request and no reload.
    if (refs.isEmpty())
        co_return;
    ProviderContainer& container = *m_container;
    // Every reference leaves the list before the first request, so the whole group disappears at
    // once instead of one copy at a time.
    for (const LiveGroupRef& ref : refs)
        container.notifier(favoritesListProvider).removeSourceRef(ref.sourceId, ref.ref);
    try {
        // The references are sent one after another, and the first failure ends the loop with the
        // rest unsent.
        for (const LiveGroupRef& ref : refs) {
            const QJsonObject body{{QStringLiteral("source_id"), ref.sourceId},
                                   {QStringLiteral("source_local_ref"), ref.ref}};
            auto sending = postToggle(container, channelId, body);
            const bool favorited = co_await sending;
            if (favorited) {
                // A reference that was not a favourite is now one: take it
                // back at once rather than leave an add behind.
                auto undoing = postToggle(container, channelId, body);
                co_await undoing;
                throw std::runtime_error("The favourite could not be removed");
            }
        }
    } catch (...) {
        // No snapshot is restored, since earlier references may really be gone. With [r1, r2, r3]
        // and a failure at r2, r1 stays removed and r3 was not sent, so only a reload can show
        // what is left.
        container.notifier(favoritesListProvider).startReconcile();
        throw;
    }
    container.notifier(favoritesListProvider).startReconcile();
}

// The key tells the backend which kind of id the list holds, as in {"channel_ids": ["b", "a"]}.
// The list on screen is not reordered here: the new order comes with the reload, and a failed
// request leaves the old order in place.
QCoro::Task<void> FavoriteIdsNotifier::putOrder(QString key, QStringList ids) {
    ProviderContainer& container = *m_container;
    auto profiling = favoritesProfile(container);
    const Profile profile = co_await profiling;
    const auto client = container.read(apiClientProvider);
    auto sending = client->put(favoritesPath(profile) + QStringLiteral("/reorder"),
                               QJsonObject{{key, QJsonArray::fromStringList(ids)}});
    co_await sending;
    container.notifier(favoritesListProvider).startReconcile();
}

QCoro::Task<void> FavoriteIdsNotifier::reorder(QStringList channelIds) {
    auto putting = putOrder(QStringLiteral("channel_ids"), std::move(channelIds));
    co_await putting;
}

// Takes the ids of the favourite entries, such as those kept in favoriteIdByChannelId, instead of
// channel ids.
QCoro::Task<void> FavoriteIdsNotifier::reorderByFavoriteId(QStringList favoriteIds) {
    auto putting = putOrder(QStringLiteral("favorite_ids"), std::move(favoriteIds));
    co_await putting;
}

const AsyncNotifierProvider<FavoriteIdsNotifier> favoriteIdsProvider(
    "favoriteIdsProvider", [](Ref& ref) { return std::make_unique<FavoriteIdsNotifier>(ref.container()); },
    Lifetime::KeepAlive);

// ---- live group references -----------------------------------------------------------

const Family<LiveGroupKey, Provider<QList<LiveGroupRef>>> liveGroupVariantRefsProvider(
    "liveGroupVariantRefsProvider",
    [](Ref& ref, const LiveGroupKey& key) -> QCoro::Task<QList<LiveGroupRef>> {
        // Copied because the key arrives by reference and is needed after the waits below.
        const LiveGroupKey group = key;
        QList<LiveGroupRef> refs;
        if (group.groupKey.isEmpty())
            co_return refs;
        const auto channels = ref.watch(localChannelRepositoryProvider);
        auto merging = ref.watchFuture(liveAutoMergeProvider);
        const bool merge = co_await merging;
        std::vector<LocalChannel> copies;
        // With merging on, copies are sought in all the live sources of the profile and the key's
        // own source id is not used. With it off, the search stays inside that one source, so a
        // key without a source id finds nothing.
        if (merge) {
            auto sources = ref.watchFuture(profileLiveSourceIdsProvider);
            const QStringList sourceIds = co_await sources;
            auto finding = channels->liveQualityVariantsAcrossSources(group.groupKey, sourceIds);
            copies = co_await finding;
        } else {
            if (group.sourceId.isEmpty())
                co_return refs;
            auto finding = channels->liveQualityVariantsByGroup(group.groupKey, group.sourceId);
            copies = co_await finding;
        }
        for (const LocalChannel& row : copies) {
            const Channel channel = channelFromLocal(row);
            // A copy with no reference cannot be named in a removal request, so it is left out.
            const std::optional<QString> reference = channelSourceLocalRef(channel);
            if (!reference)
                continue;
            const LiveGroupRef entry{*reference, channel.sourceId()};
            // The same reference twice would make removeLiveFavoriteRefs toggle it off and then on
            // again. The source id is part of the comparison, so equal references from two sources
            // both stay.
            if (!refs.contains(entry))
                refs.append(entry);
        }
        co_return refs;
    },
    Lifetime::KeepAlive);

// Sign-out drops the account's favourites with it.
const bool kFavoriteHoldersRegistered = [] {
    // Both providers are defined further up in this file, so they are constructed before this
    // initialiser uses them. Moving the block above them would break that order.
    addAccountBoundHolder(favoriteIdsProvider);
    addAccountBoundHolder(favoritesListProvider);
    return true;
}();

}  // namespace tavix
