/*
 * Fills the fake backend with details, search entries, credits, videos and people for the panel's
 * titles and for some that no source holds. seedDevTitleDetails() first gathers three title lists,
 * then runs one seeding lambda over each, and last gives every person a filmography. Values come
 * from a title's place n in its list by remainders, so a run over the same catalogue gives the
 * same data. The helpers share those formulas and picture keys, which keeps a title's search entry
 * in step with its detail page.
 */
#include "fakes/dev/dev_title_details.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_detail_routes.h"
#include "fakes/backend/fake_search_routes.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/xtream/fake_xtream_panel.h"

namespace tavix::fakes {

namespace {

// A title reduced to what the builders below need. Film and series ids may coincide, so `type` is
// part of its identity.
struct DevTitle {
    qint64 tmdbId = 0;
    QString type;
    QString name;
};

QString devIdText(const QJsonObject& row, const char* key) {
    return row.value(QLatin1String(key)).toVariant().toString();
}

// The title without the panel's tags and year, as the catalogue cleans it.
QString devPlainTitle(const QString& name) {
    // Anchored at the start, so one leading "[...]" or "|...|" tag is removed; with the year
    // pattern, "[FR] Film 3 (2001)" becomes "Film 3". A year followed by more text stays.
    static const QRegularExpression tags(QStringLiteral("^\\s*(\\[[^\\]]*\\]|\\|[^|]*\\|)\\s*"));
    static const QRegularExpression year(QStringLiteral("\\s*\\(\\d{4}\\)\\s*$"));
    QString text = name;
    text.remove(tags);
    text.remove(year);
    return text.trimmed();
}

QJsonObject devDetail(const DevTitle& title, const std::function<QString(const QString&)>& picture, int n) {
    static const QStringList en{"Drama", "Action", "Comedy", "Thriller", "Science Fiction"};
    static const QStringList fr{"Drame", "Action", "Comédie", "Thriller", "Science-Fiction"};
    static const QStringList es{"Drama", "Acción", "Comedia", "Suspense", "Ciencia ficción"};
    static const QStringList tr{"Dram", "Aksiyon", "Komedi", "Gerilim", "Bilim Kurgu"};
    static const QStringList certifications{"U", "12", "16", "18"};
    // Takes two different genres per title: n = 4 gives entries 4 and 1 of five. The four language
    // lists are parallel, so they must keep the same length and order for the translations to
    // match.
    const auto genres = [n](const QStringList& names) {
        return QJsonArray{names.at(n % names.size()), names.at((n + 2) % names.size())};
    };
    // The same "type-id" key is built in devItem(), so a title's poster is the same picture in a
    // list and on its detail page.
    const QString key = title.type + QLatin1Char('-') + QString::number(title.tmdbId);
    // For n = 50 a film gets rating 5.5, year 2005, runtime 135 and certification "16". Ratings
    // stay within 5.0 to 9.4, film runtimes within 85 to 154 and series runtimes within 40 to 59.
    return QJsonObject{
        {"title", title.name},
        {"title_fr", title.name + QStringLiteral(" (VF)")},
        {"overview", QStringLiteral("The story of %1, told in English.").arg(title.name)},
        {"overview_fr", QStringLiteral("L'histoire de %1, racontée en français.").arg(title.name)},
        {"poster_url", picture(QStringLiteral("poster-") + key)},
        {"poster_url_fr", picture(QStringLiteral("poster-fr-") + key)},
        {"backdrop_url", picture(QStringLiteral("backdrop-") + key)},
        {"logo_url", picture(QStringLiteral("logo-") + key)},
        {"rating", 5.0 + (n % 45) / 10.0},
        {"year", 1990 + n % 35},
        {"runtime", title.type == QLatin1String("movie") ? 85 + n % 70 : 40 + n % 20},
        {"certification", certifications.at(n % certifications.size())},
        {"genres", genres(en)},
        {"genres_fr", genres(fr)},
        {"genres_es", genres(es)},
        {"genres_tr", genres(tr)}};
}

// The short form of a title as it appears inside lists. The year follows the n passed in, so it
// agrees with the detail page when the caller passes the title's own place.
QJsonObject devItem(const DevTitle& title, const std::function<QString(const QString&)>& picture, int n) {
    return QJsonObject{{"tmdb_id", title.tmdbId},
                       {"title", title.name},
                       {"title_fr", title.name + QStringLiteral(" (VF)")},
                       {"poster_url", picture(QStringLiteral("poster-") + title.type + QLatin1Char('-') +
                                              QString::number(title.tmdbId))},
                       {"type", title.type},
                       {"year", 1990 + n % 35},
                       {"rating", 6.5}};
}

// A title of the search and discovery stand-in, with what devDetail gives it.
QJsonObject devSearchTitle(const DevTitle& title, const std::function<QString(const QString&)>& picture,
                           int n) {
    // Five ids and four ages, picked with the same remainders as the genres and certifications of
    // devDetail(). Changing the length or order of one list means changing its partner, or filters
    // would disagree with the detail page.
    static const QList<qint64> genreIds{18, 28, 35, 53, 878};
    static const QList<qint64> ages{0, 12, 16, 18};
    static const QStringList languages{"en", "fr", "en", "ja", "ko"};
    QJsonObject item = devItem(title, picture, n);
    item.insert("year", 1990 + n % 35);
    // Replaces the fixed 6.5 from devItem() with the rating the detail page shows.
    item.insert("rating", 5.0 + (n % 45) / 10.0);
    item.insert("genres", QJsonArray{genreIds.at(n % 5), genreIds.at((n + 2) % 5)});
    item.insert("runtime", title.type == QLatin1String("movie") ? 85 + n % 70 : 40 + n % 20);
    item.insert("original_language", languages.at(n % languages.size()));
    item.insert("certification_age", ages.at(n % ages.size()));
    return item;
}

// The dev people: the first ten direct, the others act.
QString devPersonName(qint64 person) {
    // Numbers below 10 are directors, the rest actors; the credits and the people loop in
    // seedDevTitleDetails() use the same split.
    const qint64 n = person - kDevPersonBase;
    return n < 10 ? QStringLiteral("Director %1").arg(n) : QStringLiteral("Actor %1").arg(n);
}

}  // namespace

void seedDevTitleDetails(FakeBackend& backend, const FakeXtreamPanel& panel,
                         const std::function<QString(const QString& key)>& picture,
                         const std::function<QString(const QString& key)>& portrait) {
    QList<DevTitle> films;
    for (const QJsonValue& value : panel.vodStreams()) {
        const QJsonObject film = value.toObject();
        const QJsonValue own = film.value(QLatin1String("tmdb_id"));
        // A numeric id of the row wins. A missing or text id, such as the empty one stampDevNews()
        // sets, falls back to the resolver's rule: base plus stream_id.
        const qint64 id = own.isDouble()
                              ? own.toInteger()
                              : FakeSyncRoutes::kResolvedTmdbBase + devIdText(film, "stream_id").toLongLong();
        // Film copies share one TMDB id and make one title here; the first row in the panel's
        // order gives the name.
        if (std::none_of(films.begin(), films.end(), [id](const DevTitle& t) { return t.tmdbId == id; }))
            films.append({id, QStringLiteral("movie"), devPlainTitle(devIdText(film, "name"))});
    }
    QList<DevTitle> series;
    for (const QJsonValue& value : panel.seriesList()) {
        const QJsonObject show = value.toObject();
        // The id is worked out from series_id whatever tmdb_id the row holds.
        series.append({FakeSyncRoutes::kResolvedTmdbBase + devIdText(show, "series_id").toLongLong(),
                       QStringLiteral("series"), devPlainTitle(devIdText(show, "name"))});
    }
    // Must not end up empty: the code below takes remainders by its size without a check, unlike
    // for films and series.
    QList<DevTitle> unheld;
    for (int i = 0; i < kDevUnheldFilms; ++i)
        unheld.append(
            {kDevUnheldFilmBase + i, QStringLiteral("movie"), QStringLiteral("Far Horizon %1").arg(i + 1)});

    FakeDetailRoutes& routes = backend.detail();
    // Seeds each of `titles`, drawing its similar titles from `pool`, which may be another list
    // and may be empty.
    const auto seed = [&](const QList<DevTitle>& titles, const QList<DevTitle>& pool) {
        for (int n = 0; n < titles.size(); ++n) {
            const DevTitle& title = titles.at(n);
            QJsonObject detail = devDetail(title, picture, n);
            // Titles at even places carry full similar items, those at odd places bare ids under
            // another key, so that both answer shapes occur.
            if (n % 2 == 0) {
                QJsonArray items;
                // Starting at k = 1 skips the title itself when the pool is its own list, as long
                // as that holds at least five titles; a shorter one wraps round to it.
                for (int k = 1; k <= 4 && !pool.isEmpty(); ++k)
                    items.append(devItem(pool.at((n + k) % pool.size()), picture, n + k));
                items.append(devItem(unheld.at(n % unheld.size()), picture, n));
                detail.insert("similar_items", items);
            } else {
                QJsonArray ids;
                for (int k = 1; k <= 4 && !pool.isEmpty(); ++k)
                    ids.append(pool.at((n + k) % pool.size()).tmdbId);
                detail.insert("similar", ids);
            }
            // Every fifth film (n = 0, 5, 10 and so on) belongs to a collection of itself and two
            // films from `unheld`, so a held film's collection is partly missing from the sources.
            if (title.type == QLatin1String("movie") && n % 5 == 0) {
                QJsonArray parts{devItem(title, picture, n)};
                for (int k = 0; k < 2; ++k)
                    parts.append(devItem(unheld.at((n + k) % unheld.size()), picture, n + k));
                detail.insert(
                    "collection",
                    QJsonObject{{"id", 10 + n}, {"name", title.name + " Collection"}, {"parts", parts}});
            }
            routes.setDetail(title.type, title.tmdbId, detail);
            // Gets the same n as devDetail() above; a different one would give the search entry
            // another year, rating and runtime.
            backend.search().addTitle(devSearchTitle(title, picture, n));

            // Directors take the first seven person numbers in turn, 0 to 6.
            const qint64 director = kDevPersonBase + n % 7;
            QJsonArray cast;
            for (int k = 0; k < 6; ++k) {
                // Six neighbours out of twenty actors, so nobody appears twice in a cast. At n =
                // 17 the numbers are 27, 28, 29, 10, 11 and 12.
                const qint64 person = kDevPersonBase + 10 + (n + k) % 20;
                cast.append(QJsonObject{
                    {"id", person},
                    {"name", devPersonName(person)},
                    {"character", QStringLiteral("Role %1").arg(k + 1)},
                    {"profile_url", portrait(QStringLiteral("person-") + QString::number(person))}});
            }
            routes.setCredits(
                title.type, title.tmdbId,
                QJsonObject{{"directors",
                             QJsonArray{QJsonObject{{"id", director},
                                                    {"name", devPersonName(director)},
                                                    {"profile_url", portrait(QStringLiteral("person-") +
                                                                             QString::number(director))}}}},
                            {"cast", cast}});
            // The trailer address uses the reserved ".invalid" domain, which does not resolve, so
            // a test cannot reach a real site through it.
            routes.setVideos(
                title.type, title.tmdbId,
                QJsonObject{{"videos",
                             QJsonArray{QJsonObject{
                                 {"id", QStringLiteral("t%1").arg(title.tmdbId)},
                                 {"name", title.name + " — Trailer"},
                                 {"type", "Trailer"},
                                 {"url", QStringLiteral("https://videos.invalid/watch/%1").arg(title.tmdbId)},
                                 {"thumbnail_url",
                                  picture(QStringLiteral("video-") + QString::number(title.tmdbId))}}}}});
        }
    };
    seed(films, films);
    seed(series, series);
    // The pool is the held films, so the page of a title no source holds still leads to playable
    // ones.
    seed(unheld, films);

    // Actors: each plays in a few held films and one title no source holds.
    for (int p = 0; p < 30; ++p) {
        // The 30 numbers cover every id the credits above can name: directors from 0, actors 10 to
        // 29. Widening the cast there needs more people here, or a credit would lead to a person
        // without a page.
        const qint64 person = kDevPersonBase + p;
        QJsonArray items;
        for (int k = 0; k < 3 && !films.isEmpty(); ++k) {
            // Each person starts three films further on: p = 4 takes places 12, 13 and 14, or 2, 3
            // and 4 when there are ten films. The choice rests on p alone and is not read back
            // from the casts.
            const DevTitle& film = films.at((p * 3 + k) % films.size());
            QJsonObject item = devItem(film, picture, p + k);
            item.insert("media_type", "movie");
            items.append(item);
        }
        if (!series.isEmpty()) {
            QJsonObject item = devItem(series.at(p % series.size()), picture, p);
            item.insert("media_type", "series");
            items.append(item);
        }
        QJsonObject far = devItem(unheld.at(p % unheld.size()), picture, p);
        far.insert("media_type", "movie");
        items.append(far);
        // Actors whose number divides by three, such as 12, carry an explicit JSON null here
        // instead of "Acting", so a client meets a person without a known field.
        backend.search().addActor(
            QJsonObject{{"id", person},
                        {"name", devPersonName(person)},
                        {"known_for", p < 10       ? QJsonValue(QStringLiteral("Directing"))
                                      : p % 3 == 0 ? QJsonValue(QJsonValue::Null)
                                                   : QJsonValue(QStringLiteral("Acting"))},
                        {"profile_url", portrait(QStringLiteral("person-") + QString::number(person))}});
        // Birth years run from 1950 to 1979. The "19%1" pattern needs 50 + p to keep two digits,
        // so it holds up to p = 49. The titles go under "filmography_items"; "filmography" is
        // present but empty.
        routes.setActor(
            person, QJsonObject{{"person", QJsonObject{{"id", person},
                                                       {"name", devPersonName(person)},
                                                       {"profile_url", portrait(QStringLiteral("person-") +
                                                                                QString::number(person))},
                                                       {"birthday", QStringLiteral("19%1-05-14").arg(50 + p)},
                                                       {"place_of_birth", "Lyon"},
                                                       {"known_for", "Acting"}}},
                                {"filmography_items", items},
                                {"filmography", QJsonArray{}}});
    }
}

}  // namespace tavix::fakes
