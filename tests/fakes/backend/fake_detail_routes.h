#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <chrono>

namespace tavix::fakes {

class FakeBackend;

// The title routes of the backend contract, installed on a FakeBackend by its
// constructor, answering what was seeded (any JSON value, for malformed
// replies) and 404 for anything else:
//   GET  /profiles/{p}/detail/{type}/{tmdbId}
//   GET  /profiles/{p}/tmdb/{type}/{tmdbId}/credits
//   GET  /profiles/{p}/tmdb/{type}/{tmdbId}/videos?lang=
//   GET  /profiles/{p}/actors/{personId}?lang=
//   POST /profiles/{p}/history/{channelId}/total-episode-count (recorded, answers {"ok": true})
class FakeDetailRoutes {
public:
    explicit FakeDetailRoutes(FakeBackend& backend);

    void setDetail(const QString& type, qint64 tmdbId, const QJsonValue& body);
    void removeDetail(const QString& type, qint64 tmdbId);
    // Detail answers wait this long (real time) before they are sent.
    void setDetailDelay(std::chrono::milliseconds delay) { m_detailDelay = delay; }
    void setCredits(const QString& type, qint64 tmdbId, const QJsonValue& body);
    void setVideos(const QString& type, qint64 tmdbId, const QJsonValue& body);
    void setActor(qint64 personId, const QJsonValue& body);

    // Bodies of the episode-count pushes, in order, each with its "channel_id".
    const QJsonArray& episodeCounts() const { return m_episodeCounts; }

private:
    static QString keyOf(const QString& type, qint64 tmdbId);

    FakeBackend& m_backend;
    QHash<QString, QJsonValue> m_details;
    QHash<QString, QJsonValue> m_credits;
    QHash<QString, QJsonValue> m_videos;
    QHash<qint64, QJsonValue> m_actors;
    QJsonArray m_episodeCounts;
    std::chrono::milliseconds m_detailDelay{0};
};

}  // namespace tavix::fakes
