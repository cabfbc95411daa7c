/*
 * Makes the home feeds of the dev world (popular, recommendations, coming soon and lists) out of
 * the fake panel's catalogue, plus a few invented titles. stampDevCatalogue edits the panel's rows
 * first, giving series the TMDB ids by which the feeds name them, so it has to run before a
 * profile is filled. DevHomeFeeds then hooks into the feed and sync routes, and a hook firing for
 * a profile leads to seedIfDue, which fills that profile once. The helpers in between turn raw
 * panel rows into cleaned titles and pick the film category to hide.
 */
#include "fakes/dev/dev_home_feeds.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "core/sync/category_identity.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_custom_list_routes.h"
#include "fakes/backend/fake_home_feed_routes.h"
#include "fakes/backend/fake_source_routes.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/dev/dev_title_details.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "models/iso_date_time.h"

namespace tavix::fakes {

namespace {

constexpr qint64 kHourSeconds = 3600;
// Slots in the popular film row; the series row has its own bound of eight catalogue titles.
constexpr int kDevPopularPerType = 20;

// A film or series of the panel that names its TMDB id.
struct DevFeedTitle {
    // The identity of a title: rows sharing it count as copies of one film or series.
    qint64 tmdbId = 0;
    QString name;
    // Kept as text, so it compares directly with the ids read from the category rows.
    QString categoryId;
};

// Goes through QVariant so that a number and a string both come out as text; a missing key gives
// an empty string.
QString devFeedText(const QJsonObject& row, const char* key) {
    return row.value(QLatin1String(key)).toVariant().toString();
}

// The panel's name without its country tag and quality tag, as a title reads.
QString devFeedTitleOf(const QString& name) {
    // One leading country tag and one trailing quality tag match, so "|FR| Film 12 FHD" and "FR -
    // Film 12 HD" both become "Film 12". The quality tag is tied to the end of the name: "Film
    // HEVC HD" loses just the HD. Matching is case sensitive.
    static const QRegularExpression tags(
        QStringLiteral("^\\s*(\\|[A-Z]{2}\\||[A-Z]{2}\\s*[-|])\\s*|\\s+(FHD\\+?|HD|4K HDR|HEVC|1080p|SD)$"));
    QString text = name;
    text.remove(tags);
    return text.trimmed();
}

// The panel's rows that name their own TMDB id, in panel order.
QList<DevFeedTitle> devFeedTitles(const QJsonArray& rows) {
    QList<DevFeedTitle> titles;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QJsonValue own = row.value(QLatin1String("tmdb_id"));
        // Rows whose id is missing or written as a string are skipped, so they cannot appear in a
        // feed.
        if (own.isDouble())
            titles.append(
                {own.toInteger(), devFeedTitleOf(devFeedText(row, "name")), devFeedText(row, "category_id")});
    }
    return titles;
}

// Each title once, at its first row.
QList<DevFeedTitle> devDistinctTitles(const QList<DevFeedTitle>& titles) {
    // The list keeps the order and the set answers whether an id was met before. Later copies are
    // dropped along with their own name and category.
    QList<DevFeedTitle> distinct;
    QSet<qint64> seen;
    for (const DevFeedTitle& title : titles) {
        if (!seen.contains(title.tmdbId)) {
            seen.insert(title.tmdbId);
            distinct.append(title);
        }
    }
    return distinct;
}

// The film category holding the fewest films (the last of equals), so
// hiding it takes the least from the catalogue; never the category of one of
// the first films, which the seeded favourites and history name.
QString devSmallestFilmCategory(const FakeXtreamPanel& panel) {
    constexpr int kFilmsOfUserState = 5;
    QHash<QString, int> films;
    QSet<QString> named;
    int row = 0;
    for (const QJsonValue& value : panel.vodStreams()) {
        const QString category = devFeedText(value.toObject(), "category_id");
        // Rows 0 to 4 protect their categories; they still count towards the totals below.
        if (row++ < kFilmsOfUserState)
            named.insert(category);
        ++films[category];
    }
    // Stays empty when each category with films is protected, which callers take as nothing to
    // hide.
    QString smallest;
    int fewest = 0;
    for (const QJsonValue& value : panel.vodCategories()) {
        const QString id = devFeedText(value.toObject(), "category_id");
        const int count = films.value(id);
        // Empty categories are passed over, since hiding one would change nothing. The first
        // candidate is taken whatever its count, because fewest starts at 0. With counts 5, 3, 3
        // the <= moves the choice on to the third.
        if (count > 0 && !named.contains(id) && (smallest.isEmpty() || count <= fewest)) {
            smallest = id;
            fewest = count;
        }
    }
    return smallest;
}

// Needed because the id used for hiding is derived from the category's name, not from the panel's
// number; empty when no category has that id.
QString devFilmCategoryName(const FakeXtreamPanel& panel, const QString& categoryId) {
    for (const QJsonValue& value : panel.vodCategories()) {
        const QJsonObject category = value.toObject();
        if (devFeedText(category, "category_id") == categoryId)
            return devFeedText(category, "category_name");
    }
    return {};
}

// The shape of a list entry known by its TMDB id alone. A live channel has no such id and is built
// separately in seedIfDue, by source and stream id.
QJsonObject devListItem(qint64 tmdbId, const QString& type, const QString& name) {
    return QJsonObject{{QStringLiteral("tmdb_id"), tmdbId},
                       {QStringLiteral("content_type"), type},
                       {QStringLiteral("channel_name"), name}};
}

}  // namespace

// Changes the panel's own rows in place, all within one edit. Ages are counted back from
// nowSeconds, in Unix seconds.
void stampDevCatalogue(FakeXtreamPanel& panel, qint64 nowSeconds) {
    panel.editCatalogue([nowSeconds](QJsonArray& films, QJsonArray& series) {
        for (qsizetype i = 0; i < series.size(); ++i) {
            // Series 2, 5, 8 and so on get no id here, so the catalogue mixes series that name
            // their id with ones left as generated.
            if (i % 3 == 2)
                continue;
            QJsonObject row = series.at(i).toObject();
            row.insert(QStringLiteral("tmdb_id"),
                       FakeSyncRoutes::kResolvedTmdbBase + devFeedText(row, "series_id").toLongLong());
            // QJsonArray::at gives a copy, so the changed row has to be put back.
            series.replace(i, row);
        }
        // Spread over the catalogue, a film about every day and a series
        // every other day, the newest an hour ago.
        const qsizetype filmStride = std::max<qsizetype>(1, films.size() / kDevRecentFilms);
        // The stride is at least 1, so a catalogue smaller than kDevRecentFilms does not stamp row
        // 0 over and over; the second condition then ends the loop at the last film.
        for (int k = 0; k < kDevRecentFilms && k * filmStride < films.size(); ++k) {
            QJsonObject row = films.at(k * filmStride).toObject();
            // k = 0, 1, 2 gives 1, 24 and 47 hours ago, written as a string of seconds.
            row.insert(QStringLiteral("added"), QString::number(nowSeconds - (k * 23 + 1) * kHourSeconds));
            films.replace(k * filmStride, row);
        }
        const qsizetype seriesStride = std::max<qsizetype>(1, series.size() / kDevRecentSeries);
        for (int k = 0; k < kDevRecentSeries && k * seriesStride < series.size(); ++k) {
            // Read again from the array, so an id inserted by the first loop stays in the row.
            QJsonObject row = series.at(k * seriesStride).toObject();
            row.insert(QStringLiteral("last_modified"),
                       QString::number(nowSeconds - (k * 47 + 5) * kHourSeconds));
            // k = 0, 1, 2 gives 5, 52 and 99 hours ago.
            series.replace(k * seriesStride, row);
        }
    });
}

// Filling waits for a read because profiles and their sources come into being after construction.
// Either route may be asked first, so both carry the hook. The hooks capture this, so the object
// must stay in place and outlive any read that fires them.
DevHomeFeeds::DevHomeFeeds(Parts parts) : m_parts(std::move(parts)) {
    m_parts.feeds.setBeforeRead([this](const QString& profileId) { seedIfDue(profileId); });
    m_parts.sync.setBeforeHiddenRead([this](const QString& profileId) { seedIfDue(profileId); });
}

// Worked out afresh from the panel's current rows on each call; empty when the option is off or no
// category qualifies.
QString DevHomeFeeds::hiddenFilmCategory() const {
    return m_parts.hideFilmCategory ? devSmallestFilmCategory(m_parts.panel) : QString();
}

// One feed entry under the keys of the popular feed, which the recommendations reuse with another
// type key. n is the position and moves the rating alone, so a title may be rated differently in
// two feeds.
QJsonObject DevHomeFeeds::popularItem(qint64 tmdbId, const QString& type, const QString& title, int n) const {
    const QString key = type + QLatin1Char('-') + QString::number(tmdbId);
    // Picture names join kind, type and id, as in "poster-fr-movie-40". The type keeps a film and
    // a series with the same id apart.
    const auto picture = [&](const char* kind) { return m_parts.picture(QLatin1String(kind) + key); };
    // The year runs from 1990 to 2024 and depends on the id alone: id 40 gives 1995. The rating
    // runs from 6.0 to 8.9: n = 12 gives 7.2.
    return QJsonObject{
        {QStringLiteral("tmdb_id"), tmdbId},
        {QStringLiteral("type"), type},
        {QStringLiteral("title"), title},
        {QStringLiteral("title_fr"), title + QStringLiteral(" (VF)")},
        {QStringLiteral("poster_url"), picture("poster-")},
        {QStringLiteral("poster_url_fr"), picture("poster-fr-")},
        {QStringLiteral("backdrop_url"), picture("backdrop-")},
        {QStringLiteral("backdrop_url_fr"), picture("backdrop-fr-")},
        {QStringLiteral("logo_url"), picture("logo-")},
        {QStringLiteral("logo_url_fr"), picture("logo-fr-")},
        {QStringLiteral("overview"), QStringLiteral("Everyone is talking about %1.").arg(title)},
        {QStringLiteral("year"), 1990 + tmdbId % 35},
        {QStringLiteral("rating"), 6.0 + (n % 30) / 10.0}};
}

// An announced title in the form of a channel with an empty source_id, since no source is named
// for it.
QJsonObject DevHomeFeeds::comingSoonChannel(qint64 tmdbId, const QString& type, const QString& title, int n,
                                            bool withArtwork) const {
    const QDateTime now = m_parts.backend.clock().now().toUTC();
    QJsonObject channel{{QStringLiteral("id"), QStringLiteral("coming_soon_%1").arg(tmdbId)},
                        {QStringLiteral("source_id"), QString()},
                        {QStringLiteral("name"), title},
                        {QStringLiteral("type"), type},
                        {QStringLiteral("created_at"), toIsoDateTime(now)},
                        {QStringLiteral("tmdb_id"), tmdbId},
                        {QStringLiteral("tmdb_title"), title},
                        {QStringLiteral("tmdb_title_fr"), title + QStringLiteral(" (VF)")}};
    // Leaves out the overview, rating and year as well as the pictures.
    if (!withArtwork)
        return channel;
    const QString key = type + QLatin1Char('-') + QString::number(tmdbId);
    channel.insert(QStringLiteral("tmdb_poster_url"), m_parts.picture(QStringLiteral("poster-") + key));
    channel.insert(QStringLiteral("tmdb_poster_url_fr"), m_parts.picture(QStringLiteral("poster-fr-") + key));
    channel.insert(QStringLiteral("tmdb_backdrop_url"), m_parts.picture(QStringLiteral("backdrop-") + key));
    channel.insert(QStringLiteral("tmdb_overview"), QStringLiteral("%1 opens soon.").arg(title));
    channel.insert(QStringLiteral("tmdb_overview_fr"), QStringLiteral("%1 sort bientôt.").arg(title));
    channel.insert(QStringLiteral("tmdb_rating"), 7.0 + (n % 20) / 10.0);
    // Even n opens this year and odd n next year, by the backend's clock in UTC, so the titles
    // stay current whenever the server runs.
    channel.insert(QStringLiteral("tmdb_year"), now.date().year() + n % 2);
    return channel;
}

// Called before reads, so it must be cheap once done: the first check ends later calls. Each early
// return leaves the profile unmarked, and a later read tries again.
void DevHomeFeeds::seedIfDue(const QString& profileId) {
    if (m_seeded.contains(profileId) || !m_parts.backend.ownsProfile(m_parts.accountId, profileId))
        return;
    const QStringList sourceIds = m_parts.sources.profileSourceIds(profileId);
    // The hidden category and the live list entry both need a source id, so filling waits until
    // the profile has a source.
    if (sourceIds.isEmpty())
        return;
    // Marked before the feeds are set, so a hook fired from the calls below returns at once, and
    // what is changed after seeding is not overwritten by a later read.
    m_seeded.insert(profileId);
    const QString sourceId = sourceIds.first();
    const QString movie = QStringLiteral("movie");
    const QString show = QStringLiteral("series");

    // The films outside the hidden category, and one film whose every copy
    // lies in it.
    const QString hiddenCategory = hiddenFilmCategory();
    const QList<DevFeedTitle> allFilms = devFeedTitles(m_parts.panel.vodStreams());
    QList<DevFeedTitle> shownRows;
    QSet<qint64> shownIds;
    for (const DevFeedTitle& film : allFilms) {
        // With nothing hidden the category is empty, and each film that has a category passes.
        if (film.categoryId != hiddenCategory) {
            shownRows.append(film);
            shownIds.insert(film.tmdbId);
        }
    }
    // Copies are merged after the filter, not before: a film whose first copy lies in the hidden
    // category but whose second does not must still be found by its second.
    const QList<DevFeedTitle> films = devDistinctTitles(shownRows);
    std::optional<DevFeedTitle> hiddenFilm;
    // The category is reported as hidden together with such a film; without one, setHidden is not
    // called.
    if (!hiddenCategory.isEmpty()) {
        const auto found = std::find_if(allFilms.cbegin(), allFilms.cend(), [&](const DevFeedTitle& film) {
            return film.categoryId == hiddenCategory && !shownIds.contains(film.tmdbId);
        });
        if (found != allFilms.cend()) {
            hiddenFilm = *found;
            // Hidden categories go by the catalogue's own category id.
            const QString localId =
                canonicalCategoryId(devFilmCategoryName(m_parts.panel, hiddenCategory), sourceId, movie);
            m_parts.sync.setHidden(profileId, QJsonArray{FakeSyncRoutes::hiddenEntry(localId, sourceId)});
        }
    }
    // Hiding concerns films alone, so series are not filtered.
    const QList<DevFeedTitle> series = devDistinctTitles(devFeedTitles(m_parts.panel.seriesList()));

    // Popular: the panel's titles with a few it does not hold in between.
    constexpr int kUnheldPopularFilms = 3;
    QJsonArray popularFilms;
    int held = 0;
    int unheld = 0;
    // With a hidden film and enough others, slot 2 is the hidden one, slots 4, 9 and 14 are
    // unheld, and the other 16 take held films in order. Slot 19 also fits the pattern, but the
    // three unheld titles are used up by then. Once the held films run out, their slots are
    // skipped and the row is shorter.
    for (int n = 0; n < kDevPopularPerType; ++n) {
        if (n == 2 && hiddenFilm) {
            popularFilms.append(popularItem(hiddenFilm->tmdbId, movie, hiddenFilm->name, n));
        } else if (n % 5 == 4 && unheld < kUnheldPopularFilms) {
            popularFilms.append(popularItem(kDevUnheldFilmBase + unheld, movie,
                                            QStringLiteral("Far Horizon %1").arg(unheld + 1), n));
            ++unheld;
        } else if (held < films.size()) {
            popularFilms.append(popularItem(films.at(held).tmdbId, movie, films.at(held).name, n));
            ++held;
        }
    }
    m_parts.feeds.setPopular(profileId, movie, popularFilms);
    QJsonArray popularSeries;
    for (int n = 0; n < std::min<int>(8, int(series.size())); ++n) {
        popularSeries.append(popularItem(series.at(n).tmdbId, show, series.at(n).name, n));
        // Follows the third series, so it is absent when the panel has fewer than three with an
        // id.
        if (n == 2)
            popularSeries.append(
                popularItem(kDevUnheldSeriesBase, show, QStringLiteral("Distant Shores"), n));
    }
    // Added whatever the panel holds, so the series row has at least this entry; eight or more
    // series make ten entries.
    popularSeries.append(popularItem(kDevUnheldSeriesBase + 1, show, QStringLiteral("Open Sea"), 9));
    m_parts.feeds.setPopular(profileId, show, popularSeries);

    // Recommendations in the shapes the backend mixes: the type under "type"
    // or "media_type", "tv" and typeless entries, a repeat, a film no source
    // holds.
    QJsonArray recommendations;
    // Both lists must be non-empty, as the index helpers below take a remainder by their sizes.
    // Otherwise an empty feed is stored.
    if (!films.isEmpty() && !series.isEmpty()) {
        // Starts at the fifth film, so the row does not open like the popular one, and wraps
        // around in a small catalogue.
        const auto film = [&](int i) { return films.at((4 + i) % films.size()); };
        const auto serial = [&](int i) { return series.at(i % series.size()); };
        // kind chooses the pictures while typeKey and type set what the entry claims to be, so a
        // "tv" entry still gets its "series-" pictures. A null typeKey leaves the entry without a
        // type.
        const auto entry = [&](const DevFeedTitle& title, const QString& kind, const char* typeKey,
                               const QString& type, int n) {
            QJsonObject e = popularItem(title.tmdbId, kind, title.name, n);
            e.remove(QStringLiteral("type"));
            if (typeKey)
                e.insert(QLatin1String(typeKey), type);
            return e;
        };
        const QString tv = QStringLiteral("tv");
        // film(0) comes twice alike, film(2) first without a type and then as a movie, and
        // serial(2) as "tv" and then as "series" under the other key. Offset 3 follows the three
        // unheld films of the popular row, so "Far Horizon 4" is new here.
        recommendations = QJsonArray{
            entry(film(0), movie, "type", movie, 0),
            entry(serial(0), show, "type", show, 1),
            entry(film(1), movie, "media_type", movie, 2),
            entry(film(0), movie, "type", movie, 3),
            entry(serial(1), show, "type", tv, 4),
            entry(film(2), movie, nullptr, {}, 5),
            entry({kDevUnheldFilmBase + 3, QStringLiteral("Far Horizon 4"), {}}, movie, "type", movie, 6),
            entry(film(2), movie, "type", movie, 7),
            entry(serial(2), show, "type", tv, 8),
            entry(serial(2), show, "media_type", show, 9)};
        for (int i = 3; i < 9; ++i)
            recommendations.append(entry(film(i), movie, "type", movie, 10 + i));
        // That makes 17 entries, of which 14 are different titles when there are at least nine
        // films and four series.
        recommendations.append(entry(serial(3), show, "type", show, 20));
    }
    m_parts.feeds.setRecommendations(profileId, recommendations);

    // Coming soon: announced titles, one a source already holds, one without
    // artwork or rating.
    static const char* const kSoonTitles[] = {"Northern Lights", "The Quiet Harbour", "Paper Moons",
                                              "Glass Orchard", "Last Train South"};
    QJsonArray comingSoon;
    for (int i = 0; i < int(std::size(kSoonTitles)); ++i) {
        // "Glass Orchard" is the one series, and "Last Train South" the one without artwork.
        comingSoon.append(comingSoonChannel(kDevComingSoonBase + i, i == 3 ? show : movie,
                                            QString::fromLatin1(kSoonTitles[i]), i, i != 4));
        // The held film comes third, between the announced titles, and is the same one that opens
        // the popular films.
        if (i == 1 && !films.isEmpty())
            comingSoon.append(comingSoonChannel(films.first().tmdbId, movie, films.first().name, i, true));
    }
    m_parts.feeds.setComingSoon(profileId, comingSoon);

    // Two lists: films by TMDB id without a picture of their own, and series
    // with a live channel under a picture chosen for the list.
    QJsonArray weekend;
    // Takes films 8 to 11, wrapping in a small catalogue: with ten films, 8, 9, 0 and 1. The bound
    // keeps one film from being listed twice.
    for (int i = 0; i < std::min<int>(4, int(films.size())); ++i) {
        const DevFeedTitle& film = films.at((8 + i) % films.size());
        weekend.append(devListItem(film.tmdbId, movie, film.name));
    }
    QJsonArray evenings;
    for (int i = 0; i < std::min<int>(2, int(series.size())); ++i)
        evenings.append(devListItem(series.at(i).tmdbId, show, series.at(i).name));
    const QJsonArray& live = m_parts.panel.liveStreams();
    if (!live.isEmpty()) {
        const QJsonObject channel = live.first().toObject();
        // A channel is named by its source and the panel's stream id, which is why the list
        // depends on the profile's first source.
        evenings.append(QJsonObject{{QStringLiteral("source_id"), sourceId},
                                    {QStringLiteral("source_local_ref"), devFeedText(channel, "stream_id")},
                                    {QStringLiteral("channel_name"), devFeedText(channel, "name")}});
    }
    // The ids are the same for each profile, so the calls below pass the profile id along. Both
    // item arrays must be complete by now, as the list objects take their sizes as counts.
    const QString weekendId = QStringLiteral("dev-list-weekend");
    const QString eveningsId = QStringLiteral("dev-list-evenings");
    m_parts.feeds.setLists(
        profileId,
        QJsonArray{FakeHomeFeedRoutes::listObject(weekendId, QStringLiteral("Weekend Films"), weekend.size()),
                   FakeHomeFeedRoutes::listObject(eveningsId, QStringLiteral("Evenings In"), evenings.size(),
                                                  m_parts.picture(QStringLiteral("list-evenings")))});
    m_parts.feeds.setListItems(profileId, weekendId, QJsonArray(), weekend);
    m_parts.feeds.setListItems(profileId, eveningsId, QJsonArray(), evenings);

    // A list managed elsewhere that may only be viewed: never offered for
    // adding a title.
    const QString watchlistId = QStringLiteral("dev-list-watchlist");
    QJsonArray watchlistItems;
    if (!films.isEmpty())
        watchlistItems.append(devListItem(films.first().tmdbId, movie, films.first().name));
    QJsonObject watchlist =
        FakeHomeFeedRoutes::listObject(watchlistId, QStringLiteral("Trakt Watchlist"), watchlistItems.size());
    watchlist.insert(QStringLiteral("read_only"), true);
    // The two lists stored above are read back and stored again with the third, so that all three
    // remain.
    QJsonArray lists = m_parts.feeds.lists(profileId);
    lists.append(watchlist);
    m_parts.feeds.setLists(profileId, lists);
    m_parts.feeds.setListItems(profileId, watchlistId, QJsonArray(), watchlistItems);

    // The custom list routes are optional. When present they are told the same members under the
    // same list ids, so both sides agree on what each list holds.
    if (m_parts.lists) {
        const auto remember = [&](const QString& listId, const QJsonArray& items) {
            for (const QJsonValue& item : items)
                m_parts.lists->addMember(profileId, listId, QString(), item.toObject());
        };
        remember(weekendId, weekend);
        remember(eveningsId, evenings);
        remember(watchlistId, watchlistItems);
    }
}

}  // namespace tavix::fakes
