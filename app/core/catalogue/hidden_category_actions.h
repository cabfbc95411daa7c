#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/catalogue/hidden_category_info.h"

namespace tavix {

class HttpClient;

// Hides and shows categories of the current profile on the backend. Every
// action checks the backend's health first (OfflineActionException while it
// is degraded, nothing sent); after a success the response cache is emptied
// and then the hidden sets and the catalogues are invalidated. A failing
// single request reaches the caller and invalidates nothing; the bulk
// actions ignore single failures and invalidate in any case (the lists are
// read again, so they show the real state).
class HiddenCategoryActions {
public:
    struct Dependencies {
        std::shared_ptr<HttpClient> api;
        std::function<void()> assertHealthy;
        std::function<QCoro::Task<QString>()> profileId;
        std::function<QCoro::Task<QList<CategorySummary>>()> allCategories;
        std::function<QCoro::Task<void>()> clearResponseCache;
        std::function<void()> invalidate;
    };

    explicit HiddenCategoryActions(Dependencies deps);

    QCoro::Task<void> hideByLocal(QString localCategoryId, QString name, QString sourceId, QString type);
    QCoro::Task<void> unhideByLocal(QString localCategoryId, QString sourceId);
    QCoro::Task<void> hideAllByType(QString type);
    QCoro::Task<void> unhideAllByType(QString type);
    QCoro::Task<void> hideAllByTypeAndSource(QString type, QString sourceId);
    QCoro::Task<void> unhideAllByTypeAndSource(QString type, QString sourceId);

private:
    QCoro::Task<void> bulkToggleByType(bool hide, std::optional<QString> sourceId, QString type);
    QCoro::Task<void> sendHide(QString profileId, QString localCategoryId, QString name, QString sourceId,
                               QString type);
    QCoro::Task<void> sendUnhide(QString profileId, QString localCategoryId, QString sourceId);
    QCoro::Task<void> invalidateAll();

    Dependencies m_deps;
};

}  // namespace tavix
