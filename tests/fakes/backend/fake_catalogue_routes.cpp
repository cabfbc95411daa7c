/*
 * Serves hidden categories and custom category orders per profile, holding no data of its own:
 * both live in the backend's profile state under two keys. Each change reads the stored value,
 * edits a copy and writes the whole value back, so an edit without the final setProfileState is
 * lost. Hidden categories are one flat array, while orders are an object from type to array, which
 * orders() flattens for reading and setOrders() updates one type at a time.
 */
#include "fakes/backend/fake_catalogue_routes.h"

namespace tavix::fakes {

namespace {

// Serves both as the state key and as the field name of the GET answer, so renaming it changes the
// answer too. The orders key below is a state key only; their answer uses "orders".
const QString kHiddenKey = QStringLiteral("hidden");
const QString kOrdersKey = QStringLiteral("category_orders");

// An entry is identified by both ids, since two sources may use the same local id. Name, type and
// category_id play no part in the comparison.
bool sameHiddenEntry(const QJsonObject& entry, const QString& localCategoryId, const QString& sourceId) {
    return entry.value(QStringLiteral("local_category_id")).toString() == localCategoryId &&
           entry.value(QStringLiteral("source_id")).toString() == sourceId;
}

}  // namespace

// The handlers capture `this` and reach the state through m_backend, so the backend has to outlive
// this object.
FakeCatalogueRoutes::FakeCatalogueRoutes(FakeBackend& backend) : m_backend(backend) {
    m_routes.add(
        "GET", QStringLiteral("/profiles/{p}/hidden-categories"), [this](const BackendRequest& request) {
            return FakeResponse::json(QJsonObject{{kHiddenKey, hidden(request.param(QStringLiteral("p")))}});
        });
    m_routes.add(
        "POST", QStringLiteral("/profiles/{p}/hidden-categories/by-local"),
        [this](const BackendRequest& request) {
            const QString profileId = request.param(QStringLiteral("p"));
            const QJsonObject body = request.body();
            const QString localId = body.value(QStringLiteral("local_category_id")).toString();
            const QString sourceId = body.value(QStringLiteral("source_id")).toString();
            // A missing field, or one that is not a string, reads as empty and is refused here as
            // well.
            if (localId.isEmpty() || sourceId.isEmpty())
                return FakeBackend::error(422, QStringLiteral("local_category_id and source_id required"));
            QJsonArray entries = hidden(profileId);
            // Hiding a category twice answers 200 instead of 201 and leaves the first entry
            // untouched, even when the second request carries another name or type.
            for (const QJsonValue& value : entries) {
                if (sameHiddenEntry(value.toObject(), localId, sourceId))
                    return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
            }
            // The category id is derived from the local id alone: "12" becomes "cat-12", in
            // whichever source. A name or type missing from the body is left out of the entry,
            // because inserting an undefined value into a QJsonObject stores no key.
            entries.append(QJsonObject{{QStringLiteral("category_id"), QStringLiteral("cat-") + localId},
                                       {QStringLiteral("name"), body.value(QStringLiteral("name"))},
                                       {QStringLiteral("type"), body.value(QStringLiteral("type"))},
                                       {QStringLiteral("source_id"), sourceId},
                                       {QStringLiteral("local_category_id"), localId}});
            m_backend.setProfileState(profileId, kHiddenKey, entries);
            return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}}, 201);
        });
    m_routes.add("DELETE", QStringLiteral("/profiles/{p}/hidden-categories/by-local"),
                 [this](const BackendRequest& request) {
                     const QString profileId = request.param(QStringLiteral("p"));
                     const QJsonObject body = request.body();
                     const QString localId = body.value(QStringLiteral("local_category_id")).toString();
                     const QString sourceId = body.value(QStringLiteral("source_id")).toString();
                     if (localId.isEmpty() || sourceId.isEmpty())
                         return FakeBackend::error(
                             422, QStringLiteral("local_category_id and source_id required"));
                     // Rebuilds the list without the matching entry. When nothing matches, the
                     // same list is written back and the answer is still ok, so the call can be
                     // repeated.
                     QJsonArray kept;
                     for (const QJsonValue& value : hidden(profileId)) {
                         if (!sameHiddenEntry(value.toObject(), localId, sourceId))
                             kept.append(value);
                     }
                     m_backend.setProfileState(profileId, kHiddenKey, kept);
                     return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
                 });
    m_routes.add("GET", QStringLiteral("/profiles/{p}/category-orders"),
                 [this](const BackendRequest& request) {
                     return FakeResponse::json(
                         QJsonObject{{QStringLiteral("orders"), orders(request.param(QStringLiteral("p")))}});
                 });
    m_routes.add("PUT", QStringLiteral("/profiles/{p}/category-orders/{type}"),
                 [this](const BackendRequest& request) {
                     const QJsonValue list = request.body().value(QStringLiteral("orders"));
                     // A missing "orders" is refused, but an empty list passes and clears the type
                     // through setOrders.
                     if (!list.isArray())
                         return FakeBackend::error(422, QStringLiteral("orders must be a list"));
                     const QString type = request.param(QStringLiteral("type"));
                     QJsonArray entries;
                     // The type in the path overrides any type in the entry, and source_id is
                     // dropped. A PUT to ".../movie" with {"category_id": "a", "type": "series",
                     // "source_id": "s"} stores {"category_id": "a", "type": "movie"}.
                     for (const QJsonValue& value : list.toArray()) {
                         QJsonObject entry = value.toObject();
                         entry.insert(QStringLiteral("type"), type);
                         entry.remove(QStringLiteral("source_id"));
                         entries.append(entry);
                     }
                     setOrders(request.param(QStringLiteral("p")), type, entries);
                     return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
                 });
    // Same effect as a PUT with an empty list; a type without stored orders also answers ok.
    m_routes.add("DELETE", QStringLiteral("/profiles/{p}/category-orders/{type}"),
                 [this](const BackendRequest& request) {
                     setOrders(request.param(QStringLiteral("p")), request.param(QStringLiteral("type")),
                               QJsonArray());
                     return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
                 });
}

// State that is not an array reads as an empty list, so callers need no check for a profile that
// has hidden nothing.
QJsonArray FakeCatalogueRoutes::hidden(const QString& profileId) const {
    return m_backend.profileState(profileId, kHiddenKey).toArray();
}

QJsonArray FakeCatalogueRoutes::orders(const QString& profileId) const {
    const QJsonObject byType = m_backend.profileState(profileId, kOrdersKey).toObject();
    QJsonArray all;
    // QJsonObject iterates in key order, so the types come out sorted by name, "movie" before
    // "series", regardless of which was stored first. Within one type the stored order is kept.
    for (auto it = byType.begin(); it != byType.end(); ++it) {
        for (const QJsonValue& entry : it.value().toArray())
            all.append(entry);
    }
    return all;
}

// Replaces the whole list of this type and leaves other types alone; entries are not merged.
void FakeCatalogueRoutes::setOrders(const QString& profileId, const QString& type,
                                    const QJsonArray& entries) {
    QJsonObject byType = m_backend.profileState(profileId, kOrdersKey).toObject();
    // An empty list removes the key, so a cleared type looks the same as one that was never set.
    if (entries.isEmpty())
        byType.remove(type);
    else
        byType.insert(type, entries);
    m_backend.setProfileState(profileId, kOrdersKey, byType);
}

}  // namespace tavix::fakes
