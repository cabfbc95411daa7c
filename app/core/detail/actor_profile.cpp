/*
 * Turns the backend's reply about a person into an ActorProfile whose filmography leads to local
 * copies where there are some. actorProfileFromReply checks the reply and reads the person, then
 * awaits hydrateFilmographyItems, which matches the reply's items by TMDB id against the
 * repository within the profile's scope. An empty result falls back to the reply's own
 * "filmography", and hidden channels are removed last from whichever list was used. The repository
 * is held by reference across co_await, so it must outlive both coroutines.
 */
#include "core/detail/actor_profile.h"

#include <QHash>
#include <QJsonArray>

#include "data/local/repositories/local_channel_repository.h"
#include "models/json_read_error.h"
#include "models/json_reader.h"

namespace tavix {

// Works in two passes: the first gathers the ids of each type for bulk lookups, the second walks
// the items again, so the result keeps the reply's order and not that of the database rows.
QCoro::Task<QList<Channel>> hydrateFilmographyItems(const LocalChannelRepository& channels, QJsonObject body,
                                                    FilmographyScope scope) {
    const QJsonValue list = body.value(QStringLiteral("filmography_items"));
    QList<QJsonObject> items;
    // A missing or non-array member leaves the items empty instead of throwing, and elements that
    // are not objects are dropped; the caller then has its own fallback.
    if (list.isArray()) {
        for (const QJsonValue& element : list.toArray()) {
            if (element.isObject())
                items.append(element.toObject());
        }
    }
    QList<qint64> movieIds;
    QList<qint64> seriesIds;
    QList<qint64> itemIds;
    for (const QJsonObject& item : items) {
        const JsonReader reader(item);
        const qint64 id = reader.optionalTruncatedInteger("tmdb_id").value_or(0);
        auto type = reader.optionalString("media_type");
        if (!type)
            type = reader.optionalString("type");
        // Appended before the id check so that itemIds stays index for index with items: for the
        // ids 5, missing, 9 it holds 5, 0, 9, and the second pass skips the 0.
        itemIds.append(id);
        if (id <= 0)
            continue;
        if (type == QLatin1String("movie"))
            movieIds.append(id);
        else if (type == QLatin1String("series"))
            seriesIds.append(id);
    }
    // Without ids or without sources no copy can match, so the repository is not asked at all.
    if ((movieIds.isEmpty() && seriesIds.isEmpty()) || scope.sourceIds.isEmpty())
        co_return QList<Channel>();

    // A filmography leads only to copies this profile may open: its own
    // sources and its kids rule, never another profile's titles.
    QHash<qint64, BrowseChannelRow> rows;
    const QStringList types{QStringLiteral("movie"), QStringLiteral("series")};
    const QList<QList<qint64>> idsByType{movieIds, seriesIds};
    for (qsizetype t = 0; t < types.size(); ++t) {
        // A person with films alone costs one query, not two.
        if (idsByType.at(t).isEmpty())
            continue;
        auto finding = channels.browseByTmdbIds(idsByType.at(t), types.at(t), scope.sourceIds, scope.maxAge);
        const std::vector<BrowseChannelRow> found = co_await finding;
        for (const BrowseChannelRow& row : found) {
            if (row.tmdbId)
                rows.insert(*row.tmdbId, row);
        }
    }

    QList<Channel> filmography;
    QSet<qint64> emitted;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const qint64 id = itemIds.at(i);
        // The first of repeated items wins: ids 5, 9, 5 with rows for both give 5, 9. Items
        // without a row in scope drop out here too.
        if (id <= 0 || emitted.contains(id) || !rows.contains(id))
            continue;
        emitted.insert(id);
        // value() returns a copy; binding it to a const reference keeps that copy alive for the
        // rest of the loop body.
        const BrowseChannelRow& row = rows.value(id);
        const JsonReader reader(items.at(i));
        const auto title = reader.optionalString("title");
        const auto titleFr = reader.optionalString("title_fr");
        const QString name = title ? *title : titleFr ? *titleFr : row.title;
        Channel::Details d;
        d.tmdbId = id;
        d.tmdbTitle = name;
        const auto poster = reader.optionalString("poster_url");
        const auto posterFr = reader.optionalString("poster_url_fr");
        // The reply's poster comes first, then its French one, then the local row's; year and
        // rating below fall back to the row in the same way.
        d.tmdbPosterUrl = poster ? poster : posterFr ? posterFr : row.posterUrl;
        d.tmdbBackdropUrl = reader.optionalString("backdrop_url");
        d.tmdbOverview = reader.optionalString("overview");
        const auto year = reader.optionalTruncatedInteger("year");
        d.tmdbYear = year ? year : row.year;
        const auto rating = reader.optionalNumber("rating");
        d.tmdbRating = rating ? rating : row.rating;
        d.tvArchive = false;
        d.tvArchiveDuration = 0;
        d.qualityVariantCount = 1;
        d.isRemote = false;
        // The id and type are the local row's, so opening the title leads to the copy this profile
        // has. Source and stream address stay empty.
        filmography.append(Channel(row.representativeChannelId, QString(), name, QString(), row.type,
                                   QDateTime::fromSecsSinceEpoch(0), std::move(d)));
    }
    co_return filmography;
}

QCoro::Task<ActorProfile> actorProfileFromReply(const LocalChannelRepository& channels, QJsonValue reply,
                                                FilmographyScope scope, QSet<QString> hiddenChannelIds) {
    if (!reply.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("an object"));
    const QJsonObject body = reply.toObject();
    if (!body.value(QStringLiteral("person")).isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("person"), QStringLiteral("an object"));
    const JsonReader person(body.value(QStringLiteral("person")).toObject(), QStringLiteral("person"));
    ActorProfile profile;
    profile.id = person.requiredInteger("id");
    profile.name = person.requiredString("name");
    // The value is dropped because ActorProfile has no field for it; the read still makes a
    // biography of the wrong type fail the reply.
    person.optionalString("biography");
    profile.profileUrl = person.optionalString("profile_url");
    profile.birthday = person.optionalString("birthday");
    profile.deathday = person.optionalString("deathday");
    profile.placeOfBirth = person.optionalString("place_of_birth");
    profile.knownFor = person.optionalString("known_for");

    auto hydrating = hydrateFilmographyItems(channels, body, scope);
    profile.filmography = co_await hydrating;
    if (profile.filmography.isEmpty()) {
        // Stricter than the hydration above: one element that is not an object fails the whole
        // reply, and the error names its place, such as "filmography[2]".
        const QJsonArray list = JsonReader(body).optionalArray("filmography").value_or(QJsonArray());
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString path = QStringLiteral("filmography[%1]").arg(i);
            if (!list.at(i).isObject())
                throw JsonReadError(JsonReadError::Kind::Type, path, QStringLiteral("an object"));
            profile.filmography.append(Channel::fromJson(list.at(i).toObject(), path));
        }
    }
    // Runs after both ways of filling the list, since the ids compared are those of the finished
    // channels: for hydrated titles the representative local ids.
    if (!hiddenChannelIds.isEmpty()) {
        profile.filmography.removeIf(
            [&](const Channel& channel) { return hiddenChannelIds.contains(channel.id()); });
    }
    co_return profile;
}

}  // namespace tavix
