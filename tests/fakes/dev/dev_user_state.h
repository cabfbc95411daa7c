#pragma once

#include <QSet>
#include <QString>

namespace tavix::fakes {

class FakeBackend;
class FakeSourceRoutes;
class FakeXtreamPanel;

// Gives the demo account's profiles some favourites and history, so the home
// rows of `make run` have something to show: once a profile has its first
// source, the first read of its favourites or history seeds two films and a
// series by TMDB identity and a live channel by source reference as
// favourites, and as history two films in progress, a finished film and a
// series with watched episodes, all titles of the panel.
class DevUserState {
public:
    // `extraFavoriteFilms`: favourite films beyond the two, as the panel has them.
    DevUserState(FakeBackend& backend, const FakeSourceRoutes& sources, const FakeXtreamPanel& panel,
                 QString accountId, int extraFavoriteFilms = 0);

    void seedIfDue(const QString& profileId);

private:
    FakeBackend& m_backend;
    const FakeSourceRoutes& m_sources;
    const FakeXtreamPanel& m_panel;
    QString m_accountId;
    int m_extraFavoriteFilms = 0;
    QSet<QString> m_seeded;
};

}  // namespace tavix::fakes
