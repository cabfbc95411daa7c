/*
 * Hides and unhides categories for the current profile through the API, one by one or in bulk by
 * type and source. Every action runs assertHealthy() first, then sends its requests, then clears
 * the response cache and invalidates what was read. A single action lets a failed request through
 * to its caller, while a bulk action swallows failures of single requests and refreshes in any
 * case.
 */
#include "core/catalogue/hidden_category_actions.h"

#include <QJsonObject>
#include <vector>

#include "core/api/http_client.h"
#include "core/api/path_segment.h"

namespace tavix {

namespace {

QString hiddenByLocalPath(const QString& profileId) {
    // Hiding and unhiding share this path: POST hides, DELETE unhides.
    return QStringLiteral("/profiles/%1/hidden-categories/by-local").arg(pathSegment(profileId));
}

}  // namespace

HiddenCategoryActions::HiddenCategoryActions(Dependencies deps) : m_deps(std::move(deps)) {}

QCoro::Task<void> HiddenCategoryActions::hideByLocal(QString localCategoryId, QString name, QString sourceId,
                                                     QString type) {
    // Comes before any other step, so nothing is looked up or sent if it throws.
    m_deps.assertHealthy();
    auto waiting = m_deps.profileId();
    const QString profileId = co_await waiting;
    auto sending = sendHide(profileId, localCategoryId, name, sourceId, type);
    // A failed request throws out of here and skips the invalidation, so cached lists stay as they
    // were.
    co_await sending;
    auto invalidating = invalidateAll();
    co_await invalidating;
}

QCoro::Task<void> HiddenCategoryActions::unhideByLocal(QString localCategoryId, QString sourceId) {
    m_deps.assertHealthy();
    auto waiting = m_deps.profileId();
    const QString profileId = co_await waiting;
    auto sending = sendUnhide(profileId, localCategoryId, sourceId);
    co_await sending;
    auto invalidating = invalidateAll();
    co_await invalidating;
}

QCoro::Task<void> HiddenCategoryActions::hideAllByType(QString type) {
    // No source id means the categories of all sources.
    return bulkToggleByType(true, std::nullopt, std::move(type));
}

QCoro::Task<void> HiddenCategoryActions::unhideAllByType(QString type) {
    return bulkToggleByType(false, std::nullopt, std::move(type));
}

QCoro::Task<void> HiddenCategoryActions::hideAllByTypeAndSource(QString type, QString sourceId) {
    return bulkToggleByType(true, std::move(sourceId), std::move(type));
}

QCoro::Task<void> HiddenCategoryActions::unhideAllByTypeAndSource(QString type, QString sourceId) {
    return bulkToggleByType(false, std::move(sourceId), std::move(type));
}

QCoro::Task<void> HiddenCategoryActions::bulkToggleByType(bool hide, std::optional<QString> sourceId,
                                                          QString type) {
    m_deps.assertHealthy();
    // The bulk change works from a snapshot of the category list and sends one request per match;
    // there is no single call for the whole type.
    auto listing = m_deps.allCategories();
    const QList<CategorySummary> all = co_await listing;
    // "movie" also takes in categories of type "m3u_group", while any other type matches only
    // itself. Each request below still sends the category's own type, not the one asked for.
    QStringList types{type};
    if (type == QLatin1String("movie"))
        types << QStringLiteral("m3u_group");
    QList<CategorySummary> selected;
    for (const CategorySummary& summary : all) {
        if (types.contains(summary.type) && (!sourceId || summary.sourceId == *sourceId))
            selected.append(summary);
    }
    // With nothing selected, neither the profile id is read nor a request sent, but the lists are
    // still invalidated at the end.
    if (!selected.isEmpty()) {
        auto waiting = m_deps.profileId();
        const QString profileId = co_await waiting;
        // A QCoro task starts running when it is created, so the requests are under way together
        // and the second loop only collects them. Awaiting each inside the first loop would send
        // them one after another.
        std::vector<QCoro::Task<void>> requests;
        for (const CategorySummary& summary : selected) {
            requests.push_back(
                hide ? sendHide(profileId, summary.id, summary.name, summary.sourceId, summary.type)
                     : sendUnhide(profileId, summary.id, summary.sourceId));
        }
        for (auto& request : requests) {
            // The try belongs to one request, so a failure does not keep the loop from waiting for
            // the others before the invalidation.
            try {
                co_await request;
            } catch (...) {
                // Ignored by design: the lists are read again afterwards.
            }
        }
    }
    auto invalidating = invalidateAll();
    co_await invalidating;
}

QCoro::Task<void> HiddenCategoryActions::sendHide(QString profileId, QString localCategoryId, QString name,
                                                  QString sourceId, QString type) {
    const QJsonObject body{{QStringLiteral("source_id"), sourceId},
                           {QStringLiteral("local_category_id"), localCategoryId},
                           {QStringLiteral("type"), type},
                           {QStringLiteral("name"), name}};
    auto posting = m_deps.api->post(hiddenByLocalPath(profileId), body);
    co_await posting;
}

QCoro::Task<void> HiddenCategoryActions::sendUnhide(QString profileId, QString localCategoryId,
                                                    QString sourceId) {
    // The DELETE carries a JSON body, which deleteResource() does not send.
    HttpRequest request = HttpRequest::make("DELETE", hiddenByLocalPath(profileId));
    // Source id and local id are enough to name the entry to remove; type and name are sent only
    // when hiding.
    request.setJsonBody(QJsonObject{{QStringLiteral("source_id"), sourceId},
                                    {QStringLiteral("local_category_id"), localCategoryId}});
    auto sending = m_deps.api->send(std::move(request));
    co_await sending;
}

QCoro::Task<void> HiddenCategoryActions::invalidateAll() {
    // The cache has to be cleared before invalidate(), or lists read again at once could be
    // answered with responses from before the change.
    auto clearing = m_deps.clearResponseCache();
    co_await clearing;
    m_deps.invalidate();
}

}  // namespace tavix
