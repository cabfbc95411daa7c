#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavix::fakes {

class FakeBackend;

// The watch-history read routes of the backend contract, installed on a
// FakeBackend by its constructor:
// - GET /profiles/{p}/history answers {"items": […], "virtual_items": […]}
//   as seeded (an empty history when nothing was); the continue-watching
//   filter answers the same rows, since the app filters them itself;
// - GET /profiles/{p}/history/{channelId} answers the seeded progress record
//   of that id, or a record of zeros;
// - GET /profiles/{p}/history/batch?ids=a,b answers {"progress": {…}} with
//   the position of every seeded id among the comma-separated ids.
class FakeHistoryRoutes {
public:
    explicit FakeHistoryRoutes(FakeBackend& backend);

    void setHistory(const QString& profileId, const QJsonArray& items,
                    const QJsonValue& virtualItems = QJsonArray());
    // Any body in place of the list reply (malformed replies).
    void setHistoryReply(const QString& profileId, const QJsonValue& body);
    void setProgress(const QString& profileId, const QString& channelId, const QJsonObject& progress);

private:
    FakeBackend& m_backend;
    QHash<QString, QJsonValue> m_replies;
    QHash<QString, QHash<QString, QJsonObject>> m_progress;
};

}  // namespace tavix::fakes
