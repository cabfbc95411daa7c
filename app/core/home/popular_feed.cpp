/*
 * Builds the popular titles of one type for a profile and keeps those that rows in the local
 * database can stand for. fetchPopular() drives the rest: it waits, asks the server, stores the
 * raw items, converts them to channels and filters these against the database. If that path
 * throws, the stored copy is tried next, and after it a list computed from the local catalogue by
 * rating, which also replaces an empty answer. The filter looks titles up in batches, by TMDB id
 * first and by cleaned name second.
 */
#include "core/home/popular_feed.h"

#include <QDebug>
#include <QHash>
#include <QJsonDocument>
#include <QPair>
#include <algorithm>
#include <iterator>

#include "base/state/providers.h"
#include "base/storage/preference_store.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/home/feed_json.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/channel_query_support.h"
#include "data/local/repositories/local_channel_repository.h"
#include "models/kids_filter.h"

namespace tavix {

namespace {

// One fixed date is given to the channels built here, so two builds from the same item do not
// differ by the time at which they ran.
const QDateTime& popularEpoch() {
    static const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    return epoch;
}

void logPopular(const QString& type, const char* what, std::exception_ptr error) {
    // The three-argument arg() fills the places in one pass, so a "%2" inside the error text is
    // left as it is.
    qDebug().noquote()
        << QStringLiteral("[popular:%1] %2: %3").arg(type, QString::fromLatin1(what), describeError(error));
}

QList<Channel> popularChannelsOf(const QList<QJsonObject>& items) {
    QList<Channel> channels;
    for (const QJsonObject& item : items)
        channels.append(popularItemToChannel(item));
    return channels;
}

// Every row of the type carrying one of `tmdbIds` in `sourceIds`, in no set
// order: one statement per 500 ids.
QCoro::Task<std::vector<LocalChannel>> popularRowsByTmdbIds(std::shared_ptr<LocalChannelRepository> channels,
                                                            QList<qint64> tmdbIds, QString type,
                                                            QStringList sourceIds) {
    std::vector<LocalChannel> rows;
    // std::unique drops only equal neighbours, hence the sort. Without this step an id that fell
    // into two chunks would bring its rows twice.
    std::sort(tmdbIds.begin(), tmdbIds.end());
    tmdbIds.erase(std::unique(tmdbIds.begin(), tmdbIds.end()), tmdbIds.end());
    // 1200 distinct ids, for example, take three statements with 500, 500 and 200 ids.
    for (qsizetype start = 0; start < tmdbIds.size(); start += channel_queries::kIdChunk) {
        const QList<qint64> chunk = tmdbIds.mid(start, channel_queries::kIdChunk);
        // The arguments must follow the order of the placeholders in the clause: the type, then
        // the ids, then the sources.
        SqlArgs args{type};
        for (const qint64 id : chunk)
            args.append(id);
        channel_queries::appendAll(args, sourceIds);
        const QString clause = QStringLiteral("WHERE type = ? AND tmdb_id IN (%1) AND source_id IN (%2)")
                                   .arg(channel_queries::placeholders(chunk.size()),
                                        channel_queries::placeholders(sourceIds.size()));
        // The reference stays valid across the suspension because the coroutine holds its own
        // share of the repository.
        AppDatabase& database = channels->database();
        auto reading = database.selectRows(database.localChannels(), clause, args);
        std::vector<LocalChannel> part = co_await reading;
        std::move(part.begin(), part.end(), std::back_inserter(rows));
    }
    co_return rows;
}

// Every row of the type whose cleaned name is one of `names`, in no set order.
QCoro::Task<std::vector<LocalChannel>> popularRowsByNames(std::shared_ptr<LocalChannelRepository> channels,
                                                          QStringList names, QString type) {
    std::vector<LocalChannel> rows;
    // As with the ids, a name repeated in a later chunk would return its rows a second time.
    names.removeDuplicates();
    for (qsizetype start = 0; start < names.size(); start += channel_queries::kIdChunk) {
        const QStringList chunk = names.mid(start, channel_queries::kIdChunk);
        // The sources are not part of this statement; popularRowsOfEach() drops the rows outside
        // the scope afterwards.
        SqlArgs args{type};
        channel_queries::appendAll(args, chunk);
        const QString clause = QStringLiteral("WHERE type = ? AND cleaned_name IN (%1)")
                                   .arg(channel_queries::placeholders(chunk.size()));
        AppDatabase& database = channels->database();
        auto reading = database.selectRows(database.localChannels(), clause, args);
        std::vector<LocalChannel> part = co_await reading;
        std::move(part.begin(), part.end(), std::back_inserter(rows));
    }
    co_return rows;
}

// The name a title is looked up by when no row carries its TMDB id.
QString popularLookupName(const Channel& title) {
    // The French title comes first, then the TMDB title, then the plain name. value_or() passes
    // over absent values only, so an empty title is returned as it is and the caller has to test
    // for it.
    return title.tmdbTitleFr().value_or(title.tmdbTitle().value_or(title.name()));
}

// The cleaned names that stand for a title: its name and, with a year,
// "name (year)".
QStringList popularLookupNames(const Channel& title) {
    const QString name = popularLookupName(title);
    // "Dune" with the year 2021 gives "Dune" and "Dune (2021)", so rows match whether or not their
    // cleaned name carries the year.
    QStringList names{name};
    if (title.tmdbYear())
        names << QStringLiteral("%1 (%2)").arg(name).arg(*title.tmdbYear());
    return names;
}

// The rows of each title inside the scope: those of its TMDB id, else those of
// its name. All titles are looked up together, one statement per type for the
// ids and one for the names, rather than one or two per title.
QCoro::Task<std::vector<std::vector<LocalChannel>>> popularRowsOfEach(
    std::shared_ptr<LocalChannelRepository> channels, QList<Channel> titles, QStringList sourceIds,
    std::optional<qint64> kidsAge) {
    // One slot per title, in the order of `titles`; filterResolvablePopular() pairs the two by
    // index. A slot left empty means that no row was found.
    std::vector<std::vector<LocalChannel>> rowsOf(static_cast<size_t>(titles.size()));
    // With no source no row can be in scope, so the statements are skipped.
    if (sourceIds.isEmpty())
        co_return rowsOf;
    // Both lookups apply this test. An absent age, or one of 0 or less, turns the kids filter off;
    // the source must match in either case.
    const auto inScope = [&sourceIds, kidsAge](const LocalChannel& row) {
        return sourceIds.contains(row.sourceId) &&
               (!kidsAge || *kidsAge <= 0 ||
                passesKidsFilter(row.tmdbCertificationAge, row.tmdbIsKidsSafe, row.tmdbGenres, *kidsAge,
                                 row.type));
    };

    // Collects each type once, so that the ids of one type share their statements.
    QStringList types;
    for (const Channel& title : titles) {
        if (title.tmdbId() && !types.contains(title.type()))
            types << title.type();
    }
    QHash<QPair<QString, qint64>, std::vector<LocalChannel>> byTmdbId;
    for (const QString& type : types) {
        QList<qint64> ids;
        for (const Channel& title : titles) {
            if (title.tmdbId() && title.type() == type)
                ids << *title.tmdbId();
        }
        auto finding = popularRowsByTmdbIds(channels, ids, type, sourceIds);
        for (LocalChannel& row : co_await finding) {
            // The type is part of the key because TMDB numbers films and series separately: the
            // same number can mean one of each.
            if (row.tmdbId && inScope(row))
                byTmdbId[qMakePair(type, *row.tmdbId)].push_back(std::move(row));
        }
    }

    // Titles no row holds by TMDB id are looked for by name.
    QHash<QString, QStringList> namesOfType;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const Channel& title = titles.at(i);
        // A title without a TMDB id takes part in neither lookup, so its slot stays empty.
        if (!title.tmdbId())
            continue;
        const auto found = byTmdbId.constFind(qMakePair(title.type(), *title.tmdbId()));
        if (found != byTmdbId.cend()) {
            // The rows are copied, not moved, because the same title may occur twice in the list
            // and needs them again.
            rowsOf[static_cast<size_t>(i)] = *found;
        } else if (!popularLookupName(title).isEmpty()) {
            // A title whose id rows were all dropped by inScope also comes here; the rows found by
            // its name have to pass the same test.
            namesOfType[title.type()] << popularLookupNames(title);
        }
    }
    for (auto it = namesOfType.cbegin(); it != namesOfType.cend(); ++it) {
        auto finding = popularRowsByNames(channels, it.value(), it.key());
        QHash<QString, std::vector<LocalChannel>> byName;
        for (LocalChannel& row : co_await finding) {
            if (inScope(row))
                byName[row.cleanedName].push_back(std::move(row));
        }
        for (qsizetype i = 0; i < titles.size(); ++i) {
            const Channel& title = titles.at(i);
            auto& rows = rowsOf[static_cast<size_t>(i)];
            // Rows found by id win over rows found by name. The type is compared because byName
            // holds the rows of the current type only, and a film and a series can share a name.
            if (!title.tmdbId() || title.type() != it.key() || !rows.empty())
                continue;
            // The rows of both spellings are joined. A row has one cleaned name and the two
            // spellings differ, so no row is added twice.
            for (const QString& name : popularLookupNames(title)) {
                const auto found = byName.constFind(name);
                if (found != byName.cend())
                    rows.insert(rows.end(), found->begin(), found->end());
            }
        }
    }
    co_return rowsOf;
}

}  // namespace

QString popularCacheKey(const QString& type) {
    return QStringLiteral("popular_v3_cache_") + type;
}

// The store is taken by reference and must outlive the task, while the type and the items are
// copies held by the coroutine.
QCoro::Task<bool> persistPopularCache(PreferenceStore& preferences, QString type, QJsonArray items,
                                      qint64 nowMs) {
    const QJsonObject entry{{QStringLiteral("timestamp"), nowMs}, {QStringLiteral("items"), items}};
    auto writing = preferences.setString(
        popularCacheKey(type), QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact)));
    co_return co_await writing;
}

// Gives nothing when the entry is absent, is not a JSON object, has no timestamp or is too old. An
// entry whose "items" is not an array gives an empty array instead, so callers must test for that
// too.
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
    // An entry exactly as old as the limit is still accepted; one millisecond more rejects it.
    if (nowMs - *writtenMs >
        std::chrono::duration_cast<std::chrono::milliseconds>(kPopularCacheMaxAge).count())
        return std::nullopt;
    return entry.value(QStringLiteral("items")).toArray();
}

Channel popularItemToChannel(const QJsonObject& item) {
    Channel::Details details;
    details.tmdbId = feedInteger(item, QStringLiteral("tmdb_id"));
    QString id;
    // An id of 603 gives "tmdb:603", the same form that localPopularFallback() builds. A missing
    // id, or one below 1, falls back to "channel_id", then to "id", then to an empty string.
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
    // Missing texts become empty strings, except the type, which counts as "movie".
    return Channel(id, feedText(item, QStringLiteral("source_id")).value_or(QString()), name,
                   feedText(item, QStringLiteral("stream_url")).value_or(QString()),
                   feedText(item, QStringLiteral("type")).value_or(QStringLiteral("movie")), popularEpoch(),
                   std::move(details));
}

QCoro::Task<QList<Channel>> filterResolvablePopular(std::shared_ptr<LocalChannelRepository> channels,
                                                    QList<Channel> titles, PopularFeedScope scope) {
    if (titles.isEmpty())
        co_return titles;
    auto finding = popularRowsOfEach(channels, titles, scope.sourceIds, scope.kidsAge);
    const std::vector<std::vector<LocalChannel>> rowsOf = co_await finding;
    QList<Channel> kept;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const std::vector<LocalChannel>& rows = rowsOf[static_cast<size_t>(i)];
        // One hidden row is enough to drop the title, even when its other rows are visible: with
        // rows a and b and only b hidden, the title goes.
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
    // A missing rating counts as 0, so ratings of 7.1, none and 8.3 come out as 8.3, 7.1, none.
    // The stable sort keeps the order of the query between equal ratings.
    std::stable_sort(rows.begin(), rows.end(), [](const BrowseChannelRow& a, const BrowseChannelRow& b) {
        return a.rating.value_or(0) > b.rating.value_or(0);
    });
    for (const BrowseChannelRow& row : rows) {
        // The limit counts the titles kept so far, so a hidden row does not use up a place.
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
        // A row without a TMDB id is identified by the channel that represents its group.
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
    // The captures of a coroutine lambda live in the lambda object, not in the task it returns.
    // The three lambdas here are therefore named locals, and their tasks are awaited before
    // fetchPopular() ends.
    const auto scopeFor = [&inputs](bool activeOnly) -> QCoro::Task<PopularFeedScope> {
        PopularFeedScope scope;
        scope.kidsAge = inputs.kidsAge;
        auto listing = inputs.sources();
        for (const Source& source : co_await listing) {
            // The local fallback lists active sources only, while the filter accepts a title held
            // by any source, active or not.
            if (!activeOnly || source.isActive())
                scope.sourceIds.append(source.id());
        }
        co_return scope;
    };
    const auto fallback = [&]() -> QCoro::Task<QList<Channel>> {
        // Failures become an empty list here, so the fallback, which is the last step of
        // fetchPopular(), does not pass them on to the caller.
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

    // co_await is not allowed inside a catch handler, so the error is kept here and the recovery
    // runs after the block.
    std::exception_ptr failure;
    try {
        RequestOptions options;
        options.query.addQueryItem(QStringLiteral("type"), type);
        options.query.addQueryItem(QStringLiteral("limit"), QString::number(kPopularFeedLimit));
        auto request = inputs.client->get(
            QStringLiteral("/profiles/%1/popular_v3").arg(pathSegment(inputs.profileId)), options);
        const HttpResponse answer = co_await request;
        // An answer that is not an object, or has no "items" array, becomes an empty list and not
        // an error.
        const QJsonArray items = answer.json.toObject().value(QStringLiteral("items")).toArray();
        const QList<Channel> titles = popularChannelsOf(feedObjects(items));
        // A store that refuses the copy costs only the offline fallback.
        auto storing = persistPopularCache(*inputs.preferences, type, items, inputs.clock->nowMs());
        co_await storing;
        // An empty answer is replaced by the local list. If that is empty too, filtered() returns
        // the empty list at once.
        if (titles.isEmpty()) {
            auto computing = fallback();
            QList<Channel> local = co_await computing;
            if (!local.isEmpty())
                co_return local;
        }
        auto filtering = filtered(titles);
        // Awaiting inside the try sends a failure of the filter to the recovery below as well, not
        // only one of the request.
        co_return co_await filtering;
    } catch (...) {
        failure = std::current_exception();
    }

    logPopular(type, "fetch failed", failure);
    try {
        const std::optional<QJsonArray> cached =
            readPopularCache(*inputs.preferences, type, inputs.clock->nowMs());
        // A stored list that holds no items is passed over in favour of the local fallback. One
        // that does is filtered again and returned, even if nothing is left of it.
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
