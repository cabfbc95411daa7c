/*
 * Keeps a small in-memory store of playlist sources and serves it over the routes set up at
 * construction. A source's record, credentials and owner are held in separate hashes under one
 * generated id, while the profile links and the creation order are lists of such ids. Tests fill
 * the store directly through the adding and linking calls, and the handlers read and change the
 * same data. Handlers for a single source check its owner before they touch it, and most also
 * require a link to the profile in the path.
 */
#include "fakes/backend/fake_source_routes.h"

#include <QJsonArray>
#include <QUuid>

namespace tavix::fakes {

FakeSourceRoutes::FakeSourceRoutes(FakeBackend& backend) : m_backend(backend) {
    install();
}

// Fields are merged over the defaults, so a caller needs to pass just what matters to the test.
// The counter gives each source its own default name and address: the first is "Source 1" with
// playlist-1.m3u. Ownership is stored apart from the record, so overriding "user_id" in the fields
// does not change who owns the source.
QString FakeSourceRoutes::addSource(const QString& accountId, const QString& profileId,
                                    const QJsonObject& fields, const QJsonObject& credentials) {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ++m_counter;
    QJsonObject record{
        {QStringLiteral("id"), id},
        {QStringLiteral("user_id"), accountId},
        {QStringLiteral("name"), QStringLiteral("Source %1").arg(m_counter)},
        {QStringLiteral("url"), QStringLiteral("http://provider.invalid/playlist-%1.m3u").arg(m_counter)},
        {QStringLiteral("is_active"), true},
        {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00.000Z")},
        {QStringLiteral("source_type"), QStringLiteral("m3u")},
        {QStringLiteral("profile_count"), 1},
    };
    for (auto it = fields.begin(); it != fields.end(); ++it)
        record.insert(it.key(), it.value());
    m_sources.insert(id, record);
    m_credentials.insert(id, credentials);
    m_owner.insert(id, accountId);
    m_links[profileId].append(id);
    m_order.append(id);
    return id;
}

// Checks without storing anything, so it has to run before addSourceFromForm(), which does not
// check again. A name or address made of spaces counts as missing. The trimmed address is compared
// with the account's own sources, so two accounts may hold the same one.
std::optional<FakeResponse> FakeSourceRoutes::formRefusal(const QString& accountId,
                                                          const QJsonObject& body) const {
    const QString url = body.value(QLatin1String("url")).toString().trimmed();
    if (body.value(QLatin1String("name")).toString().trimmed().isEmpty() || url.isEmpty())
        return FakeBackend::error(422, QStringLiteral("A source needs a name and an address"));
    for (const QString& id : m_order) {
        if (ownsSource(accountId, id) && m_sources.value(id).value(QLatin1String("url")).toString() == url)
            return FakeBackend::error(409, QStringLiteral("source_already_exists"));
    }
    return std::nullopt;
}

QString FakeSourceRoutes::addSourceFromForm(const QString& accountId, const QString& profileId,
                                            const QJsonObject& body) {
    const QString url = body.value(QLatin1String("url")).toString().trimmed();
    // A non-empty host alone decides the type; the user name and password are not looked at for
    // this.
    const bool xtream = !body.value(QLatin1String("xtream_host")).toString().isEmpty();
    const QString epgUrl = body.value(QLatin1String("epg_url")).toString();
    QJsonObject fields{
        {QStringLiteral("name"), body.value(QLatin1String("name")).toString().trimmed()},
        {QStringLiteral("url"), url},
        {QStringLiteral("source_type"), xtream ? QStringLiteral("xtream") : QStringLiteral("m3u")},
        {QStringLiteral("epg_url"), epgUrl.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(epgUrl)},
    };
    const QJsonValue days = body.value(QLatin1String("auto_sync_every_days"));
    // The key is left out of the record unless the body holds a number, so "no interval given"
    // stays distinct from 0.
    if (days.isDouble())
        fields.insert(QStringLiteral("auto_sync_every_days"), days.toInt());
    QJsonObject credentials{{QStringLiteral("source_type"), fields.value(QLatin1String("source_type"))},
                            {QStringLiteral("url"), url}};
    if (xtream) {
        // The panel account goes into both the record and the credentials, which different routes
        // return. A key missing from the body is stored as an empty string.
        for (const char* key : {"xtream_host", "xtream_username", "xtream_password"}) {
            fields.insert(QLatin1String(key), body.value(QLatin1String(key)).toString());
            credentials.insert(QLatin1String(key), body.value(QLatin1String(key)).toString());
        }
    }
    return addSource(accountId, profileId, fields, credentials);
}

void FakeSourceRoutes::link(const QString& profileId, const QString& sourceId) {
    // The check keeps a source from being listed twice under a profile. Owners are not compared
    // here; the link route does that itself.
    if (!m_links.value(profileId).contains(sourceId))
        m_links[profileId].append(sourceId);
}

void FakeSourceRoutes::updateSource(const QString& sourceId, const QJsonObject& fields) {
    // The index operator creates an empty record for an unknown id. Such a record has no owner,
    // link or place in the order, so use ids that addSource() returned.
    QJsonObject& record = m_sources[sourceId];
    for (auto it = fields.begin(); it != fields.end(); ++it)
        record.insert(it.key(), it.value());
}

// The answer follows the order in which the sources were linked, which may differ from the order
// they were created in.
QJsonArray FakeSourceRoutes::sourcesOf(const QString& profileId) const {
    QJsonArray list;
    for (const QString& id : m_links.value(profileId))
        list.append(m_sources.value(id));
    return list;
}

bool FakeSourceRoutes::ownsSource(const QString& accountId, const QString& sourceId) const {
    // An unknown source yields a null owner, and Qt treats null and empty strings as equal.
    // Without the second test an empty account would own every unknown id.
    return m_owner.value(sourceId) == accountId && !accountId.isEmpty();
}

void FakeSourceRoutes::install() {
    const auto notFound = [] { return FakeBackend::error(404, QStringLiteral("source not found")); };

    m_routes.add("GET", QStringLiteral("/profiles/{p}/sources"), [this](const BackendRequest& request) {
        const QString profileId = request.param(QStringLiteral("p"));
        if (!m_backend.ownsProfile(*request.accountId, profileId))
            return FakeBackend::error(404, QStringLiteral("profile not found"));
        return FakeResponse::json(QJsonObject{{QStringLiteral("sources"), sourcesOf(profileId)}});
    });

    m_routes.add("POST", QStringLiteral("/profiles/{p}/sources"), [this](const BackendRequest& request) {
        const QJsonObject body = request.body();
        // The refusal is decided before anything is stored, so a 422 or 409 leaves the sources as
        // they were.
        if (auto refusal = formRefusal(*request.accountId, body))
            return *refusal;
        const QString id = addSourceFromForm(*request.accountId, request.param(QStringLiteral("p")), body);
        return FakeResponse::json(QJsonObject{{QStringLiteral("source"), m_sources.value(id)}}, 201);
    });

    m_routes.add("GET", QStringLiteral("/users/me/sources"), [this](const BackendRequest& request) {
        QJsonArray list;
        // Walks the creation order because QHash has no stable order. Links play no part, so a
        // source removed from its profiles is still listed for its account.
        for (const QString& id : m_order) {
            if (ownsSource(*request.accountId, id))
                list.append(m_sources.value(id));
        }
        return FakeResponse::json(QJsonObject{{QStringLiteral("sources"), list}});
    });

    m_routes.add("PUT", QStringLiteral("/profiles/{p}/sources/{s}"),
                 [this, notFound](const BackendRequest& request) {
                     const QString id = request.param(QStringLiteral("s"));
                     // Owning the source is not enough: it must also be linked to this very
                     // profile. Both failures give the same 404.
                     if (!m_links.value(request.param(QStringLiteral("p"))).contains(id) ||
                         !ownsSource(*request.accountId, id))
                         return notFound();
                     // Works on copies and writes both back at the end. Keys absent from the body
                     // keep their old values, so the update is partial.
                     QJsonObject record = m_sources.value(id);
                     QJsonObject credentials = m_credentials.value(id);
                     const QJsonObject body = request.body();
                     for (auto it = body.begin(); it != body.end(); ++it) {
                         // The order of these tests matters: panel keys go to the credentials and
                         // never reach the record here, an emptied guide address becomes null as
                         // in the add form, and "id" is dropped because the hashes and links rely
                         // on it.
                         if (it.key().startsWith(QLatin1String("xtream_")))
                             credentials.insert(it.key(), it.value());
                         else if (it.key() == QLatin1String("epg_url") && it.value().toString().isEmpty())
                             record.insert(it.key(), QJsonValue::Null);
                         else if (it.key() != QLatin1String("id"))
                             record.insert(it.key(), it.value());
                     }
                     m_sources.insert(id, record);
                     m_credentials.insert(id, credentials);
                     return FakeResponse::json(QJsonObject{{QStringLiteral("source"), record}});
                 });

    m_routes.add("DELETE", QStringLiteral("/profiles/{p}/sources/{s}"),
                 [this, notFound](const BackendRequest& request) {
                     const QString profileId = request.param(QStringLiteral("p"));
                     const QString id = request.param(QStringLiteral("s"));
                     if (!m_links.value(profileId).contains(id) || !ownsSource(*request.accountId, id))
                         return notFound();
                     // Deleting just removes the link. The record, owner and credentials stay, so
                     // the source can be linked again, and adding its address anew is still
                     // refused with 409.
                     m_links[profileId].removeAll(id);
                     return FakeResponse::empty(204);
                 });

    m_routes.add(
        "POST", QStringLiteral("/profiles/{p}/sources/{s}/link"),
        [this, notFound](const BackendRequest& request) {
            const QString profileId = request.param(QStringLiteral("p"));
            const QString id = request.param(QStringLiteral("s"));
            // No existing link is asked for, as making one is the purpose; source and profile must
            // both belong to the account.
            if (!ownsSource(*request.accountId, id) || !m_backend.ownsProfile(*request.accountId, profileId))
                return notFound();
            // Linking twice succeeds and changes nothing the second time.
            if (!m_links.value(profileId).contains(id))
                m_links[profileId].append(id);
            return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
        });

    m_routes.add("GET", QStringLiteral("/profiles/{p}/sources/{s}/credentials"),
                 [this, notFound](const BackendRequest& request) {
                     const QString id = request.param(QStringLiteral("s"));
                     if (!m_links.value(request.param(QStringLiteral("p"))).contains(id) ||
                         !ownsSource(*request.accountId, id))
                         return notFound();
                     return FakeResponse::json(m_credentials.value(id));
                 });
}

}  // namespace tavix::fakes
