/*
 * Serves seeded replies for single episodes out of one hash. Both the seeding call and the request
 * handler build the hash key with the same function, so a reply is found exactly when title,
 * season and episode numbers agree. The hash is read per request, so replies can be seeded or
 * replaced after construction.
 */
#include "fakes/backend/fake_skip_segment_routes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

FakeSkipSegmentRoutes::FakeSkipSegmentRoutes(FakeBackend& backend) : m_backend(backend) {
    m_backend.route("GET", QStringLiteral("/skip-segments"), [this](const BackendRequest& request) {
        bool tmdbOk = false;
        bool seasonOk = false;
        bool episodeOk = false;
        const qint64 tmdbId = request.http.queryValue(QStringLiteral("tmdb_id")).toLongLong(&tmdbOk);
        const int season = request.http.queryValue(QStringLiteral("season")).toInt(&seasonOk);
        const int episode = request.http.queryValue(QStringLiteral("episode")).toInt(&episodeOk);
        // The flags are tested rather than the values, so season 0 is valid while a missing or
        // empty value is refused.
        if (!tmdbOk || !seasonOk || !episodeOk)
            return FakeBackend::error(400, QStringLiteral("tmdb_id, season and episode must be integers"));
        const auto found = m_replies.constFind(keyOf(tmdbId, season, episode));
        if (found == m_replies.cend())
            return FakeBackend::error(404, QStringLiteral("no skip segments"));
        // Any JSON value, written inside a list, then unwrapped.
        const QByteArray list = QJsonDocument(QJsonArray{*found}).toJson(QJsonDocument::Compact);
        // Cuts the outer brackets: for the value 7 the list is "[7]", and the middle byte is sent.
        return FakeResponse::bytes(list.mid(1, list.size() - 2), "application/json");
    });
}

void FakeSkipSegmentRoutes::setReply(qint64 tmdbId, int season, int episode, const QJsonValue& body) {
    m_replies.insert(keyOf(tmdbId, season, episode), body);
}

QJsonObject FakeSkipSegmentRoutes::range(qint64 startMs, qint64 endMs) {
    return QJsonObject{{QStringLiteral("start_ms"), startMs}, {QStringLiteral("end_ms"), endMs}};
}

QString FakeSkipSegmentRoutes::keyOf(qint64 tmdbId, int season, int episode) {
    // The slashes keep neighbouring numbers apart: season 1 episode 23 and season 12 episode 3
    // would otherwise share a key.
    return QStringLiteral("%1/%2/%3").arg(tmdbId).arg(season).arg(episode);
}

}  // namespace tavix::fakes
