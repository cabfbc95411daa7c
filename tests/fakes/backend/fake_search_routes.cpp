/*
 * Answers search and discovery requests from lists of titles and people kept in memory. The
 * constructor registers three GET handlers on the backend; each first checks that the signed-in
 * account owns the profile in the path, then filters the seeded lists in the order they were
 * added. Both title filters look up the profile's age limit once per request and apply it through
 * the same age test. The lists, the fixed reply and the delay are read when a request arrives, so
 * a test can change them after construction.
 */
#include "fakes/backend/fake_search_routes.h"

#include <QJsonDocument>
#include <QSet>
#include <QUrlQuery>

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

namespace {

// Full decoding turns percent escapes into plain text, so "the%20wire" compares as "the wire". A
// key that is absent gives an empty string, which the callers treat as "no filter" or replace with
// a default.
QString searchQueryValue(const BackendRequest& request, const QString& key) {
    return request.http.query.queryItemValue(key, QUrl::FullyDecoded);
}

// Empty pieces are skipped, so "18,,35" gives {18, 35} and an empty text gives an empty set. A
// piece that is not a number becomes id 0.
QSet<qint64> searchGenreIds(const QString& text) {
    QSet<qint64> ids;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.insert(piece.toLongLong());
    return ids;
}

FakeResponse searchAnswerOf(const QJsonValue& body) {
    if (body.isObject())
        return FakeResponse::json(body.toObject());
    if (body.isArray())
        return FakeResponse::json(body.toArray());
    // QJsonDocument holds just an object or an array at its top level, so a bare value is written
    // inside a list and the two brackets are cut off: [42] becomes 42. The compact form matters,
    // as the indented one would leave line breaks around the value.
    QByteArray text = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact);
    return FakeResponse::bytes(text.mid(1, text.size() - 2), "application/json");
}

// The bounds leave no gap: 89 is short, 90 and 120 are standard, 121 is long. An empty or unknown
// word lets every runtime through.
bool discoverMatchesRuntime(const QString& runtime, qint64 minutes) {
    if (runtime == QLatin1String("short"))
        return minutes < 90;
    if (runtime == QLatin1String("standard"))
        return minutes >= 90 && minutes <= 120;
    if (runtime == QLatin1String("long"))
        return minutes > 120;
    return true;
}

// Years from 1990 to 2014 match neither word, so such titles show up only when no known era is
// asked for.
bool discoverMatchesEra(const QString& era, qint64 year) {
    if (era == QLatin1String("recent"))
        return year >= 2015;
    if (era == QLatin1String("classic"))
        return year < 1990;
    return true;
}

}  // namespace

// The handlers capture this object, so it has to stay alive for as long as the backend may call
// them.
FakeSearchRoutes::FakeSearchRoutes(FakeBackend& backend) : m_backend(backend) {
    m_backend.route("GET", QStringLiteral("/profiles/{p}/search_v3"), [this](const BackendRequest& request) {
        if (!allowed(request))
            return FakeBackend::error(404, QStringLiteral("not found"));
        // A fixed reply replaces the filtered answer on this route alone. The profile check still
        // comes before it, and the delay is added to either kind of answer.
        FakeResponse answer =
            m_searchReply ? searchAnswerOf(*m_searchReply)
                          : FakeResponse::json(QJsonObject{
                                {"items", searchItems(request)},
                                {"actors", searchActors(searchQueryValue(request, QStringLiteral("q")))}});
        return answer.withDelay(m_searchDelay);
    });
    m_backend.route(
        "GET", QStringLiteral("/profiles/{p}/search/actors"), [this](const BackendRequest& request) {
            if (!allowed(request))
                return FakeBackend::error(404, QStringLiteral("not found"));
            return FakeResponse::json(
                       QJsonObject{{"actors", searchActors(searchQueryValue(request, QStringLiteral("q")))}})
                .withDelay(m_searchDelay);
        });
    m_backend.route("GET", QStringLiteral("/profiles/{p}/discover"), [this](const BackendRequest& request) {
        if (!allowed(request))
            return FakeBackend::error(404, QStringLiteral("not found"));
        return FakeResponse::json(QJsonObject{{"items", discoverItems(request)}});
    });
}

void FakeSearchRoutes::addTitle(const QJsonObject& title) {
    m_titles.append(title);
}

// Type and id are compared together because TMDB numbers films and series separately, so one id
// can stand for both.
void FakeSearchRoutes::removeTitle(const QString& type, qint64 tmdbId) {
    m_titles.removeIf([&](const QJsonObject& title) {
        return title.value(QLatin1String("type")).toString() == type &&
               title.value(QLatin1String("tmdb_id")).toInteger() == tmdbId;
    });
}

void FakeSearchRoutes::addActor(const QJsonObject& actor) {
    m_actors.append(actor);
}

bool FakeSearchRoutes::allowed(const BackendRequest& request) const {
    // The account is tested first, since reading an empty optional on the right-hand side would be
    // undefined.
    return request.accountId && m_backend.ownsProfile(*request.accountId, request.param(QStringLiteral("p")));
}

// No value means the profile is not a kids profile and nothing is filtered. A kids profile without
// a numeric age counts as 12.
std::optional<qint64> FakeSearchRoutes::kidsAgeOf(const QString& profileId) const {
    const QJsonObject profile = m_backend.profile(profileId);
    if (!profile.value(QLatin1String("is_kids")).toBool())
        return std::nullopt;
    return profile.value(QLatin1String("kids_age")).toInteger(12);
}

bool FakeSearchRoutes::suitsKids(const QJsonObject& title, std::optional<qint64> kidsAge) const {
    if (!kidsAge)
        return true;
    const QJsonValue age = title.value(QLatin1String("certification_age"));
    // A title without a numeric age is hidden from kids rather than shown: at age 7, a title rated
    // 6 passes, while one rated 12 or not rated does not.
    return age.isDouble() && age.toInteger() <= *kidsAge;
}

QJsonArray FakeSearchRoutes::searchItems(const BackendRequest& request) const {
    const QString query = searchQueryValue(request, QStringLiteral("q"));
    const QString type = searchQueryValue(request, QStringLiteral("type"));
    const QString limitText = searchQueryValue(request, QStringLiteral("limit"));
    const int limit = limitText.isEmpty() ? 50 : limitText.toInt();
    const std::optional<qint64> kidsAge = kidsAgeOf(request.param(QStringLiteral("p")));
    QJsonArray items;
    for (const QJsonObject& title : m_titles) {
        // The limit counts titles already accepted, so those dropped by the filters below don't
        // use it up. A limit of 0, or text that is not a number, ends the loop at once.
        if (items.size() >= limit)
            break;
        if (!type.isEmpty() && title.value(QLatin1String("type")).toString() != type)
            continue;
        // An empty query finds nothing, unlike an empty type, which leaves the type open.
        if (query.isEmpty() ||
            !title.value(QLatin1String("title")).toString().contains(query, Qt::CaseInsensitive))
            continue;
        if (suitsKids(title, kidsAge))
            items.append(title);
    }
    return items;
}

QJsonArray FakeSearchRoutes::searchActors(const QString& query) const {
    QJsonArray actors;
    for (const QJsonObject& actor : m_actors) {
        if (!query.isEmpty() &&
            actor.value(QLatin1String("name")).toString().contains(query, Qt::CaseInsensitive))
            actors.append(actor);
    }
    return actors;
}

QJsonArray FakeSearchRoutes::discoverItems(const BackendRequest& request) const {
    const QString type = searchQueryValue(request, QStringLiteral("type"));
    // A missing limit reads as 0 and is raised to 1, so a request without one gets a single title
    // per page; 50 is lowered to 20.
    const int limit =
        std::clamp(searchQueryValue(request, QStringLiteral("limit")).toInt(), 1, kDiscoverPageLimit);
    const int page = std::max(1, searchQueryValue(request, QStringLiteral("page")).toInt());
    const QSet<qint64> genres = searchGenreIds(searchQueryValue(request, QStringLiteral("genres")));
    const QSet<qint64> excluded = searchGenreIds(searchQueryValue(request, QStringLiteral("exclude_genres")));
    const QString runtime = searchQueryValue(request, QStringLiteral("runtime"));
    const QString era = searchQueryValue(request, QStringLiteral("year"));
    const bool goodOnly = searchQueryValue(request, QStringLiteral("good_only")) == QLatin1String("1");
    const QString language = searchQueryValue(request, QStringLiteral("lang_origin"));
    const std::optional<qint64> kidsAge = kidsAgeOf(request.param(QStringLiteral("p")));
    QList<QJsonObject> matching;
    for (const QJsonObject& title : m_titles) {
        const QString titleType = title.value(QLatin1String("type")).toString();
        if (type != QLatin1String("any") && !type.isEmpty() && titleType != type)
            continue;
        QSet<qint64> own;
        for (const QJsonValue& id : title.value(QLatin1String("genres")).toArray())
            own.insert(id.toInteger());
        // Sharing one genre with the request is enough, but one excluded genre rules the title out
        // even when another genre was asked for.
        if (!genres.isEmpty() && !own.intersects(genres))
            continue;
        if (own.intersects(excluded))
            continue;
        // Missing fields take middle values: a runtime of 100 counts as standard, and a year of
        // 2000 is neither recent nor classic. A missing rating reads as 0 and fails the good_only
        // test.
        if (!discoverMatchesRuntime(runtime, title.value(QLatin1String("runtime")).toInteger(100)))
            continue;
        if (!discoverMatchesEra(era, title.value(QLatin1String("year")).toInteger(2000)))
            continue;
        if (goodOnly && title.value(QLatin1String("rating")).toDouble() < 6.0)
            continue;
        if (!language.isEmpty() && title.value(QLatin1String("original_language")).toString() != language)
            continue;
        if (suitsKids(title, kidsAge))
            matching.append(title);
    }
    QJsonArray items;
    // Paging runs after all filters, so hidden titles leave no holes in a page. With 45 matches
    // and a limit of 20, page 3 starts at index 40 and holds 5. The cast comes before the
    // multiplication so that a large page number is multiplied in qsizetype, not int.
    for (qsizetype i = qsizetype(page - 1) * limit; i < matching.size() && items.size() < limit; ++i)
        items.append(matching.at(i));
    return items;
}

}  // namespace tavix::fakes
