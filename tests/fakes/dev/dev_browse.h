#pragma once

#include <QStringList>
#include <functional>

namespace tavix::fakes {

class FakeBrowseRoutes;
class FakeXtreamPanel;

// TMDB ids the dev backend lists under its genres that no source holds.
inline constexpr qint64 kDevUnheldBrowseBase = 930000;

// The genre chips and the genre and platform lists of the dev world, made
// from the panel's films and series: each title under the TMDB id the sync
// ends up with (its own, else the resolver's), two genres and one platform
// in turn, with a few titles no source holds among them.
void seedDevBrowse(FakeBrowseRoutes& browse, const FakeXtreamPanel& panel);

// The streaming platforms of both types in "US" and "FR": names that fold
// into Netflix, HBO Max, Disney+ and Starz, logos under the image service
// and backdrops from `picture` (a key in, its address out).
void seedDevPlatforms(FakeBrowseRoutes& browse, const std::function<QString(const QString&)>& picture);

// The genres each type's chips list, in order.
QStringList devBrowseGenres();

}  // namespace tavix::fakes
