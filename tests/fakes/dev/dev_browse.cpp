/*
 * Fills the browse routes with titles, genres and platforms. Titles come from the panel's film and
 * series rows, with year, rating, genres and platform computed from the row's position, so the
 * same panel gives the same lists. The panel's rows must be final before seedDevBrowse() runs,
 * because they are copied into titles there. seedDevPlatforms() does not depend on the panel and
 * asks for its picture addresses while it runs.
 */
#include "fakes/dev/dev_browse.h"

#include <QJsonArray>
#include <QJsonObject>

#include "fakes/backend/fake_browse_routes.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/xtream/fake_xtream_panel.h"

namespace tavix::fakes {

namespace {

// The names the app sends as "provider": those its platform cards show.
const QStringList& devBrowsePlatforms() {
    static const QStringList platforms{QStringLiteral("Netflix"), QStringLiteral("Disney+"),
                                       QStringLiteral("HBO Max"), QStringLiteral("Starz")};
    return platforms;
}

// The title of the i-th row of a type, with its genres and platform.
FakeBrowseRoutes::Title devBrowseTitle(const QJsonObject& row, const char* idKey, const QString& type,
                                       int i) {
    const QJsonValue own = row.value(QLatin1String("tmdb_id"));
    // Going through QVariant accepts the id as a number or as numeric text.
    const qint64 ref = row.value(QLatin1String(idKey)).toVariant().toLongLong();
    const QStringList genres = devBrowseGenres();
    FakeBrowseRoutes::Title title;
    // The fallback has to equal the id FakeSyncRoutes generates when it resolves everything, or
    // the browse lists and the synced catalogue would not meet: stream 12 becomes 500012. A film
    // and a series with the same number share an id and differ by type.
    title.tmdbId = own.isDouble() ? own.toInteger() : FakeSyncRoutes::kResolvedTmdbBase + ref;
    title.type = type;
    title.title = row.value(QLatin1String("name")).toString();
    // Steps of 7 modulo 35 repeat after five rows: 1990, 1997, 2004, 2011, 2018. The rating below
    // climbs from 5.0 to 8.9 and repeats after 40 rows.
    title.year = 1990 + (i * 7) % 35;
    title.rating = 5.0 + (i % 40) / 10.0;
    // An offset of 2 in a list of five gives two different genres: row 4 gets Science Fiction and
    // Comedy. With four platforms in turn, the combinations repeat after 20 rows.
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
    // Series count from 0 again, so adding films to the panel does not change their computed
    // values.
    i = 0;
    for (const QJsonValue& value : panel.seriesList())
        titles.append(devBrowseTitle(value.toObject(), "series_id", QStringLiteral("series"), i++));
    // Titles the backend knows that no source holds: the grid leaves them out.
    for (int k = 0; k < 12; ++k) {
        // These carry all genres and all platforms, so they turn up whichever one is asked for.
        // Ids run from 930000 to 930011, apart from the resolver's ids as long as panel references
        // stay below 430000.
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

void seedDevPlatforms(FakeBrowseRoutes& browse, const std::function<QString(const QString&)>& picture) {
    // Several entries fold into one card each: Netflix with Netflix Kids,
    // Max with HBO Max Amazon Channel; Disney Plus and Starz Amazon Channel
    // come back under their service's name.
    const auto platform = [&picture](qint64 id, const QString& name, qint64 count, const QString& key) {
        // The logo is a path for the image service to complete, while the backdrop is whatever
        // address the callback returns.
        return FakeBrowseRoutes::platformOf(id, name, count, QStringLiteral("/logo-platform-%1.png").arg(key),
                                            picture(QStringLiteral("backdrop-platform-%1").arg(key)));
    };
    for (const QString& type : {QStringLiteral("movie"), QStringLiteral("series")}) {
        const QJsonArray platforms{
            platform(8, QStringLiteral("Netflix"), type == QLatin1String("movie") ? 40 : 25,
                     QStringLiteral("netflix")),
            platform(1899, QStringLiteral("Max"), 18, QStringLiteral("max")),
            platform(337, QStringLiteral("Disney Plus"), 22, QStringLiteral("disney")),
            platform(175, QStringLiteral("Netflix Kids"), 5, QStringLiteral("netflix-kids")),
            platform(1825, QStringLiteral("HBO Max Amazon Channel"), 4, QStringLiteral("max-amazon")),
            platform(1794, QStringLiteral("Starz Amazon Channel"), 9, QStringLiteral("starz")),
        };
        // Both regions get the same array, so a change of region alone does not change the list.
        browse.setPlatforms(type, QStringLiteral("US"), platforms);
        browse.setPlatforms(type, QStringLiteral("FR"), platforms);
    }
}

}  // namespace tavix::fakes
