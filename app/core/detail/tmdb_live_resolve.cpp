/*
 * Asks the backend for the TMDB id of one catalogue row, then stores the answer locally. The row
 * becomes a JSON body, the reply is reduced to a checked id, and the id goes both to the
 * repository and back to the caller. Request and write fail separately: without a reply there is
 * nothing to store, while a failed write does not cost the caller the id.
 */
#include "core/detail/tmdb_live_resolve.h"

#include <QDebug>
#include <QJsonArray>
#include <cmath>

#include "base/logging/redaction.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/playback/ordered_json_object.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/tables/local_channel.h"

namespace tavix {

namespace {

// Rethrows to recover the exception's type, so `error` must not be null; both callers pass
// current_exception() from inside a catch block.
QString liveResolveErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void liveResolveConsoleLine(const QString& text) {
    qDebug().noquote() << redactSecrets(text);
}

}  // namespace

// OrderedJsonObject keeps the order of the add() calls, where a QJsonObject would sort its keys,
// so moving a line here changes the bytes sent.
QByteArray liveResolveBody(const LocalChannel& row) {
    OrderedJsonObject item;
    item.add(QStringLiteral("source_local_ref"), row.sourceLocalRef);
    item.add(QStringLiteral("name"), row.cleanedName);
    item.add(QStringLiteral("type"), row.type);
    if (row.year)
        item.add(QStringLiteral("year"), *row.year);
    item.add(QStringLiteral("live"), true);
    return QByteArrayLiteral("{\"items\":[") + item.toCompactJson() + QByteArrayLiteral("]}");
}

std::optional<qint64> liveResolveMatch(const QJsonValue& reply) {
    if (!reply.isObject())
        return std::nullopt;
    const QJsonValue resolved = reply.toObject().value(QStringLiteral("resolved"));
    if (!resolved.isArray() || resolved.toArray().isEmpty())
        return std::nullopt;
    const QJsonValue first = resolved.toArray().first();
    if (!first.isObject())
        return std::nullopt;
    const QJsonValue id = first.toObject().value(QStringLiteral("tmdb_id"));
    if (!id.isDouble())
        return std::nullopt;
    // JSON numbers arrive as doubles. 603 passes, 603.5 fails the trunc test and 0 fails the lower
    // bound. The upper bound lies below 2^53, so whole numbers are still exact and the cast cannot
    // overflow.
    const double number = id.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || number < 1 || number > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

// `profileId` and `row` are taken by value so that they live in the coroutine frame across both
// awaits. `client` and `channels` are only references and must outlive the task.
QCoro::Task<std::optional<qint64>> liveResolveTmdb(HttpClient& client, const LocalChannelRepository& channels,
                                                   QString profileId, LocalChannel row) {
    std::optional<qint64> match;
    try {
        RequestOptions options;
        options.receiveTimeout = kLiveResolveReceiveTimeout;
        options.sendTimeout = kLiveResolveSendTimeout;
        // The two-argument arg() fills both places in one pass, so a "%2" inside the first value
        // is not replaced by the second.
        const QString path = QStringLiteral("/profiles/%1/sources/%2/tmdb-resolve")
                                 .arg(pathSegment(profileId), pathSegment(row.sourceId));
        HttpRequest request = HttpRequest::make("POST", path, options);
        request.setHeader("Content-Type", "application/json");
        request.body = liveResolveBody(row);
        auto sending = client.send(std::move(request));
        const HttpResponse response = co_await sending;
        match = liveResolveMatch(response.json);
    } catch (...) {
        liveResolveConsoleLine(QStringLiteral("[channel_detail] live-resolve failed for %1: %2")
                                   .arg(row.id, liveResolveErrorText(std::current_exception())));
        co_return std::nullopt;
    }
    if (!match)
        co_return std::nullopt;
    // A try block of its own, so that a failed write is logged and control still reaches the
    // return of the match.
    try {
        TmdbResolveHit hit;
        hit.tmdbId = *match;
        TmdbHits hits{{row.sourceLocalRef, hit}};
        auto writing = channels.applyTmdbMatches(row.sourceId, std::move(hits), row.type);
        co_await writing;
    } catch (...) {
        liveResolveConsoleLine(QStringLiteral("[channel_detail] live-resolve persist failed: %1")
                                   .arg(liveResolveErrorText(std::current_exception())));
    }
    co_return match;
}

}  // namespace tavix
