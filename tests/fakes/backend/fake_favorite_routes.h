#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavix::fakes {

class FakeBackend;
struct BackendRequest;

// The favourites and dismissal routes of the backend contract, installed on a
// FakeBackend by its constructor, with their state per profile:
// - GET /profiles/{p}/favorites answers {"channels", "virtual_favorites"};
//   GET …/favorites/ids answers {"ids"} (the listed channels' ids);
// - POST …/favorites/{c} toggles and answers {"is_favorited"}: by TMDB
//   identity when the body has one, else by its source reference, else the
//   channel id itself (listed with its seeded channel object, when known);
// - POST …/favorites/by-tmdb and DELETE …/favorites/by-tmdb/{id}?content_type;
// - PUT …/favorites/reorder with "channel_ids" or "favorite_ids" renumbers
//   the positions in that order;
// - POST …/recommendations/dismiss and DELETE …/dismiss/{id}?content_type.
class FakeFavoriteRoutes {
public:
    explicit FakeFavoriteRoutes(FakeBackend& backend);

    // Called with the profile id before the list of a profile is answered
    // (the dev server seeds a profile's state there).
    void setBeforeListRead(std::function<void(const QString& profileId)> hook) {
        m_beforeListRead = std::move(hook);
    }

    // Channel objects listed as favourites (each may carry "favorite_id").
    void setChannels(const QString& profileId, const QJsonArray& channels);
    // Channel objects a bodiless toggle of their id adds to the list.
    void addKnownChannel(const QJsonObject& channel);
    void setVirtualFavorites(const QString& profileId, const QJsonArray& favorites);
    QJsonArray virtualFavorites(const QString& profileId) const;
    QJsonArray channels(const QString& profileId) const;
    // Any body in place of the list reply (malformed replies).
    void setListReply(const QString& profileId, const QJsonObject& body);

    // "type:tmdb id" of every dismissed title.
    QSet<QString> dismissed(const QString& profileId) const { return m_dismissed.value(profileId); }

private:
    bool toggle(const BackendRequest& request);
    QJsonObject newVirtual(const QString& profileId, qint64 tmdbId, const QString& type,
                           const QString& sourceId, const QString& ref);
    qint64 nextPosition(const QString& profileId) const;

    FakeBackend& m_backend;
    std::function<void(const QString&)> m_beforeListRead;
    QHash<QString, QJsonArray> m_channels;
    QHash<QString, QJsonArray> m_virtuals;
    QHash<QString, QJsonObject> m_listReplies;
    QHash<QString, QJsonObject> m_known;
    QHash<QString, QSet<QString>> m_dismissed;
    int m_nextId = 1;
};

}  // namespace tavix::fakes
