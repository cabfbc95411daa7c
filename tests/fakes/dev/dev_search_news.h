#pragma once

#include <QString>
#include <functional>

namespace tavix::fakes {

class FakeBackend;
class FakeXtreamPanel;

// TMDB ids of the dev "News" films that only the backend knows.
inline constexpr qint64 kDevServerNewsFilmBase = 930000;

// Gives the dev catalogue something to find for "news": a few live
// stations named "… News" (one with a second quality copy), and films with
// "News" in the title. Call before the details are seeded.
void stampDevNews(FakeXtreamPanel& panel);

// After seedDevTitleDetails: one News film is known only on the device (the
// backend's search does not return it), two only on the backend (with their
// detail pages), and the rest on both.
void seedDevNewsSearch(FakeBackend& backend, const FakeXtreamPanel& panel,
                       const std::function<QString(const QString& key)>& picture);

}  // namespace tavix::fakes
