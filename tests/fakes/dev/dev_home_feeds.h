#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <functional>

namespace tavix::fakes {

class FakeBackend;
class FakeHomeFeedRoutes;
class FakeCustomListRoutes;
class FakeSourceRoutes;
class FakeSyncRoutes;
class FakeXtreamPanel;

// TMDB ids of dev titles that no source holds, beyond the films of
// kDevUnheldFilmBase: series, and the announced titles of coming soon.
inline constexpr qint64 kDevUnheldSeriesBase = 910000;
inline constexpr qint64 kDevComingSoonBase = 920000;
// How many films and series get an "added" stamp of the last days.
inline constexpr int kDevRecentFilms = 20;
inline constexpr int kDevRecentSeries = 10;

// Readies the generated catalogue for the home rows: two of every three
// series name their TMDB id (the one the resolver would give them; the rest
// still go through it), and some films and series were added within the last
// days before `nowSeconds`, newest first, so New and Recently Added have rows.
void stampDevCatalogue(FakeXtreamPanel& panel, qint64 nowSeconds);

// The home feeds of the dev world, made from the panel's catalogue once a
// profile of the demo account has its first source: popular films and series
// (mostly titles the panel holds, some it does not, with hero artwork in
// English and French on the dev picture server), recommendations with a
// repeat, "tv" and typeless entries, coming-soon titles ("coming_soon_" ids,
// one of them already held) and two lists with items. With `hideFilmCategory`
// the profile also hides the film category with the fewest films, and the
// popular films list one of that category's films.
class DevHomeFeeds {
public:
    struct Parts {
        FakeBackend& backend;
        FakeHomeFeedRoutes& feeds;
        FakeSyncRoutes& sync;
        const FakeSourceRoutes& sources;
        const FakeXtreamPanel& panel;
        QString accountId;
        std::function<QString(const QString& key)> picture;
        bool hideFilmCategory = false;
        // The list memberships behind the seeded lists; none: not seeded.
        FakeCustomListRoutes* lists = nullptr;
    };

    explicit DevHomeFeeds(Parts parts);

    void seedIfDue(const QString& profileId);

    // The panel's category id that every profile hides; empty when none.
    QString hiddenFilmCategory() const;

private:
    QJsonObject popularItem(qint64 tmdbId, const QString& type, const QString& title, int n) const;
    QJsonObject comingSoonChannel(qint64 tmdbId, const QString& type, const QString& title, int n,
                                  bool withArtwork) const;

    Parts m_parts;
    QSet<QString> m_seeded;
};

}  // namespace tavix::fakes
