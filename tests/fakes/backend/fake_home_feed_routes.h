#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

struct BackendRequest;

// The home feeds and the read side of custom lists on a FakeBackend, each
// for a profile of the signed-in account (another account's profile: 404):
//   GET /profiles/{p}/popular_v3?type=&limit=   {"items": [...]} (at most `limit`)
//   GET /profiles/{p}/recommendations?v=2&limit=&type=   {"channels": [...]}; with
//       a type only the entries whose "type" (else "media_type") is that type
//   GET /profiles/{p}/coming-soon?limit=   {"channels": [...]}
//   GET /profiles/{p}/lists/   {"lists": [...]}
//   GET /profiles/{p}/lists/{l}/items   {"channels": [...], "virtual_items": [...]}; unknown list: 404
// Unseeded feeds answer empty arrays. Failures are injected on the backend.
class FakeHomeFeedRoutes {
public:
    explicit FakeHomeFeedRoutes(FakeBackend& backend);

    void setPopular(const QString& profileId, const QString& type, const QJsonArray& items);
    void setRecommendations(const QString& profileId, const QJsonArray& entries);
    void setComingSoon(const QString& profileId, const QJsonArray& channels);
    void setLists(const QString& profileId, const QJsonArray& lists);
    QJsonArray lists(const QString& profileId) const { return m_lists.value(profileId); }
    void setListItems(const QString& profileId, const QString& listId, const QJsonArray& channels,
                      const QJsonArray& virtualItems = {});
    // Runs before any of the routes answers a profile of the signed-in
    // account, so a world can fill that profile's feeds when first asked.
    void setBeforeRead(std::function<void(const QString& profileId)> hook) { m_beforeRead = std::move(hook); }

    // A popular item: {"tmdb_id", "type", "title", "poster_url", "year", "rating"}.
    static QJsonObject popularItem(qint64 tmdbId, const QString& type, const QString& title,
                                   qint64 year = 2024, double rating = 7.5);
    // A list object with every key the backend sends.
    static QJsonObject listObject(const QString& id, const QString& name, qint64 itemCount,
                                  const QJsonValue& previewImageUrl = QJsonValue::Null);

private:
    bool allowed(const BackendRequest& request) const;

    FakeBackend& m_backend;
    ScopedRoutes m_routes{m_backend};
    std::function<void(const QString& profileId)> m_beforeRead;
    QHash<QString, QJsonArray> m_popular;
    QHash<QString, QJsonArray> m_recommendations;
    QHash<QString, QJsonArray> m_comingSoon;
    QHash<QString, QJsonArray> m_lists;
    QHash<QString, QJsonObject> m_listItems;
};

}  // namespace tavix::fakes
