#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

class FakeSourceRoutes;

// The backend routes a source sync talks to, installed on a FakeBackend:
// the profile's hidden categories, the user catalogue push, the TMDB
// resolver, the watch-history migration and the catch-up mode. Requests are
// recorded by the FakeBackend as usual.
class FakeSyncRoutes {
public:
    explicit FakeSyncRoutes(FakeBackend& backend);

    // A catalogue push also updates the records of these source routes (the
    // backend's own source records are updated in any case).
    void attachSources(FakeSourceRoutes& sources) { m_sources = &sources; }
    // What the backend does when a source's catalogue arrives: the source's
    // "last_synced_at" becomes now and its "catalog_version" grows by one.
    void markCatalogPushed(const QString& sourceId);

    // The "hidden" entries of GET /profiles/{p}/hidden-categories.
    void setHidden(const QString& profileId, const QJsonArray& entries);
    static QJsonObject hiddenEntry(const QString& localCategoryId, const QString& sourceId);
    // Runs before GET hidden-categories answers, with the profile asked for.
    void setBeforeHiddenRead(std::function<void(const QString& profileId)> hook) {
        m_beforeHiddenRead = std::move(hook);
    }

    // The resolver answers an item whose "source_local_ref" has an entry with
    // that entry plus "source_local_ref"; items without one are not resolved.
    void setResolution(const QString& sourceLocalRef, const QJsonObject& answer);
    void clearResolutions() { m_resolutions.clear(); }
    // Resolves every asked film and series to kResolvedTmdbBase + its numeric
    // reference, classified by resolvedClassification; a validated row keeps
    // the id it has.
    static constexpr qint64 kResolvedTmdbBase = 500000;
    void setResolveEverything(bool on) { m_resolveEverything = on; }
    // What such an answer says of a reference: its certification age (0, 6,
    // 12, 16 or 18, in turn by the reference), kids-safe up to 6 and genres.
    // The catalogue then holds titles a kids profile of any age must not see.
    static QJsonObject resolvedClassification(qint64 ref);

    // Every item the resolver was asked about, in order.
    const QJsonArray& askedItems() const { return m_asked; }

private:
    FakeSourceRoutes* m_sources = nullptr;
    FakeBackend& m_backend;
    ScopedRoutes m_routes{m_backend};
    std::function<void(const QString& profileId)> m_beforeHiddenRead;
    QHash<QString, QJsonObject> m_resolutions;
    bool m_resolveEverything = false;
    QJsonArray m_asked;
};

}  // namespace tavix::fakes
