/*
 * Lets a client create custom lists, add and remove their items, and ask which lists hold a title.
 * The data is split: the list objects belong to the FakeHomeFeedRoutes passed in, while the
 * members of each list are kept here, keyed by profile and list id. The two sides meet in
 * setItemCount(), which has to run after each change of members so that the list object shows the
 * right count. Handlers check profile ownership before they read or change anything.
 */
#include "fakes/backend/fake_custom_list_routes.h"

#include <QJsonArray>
#include <algorithm>

#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_home_feed_routes.h"

namespace tavix::fakes {

namespace {

// Includes the profile, so equal list ids in two profiles keep separate members.
QString customListMemberKey(const QString& profileId, const QString& listId) {
    return profileId + QLatin1Char('/') + listId;
}

// Whether a member stands for the title that a lists/channel query names.
bool customListMemberHolds(const FakeCustomListRoutes::Member& member, const QString& channelId,
                           const RecordedRequest& http) {
    // Any one of three identities is enough: the channel id, the TMDB id with its content type, or
    // the source with its local reference. A member stored without a channel id can match only by
    // the other two.
    if (!member.channelId.isEmpty() && member.channelId == channelId)
        return true;
    const QString tmdbId = http.queryValue(QStringLiteral("tmdb_id"));
    // The content type must agree too, because TMDB numbers movies and series separately. The
    // stored tmdb_id has to be a JSON number: 603 matches a query of "603", but a stored string
    // "603" reads as 0 and does not.
    if (!tmdbId.isEmpty() &&
        member.body.value(QStringLiteral("tmdb_id")).toInteger() == tmdbId.toLongLong() &&
        member.body.value(QStringLiteral("content_type")).toString() ==
            http.queryValue(QStringLiteral("content_type")))
        return true;
    const QString sourceId = http.queryValue(QStringLiteral("source_id"));
    return !sourceId.isEmpty() && member.body.value(QStringLiteral("source_id")).toString() == sourceId &&
           member.body.value(QStringLiteral("source_local_ref")).toString() ==
               http.queryValue(QStringLiteral("source_local_ref"));
}

}  // namespace

// Both references are used by the handlers, so the backend and the feeds must outlive this object.
FakeCustomListRoutes::FakeCustomListRoutes(FakeBackend& backend, FakeHomeFeedRoutes& feeds)
    : m_backend(backend), m_feeds(feeds) {
    const auto notFound = [] { return FakeBackend::error(404, QStringLiteral("profile not found")); };
    m_routes.add(
        "GET", QStringLiteral("/profiles/{p}/lists/channel/{c}"), [this, notFound](const BackendRequest& r) {
            if (!allowed(r))
                return notFound();
            const QString profileId = r.param(QStringLiteral("p"));
            QJsonArray holding;
            // Going through the feed's lists keeps their order in the answer and passes over
            // members whose list no longer exists.
            for (const QJsonValue& list : m_feeds.lists(profileId)) {
                const QString listId = list.toObject().value(QStringLiteral("id")).toString();
                for (const Member& member : m_members.value(customListMemberKey(profileId, listId))) {
                    if (customListMemberHolds(member, r.param(QStringLiteral("c")), r.http)) {
                        holding.append(list);
                        // One matching member is enough; going on could add the same list twice.
                        break;
                    }
                }
            }
            return FakeResponse::json(QJsonObject{{QStringLiteral("lists"), holding}});
        });
    m_routes.add("POST", QStringLiteral("/profiles/{p}/lists"), [this, notFound](const BackendRequest& r) {
        if (!allowed(r))
            return notFound();
        const QString name = r.body().value(QStringLiteral("name")).toString();
        // Trimming serves only this check: "  " is refused, while " Mine " is stored with its
        // spaces.
        if (name.trimmed().isEmpty())
            return FakeBackend::error(422, QStringLiteral("name required"));
        const QString profileId = r.param(QStringLiteral("p"));
        // The counter is shared by all profiles and only goes up, so two lists created here never
        // get the same id.
        const QJsonObject list =
            FakeHomeFeedRoutes::listObject(QStringLiteral("list-%1").arg(++m_created), name, 0);
        QJsonArray lists = m_feeds.lists(profileId);
        lists.append(list);
        m_feeds.setLists(profileId, lists);
        return FakeResponse::json(QJsonObject{{QStringLiteral("list"), list}}, 201);
    });
    // Shared by POST and DELETE, so both run the same checks in the same order: profile, list,
    // read-only, then membership. Each handler below holds its own copy of this lambda.
    const auto change = [this, notFound](const BackendRequest& r, bool adding) {
        if (!allowed(r))
            return notFound();
        const QString profileId = r.param(QStringLiteral("p"));
        const QString listId = r.param(QStringLiteral("l"));
        const int index = listIndex(profileId, listId);
        if (index < 0)
            return FakeBackend::error(404, QStringLiteral("list not found"));
        // A list object without "read_only" reads as false and can be changed.
        if (m_feeds.lists(profileId).at(index).toObject().value(QStringLiteral("read_only")).toBool())
            return FakeBackend::error(403, QStringLiteral("list is read-only"));
        // Must be a reference, or the edits below would change a copy. operator[] creates an entry
        // for a new key, which is why the list is looked up first: an unknown list id leaves
        // nothing behind.
        QList<Member>& members = m_members[customListMemberKey(profileId, listId)];
        const QString channelId = r.param(QStringLiteral("c"));
        // Compares the channel id alone, more strictly than the lookup route, so one title can be
        // added under two channel ids.
        const auto found = std::find_if(members.begin(), members.end(),
                                        [&](const Member& member) { return member.channelId == channelId; });
        if (adding) {
            if (found != members.end())
                return FakeBackend::error(409, QStringLiteral("already in the list"));
            members.append(Member{channelId, r.body()});
        } else {
            if (found == members.end())
                return FakeBackend::error(404, QStringLiteral("not in the list"));
            members.erase(found);
        }
        // Runs after the edit, because the count is taken from the stored members.
        setItemCount(profileId, listId);
        return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}}, adding ? 201 : 200);
    };
    m_routes.add("POST", QStringLiteral("/profiles/{p}/lists/{l}/items/{c}"),
                 [change](const BackendRequest& r) { return change(r, true); });
    m_routes.add("DELETE", QStringLiteral("/profiles/{p}/lists/{l}/items/{c}"),
                 [change](const BackendRequest& r) { return change(r, false); });
}

// Seeds a member without the checks of the POST route: read-only lists accept it and duplicates
// are kept. Add the list to the feeds first, since for an unknown list the member is stored but no
// count is updated.
void FakeCustomListRoutes::addMember(const QString& profileId, const QString& listId,
                                     const QString& channelId, const QJsonObject& body) {
    m_members[customListMemberKey(profileId, listId)].append(Member{channelId, body});
    setItemCount(profileId, listId);
}

// Returns a copy, empty when the list is unknown or has no members.
QList<FakeCustomListRoutes::Member> FakeCustomListRoutes::members(const QString& profileId,
                                                                  const QString& listId) const {
    return m_members.value(customListMemberKey(profileId, listId));
}

bool FakeCustomListRoutes::allowed(const BackendRequest& request) const {
    return request.accountId && m_backend.ownsProfile(*request.accountId, request.param(QStringLiteral("p")));
}

// Position of the list within the profile's array, or -1 when absent. The index holds only until
// the lists are set again.
int FakeCustomListRoutes::listIndex(const QString& profileId, const QString& listId) const {
    const QJsonArray lists = m_feeds.lists(profileId);
    for (int i = 0; i < lists.size(); ++i) {
        if (lists.at(i).toObject().value(QStringLiteral("id")).toString() == listId)
            return i;
    }
    return -1;
}

// Recounts instead of adding or subtracting one, so a seeded count gives way to the real one: a
// list seeded with item_count 5 but no members shows 1 after its first addition.
void FakeCustomListRoutes::setItemCount(const QString& profileId, const QString& listId) {
    const int index = listIndex(profileId, listId);
    if (index < 0)
        return;
    // lists() and at() give values, not references, so the changed object is put back into the
    // array and the array back into the feeds.
    QJsonArray lists = m_feeds.lists(profileId);
    QJsonObject list = lists.at(index).toObject();
    list.insert(QStringLiteral("item_count"), m_members.value(customListMemberKey(profileId, listId)).size());
    lists.replace(index, list);
    m_feeds.setLists(profileId, lists);
}

}  // namespace tavix::fakes
