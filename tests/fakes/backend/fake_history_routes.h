#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavix::fakes {

class FakeBackend;
struct BackendRequest;

// The watch-history routes of the backend contract, installed on a
// FakeBackend by its constructor. Reads:
// - GET /profiles/{p}/history answers {"items": […], "virtual_items": […]}
//   as seeded and as changed by the writes below (an empty history when
//   nothing was); the continue-watching filter answers the same rows, since
//   the app filters them itself;
// - GET /profiles/{p}/history/{channelId} answers the progress record of
//   that id, or a record of zeros;
// - GET /profiles/{p}/history/batch?ids=a,b answers {"progress": {…}} with
//   the position of every known id (channel or episode) among the ids;
// - GET /profiles/{p}/history/{c}/episodes/watched answers {"episode_keys"}.
// Writes, each changing what the reads answer:
// - POST /profiles/{p}/history/{c} (a progress save): the item's record and
//   history row take the position (a new row is made for an unknown id, its
//   type from "content_type", else "movie"), the episode id its own position;
// - POST …/{c}/mark-watched sets the manual mark; DELETE …/{c} forgets the item;
// - POST …/{c}/resume-pointer records the pointer's season, episode and
//   position; POST …/{c}/total-episode-count records "count";
// - POST and DELETE …/{c}/episodes/{e}/mark-watched add and remove the key
//   "season:episode_num" (body or query); POST …/{c}/episodes/mark-watched-batch
//   adds the key of every listed episode.
class FakeHistoryRoutes {
public:
    explicit FakeHistoryRoutes(FakeBackend& backend);

    // Called with the profile id before the list of a profile is answered
    // (the dev server seeds a profile's state there).
    void setBeforeListRead(std::function<void(const QString& profileId)> hook) {
        m_beforeListRead = std::move(hook);
    }

    void setHistory(const QString& profileId, const QJsonArray& items,
                    const QJsonValue& virtualItems = QJsonArray());
    // Any body in place of the list reply (malformed replies).
    void setHistoryReply(const QString& profileId, const QJsonValue& body);
    void setProgress(const QString& profileId, const QString& channelId, const QJsonObject& progress);
    void setWatchedEpisodes(const QString& profileId, const QString& channelId, const QStringList& keys);

    QJsonObject progress(const QString& profileId, const QString& channelId) const;
    QSet<QString> watchedEpisodes(const QString& profileId, const QString& channelId) const;

private:
    void installWriteRoutes();
    void applyProgress(const BackendRequest& request);
    void updateRow(const QString& profileId, const QString& channelId, const QJsonObject& changes,
                   const QString& type);
    void removeRow(const QString& profileId, const QString& channelId);

    FakeBackend& m_backend;
    std::function<void(const QString&)> m_beforeListRead;
    QHash<QString, QJsonValue> m_replies;
    QHash<QString, QHash<QString, QJsonObject>> m_progress;
    QHash<QString, QHash<QString, QSet<QString>>> m_watchedEpisodes;
};

}  // namespace tavix::fakes
