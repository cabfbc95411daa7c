/*
 * Turns rows of the panel's generated catalogue into recognisable copies of one title. Films are
 * paired from the two ends of the list and renamed by nameFilmPair(), while the last series is
 * rewritten to share the first one's identity. stampDevPlayCopies() makes these edits in one
 * editCatalogue() call and drops an episode of the series copy afterwards.
 */
#include "fakes/dev/dev_play_copies.h"

#include <QJsonArray>
#include <QJsonObject>

#include "fakes/backend/fake_sync_routes.h"
#include "fakes/xtream/fake_xtream_panel.h"

namespace tavix::fakes {

namespace {

QString textOf(const QJsonObject& row, const char* key) {
    return row.value(QLatin1String(key)).toVariant().toString();
}

// The name without the quality tag the generated copy was given.
QString untagged(QString name) {
    for (const char* tag : {" 4K HDR", " FHD"}) {
        if (name.endsWith(QLatin1String(tag))) {
            name.chop(qsizetype(qstrlen(tag)));
            break;
        }
    }
    return name;
}

void nameFilmPair(QJsonArray& films, qsizetype j, const char* originalTag, const char* copyTag) {
    // Film j pairs with the one equally far from the end: of 10 films, j = 1 pairs with 8. When
    // the two places meet or cross, as in an empty or one-film list, nothing is renamed.
    const qsizetype at = films.size() - 1 - j;
    if (at <= j)
        return;
    QJsonObject original = films.at(j).toObject();
    QJsonObject copy = films.at(at).toObject();
    // Only a generated copy pair (one TMDB id) is renamed.
    if (original.value(QLatin1String("tmdb_id")) != copy.value(QLatin1String("tmdb_id")))
        return;
    // Both names are built on the copy's name, so they differ in their tags alone: "Film 3 FHD"
    // gives the base "Film 3".
    const QString base = untagged(textOf(copy, "name"));
    original.insert(QStringLiteral("name"), base + QLatin1String(originalTag));
    copy.insert(QStringLiteral("name"), base + QLatin1String(copyTag));
    films.replace(j, original);
    films.replace(at, copy);
}

}  // namespace

qint64 devSeriesCopyTmdbId(const FakeXtreamPanel& panel) {
    const QJsonArray& series = panel.seriesList();
    if (series.isEmpty())
        return 0;
    return FakeSyncRoutes::kResolvedTmdbBase + textOf(series.first().toObject(), "series_id").toLongLong();
}

void stampDevPlayCopies(FakeXtreamPanel& panel, int seasonsPerSeries, int episodesPerSeason) {
    const qint64 seriesTmdbId = devSeriesCopyTmdbId(panel);
    QString copySeriesId;
    panel.editCatalogue([&](QJsonArray& films, QJsonArray& series) {
        nameFilmPair(films, 0, " 4K HDR VOSTFR", " 1080p x264 VF");
        nameFilmPair(films, 1, " HEVC 1080p", " 720p VOSTFR");
        // With a single series, first and last would be the same row. copySeriesId then stays
        // empty, which also skips the dropped episode below.
        if (series.size() < 2)
            return;
        QJsonObject original = series.first().toObject();
        QJsonObject copy = series.last().toObject();
        original.insert(QStringLiteral("tmdb_id"), seriesTmdbId);
        copy.insert(QStringLiteral("tmdb_id"), seriesTmdbId);
        copy.insert(QStringLiteral("name"), textOf(original, "name") + QStringLiteral(" VOSTFR"));
        copy.insert(QStringLiteral("category_id"), original.value(QLatin1String("category_id")));
        series.replace(0, original);
        series.replace(series.size() - 1, copy);
        copySeriesId = textOf(copy, "series_id");
    });
    // The counts double as the number of the last season and episode: 2 and 8 drop episode 8 of
    // season 2. The copy kept its own series_id, so the original stays complete.
    if (!copySeriesId.isEmpty() && seasonsPerSeries > 0 && episodesPerSeason > 0)
        panel.dropEpisode(copySeriesId, seasonsPerSeries, episodesPerSeason);
}

}  // namespace tavix::fakes
