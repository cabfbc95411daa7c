#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

// The per-profile browsing state of a FakeBackend, kept like the backend
// keeps it: hidden categories (GET the list; POST and DELETE "by-local" add
// and remove entries) and custom category orders (GET all; PUT and DELETE
// one type). Shares the "hidden" list with FakeSyncRoutes.
class FakeCatalogueRoutes {
public:
    explicit FakeCatalogueRoutes(FakeBackend& backend);

    QJsonArray hidden(const QString& profileId) const;
    // The stored orders of every type, as GET answers them.
    QJsonArray orders(const QString& profileId) const;
    // Stores `entries` (category_id, custom_order, name, type) for `type`.
    void setOrders(const QString& profileId, const QString& type, const QJsonArray& entries);

private:
    FakeBackend& m_backend;
    ScopedRoutes m_routes{m_backend};
};

}  // namespace tavix::fakes
