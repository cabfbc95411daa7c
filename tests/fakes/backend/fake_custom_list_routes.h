#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

class FakeHomeFeedRoutes;
struct BackendRequest;

// The write side of custom lists on a FakeBackend, over the lists that a
// FakeHomeFeedRoutes answers (item counts follow every change), each for a
// profile of the signed-in account (another account's profile: 404):
//   GET /profiles/{p}/lists/channel/{c}   {"lists": [...]}: the lists with a
//       member of that id, or of the TMDB identity or source reference that
//       the query names
//   POST /profiles/{p}/lists/   {"name"} -> {"list": {...}}; a blank name: 422
//   POST /profiles/{p}/lists/{l}/items/{c}   optional item body; already
//       there: 409
//   DELETE /profiles/{p}/lists/{l}/items/{c}   optional item body; not there: 404
// An unknown list answers 404, a read-only one 403 to any change.
class FakeCustomListRoutes {
public:
    struct Member {
        QString channelId;
        QJsonObject body;
    };

    FakeCustomListRoutes(FakeBackend& backend, FakeHomeFeedRoutes& feeds);
    FakeCustomListRoutes(const FakeCustomListRoutes&) = delete;
    FakeCustomListRoutes& operator=(const FakeCustomListRoutes&) = delete;

    // A member of a seeded list (`channelId` may be empty for a member known
    // only by its body).
    void addMember(const QString& profileId, const QString& listId, const QString& channelId,
                   const QJsonObject& body = {});
    QList<Member> members(const QString& profileId, const QString& listId) const;

private:
    bool allowed(const BackendRequest& request) const;
    // Index of the list in the profile's lists; -1 when unknown.
    int listIndex(const QString& profileId, const QString& listId) const;
    void setItemCount(const QString& profileId, const QString& listId);

    FakeBackend& m_backend;
    ScopedRoutes m_routes{m_backend};
    FakeHomeFeedRoutes& m_feeds;
    QHash<QString, QList<Member>> m_members;
    int m_created = 0;
};

}  // namespace tavix::fakes
