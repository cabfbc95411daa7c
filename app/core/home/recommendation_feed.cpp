/*
 * Asks the backend for a profile's recommended titles and keeps those the local catalogue can
 * show. fetchRecommendations sends the request and hands the entries to resolveRecommendations,
 * which walks them twice: once to gather the ids for the catalogue queries, once to build the
 * channels in the backend's order. Hidden ids and sources are asked for only after a usable entry
 * was found. An exception while requesting or resolving ends in a log line and an empty list.
 */
#include "core/home/recommendation_feed.h"

#include <QDebug>
#include <QHash>
#include <QJsonObject>

#include "base/state/providers.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/catalogue/grouped_title_channel.h"
#include "core/home/feed_json.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

namespace {

// The backend names a recommendation's texts either way.
const TitleEntryKeys kRecommendationKeys{
    .title = {QStringLiteral("title"), QStringLiteral("tmdb_title")},
    .posterUrl = {QStringLiteral("poster_url"), QStringLiteral("tmdb_poster_url")},
    .backdropAndOverview = true,
};

// "type" wins; "media_type" is read only when feedString finds nothing under the first key.
std::optional<QString> recommendationType(const QJsonObject& entry) {
    if (auto type = feedString(entry, QStringLiteral("type")))
        return type;
    return feedString(entry, QStringLiteral("media_type"));
}

QCoro::Task<QList<Channel>> resolveRecommendations(RecommendationInputs inputs, QList<QJsonObject> entries) {
    // First pass: the ids of each supported type, types in order of first
    // appearance, and the first entry of each id.
    QStringList types;
    QHash<QString, QList<qint64>> idsByType;
    QHash<qint64, QJsonObject> firstEntry;
    for (const QJsonObject& entry : entries) {
        const std::optional<qint64> tmdbId = feedInteger(entry, QStringLiteral("tmdb_id"));
        const QString type = recommendationType(entry).value_or(QString());
        // A missing type has become an empty string by now, so it fails the same test as an
        // unsupported one.
        if (!tmdbId || *tmdbId < 1 || (type != QLatin1String("movie") && type != QLatin1String("series")))
            continue;
        if (!types.contains(type))
            types.append(type);
        idsByType[type].append(*tmdbId);
        // Keyed by id alone, across types: a movie 7 followed by a series 7 are both queried, but
        // they share one entry here and give one title at most.
        if (!firstEntry.contains(*tmdbId))
            firstEntry.insert(*tmdbId, entry);
    }
    if (types.isEmpty())
        co_return QList<Channel>();

    auto hiding = inputs.hiddenChannelIds();
    const QSet<QString> hidden = co_await hiding;
    auto listing = inputs.sourceIds();
    const QStringList sourceIds = co_await listing;

    // A later type's row replaces an earlier one's for the same id.
    QHash<qint64, BrowseChannelRow> rows;
    for (const QString& type : types) {
        auto browsing =
            inputs.channels->browseByTmdbIds(idsByType.value(type), type, sourceIds, inputs.kidsAge);
        // One query per type, so two at most, however many entries came.
        for (const BrowseChannelRow& row : co_await browsing) {
            if (row.tmdbId)
                rows.insert(*row.tmdbId, row);
        }
    }

    // Second pass: the first entry of each id decides, also when it is skipped.
    QList<Channel> result;
    QSet<qint64> seen;
    for (const QJsonObject& entry : entries) {
        const std::optional<qint64> tmdbId = feedInteger(entry, QStringLiteral("tmdb_id"));
        if (!tmdbId || seen.contains(*tmdbId))
            continue;
        // Marked before the row is looked up: for ids 7, 9, 7 with 9 not in the catalogue, the
        // result is 7 alone, at its first place.
        seen.insert(*tmdbId);
        const auto row = rows.constFind(*tmdbId);
        if (row == rows.cend() || hidden.contains(row->representativeChannelId))
            continue;
        // This loop does not check the type, so `entry` may be one the first pass turned down;
        // firstEntry gives the accepted one for the same id.
        result.append(groupedTitleChannel(*row, firstEntry.value(*tmdbId, entry), kRecommendationKeys));
    }
    co_return result;
}

}  // namespace

QCoro::Task<QList<Channel>> fetchRecommendations(RecommendationInputs inputs) {
    const QString label = inputs.type.value_or(QStringLiteral("home"));
    std::exception_ptr failure;
    try {
        RequestOptions options;
        options.query.addQueryItem(QStringLiteral("v"), QStringLiteral("2"));
        options.query.addQueryItem(QStringLiteral("limit"), QString::number(kRecommendationLimit));
        if (inputs.type)
            options.query.addQueryItem(QStringLiteral("type"), *inputs.type);
        auto request = inputs.client->get(
            QStringLiteral("/profiles/%1/recommendations").arg(pathSegment(inputs.profileId)), options);
        const HttpResponse answer = co_await request;
        QList<QJsonObject> entries = feedObjects(answer.json.toObject(), QStringLiteral("channels"));
        if (entries.isEmpty())
            co_return QList<Channel>();
        auto resolving = resolveRecommendations(inputs, std::move(entries));
        // Awaited inside the try block, so an exception from the catalogue or from either callback
        // is caught here too.
        co_return co_await resolving;
    } catch (...) {
        failure = std::current_exception();
    }
    qDebug().noquote()
        << QStringLiteral("[recommendations:%1] fetch failed: %2").arg(label, describeError(failure));
    co_return QList<Channel>();
}

}  // namespace tavix
