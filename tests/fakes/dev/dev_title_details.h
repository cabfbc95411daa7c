#pragma once

#include <QString>
#include <functional>

namespace tavix::fakes {

class FakeBackend;
class FakeXtreamPanel;

// Seeds the backend's title routes for the dev world: a detail (titles and
// synopses in English and French, pictures on the dev picture server,
// rating, year, runtime, certification, genres in four languages) for the
// TMDB id of every film and series of the panel, credits with portraits,
// videos, similar titles (items for some, ids for others) and, for some
// films, a collection; a few titles that no source holds; and actors whose
// filmography is partly in the catalogue.
// `portrait` gives a person's picture in the image service's shape
// (".../w185/<key>.png"), which the actor page asks for larger.
void seedDevTitleDetails(FakeBackend& backend, const FakeXtreamPanel& panel,
                         const std::function<QString(const QString& key)>& picture,
                         const std::function<QString(const QString& key)>& portrait);

// TMDB ids of the dev titles that no source holds ("/detail/movie/<id>").
inline constexpr qint64 kDevUnheldFilmBase = 900000;
inline constexpr int kDevUnheldFilms = 6;
// The actor of the dev credits; the person ids count up from here.
inline constexpr qint64 kDevPersonBase = 7000;

}  // namespace tavix::fakes
