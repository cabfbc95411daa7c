/*
 * Answers a source sync's requests from state that the setters store, read afresh at each request,
 * so a changed setting shows in the next answer. The constructor registers the handlers, which
 * capture this object and therefore need it to stay in place. Catalogue pushes and catch-up modes
 * are written to the backend's source record and, after attachSources(), also to the attached
 * routes' record. The resolver picks a stored resolution first, then a generated one when
 * everything is to be resolved, and otherwise leaves the item out.
 */
#include "fakes/backend/fake_sync_routes.h"

#include "fakes/backend/fake_source_routes.h"

namespace tavix::fakes {

FakeSyncRoutes::FakeSyncRoutes(FakeBackend& backend) : m_backend(backend) {
    m_routes.add("GET", QStringLiteral("/profiles/{p}/hidden-categories"),
                 [this](const BackendRequest& request) {
                     // The hook runs before the state is read, so a hook that calls setHidden()
                     // for this profile changes this very answer.
                     if (m_beforeHiddenRead)
                         m_beforeHiddenRead(request.param(QStringLiteral("p")));
                     const QJsonValue hidden =
                         m_backend.profileState(request.param(QStringLiteral("p")), QStringLiteral("hidden"));
                     // A state that is missing or not an array becomes an empty list through
                     // toArray().
                     return FakeResponse::json(QJsonObject{{QStringLiteral("hidden"), hidden.toArray()}});
                 });
    m_routes.add("POST", QStringLiteral("/profiles/{p}/sources/{s}/user_catalog/sync_v3"),
                 [this](const BackendRequest& request) {
                     // The pushed body is not read. An unknown source id changes no record and is
                     // still answered with ok.
                     markCatalogPushed(request.param(QStringLiteral("s")));
                     return FakeResponse::json(QJsonObject{{"ok", true}});
                 });
    m_routes.add("POST", QStringLiteral("/profiles/{p}/history/migrate-tmdb"), [](const BackendRequest&) {
        return FakeResponse::json(QJsonObject{{"migrated", 1}});
    });
    // The detected catch-up form is kept on the source, so its list carries
    // "catchup_url_mode" from then on.
    m_routes.add("POST", QStringLiteral("/profiles/{p}/sources/{s}/catchup-mode"),
                 [this](const BackendRequest& request) {
                     const QString mode = request.body().value(QStringLiteral("mode")).toString();
                     if (mode != QLatin1String("xtream_path") && mode != QLatin1String("streaming_php"))
                         return FakeBackend::error(400, QStringLiteral("unknown catch-up mode"));
                     const QString sourceId = request.param(QStringLiteral("s"));
                     const QJsonObject change{{QStringLiteral("catchup_url_mode"), mode}};
                     // A source may be known to the backend, to the attached routes or to both.
                     // Each holder is updated, and 404 is left for an id that neither knows.
                     bool found = false;
                     if (m_backend.source(sourceId))
                         found = m_backend.updateSource(sourceId, change) || found;
                     if (m_sources && !m_sources->source(sourceId).isEmpty()) {
                         m_sources->updateSource(sourceId, change);
                         found = true;
                     }
                     if (!found)
                         return FakeBackend::error(404, QStringLiteral("source not found"));
                     return FakeResponse::json(QJsonObject{{"ok", true}});
                 });
    m_routes.add("POST", QStringLiteral("/profiles/{p}/sources/{s}/tmdb-resolve"),
                 [this](const BackendRequest& request) {
                     QJsonArray resolved;
                     for (const QJsonValue& value : request.body().value(QStringLiteral("items")).toArray()) {
                         const QJsonObject item = value.toObject();
                         // Recorded before an answer is chosen, so askedItems() also holds the
                         // items that stay unresolved.
                         m_asked.append(item);
                         const QString ref = item.value(QStringLiteral("source_local_ref")).toString();
                         QJsonObject answer;
                         // A stored resolution wins over the generated one and is not adjusted to
                         // the item's current id.
                         if (m_resolutions.contains(ref)) {
                             answer = m_resolutions.value(ref);
                         } else if (m_resolveEverything) {
                             // Reference "42" gets id 500042. A reference that is not a number
                             // converts to 0, so such items share id 500000.
                             answer = resolvedClassification(ref.toLongLong());
                             // A row that already names its title is confirmed, as a
                             // backend matching by title would: copies of one film
                             // keep sharing their id.
                             const qint64 current = item.value(QStringLiteral("current_tmdb_id")).toInteger();
                             // An absent current id reads as 0 and keeps the generated one.
                             // Reference "42" with current id 603 is answered with 603, but still
                             // with the classification of 42.
                             if (current >= 1)
                                 answer.insert(QStringLiteral("tmdb_id"), current);
                         } else {
                             continue;
                         }
                         // Set last, so the reference that was asked for replaces one a stored
                         // answer may contain.
                         answer.insert(QStringLiteral("source_local_ref"), ref);
                         resolved.append(answer);
                     }
                     return FakeResponse::json(QJsonObject{{QStringLiteral("resolved"), resolved}});
                 });
}

void FakeSyncRoutes::markCatalogPushed(const QString& sourceId) {
    // Taken once from the backend's clock, so both records get the same stamp and a test clock
    // governs it.
    const QString now = m_backend.clock().now().toUTC().toString(Qt::ISODateWithMs);
    const auto pushed = [&now](const QJsonObject& record) {
        // A record without a version counts from 0, so its first push gives 1. The two records
        // count separately, each from its own value.
        return QJsonObject{{QStringLiteral("last_synced_at"), now},
                           {QStringLiteral("catalog_version"),
                            record.value(QStringLiteral("catalog_version")).toInteger() + 1}};
    };
    if (const std::optional<QJsonObject> own = m_backend.source(sourceId))
        m_backend.updateSource(sourceId, pushed(*own));
    if (m_sources && !m_sources->source(sourceId).isEmpty())
        m_sources->updateSource(sourceId, pushed(m_sources->source(sourceId)));
}

QJsonObject FakeSyncRoutes::resolvedClassification(qint64 ref) {
    static constexpr int kAges[] = {0, 6, 12, 16, 18};
    // The second modulo keeps the index within 0 to 4 for negative references: -3 % 5 is -3, plus
    // 5 is 2, which gives age 12, as reference 7 does.
    const int age = kAges[(ref % 5 + 5) % 5];
    return QJsonObject{{QStringLiteral("tmdb_id"), kResolvedTmdbBase + ref},
                       {QStringLiteral("certification_age"), age},
                       {QStringLiteral("is_kids_safe"), age <= 6},
                       {QStringLiteral("genres"), age <= 6 ? QJsonArray{16, 10751} : QJsonArray{28, 12}}};
}

void FakeSyncRoutes::setHidden(const QString& profileId, const QJsonArray& entries) {
    m_backend.setProfileState(profileId, QStringLiteral("hidden"), entries);
}

QJsonObject FakeSyncRoutes::hiddenEntry(const QString& localCategoryId, const QString& sourceId) {
    return QJsonObject{{QStringLiteral("local_category_id"), localCategoryId},
                       {QStringLiteral("source_id"), sourceId}};
}

// Keyed by the exact text of the reference; setting the same one again replaces the earlier
// answer.
void FakeSyncRoutes::setResolution(const QString& sourceLocalRef, const QJsonObject& answer) {
    m_resolutions.insert(sourceLocalRef, answer);
}

}  // namespace tavix::fakes
