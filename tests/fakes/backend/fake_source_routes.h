#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

// The source routes of a FakeBackend with the answers of the backend contract
// ({"sources": […]}, {"source": {…}}, link, credentials with the xtream_* keys)
// and full source records, whose sync-status fields a test sets directly to
// act out a sync the backend runs. Installing it replaces the backend's own
// source routes.
class FakeSourceRoutes {
public:
    explicit FakeSourceRoutes(FakeBackend& backend);

    // A complete source record owned by `accountId`, attached to `profileId`.
    // `fields` overrides or adds any key ("name", "is_active", "catalog_version", …).
    QString addSource(const QString& accountId, const QString& profileId, const QJsonObject& fields = {},
                      const QJsonObject& credentials = {});
    // A new source from the body the add-source and profile forms send ("name",
    // "url", "xtream_host", "xtream_username", "xtream_password", "epg_url",
    // "auto_sync_every_days"): an Xtream source when "xtream_host" is given, its
    // panel account also in the credentials. formRefusal() is the backend's
    // answer to a body it refuses (422 without a name or address, 409
    // "source_already_exists" for an address the account already has), else none.
    std::optional<FakeResponse> formRefusal(const QString& accountId, const QJsonObject& body) const;
    QString addSourceFromForm(const QString& accountId, const QString& profileId, const QJsonObject& body);
    bool ownsSource(const QString& accountId, const QString& sourceId) const;
    void link(const QString& profileId, const QString& sourceId);

    // Merges `fields` into the stored record.
    void updateSource(const QString& sourceId, const QJsonObject& fields);
    QJsonObject source(const QString& sourceId) const { return m_sources.value(sourceId); }
    QStringList profileSourceIds(const QString& profileId) const { return m_links.value(profileId); }

private:
    void install();
    QJsonArray sourcesOf(const QString& profileId) const;

    FakeBackend& m_backend;
    ScopedRoutes m_routes{m_backend};
    QHash<QString, QJsonObject> m_sources;
    QHash<QString, QJsonObject> m_credentials;
    QHash<QString, QString> m_owner;
    QHash<QString, QStringList> m_links;
    QStringList m_order;
    int m_counter = 0;
};

}  // namespace tavix::fakes
