#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

#include "core/catalogue/category_order_entry.h"

namespace tavix {

class HttpClient;

// Saves and resets the current profile's custom order of one type on the
// backend: health check first (OfflineActionException while degraded,
// nothing sent), then the request, then the response cache emptied, then the
// order and the catalogues invalidated. A failed request reaches the caller
// and invalidates nothing.
class CategoryOrderActions {
public:
    struct Dependencies {
        std::shared_ptr<HttpClient> api;
        std::function<void()> assertHealthy;
        std::function<QCoro::Task<QString>()> profileId;
        std::function<QCoro::Task<void>()> clearResponseCache;
        std::function<void()> invalidate;
    };

    explicit CategoryOrderActions(Dependencies deps);

    // The complete new order of the type's categories; positions are indexes.
    QCoro::Task<void> saveOrder(QString type, QList<CategoryOrderItem> order);
    QCoro::Task<void> resetOrder(QString type);

private:
    QCoro::Task<void> invalidateAll();

    Dependencies m_deps;
};

}  // namespace tavix
