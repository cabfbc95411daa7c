/*
 * Answers title, credits, videos and actor requests from JSON values held in lookup tables. The
 * tables are read when a request arrives, so a body seeded, replaced or removed after construction
 * shows in the next answer. The GET handlers share one helper that turns a stored value of
 * whatever JSON kind into a reply. The POST handler looks nothing up and appends its body to a
 * list that can be read back.
 */
#include "fakes/backend/fake_detail_routes.h"

#include <QJsonDocument>

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

namespace {

FakeResponse detailRouteAnswer(const QHash<QString, QJsonValue>& bodies, const QString& key) {
    // Tests for the key and not for the value, so a seeded null counts as an answer and goes out
    // as the text null.
    if (!bodies.contains(key))
        return FakeBackend::error(404, QStringLiteral("not found"));
    const QJsonValue body = bodies.value(key);
    if (body.isObject())
        return FakeResponse::json(body.toObject());
    if (body.isArray())
        return FakeResponse::json(body.toArray());
    // Scalars as their JSON text, for replies of the wrong shape.
    QByteArray text = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact);
    // Cuts the brackets of the one-element array: a stored string abc is written as ["abc"], and
    // what remains is "abc" with its quotes.
    text = text.mid(1, text.size() - 2);
    return FakeResponse::bytes(text, "application/json");
}

}  // namespace

FakeDetailRoutes::FakeDetailRoutes(FakeBackend& backend) : m_backend(backend) {
    m_backend.route(
        "GET", QStringLiteral("/profiles/{p}/detail/{t}/{id}"), [this](const BackendRequest& request) {
            // The id passes through a number on its way to the key, so 007 in the path finds what
            // was seeded for 7.
            FakeResponse answer = detailRouteAnswer(
                m_details,
                keyOf(request.param(QStringLiteral("t")), request.param(QStringLiteral("id")).toLongLong()));
            // Applies to whichever answer was built, so a 404 is held back as well.
            if (m_detailDelay > std::chrono::milliseconds::zero())
                answer.withDelay(m_detailDelay);
            return answer;
        });
    m_backend.route("GET", QStringLiteral("/profiles/{p}/tmdb/{type}/{id}/credits"),
                    [this](const BackendRequest& request) {
                        return detailRouteAnswer(m_credits,
                                                 keyOf(request.param(QStringLiteral("type")),
                                                       request.param(QStringLiteral("id")).toLongLong()));
                    });
    m_backend.route("GET", QStringLiteral("/profiles/{p}/tmdb/{type}/{id}/videos"),
                    [this](const BackendRequest& request) {
                        return detailRouteAnswer(m_videos,
                                                 keyOf(request.param(QStringLiteral("type")),
                                                       request.param(QStringLiteral("id")).toLongLong()));
                    });
    m_backend.route("GET", QStringLiteral("/profiles/{p}/actors/{person}"),
                    [this](const BackendRequest& request) {
                        const qint64 person = request.param(QStringLiteral("person")).toLongLong();
                        if (!m_actors.contains(person))
                            return FakeBackend::error(404, QStringLiteral("not found"));
                        // The helper looks up string keys while actors are stored by number, so
                        // the one body goes into a temporary table under a throwaway key.
                        QHash<QString, QJsonValue> one{{QStringLiteral("x"), m_actors.value(person)}};
                        return detailRouteAnswer(one, QStringLiteral("x"));
                    });
    m_backend.route("POST", QStringLiteral("/profiles/{p}/history/{c}/total-episode-count"),
                    [this](const BackendRequest& request) {
                        QJsonObject body = request.body();
                        // The path's id replaces a "channel_id" that the client may have sent in
                        // the body.
                        body.insert(QStringLiteral("channel_id"), request.param(QStringLiteral("c")));
                        m_episodeCounts.append(body);
                        return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
                    });
}

// Seeding and lookup both build their key here, so movie/550 and series/550 stay separate titles.
QString FakeDetailRoutes::keyOf(const QString& type, qint64 tmdbId) {
    return type + QLatin1Char('/') + QString::number(tmdbId);
}

void FakeDetailRoutes::setDetail(const QString& type, qint64 tmdbId, const QJsonValue& body) {
    m_details.insert(keyOf(type, tmdbId), body);
}

void FakeDetailRoutes::removeDetail(const QString& type, qint64 tmdbId) {
    m_details.remove(keyOf(type, tmdbId));
}

void FakeDetailRoutes::setCredits(const QString& type, qint64 tmdbId, const QJsonValue& body) {
    m_credits.insert(keyOf(type, tmdbId), body);
}

void FakeDetailRoutes::setVideos(const QString& type, qint64 tmdbId, const QJsonValue& body) {
    m_videos.insert(keyOf(type, tmdbId), body);
}

void FakeDetailRoutes::setActor(qint64 personId, const QJsonValue& body) {
    m_actors.insert(personId, body);
}

}  // namespace tavix::fakes
