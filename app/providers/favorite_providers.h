#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

#include "base/state/async_notifier_provider.h"
#include "core/favorites/favorites_list.h"

namespace tavix {

// The current profile's favourites. Loaded once the boot sync allows backend
// reads, again when the profile or the boot-sync state changes; every change
// shows at once (optimistic) and is reconciled with the backend afterwards.
class FavoritesListNotifier : public AsyncNotifier<FavoritesList> {
public:
    explicit FavoritesListNotifier(ProviderContainer& container) : m_container(&container) {}

    // The list now; the empty list while none is loaded.
    FavoritesList current() const { return valueOrNull().value_or(FavoritesList()); }

    void optimisticAddChannel(const Channel& channel);
    void optimisticAddTmdb(qint64 tmdbId, const QString& contentType);
    void optimisticRemoveChannel(const Channel& channel);
    void optimisticRemoveTmdb(qint64 tmdbId, const QString& contentType);
    void removeSourceRef(const QString& sourceId, const QString& ref);
    void restore(FavoritesList list) { publish(std::move(list)); }
    // Loads the list again and publishes it; a failure keeps the current one.
    QCoro::Task<void> reconcile();
    // reconcile() in the background.
    void startReconcile();

protected:
    QCoro::Task<FavoritesList> build(Ref& ref) override;

private:
    ProviderContainer* m_container;
};

extern const AsyncNotifierProvider<FavoritesListNotifier> favoritesListProvider;

// One source reference of a live channel group's copy.
struct LiveGroupRef {
    QString ref;
    QString sourceId;

    bool operator==(const LiveGroupRef&) const = default;
};

// The channel ids of the favourites stored under a channel id, and every
// favourite change.
class FavoriteIdsNotifier : public AsyncNotifier<QSet<QString>> {
public:
    explicit FavoriteIdsNotifier(ProviderContainer& container) : m_container(&container) {}

    // The backend toggles the favourite of that id; yields the state after.
    QCoro::Task<bool> toggle(QString channelId);
    // By TMDB identity or source reference where the backend can match them,
    // else by id. The list changes at once; a refusal restores it exactly.
    QCoro::Task<bool> toggleChannel(Channel channel);
    QCoro::Task<bool> toggleTmdb(qint64 tmdbId, QString contentType);
    // Turns off every listed source reference of a live group's copies, one
    // request after another; the first failure stops and fails the call.
    QCoro::Task<void> removeLiveFavoriteRefs(QString channelId, QList<LiveGroupRef> refs);
    QCoro::Task<void> reorder(QStringList channelIds);
    QCoro::Task<void> reorderByFavoriteId(QStringList favoriteIds);

protected:
    QCoro::Task<QSet<QString>> build(Ref& ref) override;

private:
    void follow(const QString& channelId, bool favorited);
    QCoro::Task<void> putOrder(QString key, QStringList ids);

    ProviderContainer* m_container;
};

extern const AsyncNotifierProvider<FavoriteIdsNotifier> favoriteIdsProvider;

// A live channel group within one source (or across the profile's sources
// when live merging is on).
struct LiveGroupKey {
    QString groupKey;
    QString sourceId;

    bool operator<(const LiveGroupKey& other) const {
        return groupKey != other.groupKey ? groupKey < other.groupKey : sourceId < other.sourceId;
    }
};

// The source references of every copy of a live channel group, each pair once.
extern const Family<LiveGroupKey, Provider<QList<LiveGroupRef>>> liveGroupVariantRefsProvider;

}  // namespace tavix
