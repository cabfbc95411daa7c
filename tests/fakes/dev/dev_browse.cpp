#include "fakes/dev/dev_browse.h"

#include <QJsonArray>
#include <QJsonObject>

#include "fakes/backend/fake_browse_routes.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/xtream/fake_xtream_panel.h"

namespace tavix::fakes {

namespace {

const QStringList& devBrowsePlatforms() {
    static const QStringList platforms{QStringLiteral("Netflix"), QStringLiteral("Disney Plus"),
                                       QStringLiteral("Prime Video")};
    return platforms;
}

// The title of the i-th row of a type, with its genres and platform.
FakeBrowseRoutes::Title devBrowseTitle(const QJsonObject& row, const char* idKey, const QString& type,
                                       int i) {
    const QJsonValue own = row.value(QLatin1String("tmdb_id"));
    const qint64 ref = row.value(QLatin1String(idKey)).toVariant().toLongLong();
    const QStringList genres = devBrowseGenres();
    FakeBrowseRoutes::Title title;
    title.tmdbId = own.isDouble() ? own.toInteger() : FakeSyncRoutes::kResolvedTmdbBase + ref;
    title.type = type;
    title.title = row.value(QLatin1String("name")).toString();
    title.year = 1990 + (i * 7) % 35;
    title.rating = 5.0 + (i % 40) / 10.0;
    title.genres = {genres.at(i % genres.size()), genres.at((i + 2) % genres.size())};
    title.providers = {devBrowsePlatforms().at(i % devBrowsePlatforms().size())};
    return title;
}

}  // namespace

QStringList devBrowseGenres() {
    return {QStringLiteral("Action"), QStringLiteral("Comedy"), QStringLiteral("Drama"),
            QStringLiteral("Thriller"), QStringLiteral("Science Fiction")};
}

void seedDevBrowse(FakeBrowseRoutes& browse, const FakeXtreamPanel& panel) {
    QList<FakeBrowseRoutes::Title> titles;
    int i = 0;
    for (const QJsonValue& value : panel.vodStreams())
        titles.append(devBrowseTitle(value.toObject(), "stream_id", QStringLiteral("movie"), i++));
    i = 0;
    for (const QJsonValue& value : panel.seriesList())
        titles.append(devBrowseTitle(value.toObject(), "series_id", QStringLiteral("series"), i++));
    // Titles the backend knows that no source holds: the grid leaves them out.
    for (int k = 0; k < 12; ++k) {
        FakeBrowseRoutes::Title unheld;
        unheld.tmdbId = kDevUnheldBrowseBase + k;
        unheld.type = k % 2 ? QStringLiteral("series") : QStringLiteral("movie");
        unheld.title = QStringLiteral("Nowhere %1").arg(k);
        unheld.year = 2025;
        unheld.genres = devBrowseGenres();
        unheld.providers = devBrowsePlatforms();
        titles.append(unheld);
    }
    browse.setTitles(titles);
    browse.setGenres(QStringLiteral("movie"), devBrowseGenres());
    browse.setGenres(QStringLiteral("series"), devBrowseGenres());
}

}  // namespace tavix::fakes
