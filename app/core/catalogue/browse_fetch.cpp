/*
 * Builds the browse grid page by page from the local channel store, or from the server's filtered
 * catalogue matched against that store. fetchBrowsePage picks the live, server or local route, and
 * each route returns the channels passed in as previous followed by the new ones, so the caller
 * hands the growing list back for the next page. Server paging also depends on the shared
 * BrowseServerPaging object: one reply leaves its cursor and total there for later pages, so those
 * pages have to be fetched in order. Genre names are fetched separately and fall back to an empty
 * list.
 */
#include "core/catalogue/browse_fetch.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <stdexcept>

#include "base/state/providers.h"
#include "core/api/api_error.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/api/request_error.h"
#include "core/catalogue/grouped_title_channel.h"
#include "core/epg/live_epg_hydration.h"
#include "core/home/feed_json.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

namespace {

// A reply the grid cannot read; the holder shows it as its error.
class BrowseReplyShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Any failure while reading the hidden ids counts as nothing hidden, so the page still loads, with
// hidden channels showing. The readers are taken by reference, so the caller has to keep them
// alive until the await ends; the page fetchers do so by holding their own copy.
QCoro::Task<QSet<QString>> browseHiddenIds(const BrowseReaders& readers) {
    try {
        auto reading = readers.hiddenChannelIds();
        co_return co_await reading;
    } catch (...) {
        co_return QSet<QString>();
    }
}

// Pages count from 1: page 1 starts at offset 0 and page 3 skips two full pages. Only the new rows
// get guide data here; the previous channels are carried over as they came.
QCoro::Task<BrowseResult> fetchLivePage(BrowseReaders readers, int page, QList<Channel> previous) {
    auto sourcing = readers.sourceIds();
    const QStringList sourceIds = co_await sourcing;
    auto hiding = browseHiddenIds(readers);
    const QSet<QString> hidden = co_await hiding;
    auto reading = readers.channels->liveChannels((page - 1) * kBrowsePageSize, sourceIds);
    const std::vector<LocalChannel> rows = co_await reading;
    qDebug().noquote()
        << QStringLiteral("[browse] type=live page=%1 fetched %2 channels").arg(page).arg(rows.size());
    QList<Channel> fresh;
    for (const LocalChannel& row : rows) {
        if (!hidden.contains(row.id))
            fresh.append(channelFromLocal(row));
    }
    auto hydrating = hydrateLiveEpg(std::move(fresh), *readers.epg, *readers.clock);
    const QList<Channel> hydrated = co_await hydrating;
    BrowseResult result;
    result.channels = previous + hydrated;
    // Judged on the rows read, before hiding, so a full page with some hidden channels doesn't end
    // the paging early. When the last page happens to be exactly full, one more fetch returns no
    // rows and ends it.
    result.hasMore = rows.size() == size_t(kBrowsePageSize);
    // The count is only known once the last page is in; until then -1 stands for an unknown total.
    result.total = result.hasMore ? -1 : result.channels.size();
    result.page = page;
    co_return result;
}

// Unlike the live route, total here is the number of channels gathered so far, even while hasMore
// is true.
QCoro::Task<BrowseResult> fetchLocalPage(BrowseReaders readers, QString type, int page,
                                         QList<Channel> previous) {
    auto sourcing = readers.sourceIds();
    const QStringList sourceIds = co_await sourcing;
    auto hiding = browseHiddenIds(readers);
    const QSet<QString> hidden = co_await hiding;
    const int offset = (page - 1) * kBrowsePageSize;
    auto reading = readers.channels->browseLocalCatalogue(readers.kidsAge, offset, sourceIds, type);
    const std::vector<BrowseChannelRow> rows = co_await reading;
    qDebug().noquote() << QStringLiteral("[browse] type=%1 page=%2 offset=%3 returned %4 rows")
                              .arg(type)
                              .arg(page)
                              .arg(offset)
                              .arg(rows.size());
    BrowseResult result;
    result.channels = std::move(previous);
    for (const BrowseChannelRow& row : rows) {
        // A grouped title is dropped when its representative channel is hidden; the other channels
        // of the group aren't looked at.
        if (!hidden.contains(row.representativeChannelId))
            result.channels.append(groupedTitleChannel(row));
    }
    result.total = result.channels.size();
    result.page = page;
    result.hasMore = rows.size() == size_t(kBrowsePageSize);
    co_return result;
}

// The reply's "items": absent or null reads as none; anything but a list of
// objects is a reply the grid cannot read.
QList<QJsonObject> browseItemsOf(const QJsonValue& reply) {
    if (!reply.isObject())
        throw BrowseReplyShapeError("the browse reply is not an object");
    const QJsonValue items = reply.toObject().value(QStringLiteral("items"));
    if (items.isUndefined() || items.isNull())
        return {};
    if (!items.isArray())
        throw BrowseReplyShapeError("the browse reply's items are not a list");
    QList<QJsonObject> objects;
    for (const QJsonValue& item : items.toArray()) {
        if (!item.isObject())
            throw BrowseReplyShapeError("a browse item is not an object");
        objects.append(item.toObject());
    }
    return objects;
}

// The reply decides which titles appear and in what order, while the local rows supply the
// channels. Request and API errors end the paging quietly; a reply of the wrong shape throws out
// of this coroutine instead, before the cursor or total is touched.
QCoro::Task<BrowseResult> fetchServerPage(BrowseReaders readers, BrowseFilter filter, QString type, int page,
                                          QList<Channel> previous,
                                          std::shared_ptr<BrowseServerPaging> paging) {
    auto naming = readers.profileId();
    const QString profileId = co_await naming;
    RequestOptions options;
    for (const auto& [key, value] :
         browseServerQuery(filter, type, page, paging->cursor, readers.platformName))
        options.query.addQueryItem(key, value);
    std::optional<HttpResponse> answer;
    try {
        auto request = readers.client->get(
            QStringLiteral("/profiles/%1/catalogue/browse_v3").arg(pathSegment(profileId)), options);
        answer = co_await request;
    } catch (const RequestError&) {
        qDebug().noquote() << QStringLiteral("[browse] filtered fetch failed: ") +
                                  describeError(std::current_exception());
    } catch (const ApiError&) {
        qDebug().noquote() << QStringLiteral("[browse] filtered fetch failed: ") +
                                  describeError(std::current_exception());
    }
    // A failed request keeps the grid as it was: the previous channels come back, hasMore turns
    // false and the stored cursor and total stay unchanged.
    if (!answer) {
        BrowseResult kept;
        kept.channels = std::move(previous);
        kept.total = kept.channels.size();
        kept.page = page;
        kept.hasMore = false;
        co_return kept;
    }

    const QList<QJsonObject> items = browseItemsOf(answer->json);
    const QJsonObject reply = answer->json.toObject();
    // A reply without a cursor clears the old one, which is what marks the last page below.
    paging->cursor = feedString(reply, QStringLiteral("next_cursor")).value_or(QString());
    // A missing or negative total leaves the figure from an earlier reply in place.
    if (const auto total = feedInteger(reply, QStringLiteral("total")); total && *total >= 0)
        paging->total = *total;
    qDebug().noquote() << QStringLiteral("[browse] type=%1 filtered page=%2 returned %3 items hasCursor=%4")
                              .arg(type)
                              .arg(page)
                              .arg(items.size())
                              .arg(paging->cursor.isEmpty() ? QStringLiteral("false")
                                                            : QStringLiteral("true"));

    BrowseResult result;
    result.page = page;
    // An empty page ends the paging even if the reply carried a cursor.
    if (items.isEmpty()) {
        result.channels = std::move(previous);
        result.total = paging->total >= 0 ? paging->total : result.channels.size();
        result.hasMore = false;
        co_return result;
    }

    QList<qint64> ids;
    for (const QJsonObject& item : items) {
        if (const auto id = feedInteger(item, QStringLiteral("tmdb_id")))
            ids.append(*id);
    }
    auto sourcing = readers.sourceIds();
    const QStringList sourceIds = co_await sourcing;
    auto hiding = browseHiddenIds(readers);
    const QSet<QString> hidden = co_await hiding;
    // Resolved within the profile's sources and kids rule: a title only
    // another profile's source holds, or one the kids rule keeps out, is not
    // shown.
    auto resolving = readers.channels->browseByTmdbIds(ids, type, sourceIds, readers.kidsAge);
    const std::vector<BrowseChannelRow> rows = co_await resolving;
    QHash<qint64, BrowseChannelRow> byId;
    for (const BrowseChannelRow& row : rows) {
        // If two rows share an id, the later one replaces the earlier.
        if (row.tmdbId)
            byId.insert(*row.tmdbId, row);
    }

    result.channels = std::move(previous);
    // Walks the reply rather than the rows, to keep the server's order: items 7, 9, 4 with local
    // rows for 4 and 7 give 7, then 4. Items with no id, no local row or a hidden representative
    // are skipped.
    for (const QJsonObject& item : items) {
        const auto id = feedInteger(item, QStringLiteral("tmdb_id"));
        if (!id)
            continue;
        const auto row = byId.constFind(*id);
        if (row == byId.cend() || hidden.contains(row->representativeChannelId))
            continue;
        result.channels.append(groupedTitleChannel(*row, item, {.frenchTexts = true}));
    }
    // The server's total also counts titles skipped above, so it can exceed the number of channels
    // shown.
    result.total = paging->total >= 0 ? paging->total : result.channels.size();
    // Follows the cursor, not the number of titles added: a page whose items were all skipped can
    // still have more after it.
    result.hasMore = !paging->cursor.isEmpty();
    co_return result;
}

}  // namespace

// The country only serves to look up the provider's name and isn't sent itself. Without a lookup,
// or when it finds no name, the provider is left out and the query isn't narrowed by it.
QList<std::pair<QString, QString>> browseServerQuery(const BrowseFilter& filter, const QString& type,
                                                     int page, const QString& cursor,
                                                     const PlatformNameLookup& platformName) {
    QList<std::pair<QString, QString>> query{{QStringLiteral("type"), type},
                                             {QStringLiteral("limit"), QString::number(kBrowsePageSize)},
                                             {QStringLiteral("sort"), QStringLiteral("year_desc")}};
    if (filter.genre)
        query.append({QStringLiteral("genre"), *filter.genre});
    if (filter.providerID && platformName) {
        const QString country = filter.country.value_or(QStringLiteral("US"));
        if (const auto name = platformName(type, country, *filter.providerID))
            query.append({QStringLiteral("provider"), *name});
    }
    // Page 1 ignores any cursor left from an earlier run, so a reload starts from the top; page 2
    // sends the one page 1 stored.
    if (page > 1 && !cursor.isEmpty())
        query.append({QStringLiteral("cursor"), cursor});
    return query;
}

QCoro::Task<BrowseResult> fetchBrowsePage(BrowseReaders readers, BrowseFilter filter, QString holderType,
                                          int page, QList<Channel> previous,
                                          std::shared_ptr<BrowseServerPaging> paging) {
    // The filter's own type wins over the holder's. It is copied out here because the filter is
    // moved away below.
    const QString type = filter.channelType.value_or(holderType);
    // No filter applies to live channels.
    if (type == QLatin1String("live")) {
        auto fetching = fetchLivePage(std::move(readers), page, std::move(previous));
        co_return co_await fetching;
    }
    if (filter.isServerFiltered()) {
        auto fetching = fetchServerPage(std::move(readers), std::move(filter), type, page,
                                        std::move(previous), std::move(paging));
        co_return co_await fetching;
    }
    auto fetching = fetchLocalPage(std::move(readers), type, page, std::move(previous));
    co_return co_await fetching;
}

// Types other than movie and series return an empty list without a request. Every failure is
// logged and also gives an empty list, so the caller can't tell it from a catalogue without
// genres.
QCoro::Task<QStringList> fetchBrowseGenres(std::shared_ptr<HttpClient> client, QString profileId,
                                           QString type, QString lang) {
    if (type != QLatin1String("movie") && type != QLatin1String("series"))
        co_return QStringList();
    try {
        RequestOptions options;
        options.query.addQueryItem(QStringLiteral("type"), type);
        options.query.addQueryItem(QStringLiteral("lang"), lang);
        auto request =
            client->get(QStringLiteral("/profiles/%1/genres_v3").arg(pathSegment(profileId)), options);
        const HttpResponse answer = co_await request;
        QStringList genres;
        // More lenient than the browse reply: a body that isn't an object, or genres that aren't a
        // list, read as empty, and entries that aren't text are skipped.
        const QJsonValue list = answer.json.toObject().value(QStringLiteral("genres"));
        for (const QJsonValue& genre : list.toArray()) {
            if (genre.isString())
                genres.append(genre.toString());
        }
        co_return genres;
    } catch (...) {
        qDebug().noquote() << QStringLiteral("[browse] genres fetch failed: ") +
                                  describeError(std::current_exception());
    }
    co_return QStringList();
}

}  // namespace tavix
