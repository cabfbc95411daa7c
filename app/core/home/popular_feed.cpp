#include "core/home/popular_feed.h"

#include <QDebug>
#include <QJsonDocument>
#include <algorithm>

#include "base/state/providers.h"
#include "base/storage/preference_store.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/home/feed_json.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_channel_repository.h"
#include "models/kids_filter.h"

namespace tavix {

namespace {

const QDateTime& popularEpoch() {
    static const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    return epoch;
}

void logPopular(const QString& type, const char* what, std::exception_ptr error) {
    qDebug().noquote()
        << QStringLiteral("[popular:%1] %2: %3").arg(type, QString::fromLatin1(what), describeError(error));
}

QList<Channel> popularChannelsOf(const QList<QJsonObject>& items) {
    QList<Channel> channels;
    for (const QJsonObject& item : items)
        channels.append(popularItemToChannel(item));
    return channels;
}

// The rows of one title inside the scope: its TMDB id first, else its title.
QCoro::Task<std::vector<LocalChannel>> popularRowsOf(std::shared_ptr<LocalChannelRepository> channels,
                                                     Channel title, QStringList sourceIds,
                                                     std::optional<qint64> kidsAge) {
    std::vector<LocalChannel> rows;
    if (!title.tmdbId() || sourceIds.isEmpty())
        co_return rows;
    const auto inScope = [&sourceIds, kidsAge](const LocalChannel& row) {
        return sourceIds.contains(row.sourceId) &&
               (!kidsAge || *kidsAge <= 0 ||
                passesKidsFilter(row.tmdbCertificationAge, row.tmdbIsKidsSafe, row.tmdbGenres, *kidsAge,
                                 row.type));
    };
    auto byId = channels->findByTmdbId(*title.tmdbId(), title.type(), sourceIds);
    for (LocalChannel& row : co_await byId) {
        if (inScope(row))
            rows.push_back(std::move(row));
    }
    if (!rows.empty())
        co_return rows;
    const QString name = title.tmdbTitleFr().value_or(title.tmdbTitle().value_or(title.name()));
    if (name.isEmpty())
        co_return rows;
    auto byName = channels->findByCleanedName(name, title.type(), title.tmdbYear());
    for (LocalChannel& row : co_await byName) {
        if (inScope(row))
            rows.push_back(std::move(row));
    }
    co_return rows;
}

}  // namespace

QString popularCacheKey(const QString& type) {
    return QStringLiteral("popular_v3_cache_") + type;
}

QCoro::Task<bool> persistPopularCache(PreferenceStore& preferences, QString type, QJsonArray items,
                                      qint64 nowMs) {
    const QJsonObject entry{{QStringLiteral("timestamp"), nowMs}, {QStringLiteral("items"), items}};
    auto writing = preferences.setString(
        popularCacheKey(type), QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact)));
    co_return co_await writing;
}

std::optional<QJsonArray> readPopularCache(const PreferenceStore& preferences, const QString& type,
                                           qint64 nowMs) {
    const std::optional<QString> stored = preferences.getString(popularCacheKey(type));
    if (!stored)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject entry = document.object();
    const std::optional<qint64> writtenMs = feedInteger(entry, QStringLiteral("timestamp"));
    if (!writtenMs)
        return std::nullopt;
    if (nowMs - *writtenMs >
        std::chrono::duration_cast<std::chrono::milliseconds>(kPopularCacheMaxAge).count())
        return std::nullopt;
    return entry.value(QStringLiteral("items")).toArray();
}

Channel popularItemToChannel(const QJsonObject& item) {
    Channel::Details details;
    details.tmdbId = feedInteger(item, QStringLiteral("tmdb_id"));
    QString id;
    if (details.tmdbId && *details.tmdbId >= 1)
        id = QStringLiteral("tmdb:") + QString::number(*details.tmdbId);
    else
        id = feedText(item, QStringLiteral("channel_id"))
                 .value_or(feedText(item, QStringLiteral("id")).value_or(QString()));
    const QString name = feedText(item, QStringLiteral("title"))
                             .value_or(feedText(item, QStringLiteral("name")).value_or(QString()));
    details.tmdbTitle = feedString(item, QStringLiteral("title"));
    details.tmdbTitleFr = feedString(item, QStringLiteral("title_fr"));
    details.tmdbPosterUrl = feedString(item, QStringLiteral("poster_url"));
    details.tmdbPosterUrlFr = feedString(item, QStringLiteral("poster_url_fr"));
    details.tmdbBackdropUrl = feedString(item, QStringLiteral("backdrop_url"));
    details.tmdbBackdropUrlFr = feedString(item, QStringLiteral("backdrop_url_fr"));
    details.tmdbLogoUrl = feedString(item, QStringLiteral("logo_url"));
    details.tmdbLogoUrlFr = feedString(item, QStringLiteral("logo_url_fr"));
    details.tmdbOverview = feedString(item, QStringLiteral("overview"));
    details.tmdbYear = feedInteger(item, QStringLiteral("year"));
    details.tmdbRating = feedDecimal(item, QStringLiteral("rating"));
    details.qualityVariantCount = 1;
    details.isRemote = true;
    return Channel(id, feedText(item, QStringLiteral("source_id")).value_or(QString()), name,
                   feedText(item, QStringLiteral("stream_url")).value_or(QString()),
                   feedText(item, QStringLiteral("type")).value_or(QStringLiteral("movie")), popularEpoch(),
                   std::move(details));
}

QCoro::Task<QList<Channel>> filterResolvablePopular(std::shared_ptr<LocalChannelRepository> channels,
                                                    QList<Channel> titles, PopularFeedScope scope) {
    if (titles.isEmpty())
        co_return titles;
    // Started together; the catalogue thread answers them in turn.
    std::vector<QCoro::Task<std::vector<LocalChannel>>> lookups;
    lookups.reserve(titles.size());
    for (const Channel& title : titles)
        lookups.push_back(popularRowsOf(channels, title, scope.sourceIds, scope.kidsAge));
    QList<Channel> kept;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const std::vector<LocalChannel> rows = co_await lookups[static_cast<size_t>(i)];
        const bool anyHidden = std::any_of(rows.begin(), rows.end(), [&scope](const LocalChannel& row) {
            return scope.hiddenChannelIds.contains(row.id);
        });
        if (!rows.empty() && !anyHidden)
            kept.append(titles.at(i));
    }
    co_return kept;
}

QCoro::Task<QList<Channel>> localPopularFallback(std::shared_ptr<LocalChannelRepository> channels,
                                                 QString type, PopularFeedScope scope) {
    QList<Channel> result;
    if (scope.sourceIds.isEmpty())
        co_return result;
    auto browsing = channels->browseDedupedByTmdb(scope.kidsAge, scope.sourceIds, type);
    std::vector<BrowseChannelRow> rows = co_await browsing;
    std::stable_sort(rows.begin(), rows.end(), [](const BrowseChannelRow& a, const BrowseChannelRow& b) {
        return a.rating.value_or(0) > b.rating.value_or(0);
    });
    for (const BrowseChannelRow& row : rows) {
        if (result.size() >= kPopularFeedLimit)
            break;
        if (scope.hiddenChannelIds.contains(row.representativeChannelId))
            continue;
        Channel::Details details;
        details.tmdbId = row.tmdbId;
        details.tmdbTitle = row.title;
        details.tmdbPosterUrl = row.posterUrl;
        details.tmdbRating = row.rating;
        details.tmdbYear = row.year;
        details.isRemote = true;
        const QString id =
            row.tmdbId ? QStringLiteral("tmdb:") + QString::number(*row.tmdbId) : row.representativeChannelId;
        result.append(
            Channel(id, QString(), row.title, QString(), row.type, popularEpoch(), std::move(details)));
    }
    co_return result;
}

QCoro::Task<QList<Channel>> fetchPopular(PopularFeedInputs inputs) {
    auto waiting = inputs.clock->sleep(kPopularFeedDelay);
    co_await waiting;

    const QString type = inputs.type;
    const auto scopeFor = [&inputs](bool activeOnly) -> QCoro::Task<PopularFeedScope> {
        PopularFeedScope scope;
        scope.kidsAge = inputs.kidsAge;
        auto listing = inputs.sources();
        for (const Source& source : co_await listing) {
            if (!activeOnly || source.isActive())
                scope.sourceIds.append(source.id());
        }
        co_return scope;
    };
    const auto fallback = [&]() -> QCoro::Task<QList<Channel>> {
        try {
            auto scoping = scopeFor(true);
            PopularFeedScope scope = co_await scoping;
            if (scope.sourceIds.isEmpty())
                co_return QList<Channel>();
            auto hiding = inputs.hiddenChannelIds();
            scope.hiddenChannelIds = co_await hiding;
            auto computing = localPopularFallback(inputs.channels, type, std::move(scope));
            co_return co_await computing;
        } catch (...) {
            logPopular(type, "local fallback failed", std::current_exception());
            co_return QList<Channel>();
        }
    };
    const auto filtered = [&](QList<Channel> titles) -> QCoro::Task<QList<Channel>> {
        if (titles.isEmpty())
            co_return titles;
        auto scoping = scopeFor(false);
        PopularFeedScope scope = co_await scoping;
        auto hiding = inputs.hiddenChannelIds();
        scope.hiddenChannelIds = co_await hiding;
        auto filtering = filterResolvablePopular(inputs.channels, std::move(titles), std::move(scope));
        co_return co_await filtering;
    };

    std::exception_ptr failure;
    try {
        RequestOptions options;
        options.query.addQueryItem(QStringLiteral("type"), type);
        options.query.addQueryItem(QStringLiteral("limit"), QString::number(kPopularFeedLimit));
        auto request = inputs.client->get(
            QStringLiteral("/profiles/%1/popular_v3").arg(pathSegment(inputs.profileId)), options);
        const HttpResponse answer = co_await request;
        const QJsonArray items = answer.json.toObject().value(QStringLiteral("items")).toArray();
        const QList<Channel> titles = popularChannelsOf(feedObjects(items));
        // A store that refuses the copy costs only the offline fallback.
        auto storing = persistPopularCache(*inputs.preferences, type, items, inputs.clock->nowMs());
        co_await storing;
        if (titles.isEmpty()) {
            auto computing = fallback();
            QList<Channel> local = co_await computing;
            if (!local.isEmpty())
                co_return local;
        }
        auto filtering = filtered(titles);
        co_return co_await filtering;
    } catch (...) {
        failure = std::current_exception();
    }

    logPopular(type, "fetch failed", failure);
    try {
        const std::optional<QJsonArray> cached =
            readPopularCache(*inputs.preferences, type, inputs.clock->nowMs());
        if (cached && !cached->isEmpty()) {
            auto filtering = filtered(popularChannelsOf(feedObjects(*cached)));
            co_return co_await filtering;
        }
    } catch (...) {
        logPopular(type, "stored list failed", std::current_exception());
    }
    auto computing = fallback();
    co_return co_await computing;
}

}  // namespace tavix
