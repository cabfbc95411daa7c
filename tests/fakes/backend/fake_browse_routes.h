#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

struct BackendRequest;

// The filtered browsing of a FakeBackend, for any profile of the signed-in
// account (another account's profile: 404):
//   GET /profiles/{p}/genres_v3?type=&lang=   {"genres": [...]} (unseeded: [])
//   GET /profiles/{p}/catalogue/browse_v3?type=&limit=&sort=year_desc[&genre=][&provider=][&cursor=]
//       {"items": [...], "next_cursor": "..." or "", "total": n}
// Browsing keeps the titles of the type whose genres hold "genre" and whose
// platforms hold "provider" (each only when sent), newest year first (then
// TMDB id), and answers `limit` (at most 60) from the cursor on. A cursor it
// did not hand out answers 400.
//   GET /profiles/{p}/providers?country=&type=   {"providers": [...]} as set
//       for (type, country) (unseeded: []); without "type" the lists of
//       every type of the country, in order of setting.
class FakeBrowseRoutes {
public:
    // One title the backend knows; the genres and platforms are its filters.
    struct Title {
        qint64 tmdbId = 0;
        QString type;
        QString title;
        qint64 year = 2024;
        double rating = 7.0;
        QStringList genres;
        QStringList providers;
    };

    explicit FakeBrowseRoutes(FakeBackend& backend);

    void setGenres(const QString& type, const QStringList& genres);
    void setTitles(const QList<Title>& titles);
    void addTitle(const Title& title) { m_titles.append(title); }
    // The "providers" elements answered for (type, country), as given
    // (malformed ones included).
    void setPlatforms(const QString& type, const QString& country, const QJsonArray& platforms);
    // One platform element as the backend sends it; an empty logo path or
    // backdrop leaves the key out.
    static QJsonObject platformOf(qint64 id, const QString& name, qint64 count,
                                  const QString& logoPath = QString(),
                                  const QString& backdropUrl = QString());
    // Off: the answers carry no "total".
    void setReportsTotal(bool reports) { m_reportsTotal = reports; }

    // The item of one title as the browse answer carries it.
    static QJsonObject itemOf(const Title& title);

private:
    bool allowed(const BackendRequest& request) const;

    FakeBackend& m_backend;
    ScopedRoutes m_routes{m_backend};
    QHash<QString, QStringList> m_genres;
    QList<Title> m_titles;
    // Keyed by type + "|" + country.
    QHash<QString, QJsonArray> m_platforms;
    QStringList m_platformKeys;
    bool m_reportsTotal = true;
};

}  // namespace tavix::fakes
