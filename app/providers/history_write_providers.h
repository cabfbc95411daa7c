#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <memory>

#include "base/state/async_notifier_provider.h"
#include "core/history/history_writes.h"

namespace tavix {

// Every change to the current profile's watch history. Each call names its
// item with the history identity and afterwards reloads the history holders
// of that item (see invalidateHistory).
class WatchHistoryService {
public:
    explicit WatchHistoryService(ProviderContainer& container) : m_container(&container) {}

    // Saves a position. While the backend is degraded the save waits in the
    // offline queue (one per item and episode) and the call succeeds. While a
    // player is open nothing is reloaded and the watch-next hook is left
    // alone: the player reloads the history when it closes.
    QCoro::Task<void> updateProgress(ProgressWrite write);
    QCoro::Task<void> markAsWatched(QString channelId);
    // Clears a completed item's position and manual mark, else marks it watched.
    QCoro::Task<void> toggleMarkAsWatched(QString channelId);
    QCoro::Task<void> deleteHistory(QString channelId);
    QCoro::Task<void> setResumePointer(ResumePointer pointer);
    // Never fails; sends nothing without a TMDB id and a source.
    QCoro::Task<void> pushTotalEpisodeCount(QString seriesChannelId, qint64 count);
    // The identity the player names its item with (no type hint).
    QCoro::Task<QJsonObject> nativePlayerV2Identity(QString channelId);

private:
    QCoro::Task<void> tellWatchNext(ProgressWrite write);
    QCoro::Task<void> dropFromWatchNext(QString channelId);

    ProviderContainer* m_container;
};

extern const ValueProvider<std::shared_ptr<WatchHistoryService>> watchHistoryServiceProvider;

// Reloads what one item's history write changes: the whole history, continue
// watching, the item's progress, its watched episodes and every batch of
// episode positions.
void invalidateHistory(ProviderContainer& container, const QString& channelId);

// The watched episodes ("season:episode" keys) of one series, by its channel id.
class WatchedEpisodesNotifier : public AsyncNotifier<QSet<QString>> {
public:
    WatchedEpisodesNotifier(ProviderContainer& container, QString seriesId)
        : m_container(&container), m_seriesId(std::move(seriesId)) {}

    const QString& seriesId() const { return m_seriesId; }

    // Marks or unmarks one episode by what the current set holds.
    QCoro::Task<void> toggle(QString episodeId, qint64 season, qint64 episode);
    // Marks every listed episode ({"episode_id", "season", "episode_num"});
    // an empty list sends nothing.
    QCoro::Task<void> markBatch(QJsonArray episodes);

protected:
    QCoro::Task<QSet<QString>> build(Ref& ref) override;

private:
    void settleChange(QSet<QString> keys);

    ProviderContainer* m_container;
    QString m_seriesId;
};

extern const Family<QString, AsyncNotifierProvider<WatchedEpisodesNotifier>> watchedEpisodesProvider;

}  // namespace tavix
