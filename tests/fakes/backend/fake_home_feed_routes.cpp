/*
 * Answers home feed and custom list reads from JSON held in memory, which the setters seed per
 * profile. The constructor registers the handlers; each one calls allowed() first, then looks up
 * its map and wraps the rows in the reply object, cutting them to the requested limit where the
 * route takes one. Popular rows and list items sit under joined keys that setter and handler must
 * build alike. The handlers capture this, so the object must stay in place as long as requests can
 * reach them.
 */
#include "fakes/backend/fake_home_feed_routes.h"

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

namespace {

// An absent or non-numeric limit fails toInt and yields the whole array, as does a negative one or
// one not below the size. With five rows, "2" keeps the first two, "0" keeps none and "9" keeps
// all five.
QJsonArray firstOf(const QJsonArray& all, const QString& limitText) {
    bool ok = false;
    const int limit = limitText.toInt(&ok);
    if (!ok || limit < 0 || limit >= all.size())
        return all;
    QJsonArray kept;
    for (int i = 0; i < limit; ++i)
        kept.append(all.at(i));
    return kept;
}

}  // namespace

FakeHomeFeedRoutes::FakeHomeFeedRoutes(FakeBackend& backend) : m_backend(backend) {
    // The lambdas take a copy of this, because the local is gone once the constructor returns.
    const auto notFound = [] { return FakeBackend::error(404, QStringLiteral("profile not found")); };
    m_routes.add(
        "GET", QStringLiteral("/profiles/{p}/popular_v3"), [this, notFound](const BackendRequest& r) {
            if (!allowed(r))
                return notFound();
            const QString type = r.http.queryValue(QStringLiteral("type"));
            // The type is part of the key: "movie" for profile p1 reads the entry "p1/movie". A
            // request without a type looks up "p1/", not the rows of every type.
            const QJsonArray items = m_popular.value(r.param(QStringLiteral("p")) + QLatin1Char('/') + type);
            return FakeResponse::json(QJsonObject{
                {QStringLiteral("items"), firstOf(items, r.http.queryValue(QStringLiteral("limit")))}});
        });
    m_routes.add(
        "GET", QStringLiteral("/profiles/{p}/recommendations"), [this, notFound](const BackendRequest& r) {
            if (!allowed(r))
                return notFound();
            const QString type = r.http.queryValue(QStringLiteral("type"));
            QJsonArray entries;
            // Filtering comes before the limit, so type "movie" with limit 2 gives the first two
            // movies even when other entries precede them.
            for (const QJsonValue& entry : m_recommendations.value(r.param(QStringLiteral("p")))) {
                const QJsonObject object = entry.toObject();
                // The fallback applies when "type" is missing or not a string. An empty string
                // counts as a type and blocks it.
                const QString entryType =
                    object.value(QStringLiteral("type"))
                        .toString(object.value(QStringLiteral("media_type")).toString());
                if (type.isEmpty() || entryType == type)
                    entries.append(entry);
            }
            return FakeResponse::json(QJsonObject{
                {QStringLiteral("channels"), firstOf(entries, r.http.queryValue(QStringLiteral("limit")))}});
        });
    m_routes.add(
        "GET", QStringLiteral("/profiles/{p}/coming-soon"), [this, notFound](const BackendRequest& r) {
            if (!allowed(r))
                return notFound();
            return FakeResponse::json(QJsonObject{
                {QStringLiteral("channels"), firstOf(m_comingSoon.value(r.param(QStringLiteral("p"))),
                                                     r.http.queryValue(QStringLiteral("limit")))}});
        });
    m_routes.add("GET", QStringLiteral("/profiles/{p}/lists"), [this, notFound](const BackendRequest& r) {
        if (!allowed(r))
            return notFound();
        return FakeResponse::json(
            QJsonObject{{QStringLiteral("lists"), m_lists.value(r.param(QStringLiteral("p")))}});
    });
    m_routes.add(
        "GET", QStringLiteral("/profiles/{p}/lists/{l}/items"), [this, notFound](const BackendRequest& r) {
            if (!allowed(r))
                return notFound();
            const auto found = m_listItems.constFind(r.param(QStringLiteral("p")) + QLatin1Char('/') +
                                                     r.param(QStringLiteral("l")));
            // A list seeded without rows is still found and answers 200; the 404 is for a profile
            // and list pair that was not seeded.
            if (found == m_listItems.cend())
                return FakeBackend::error(404, QStringLiteral("list not found"));
            return FakeResponse::json(*found);
        });
}

// Tests ownership before running the hook, so a refused request seeds nothing. Handlers must call
// this before they read their map, or rows added by the hook would miss the reply. The hook runs
// on every accepted read, so one meant to seed once has to remember that itself.
bool FakeHomeFeedRoutes::allowed(const BackendRequest& request) const {
    const QString profileId = request.param(QStringLiteral("p"));
    if (!request.accountId || !m_backend.ownsProfile(*request.accountId, profileId))
        return false;
    if (m_beforeRead)
        m_beforeRead(profileId);
    return true;
}

void FakeHomeFeedRoutes::setPopular(const QString& profileId, const QString& type, const QJsonArray& items) {
    m_popular.insert(profileId + QLatin1Char('/') + type, items);
}

void FakeHomeFeedRoutes::setRecommendations(const QString& profileId, const QJsonArray& entries) {
    m_recommendations.insert(profileId, entries);
}

void FakeHomeFeedRoutes::setComingSoon(const QString& profileId, const QJsonArray& channels) {
    m_comingSoon.insert(profileId, channels);
}

void FakeHomeFeedRoutes::setLists(const QString& profileId, const QJsonArray& lists) {
    m_lists.insert(profileId, lists);
}

void FakeHomeFeedRoutes::setListItems(const QString& profileId, const QString& listId,
                                      const QJsonArray& channels, const QJsonArray& virtualItems) {
    // Kept as the finished reply, with the whole list on page 1. The total counts both kinds of
    // rows: 3 channels and 2 virtual items give 5.
    m_listItems.insert(profileId + QLatin1Char('/') + listId,
                       QJsonObject{{QStringLiteral("channels"), channels},
                                   {QStringLiteral("virtual_items"), virtualItems},
                                   {QStringLiteral("page"), 1},
                                   {QStringLiteral("total"), channels.size() + virtualItems.size()}});
}

QJsonObject FakeHomeFeedRoutes::popularItem(qint64 tmdbId, const QString& type, const QString& title,
                                            qint64 year, double rating) {
    return QJsonObject{
        {QStringLiteral("tmdb_id"), tmdbId},
        {QStringLiteral("type"), type},
        {QStringLiteral("title"), title},
        {QStringLiteral("poster_url"), QStringLiteral("https://images.example/p/%1.jpg").arg(tmdbId)},
        {QStringLiteral("year"), year},
        {QStringLiteral("rating"), rating}};
}

QJsonObject FakeHomeFeedRoutes::listObject(const QString& id, const QString& name, qint64 itemCount,
                                           const QJsonValue& previewImageUrl) {
    // Null members stay in the object as keys, whereas an Undefined value would drop its key.
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("description"), QString()},
                       {QStringLiteral("icon"), QStringLiteral("list")},
                       {QStringLiteral("item_count"), itemCount},
                       {QStringLiteral("preview_image_url"), previewImageUrl},
                       {QStringLiteral("read_only"), false},
                       {QStringLiteral("display_order"), QJsonValue::Null},
                       {QStringLiteral("created_at"), QStringLiteral("2026-01-02T10:00:00Z")},
                       {QStringLiteral("trakt_list_id"), QJsonValue::Null},
                       {QStringLiteral("trakt_list_source"), QJsonValue::Null}};
}

}  // namespace tavix::fakes
