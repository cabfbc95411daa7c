/*
 * Plants titles containing "news" on both sides of a search: in the panel's lists and in the
 * backend's search. stampDevNews() renames generated rows in place, and seedDevNewsSearch() then
 * takes one of those films out of the backend's search and adds films the panel was not given. The
 * two steps are tied by the resolved TMDB id, computed from the film's stream_id.
 */
#include "fakes/dev/dev_search_news.h"

#include <QJsonArray>
#include <QJsonObject>

#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_detail_routes.h"
#include "fakes/backend/fake_search_routes.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/xtream/fake_xtream_panel.h"

namespace tavix::fakes {

namespace {

// Live channels and films renamed, by their place in the generated lists.
struct DevNewsName {
    // Zero-based place in the panel's list; a place beyond its end is skipped, so a small
    // catalogue gets fewer names.
    int index;
    const char* name;
};
constexpr DevNewsName kLiveNews[] = {
    {4, "World News"}, {5, "World News HD"}, {9, "Sport News"}, {14, "Weather News"}};
constexpr DevNewsName kFilmNews[] = {
    {10, "Evening News (2019)"}, {12, "The News Hour (2004)"}, {16, "Newsroom Diaries"}};
// The film of kFilmNews that the backend does not know.
constexpr int kLocalOnlyNewsFilm = 16;
constexpr const char* kServerNewsFilms[] = {"Late Night News", "News of the World"};

// Goes through QVariant so that an id reads the same whether the row holds it as a number or as
// text.
QString devNewsId(const QJsonObject& row, const char* key) {
    return row.value(QLatin1String(key)).toVariant().toString();
}

}  // namespace

void stampDevNews(FakeXtreamPanel& panel) {
    panel.editLiveStreams([](QJsonArray& live) {
        for (const DevNewsName& news : kLiveNews) {
            if (news.index >= live.size())
                continue;
            QJsonObject row = live.at(news.index).toObject();
            row.insert(QStringLiteral("name"), QString::fromUtf8(news.name));
            // `row` is a copy, so the change reaches the list through this replace.
            live.replace(news.index, row);
        }
    });
    panel.editCatalogue([](QJsonArray& films, QJsonArray&) {
        for (const DevNewsName& news : kFilmNews) {
            if (news.index >= films.size())
                continue;
            // The empty tmdb_id set below is what makes the details seeding fall back to the base
            // plus stream_id, the same sum seedDevNewsSearch() uses to remove a title. A film left
            // with a numeric id of its own would not be found by that sum.
            QJsonObject row = films.at(news.index).toObject();
            row.insert(QStringLiteral("name"), QString::fromUtf8(news.name));
            // The TMDB id comes from the resolver (a known id per stream).
            row.insert(QStringLiteral("tmdb_id"), QString());
            films.replace(news.index, row);
        }
    });
}

void seedDevNewsSearch(FakeBackend& backend, const FakeXtreamPanel& panel,
                       const std::function<QString(const QString& key)>& picture) {
    // This has to come after the title details are seeded, since that step adds each film to the
    // search and would bring the title back. The film's detail page stays; just its search entry
    // is removed.
    if (kLocalOnlyNewsFilm < panel.vodStreams().size()) {
        const QJsonObject film = panel.vodStreams().at(kLocalOnlyNewsFilm).toObject();
        backend.search().removeTitle(QStringLiteral("movie"), FakeSyncRoutes::kResolvedTmdbBase +
                                                                  devNewsId(film, "stream_id").toLongLong());
    }
    for (int i = 0; i < int(std::size(kServerNewsFilms)); ++i) {
        // The ids are 930000 and 930001, and the years below follow the same index: 2010 and 2011.
        const qint64 tmdbId = kDevServerNewsFilmBase + i;
        const QString title = QString::fromUtf8(kServerNewsFilms[i]);
        // One poster address serves the search entry and the detail page, so both show the same
        // picture.
        const QString poster = picture(QStringLiteral("poster-movie-") + QString::number(tmdbId));
        backend.search().addTitle(QJsonObject{{"tmdb_id", tmdbId},
                                              {"type", "movie"},
                                              {"title", title},
                                              {"title_fr", title + QStringLiteral(" (VF)")},
                                              {"poster_url", poster},
                                              {"year", 2010 + i},
                                              {"rating", 7.0},
                                              {"genres", QJsonArray{18}},
                                              {"runtime", 100},
                                              {"original_language", "en"},
                                              {"certification_age", 12}});
        // The detail page spells out what the search entry holds as numbers: genre names instead
        // of genre ids, and the certification as text instead of an age.
        backend.detail().setDetail(
            QStringLiteral("movie"), tmdbId,
            QJsonObject{
                {"title", title},
                {"title_fr", title + QStringLiteral(" (VF)")},
                {"overview", QStringLiteral("A film about the news: %1.").arg(title)},
                {"poster_url", poster},
                {"backdrop_url", picture(QStringLiteral("backdrop-movie-") + QString::number(tmdbId))},
                {"rating", 7.0},
                {"year", 2010 + i},
                {"runtime", 100},
                {"certification", "12"},
                {"genres", QJsonArray{"Drama"}}});
    }
}

}  // namespace tavix::fakes
