/*
 * Sends a profile's category order for one type to the backend, or deletes it, and then refreshes
 * what depends on it. Both actions take the same path: health check, profile id, request, cache
 * clearing, invalidation. Each step is awaited before the next, so an exception at any point skips
 * the rest.
 */
#include "core/catalogue/category_order_actions.h"

#include "core/api/http_client.h"
#include "core/api/path_segment.h"

namespace tavix {

namespace {

QString categoryOrdersTypePath(const QString& profileId, const QString& type) {
    return QStringLiteral("/profiles/%1/category-orders/%2").arg(pathSegment(profileId), pathSegment(type));
}

}  // namespace

CategoryOrderActions::CategoryOrderActions(Dependencies deps) : m_deps(std::move(deps)) {}

// The arguments are taken by value because the coroutine outlives the call that started it. The
// object itself must also live until the task ends, as its members are used after each wait.
QCoro::Task<void> CategoryOrderActions::saveOrder(QString type, QList<CategoryOrderItem> order) {
    m_deps.assertHealthy();
    auto waiting = m_deps.profileId();
    const QString profileId = co_await waiting;
    auto putting = m_deps.api->put(categoryOrdersTypePath(profileId, type), categoryOrderSaveBody(order));
    co_await putting;
    auto invalidating = invalidateAll();
    co_await invalidating;
}

QCoro::Task<void> CategoryOrderActions::resetOrder(QString type) {
    m_deps.assertHealthy();
    auto waiting = m_deps.profileId();
    const QString profileId = co_await waiting;
    auto deleting = m_deps.api->deleteResource(categoryOrdersTypePath(profileId, type));
    co_await deleting;
    auto invalidating = invalidateAll();
    co_await invalidating;
}

// The cache has to be empty before anything is invalidated; otherwise a reload could be served the
// replies from before the change.
QCoro::Task<void> CategoryOrderActions::invalidateAll() {
    auto clearing = m_deps.clearResponseCache();
    co_await clearing;
    m_deps.invalidate();
}

}  // namespace tavix
