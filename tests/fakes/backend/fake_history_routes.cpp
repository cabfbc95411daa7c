#include "fakes/backend/fake_history_routes.h"

#include <QJsonDocument>

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

namespace {
QJsonObject zeroProgress() {
    return QJsonObject{{QStringLiteral("progress_seconds"), 0}, {QStringLiteral("duration_seconds"), 0}};
}
}  // namespace

FakeHistoryRoutes::FakeHistoryRoutes(FakeBackend& backend) : m_backend(backend) {
    m_backend.route("GET", QStringLiteral("/profiles/{p}/history"), [this](const BackendRequest& request) {
        const QString profileId = request.param(QStringLiteral("p"));
        const QJsonValue reply =
            m_replies.value(profileId, QJsonObject{{QStringLiteral("items"), QJsonArray()},
                                                   {QStringLiteral("virtual_items"), QJsonArray()}});
        // Any JSON value, written inside a list, then unwrapped.
        const QByteArray list = QJsonDocument(QJsonArray{reply}).toJson(QJsonDocument::Compact);
        return FakeResponse::bytes(list.mid(1, list.size() - 2), "application/json");
    });
    m_backend.route(
        "GET", QStringLiteral("/profiles/{p}/history/{c}"), [this](const BackendRequest& request) {
            const QString profileId = request.param(QStringLiteral("p"));
            const QString channelId = request.param(QStringLiteral("c"));
            return FakeResponse::json(m_progress.value(profileId).value(channelId, zeroProgress()));
        });
    m_backend.route(
        "GET", QStringLiteral("/profiles/{p}/history/batch"), [this](const BackendRequest& request) {
            const QHash<QString, QJsonObject> known = m_progress.value(request.param(QStringLiteral("p")));
            QJsonObject progress;
            const QString ids = request.http.queryValue(QStringLiteral("ids"));
            for (const QString& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto it = known.constFind(id);
                if (it == known.cend())
                    continue;
                progress.insert(
                    id,
                    QJsonObject{
                        {QStringLiteral("progress_seconds"), it->value(QStringLiteral("progress_seconds"))},
                        {QStringLiteral("duration_seconds"), it->value(QStringLiteral("duration_seconds"))}});
            }
            return FakeResponse::json(QJsonObject{{QStringLiteral("progress"), progress}});
        });
}

void FakeHistoryRoutes::setHistory(const QString& profileId, const QJsonArray& items,
                                   const QJsonValue& virtualItems) {
    m_replies.insert(profileId, QJsonObject{{QStringLiteral("items"), items},
                                            {QStringLiteral("virtual_items"), virtualItems}});
}

void FakeHistoryRoutes::setHistoryReply(const QString& profileId, const QJsonValue& body) {
    m_replies.insert(profileId, body);
}

void FakeHistoryRoutes::setProgress(const QString& profileId, const QString& channelId,
                                    const QJsonObject& progress) {
    m_progress[profileId].insert(channelId, progress);
}

}  // namespace tavix::fakes
