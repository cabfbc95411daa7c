#pragma once

#include <QString>

namespace tavix::fakes {

class FakeXtreamPanel;

// Names the dev catalogue's copies so the detail page's version box, its
// compatibility swap and its episode lookup across copies have something to
// show: the first film copy pair reads "… 4K HDR VOSTFR" / "… 1080p x264 VF",
// the second "… HEVC 1080p" / "… 720p VOSTFR"; the last series becomes a
// "VOSTFR" copy of the first (same TMDB id and category) that lacks the last
// episode of its last season. Call after stampDevCatalogue.
void stampDevPlayCopies(FakeXtreamPanel& panel, int seasonsPerSeries, int episodesPerSeason);

// The TMDB id the first series and its copy share.
qint64 devSeriesCopyTmdbId(const FakeXtreamPanel& panel);

}  // namespace tavix::fakes
