/*
 * Loads a profile's history from the backend and turns the reply into a finished list.
 * fetchWatchHistory builds the request and passes the JSON to readHistoryReply, which parses the
 * ordinary rows, starts a lookup for each virtual row and joins both kinds before ordering and
 * filtering them. A failing lookup is carried as a value until the others have ended, and only
 * then raised again.
 */
#include "core/history/history_loader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>
#include <exception>
#include <vector>

#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/history/history_lists.h"
#include "models/json_read_error.h"
#include "models/json_reader.h"

namespace tavix {

namespace {

// A virtual row set aside until its channel is known. The entries of pending, refs and outcomes
// with the same index belong together; that index can differ from the one in the reply, since
// entries that are not objects are skipped, so the path is stored here.
struct PendingRow {
    QJsonObject row;
    QString path;
};

// Holds an error, a channel or neither; neither means that the lookup found nothing, and the row
// is dropped.
struct Resolution {
    std::optional<Channel> channel;
    std::exception_ptr error;
};

// Takes the resolver and the reference by value: the coroutine's own copies stay alive while it is
// suspended, including whatever the resolver has captured.
QCoro::Task<Resolution> resolveCapturing(VirtualHistoryResolver resolve, VirtualHistoryRef ref) {
    Resolution outcome;
    try {
        auto resolving = resolve(std::move(ref));
        outcome.channel = co_await resolving;
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

VirtualHistoryRef refOf(const QJsonObject& row, const QString& path) {
    const JsonReader r(row, path);
    VirtualHistoryRef ref;
    // A row without this id reaches the resolver with 0, so a resolver must not take the number
    // for a real id unchecked.
    ref.tmdbId = r.optionalTruncatedInteger("tmdb_id").value_or(0);
    ref.contentType = r.stringOrEmpty("content_type");
    ref.sourceId = r.optionalString("source_id");
    ref.sourceLocalRef = r.optionalString("source_local_ref");
    return ref;
}

}  // namespace

QCoro::Task<QList<WatchHistoryItem>> readHistoryReply(QJsonValue reply, HistoryListKind kind,
                                                      VirtualHistoryResolver resolve) {
    if (!reply.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("not an object"));
    const QJsonObject body = reply.toObject();
    const JsonReader reader(body);
    const QJsonValue itemsValue = body.value(QLatin1String("items"));
    if (!itemsValue.isArray())
        reader.throwTypeError("items", QStringLiteral("a list"));

    QList<WatchHistoryItem> items;
    const QJsonArray rows = itemsValue.toArray();
    items.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString path = QStringLiteral("items[%1]").arg(i);
        if (!rows.at(i).isObject())
            throw JsonReadError(JsonReadError::Kind::Type, path, QStringLiteral("not an object"));
        // One malformed row here throws and fails the whole load; no partial list is returned.
        items.append(WatchHistoryItem::fromJson(rows.at(i).toObject(), path));
    }

    const QJsonArray virtualRows = reader.optionalArray("virtual_items").value_or(QJsonArray());
    std::vector<PendingRow> pending;
    // Every reference is read before any lookup starts, so a malformed row
    // fails the load without leaving lookups behind.
    std::vector<VirtualHistoryRef> refs;
    for (qsizetype i = 0; i < virtualRows.size(); ++i) {
        // Unlike in "items", an entry that is no object is passed over. The path still counts it:
        // if entry 0 is skipped, the next row is "virtual_items[1]".
        if (!virtualRows.at(i).isObject())
            continue;
        const QString path = QStringLiteral("virtual_items[%1]").arg(i);
        const QJsonObject row = virtualRows.at(i).toObject();
        refs.push_back(refOf(row, path));
        pending.push_back({row, path});
    }
    std::vector<QCoro::Task<Resolution>> resolutions;
    resolutions.reserve(refs.size());
    // QCoro tasks start running when they are called, so this loop gets the lookups under way
    // together; awaiting inside it would run them one after another.
    for (VirtualHistoryRef& ref : refs)
        resolutions.push_back(resolveCapturing(resolve, std::move(ref)));

    // Every lookup is awaited before a failure is raised: none outlives the load.
    std::vector<Resolution> outcomes;
    outcomes.reserve(resolutions.size());
    for (auto& resolution : resolutions)
        outcomes.push_back(co_await resolution);
    // Walks in row order, so when several lookups failed, the error of the earliest row is the one
    // raised.
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].error)
            std::rethrow_exception(outcomes[i].error);
        if (outcomes[i].channel)
            items.append(
                WatchHistoryItem::fromVirtualRow(*outcomes[i].channel, pending[i].row, pending[i].path));
    }

    // The virtual rows were appended last and the sort is stable, so at equal watch times an
    // ordinary row wins over a virtual row of the same title.
    QList<WatchHistoryItem> list = sortAndDeduplicateHistory(std::move(items));
    // Filtering has to follow the deduplication. A film finished today and left halfway last week
    // is gone here; filtering first would drop today's row and bring the old one back.
    if (kind == HistoryListKind::ContinueWatching)
        list = continueWatchingOf(list);
    co_return list;
}

QCoro::Task<QList<WatchHistoryItem>> fetchWatchHistory(std::shared_ptr<HttpClient> client, QString profileId,
                                                       HistoryListKind kind, VirtualHistoryResolver resolve) {
    RequestOptions options;
    // The filter is asked of the backend and applied again to the reply, since kind is passed on
    // below.
    if (kind == HistoryListKind::ContinueWatching)
        options.query.addQueryItem(QStringLiteral("filter"), QStringLiteral("continue_watching"));
    options.query.addQueryItem(QStringLiteral("v"), QStringLiteral("2"));
    const QString path = QStringLiteral("/profiles/%1/history").arg(pathSegment(profileId));
    auto request = client->get(path, options);
    const HttpResponse response = co_await request;
    auto reading = readHistoryReply(response.json, kind, std::move(resolve));
    QList<WatchHistoryItem> list = co_await reading;
    co_return list;
}

}  // namespace tavix
