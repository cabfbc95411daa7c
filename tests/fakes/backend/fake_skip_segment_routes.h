#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavix::fakes {

class FakeBackend;

// GET /skip-segments?tmdb_id=&season=&episode= of the backend contract,
// installed on a FakeBackend by its constructor. A seeded episode answers its
// body as seeded (any JSON value, for malformed replies); an unknown one
// answers 404, and query values that are not integers 400.
class FakeSkipSegmentRoutes {
public:
    explicit FakeSkipSegmentRoutes(FakeBackend& backend);

    void setReply(qint64 tmdbId, int season, int episode, const QJsonValue& body);
    // {"start_ms": start, "end_ms": end}
    static QJsonObject range(qint64 startMs, qint64 endMs);

private:
    static QString keyOf(qint64 tmdbId, int season, int episode);

    FakeBackend& m_backend;
    QHash<QString, QJsonValue> m_replies;
};

}  // namespace tavix::fakes
