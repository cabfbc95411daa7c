/*
 * Runs catalogue syncs: it fetches a source's credentials, downloads and parses the provider's
 * listings or playlist, drops what lies in hidden categories, writes the difference to the local
 * database in one transaction and hands titles with a TMDB id to the backend. syncSource does this
 * for a whole source, while syncCategories re-reads chosen categories of an Xtream source without
 * deleting anything. With the digest cache on, a full sync first compares what it read with the
 * last record, and endIfUnchanged can finish it without writing rows. One stopwatch runs through a
 * sync, and progress events and the heartbeat refer to it, so it must outlive both. Pushes and
 * enrichment are spawned and not awaited, so the end of a sync doesn't mean they have ended.
 */
#include "core/sync/sync_orchestrator_v3.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include "base/async/spawn.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/api/request_error.h"
#include "core/epg/utf8_repair.h"
#include "core/m3u/m3u_playlist_stream.h"
#include "core/sync/catalog_push.h"
#include "core/sync/category_identity.h"
#include "core/sync/hidden_category_filter.h"
#include "core/sync/listing_digest_cache.h"
#include "core/sync/sync_cancelled_error.h"
#include "core/sync/sync_diagnostics.h"
#include "core/sync/sync_enrichment.h"
#include "core/sync/sync_error_format.h"
#include "core/sync/sync_stopwatch.h"
#include "core/xtream/xtream_client.h"
#include "core/xtream/xtream_payload_parser.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_category_repository.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_source_sync_state_repository.h"
#include "data/local/repositories/source_catalogue_fingerprint.h"
#include "models/sync_failure.h"

namespace tavix {

namespace {

// What a listing reply is when it is not a list ("map", "text", …), or none
// for a list. Only the first byte of a JSON body is looked at when it opens a
// list: the parser checks the whole of it before anything is written. Other
// bodies are short error answers, decoded to be named.
std::optional<QString> listingKindUnlessList(const HttpResponse& response) {
    // The body isn't inspected here; a reply not marked as JSON is named from that fact alone.
    if (!response.isJson)
        return jsonKindName(QJsonValue(), false);
    // A body such as "\n [1," passes as a list even though it is cut short. An empty or blank body
    // runs off the end of the loop and is judged by the wrapped parse below.
    for (const char c : response.body) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (c == '[')
            return std::nullopt;
        break;
    }
    // Invalid UTF-8 is repaired as the listing parser does, so the reply is
    // named by its shape.
    Utf8Repair repair;
    // A bare scalar such as "busy" becomes ["busy"], which Qt can parse. What finish() returns
    // still belongs to the body, so it has to go in before the closing bracket.
    QByteArray wrapped = "[" + repair.process(response.body).toByteArray();
    wrapped += repair.finish().toByteArray() + "]";
    QJsonParseError error;
    // Scalars at top level are not documents to Qt; wrapped to read them too.
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error == QJsonParseError::IllegalUTF8String)
        return QStringLiteral("body that is not valid UTF-8");
    // Wrapping can make invalid bodies parse: an empty one gives [] with no elements and "1,2"
    // gives two. Just one element means that the body was a single JSON value.
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return QStringLiteral("non-JSON body");
    return jsonKindName(document.array().at(0), true);
}

// The titles of the user catalogue push: films and series with a TMDB id.
QJsonArray catalogPushItems(const XtreamV3ParseResult& parsed) {
    QJsonArray items;
    for (const auto& row : parsed.channels) {
        const QString& type = row.type.value();
        // Live channels take no part in the push.
        if (type != QLatin1String("movie") && type != QLatin1String("series"))
            continue;
        // There are two levels to check: the field may not be set at all, or it may be set and
        // hold no id. The dereference below relies on both tests.
        if (!row.tmdbId.isPresent() || !row.tmdbId.value())
            continue;
        QJsonObject item{{QStringLiteral("tmdb_id"), *row.tmdbId.value()}, {QStringLiteral("type"), type}};
        // The time of addition goes out in whole Unix seconds, and the key is left out when the
        // time isn't known.
        if (row.addedAt.isPresent() && row.addedAt.value())
            item.insert(QStringLiteral("added"), row.addedAt.value()->toSecsSinceEpoch());
        items.append(item);
    }
    return items;
}

// Everything is taken by value because this coroutine is spawned and can outlive the sync that
// started it. No cancel token is passed in, so cancelling the sync doesn't stop a push already
// under way.
QCoro::Task<void> pushUserCatalog(std::shared_ptr<HttpClient> backend, QString path, QJsonArray items,
                                  QString sourceId) {
    RequestOptions options;
    options.sendTimeout = SyncOrchestratorV3::kPushTimeout;
    options.receiveTimeout = SyncOrchestratorV3::kPushTimeout;
    auto posting = postMatchedCatalog(std::move(backend), std::move(path), std::move(items), options,
                                      std::move(sourceId), QStringLiteral("user_catalog/sync_v3 push"));
    co_await posting;
}

// The listing that carries the rows of a content type.
const char* streamsActionOf(const QString& type) {
    if (type == QLatin1String("movie"))
        return "get_vod_streams";
    if (type == QLatin1String("series"))
        return "get_series";
    // Any other type ends up here. refuseVanishedTypes narrows its types to movie, series and live
    // before it asks, so for that caller this means live.
    return "get_live_streams";
}

// Cancellation is checked between steps. This matters most after work that gets no token, such as
// fetching the hidden categories, which would otherwise run on into the next step.
void throwIfCancelled(const std::optional<CancelToken>& cancel) {
    if (cancel && cancel->isCancelled())
        throw SyncCancelledError();
}

// The host a provider address names, for failures that must point at it.
QString hostOf(const QString& address) {
    // Taking just the host keeps the path and query, where playlist addresses often carry account
    // details, out of messages that are stored and shown.
    const QString host = QUrl(address).host();
    return host.isEmpty() ? QStringLiteral("(no host)") : host;
}

// Gives text such as "{live: 120, movie: 45}" in the order of the list, and "{}" for an empty one.
QString breakdownText(const QList<std::pair<QString, qint64>>& breakdown) {
    QStringList parts;
    for (const auto& [key, count] : breakdown)
        parts << key + QStringLiteral(": ") + QString::number(count);
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// A download ended by one of its limits becomes a failure naming the limit
// and the setting that sets it; other errors pass unchanged.
void throwIfLimit(const RequestError& error, const QString& what, qint64 maxBytes, const char* sizeSetting,
                  std::optional<std::chrono::milliseconds> deadline) {
    // Returns normally when no limit was hit, so callers must follow it with their own rethrow, or
    // the error would be lost.
    switch (error.limit()) {
        case RequestError::Limit::BodySize:
            throw SyncFailure::provider(what +
                                        QStringLiteral(" is larger than the limit of %1 bytes (setting %2).")
                                            .arg(maxBytes)
                                            .arg(QLatin1String(sizeSetting)));
        case RequestError::Limit::Deadline:
            // The deadline is cut to whole seconds, so 90500 ms reads as 90.
            throw SyncFailure::provider(
                what +
                QStringLiteral(" did not finish downloading within the limit of %1 seconds (setting "
                               "TAVIX_PROVIDER_DEADLINE_SECONDS).")
                    .arg(deadline ? std::chrono::duration_cast<std::chrono::seconds>(*deadline).count() : 0));
        case RequestError::Limit::None:
            break;
    }
}

// One Xtream listing request under the listing limits and the download
// deadline; a limit that ends it becomes a failure naming the endpoint.
QCoro::Task<HttpResponse> getListing(std::shared_ptr<HttpClient> client, QString address, QString action,
                                     RequestOptions options, qint64 maxBytes,
                                     std::optional<std::chrono::milliseconds> deadline) {
    // These two overwrite whatever the caller put in the options, so that full and partial syncs
    // download listings under the same limits.
    options.totalTimeout = deadline;
    options.maxBodyBytes = maxBytes;
    try {
        auto request = client->get(address, options);
        HttpResponse response = co_await request;
        co_return response;
    } catch (const RequestError& error) {
        // Called inside the handler because the bare throw after it needs the exception still
        // being handled. Errors that are not limits keep their RequestError type, which lets later
        // code classify them.
        throwIfLimit(error, QStringLiteral("Xtream endpoint \"") + action + QLatin1Char('"'), maxBytes,
                     "TAVIX_LISTING_MAX_BYTES", deadline);
        throw;
    }
}

}  // namespace

SyncOrchestratorV3::SyncOrchestratorV3(Dependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    // A missing clock is replaced once here; the rest of the class uses it without checking.
    if (!m_deps.clock)
        m_deps.clock = systemClock();
}

SyncOrchestratorV3::~SyncOrchestratorV3() = default;

// Stops progress events and enrichment but not a running sync, which holds a reference to this
// object and still finishes its database writes.
void SyncOrchestratorV3::dispose() {
    m_disposed = true;
    if (m_deps.enrichment)
        m_deps.enrichment->dispose();
}

// The same year goes to the parsers and into the digests, so a digest stands for the rows as they
// would be parsed in that year.
int SyncOrchestratorV3::currentYear() const {
    return m_deps.clock->now().date().year();
}

void SyncOrchestratorV3::emitEvent(const QString& sourceId, SyncPhase phase, const SyncStopwatch& watch,
                                   std::optional<qint64> processed, std::optional<qint64> total,
                                   std::optional<QString> message) {
    // Checked at every emission, so heartbeats and download callbacks that fire after dispose()
    // stay silent too.
    if (m_disposed)
        return;
    SyncProgressEvent event;
    event.sourceId = sourceId;
    event.phase = phase;
    event.processed = processed;
    event.total = total;
    event.message = std::move(message);
    event.elapsed = watch.elapsed();
    Q_EMIT progress(event);
}

// Repeats the phase event without counts, so listeners see the elapsed time move during long
// steps. The callback holds a plain `this` and a reference to `watch`; the returned handle must be
// cancelled or dropped before either goes away.
TimerHandle SyncOrchestratorV3::startHeartbeat(const QString& sourceId, SyncPhase phase,
                                               const SyncStopwatch& watch) {
    // The handle lives in the sync's frame next to `watch` and is dropped first.
    return m_deps.clock->every(kHeartbeat,
                               [this, sourceId, phase, &watch] { emitEvent(sourceId, phase, watch); });
}

void SyncOrchestratorV3::startCatalogPush(QJsonArray items, const QString& profileId,
                                          const QString& sourceId) {
    // Fire and forget: the caller goes on at once and gets no result. The task has its own share
    // of the backend client and its own copy of the rows, so it needs nothing from the sync's
    // frame.
    spawn(pushUserCatalog(m_deps.backend,
                          QStringLiteral("/profiles/%1/sources/%2/user_catalog/sync_v3")
                              .arg(pathSegment(profileId), pathSegment(sourceId)),
                          std::move(items), sourceId),
          QStringLiteral("user catalogue push"));
}

// `action` is appended as it stands, because runPartialSync passes text like
// "get_series&category_id=12", whose id is already encoded; encoding it again here would break the
// parameter. The result contains the account's password, so messages should name the action and
// not the address.
QString SyncOrchestratorV3::xtreamAddress(const SyncCredentials& creds, const QString& action) const {
    return XtreamClient::normaliseHost(creds.xtreamHost) + QStringLiteral("/player_api.php?username=") +
           XtreamClient::encodeComponent(creds.xtreamUsername) + QStringLiteral("&password=") +
           XtreamClient::encodeComponent(creds.xtreamPassword) + QStringLiteral("&action=") + action;
}

// The object must be owned by a shared_ptr, since shared_from_this throws std::bad_weak_ptr
// otherwise. Holding `self` in the coroutine frame keeps the object alive across each suspension.
QCoro::Task<SyncResult> SyncOrchestratorV3::syncSource(QString sourceId, std::optional<CancelToken> cancel,
                                                       QString profileId) {
    // A rebuilt engine lets running syncs finish on this one.
    auto self = shared_from_this();
    auto run = runFullSync(sourceId, cancel, profileId);
    SyncResult result = co_await run;
    co_return result;
}

QCoro::Task<SyncResult> SyncOrchestratorV3::runFullSync(QString sourceId, std::optional<CancelToken> cancel,
                                                        QString profileId) {
    SyncStopwatch watch(m_deps.clock);
    TimerHandle heartbeat;
    // C++ forbids co_await inside a catch handler. The failure is therefore kept here and dealt
    // with after the try block, where the database can be awaited; the other error variables in
    // this file follow the same pattern.
    std::exception_ptr error;
    try {
        emitEvent(sourceId, SyncPhase::Credentials, watch);
        auto credentialsTask = fetchCredentials(profileId, sourceId, cancel);
        const SyncCredentials creds = co_await credentialsTask;

        XtreamV3ParseResult parsed;
        // No value means the set hasn't been fetched yet, while an empty set means it was fetched
        // and hides nothing. The step before the filter relies on that difference.
        std::optional<QSet<QString>> hidden;
        // What this sync read, kept for the next one when it completes.
        std::optional<QByteArray> listingDigest;
        // Becomes true when the last record was made from the same listings, even if the shortcut
        // is then refused. It decides whether the apply also computes a catalogue fingerprint.
        bool repeatedListings = false;
        if (creds.isM3u()) {
            // The playlist is read while it downloads; the parse phase is
            // what is left once its last byte has arrived.
            emitEvent(sourceId, SyncPhase::Download, watch, 0, 1);
            QByteArray bytesDigest;
            // The heartbeat is passed by reference because the parse phase starts inside the call,
            // once the last byte is in. It then keeps beating here until it is cancelled after the
            // parse.
            auto reading = downloadAndReadM3u(creds, sourceId, cancel, watch, heartbeat, &bytesDigest);
            parsed = co_await reading;
            throwIfCancelled(cancel);
            if (const auto cache = digestCache(); cache && !bytesDigest.isEmpty()) {
                // The rows are read already; an unchanged playlist saves
                // comparing and writing them.
                auto hiddenTask = fetchHiddenCategoryIds(profileId);
                hidden = co_await hiddenTask;
                throwIfCancelled(cancel);
                const qint64 stepStart = m_deps.clock->nowMs();
                // The hidden ids and the year go in with the bytes: the same playlist gives
                // different rows once a category is hidden, so it must not count as unchanged.
                listingDigest =
                    ListingDigestCache::playlistDigest(bytesDigest, *hidden, sourceId, currentYear());
                auto checking = endIfUnchanged(cache, creds, *listingDigest, sourceId, profileId, watch,
                                               stepStart, heartbeat, &repeatedListings);
                // A value means the sync is already complete, with its events, push and sync mark
                // done. No value means carry on with the rows already parsed.
                if (std::optional<SyncResult> done = co_await checking)
                    co_return *done;
            }
        } else {
            emitEvent(sourceId, SyncPhase::Download, watch, 0, kXtreamActions);
            auto fetch = downloadAll(creds, sourceId, cancel, watch);
            XtreamDownload download = co_await fetch;
            throwIfCancelled(cancel);
            // The hidden categories shape the rows as much as the listings
            // do, so they are part of what the digest describes.
            auto hiddenTask = fetchHiddenCategoryIds(profileId);
            hidden = co_await hiddenTask;
            throwIfCancelled(cancel);
            emitEvent(sourceId, SyncPhase::Parse, watch);
            heartbeat = startHeartbeat(sourceId, SyncPhase::Parse, watch);
            if (const auto cache = digestCache()) {
                qint64 stepStart = m_deps.clock->nowMs();
                // The worker gets copies, so it touches nothing in this frame. QByteArray shares
                // its data implicitly, which makes copying the payload cheap.
                auto digesting = QtConcurrent::run(
                    [payload = download.payload, hiddenIds = *hidden, sourceId, year = currentYear()]() {
                        return ListingDigestCache::listingDigest(payload, hiddenIds, sourceId, year);
                    });
                listingDigest = co_await digesting;
                auto checking = endIfUnchanged(cache, creds, *listingDigest, sourceId, profileId, watch,
                                               stepStart, heartbeat, &repeatedListings);
                if (std::optional<SyncResult> done = co_await checking)
                    co_return *done;
            }
            // The payload can be moved away now, as the digest has been awaited and nothing below
            // reads the download again.
            auto parse =
                XtreamPayloadParser::parseV3OnWorker(std::move(download.payload), sourceId, currentYear());
            parsed = co_await parse;
        }
        // Ends the Parse heartbeat of either branch, so that it can't report Parse after the next
        // phase has begun.
        heartbeat.cancel();
        // This is the last cancellation check. From here on the token isn't looked at, and the
        // sync runs through its write to the end.
        throwIfCancelled(cancel);
        // Copied out because `parsed` is moved into applyToDb, while the id is still needed for
        // the digest record and for enrichment.
        const std::optional<QString> catchupProbeStreamId = parsed.catchupProbeStreamId;
        if (parsed.warnings.any()) {
            syncDiag("sync",
                     QStringLiteral("%1: parse warnings — %2").arg(sourceId, parsed.warnings.describe()));
        }
        if (creds.isM3u()) {
            // A bare header, or entries none of which can be played, is not a
            // catalogue to replace the stored one with.
            if (parsed.channels.empty()) {
                // The test runs before the hidden filter, so a playlist whose entries are all in
                // hidden categories isn't refused as empty.
                throw SyncFailure::provider(
                    QStringLiteral("The playlist from %1 holds no playable entries%2.")
                        .arg(hostOf(creds.url),
                             parsed.warnings.any()
                                 ? QStringLiteral(" (") + parsed.warnings.describe() + QLatin1Char(')')
                                 : QString()));
            }
        } else {
            // This too must come before the hidden filter. If the user hides all 40 stored series,
            // the listing still brings them and the check passes; after the filter they would look
            // as if the provider had lost them.
            auto vanished = refuseVanishedTypes(parsed, sourceId);
            co_await vanished;
        }

        // Reached without a set just for a playlist when the digest cache is off, as the digest
        // paths have fetched it already.
        if (!hidden) {
            auto hiddenTask = fetchHiddenCategoryIds(profileId);
            hidden = co_await hiddenTask;
        }
        // Edits `parsed` in place. Counts taken after this line, including the one stored with the
        // sync mark, leave hidden-only channels out.
        const qsizetype removed = HiddenCategoryFilter::apply(parsed, *hidden);
        if (removed > 0) {
            syncDiag("sync", QStringLiteral("%1: skipped %2 hidden-only channels (%3 categories remaining)")
                                 .arg(sourceId)
                                 .arg(removed)
                                 .arg(parsed.categories.size()));
        }

        const qint64 channelCount = qint64(parsed.channels.size());
        emitEvent(sourceId, SyncPhase::Upsert, watch, 0, channelCount);
        syncDiag("sync", QStringLiteral("%1: parsed %2 channels (%3 categories)")
                             .arg(sourceId)
                             .arg(channelCount)
                             .arg(parsed.categories.size()));
        heartbeat = startHeartbeat(sourceId, SyncPhase::Upsert, watch);

        // The apply takes the rows; the push only needs these few fields.
        QJsonArray pushItems = catalogPushItems(parsed);
        // Covers the wait for the write lock as well as the writes, so a slow apply in the log may
        // just have been queued behind another writer.
        const qint64 applyStart = m_deps.clock->nowMs();
        ListingDigestRecord record;
        record.catchupProbeStreamId = catchupProbeStreamId;
        // The fingerprint is computed only for repeated listings, so the shortcut takes three
        // syncs to arrive. The first with listings A stores A and an empty catalogue; the second
        // finds A again, applies in full and stores A with the fingerprint; the third can end
        // early. Listings that change on each sync never pay for the fingerprint. The duration in
        // the mark is the time up to this point, before the write.
        auto apply = applyToDb(std::move(parsed), sourceId, false, SyncMark{watch.elapsed(), channelCount},
                               repeatedListings ? &record.catalogue : nullptr);
        const DiffStats stats = co_await apply;
        // The record is saved only after the apply has committed. Saved earlier, it could describe
        // listings that never reached the database if the write failed.
        if (listingDigest) {
            record.sourceId = sourceId;
            record.listings = *listingDigest;
            record.items = channelCount;
            record.pushItems = pushItems;
            // digestCache() isn't null here, because listingDigest is set only where a cache was
            // found. File access happens on a worker, with its own copy of the record.
            auto storing = QtConcurrent::run([cache = digestCache(), record]() {
                if (!cache->store(record)) {
                    // An older record describes another catalogue and would
                    // not match; it goes so that no stale file lingers.
                    cache->remove(record.sourceId);
                    return false;
                }
                return true;
            });
            // A record that can't be saved costs the next sync its shortcut and nothing more, so
            // this is logged and the sync goes on.
            if (!co_await storing)
                syncDiag("sync", QStringLiteral("%1: the listing digest could not be saved").arg(sourceId));
        }
        syncDiag("sync", QStringLiteral("%1: diff-apply done in %2ms — inserted=%3 updated=%4 deleted=%5")
                             .arg(sourceId)
                             .arg(m_deps.clock->nowMs() - applyStart)
                             .arg(stats.inserted())
                             .arg(stats.updated())
                             .arg(stats.deleted()));

        // The results of this count and of the breakdown below feed just the diagnostics.
        qint64 queryStart = m_deps.clock->nowMs();
        auto countTask = m_deps.channels->countBySource(sourceId);
        const qint64 stored = co_await countTask;
        syncDiag("sync", QStringLiteral("%1: LocalChannels post-sync count=%2 (count query: %3ms)")
                             .arg(sourceId)
                             .arg(stored)
                             .arg(m_deps.clock->nowMs() - queryStart));
        queryStart = m_deps.clock->nowMs();
        auto breakdownTask = m_deps.channels->typeBreakdown(sourceId);
        const auto breakdown = co_await breakdownTask;
        syncDiag("sync", QStringLiteral("%1: breakdown=%2 (breakdown query: %3ms)")
                             .arg(sourceId, breakdownText(breakdown))
                             .arg(m_deps.clock->nowMs() - queryStart));

        emitEvent(sourceId, SyncPhase::Upsert, watch, channelCount, channelCount);
        emitEvent(sourceId, SyncPhase::Push, watch);
        // Started after the commit, so the backend isn't told of titles from a sync whose write
        // failed.
        startCatalogPush(std::move(pushItems), profileId, sourceId);

        emitEvent(sourceId, SyncPhase::Analyze, watch);
        std::exception_ptr analyzeError;
        // ANALYZE refreshes the statistics SQL query planning uses. The rows are already
        // committed, so a failure is logged and doesn't fail the sync.
        try {
            auto analyze = m_deps.database->analyzeTables();
            co_await analyze;
        } catch (...) {
            analyzeError = std::current_exception();
        }
        if (analyzeError)
            syncDiag("sync",
                     QStringLiteral("ANALYZE failed for %1: %2").arg(sourceId, syncErrorText(analyzeError)));

        heartbeat.cancel();
        // Stopped before it is read, so the result's duration and the elapsed time in the Complete
        // event agree.
        watch.stop();
        SyncResult result;
        result.items = channelCount;
        result.duration = watch.elapsed();
        result.inserted = stats.inserted();
        result.updated = stats.updated();
        result.deleted = stats.deleted();

        completeSync(creds, catchupProbeStreamId, profileId, sourceId, watch, result);
        co_return result;
    } catch (...) {
        error = std::current_exception();
    }
    heartbeat.cancel();

    // A cancelled sync isn't recorded as a failure: the source keeps its earlier sync state, and
    // the caller still gets the exception.
    if (isSyncCancel(error)) {
        syncDiag("sync_orchestrator", QStringLiteral("syncSource %1 cancelled").arg(sourceId));
        std::rethrow_exception(error);
    }
    std::exception_ptr markError;
    // Has its own try so that a database error while recording the failure can't replace the
    // failure itself, which is rethrown at the end.
    try {
        auto mark =
            m_deps.syncStates->markError(sourceId, formatSyncErrorMessage(error, QStringLiteral("en")));
        co_await mark;
    } catch (...) {
        markError = std::current_exception();
    }
    if (markError) {
        syncDiag("sync_orchestrator",
                 QStringLiteral("markError failed for %1: %2").arg(sourceId, syncErrorText(markError)));
    }
    // C++ exceptions carry no stack trace; the error text names the step.
    syncDiag("sync_orchestrator",
             QStringLiteral("syncSource %1 failed: %2").arg(sourceId, syncErrorText(error)));
    std::rethrow_exception(error);
}

QCoro::Task<SyncCredentials> SyncOrchestratorV3::fetchCredentials(QString profileId, QString sourceId,
                                                                  std::optional<CancelToken> cancel) {
    RequestOptions options;
    options.sendTimeout = kBackendTimeout;
    options.receiveTimeout = kBackendTimeout;
    options.cancel = cancel;
    auto request = m_deps.backend->get(QStringLiteral("/profiles/%1/sources/%2/credentials")
                                           .arg(pathSegment(profileId), pathSegment(sourceId)),
                                       options);
    const HttpResponse response = co_await request;
    // A reply that isn't JSON goes to fromJson as a null value, so the judgement on missing or
    // malformed credentials is made in that one place.
    co_return SyncCredentials::fromJson(response.isJson ? response.json : QJsonValue());
}

// Downloads and parses the playlist at the same time: the client feeds each piece to the stream,
// and the rows are collected once the download has ended. `watch`, `heartbeat` and `bytesDigest`
// belong to the caller, which must await this task while they exist.
QCoro::Task<XtreamV3ParseResult> SyncOrchestratorV3::downloadAndReadM3u(
    SyncCredentials creds, QString sourceId, std::optional<CancelToken> cancel, const SyncStopwatch& watch,
    TimerHandle& heartbeat, QByteArray* bytesDigest) {
    if (creds.url.isEmpty())
        throw SyncFailure::provider(QStringLiteral("M3U source has no playlist URL"));
    const qint64 maxBytes = m_deps.limits.playlistMaxBytes;
    RequestOptions options;
    options.sendTimeout = kProviderTimeout;
    options.receiveTimeout = kProviderTimeout;
    options.totalTimeout = downloadDeadline();
    options.maxBodyBytes = maxBytes;
    options.cancel = cancel;
    // The size of a playlist may not be known beforehand, so the count stays at 0 of 1 and the
    // bytes received travel in the message.
    options.onReceiveProgress = [this, sourceId, &watch](qint64 done, qint64 total) {
        emitEvent(sourceId, SyncPhase::Download, watch, 0, 1, formatSyncBytes(done, total));
    };
    // Unpacked by the reader rather than by the network layer, which hands
    // on a cut gzip stream as a shorter playlist without a word.
    options.headers.append({QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("gzip")});

    M3uPlaylistStream::Settings settings;
    settings.sourceId = sourceId;
    settings.currentYear = currentYear();
    // The same limit applies twice: the client counts bytes as received, the reader counts them
    // unpacked. With a limit of 100 bytes, a 30-byte gzip body that unpacks to 150 passes the
    // first and ends as TooLarge.
    settings.maxPlaylistBytes = maxBytes;
    settings.queuedBytes = m_deps.limits.playlistQueuedBytes;
    auto stream = std::make_shared<M3uPlaylistStream>(settings);
    // The bytes as they came and how they were packed, hashed on the way.
    auto hash = std::make_shared<QCryptographicHash>(ListingDigestCache::kHash);
    HttpClient::DownloadReader reader;
    // The hash takes the piece as it came, still packed. A server that packs an unchanged playlist
    // differently therefore gives a new digest, which costs a full comparison but can't hide a
    // change.
    reader.sink = [stream, hash](QByteArrayView piece) {
        hash->addData(piece);
        stream->push(piece);
    };
    // The head has to be handled before the first piece, as the stream must know the encoding to
    // unpack it. The newline separates the encoding from the body in the hash, so "gzip" followed
    // by the bytes can't run together with them.
    reader.onHead = [stream, hash](const HttpResponse& head) {
        const QByteArray encoding = head.header("content-encoding");
        hash->addData(encoding + '\n');
        stream->begin(encoding);
    };
    reader.pacing = stream->pacing();

    std::exception_ptr downloadError;
    try {
        auto request =
            m_deps.provider->download(HttpRequest::make("GET", creds.url, options), reader, maxBytes);
        co_await request;
    } catch (...) {
        downloadError = std::current_exception();
    }
    // Just one of abort() and end() is called, and always before the outcome is awaited, so the
    // reader knows whether the bytes it has are the whole playlist.
    if (downloadError) {
        stream->abort();
    } else {
        stream->end();
        emitEvent(sourceId, SyncPhase::Download, watch, 1, 1);
        emitEvent(sourceId, SyncPhase::Parse, watch);
        // Stored in the caller's handle, so it goes on beating after this function returns.
        heartbeat = startHeartbeat(sourceId, SyncPhase::Parse, watch);
    }
    auto reading = stream->outcome();
    M3uPlaylistOutcome outcome = co_await reading;
    // An optional hook that gets the stream's figures for failed reads too, since it runs before
    // the outcome is judged.
    if (m_deps.playlistStreamed)
        m_deps.playlistStreamed(stream->stats());

    // The reader's own failure first: a download it stopped only says that.
    const QString what = QStringLiteral("The playlist from ") + hostOf(creds.url);
    using Failure = M3uPlaylistOutcome::Failure;
    switch (outcome.failure) {
        case Failure::None:
        // Neither case explains a failure by itself; if the download failed, its own error is
        // raised after the switch.
        case Failure::Stopped:
            break;
        case Failure::EmptyBody:
            throw SyncFailure::provider(QStringLiteral("M3U playlist URL returned an empty body"));
        case Failure::NotAPlaylist:
            throw SyncFailure::provider(what +
                                        QStringLiteral(" is not a playlist: the address answered with ") +
                                        outcome.detail + QLatin1Char('.'));
        case Failure::Unpack:
            throw SyncFailure::provider(what + QStringLiteral(" could not be unpacked: ") + outcome.detail +
                                        QLatin1Char('.'));
        case Failure::TooLarge:
            throw SyncFailure::provider(what +
                                        QStringLiteral(" is larger than the limit of %1 bytes once unpacked "
                                                       "(setting TAVIX_PLAYLIST_MAX_BYTES).")
                                            .arg(maxBytes));
    }
    if (downloadError) {
        // Rethrown to get its type back: a RequestError caused by a limit turns into a message
        // naming the setting, and anything else leaves as it was.
        try {
            std::rethrow_exception(downloadError);
        } catch (const RequestError& error) {
            throwIfLimit(error, what, maxBytes, "TAVIX_PLAYLIST_MAX_BYTES", downloadDeadline());
            throw;
        }
    }
    // Written only when download and reading both succeeded, so the caller never gets a digest of
    // a partial playlist.
    if (bytesDigest)
        *bytesDigest = hash->result();
    // A member isn't moved implicitly on return, so without std::move the whole row set would be
    // copied.
    co_return std::move(outcome.rows);
}

std::optional<std::chrono::milliseconds> SyncOrchestratorV3::downloadDeadline() const {
    // The sync's own limit wins; without one the provider client's total timeout applies, and if
    // that is unset too there is no deadline.
    return m_deps.limits.deadline ? m_deps.limits.deadline : m_deps.provider->options().totalTimeout;
}

// Refuses the sync when a type that has stored rows arrives with none. Given 500 stored movies and
// 80 live channels, a payload with 80 live rows and no movies throws and names get_vod_streams. A
// type with nothing stored can't trip it, so a first sync passes. It must run before the apply,
// which would otherwise start from the incomplete payload.
QCoro::Task<void> SyncOrchestratorV3::refuseVanishedTypes(const XtreamV3ParseResult& parsed,
                                                          QString sourceId) {
    QHash<QString, qint64> incoming;
    for (const auto& row : parsed.channels)
        ++incoming[row.type.value()];
    auto breakdownTask = m_deps.channels->typeBreakdown(sourceId);
    const auto stored = co_await breakdownTask;
    for (const auto& [type, count] : stored) {
        // Stored rows of any other type are ignored, as no listing here would bring them back.
        const bool contentType = type == QLatin1String("movie") || type == QLatin1String("series") ||
                                 type == QLatin1String("live");
        if (contentType && count > 0 && incoming.value(type) == 0) {
            throw SyncFailure::provider(
                QStringLiteral("Xtream endpoint \"") + QLatin1String(streamsActionOf(type)) +
                QStringLiteral("\" returned no usable rows while the catalogue holds %1 of them (provider "
                               "error or rate-limit). Skipping this sync to avoid wiping the catalogue.")
                    .arg(count));
        }
    }
}

// `finished` is shared by the fetches of one downloadAll, so the progress count covers the whole
// set. `watch` is the caller's and must outlive the task, since the progress callback uses it as
// well.
QCoro::Task<QByteArray> SyncOrchestratorV3::fetchAction(QString address, QString action, QString sourceId,
                                                        std::optional<CancelToken> cancel,
                                                        const SyncStopwatch& watch,
                                                        std::shared_ptr<int> finished) {
    RequestOptions options;
    options.sendTimeout = kProviderTimeout;
    options.receiveTimeout = kProviderTimeout;
    options.cancel = cancel;
    options.onReceiveProgress = [this, sourceId, &watch](qint64 done, qint64 total) {
        emitEvent(sourceId, SyncPhase::Download, watch, 0, kXtreamActions, formatSyncBytes(done, total));
    };
    // The listing parser reads the bytes itself; a decoded copy would only
    // cost time and memory.
    options.extra.insert(QLatin1String(HttpClient::kRawJsonBody), true);
    const qint64 started = m_deps.clock->nowMs();
    auto listing = getListing(m_deps.provider, address, action, std::move(options),
                              m_deps.limits.listingMaxBytes, downloadDeadline());
    HttpResponse response = co_await listing;
    syncDiag("sync", QStringLiteral("download %1: %2ms").arg(action).arg(m_deps.clock->nowMs() - started));
    // Panels can answer a refused request with a successful status and an object or text. Caught
    // here, such a reply can't pass for an empty listing.
    const std::optional<QString> notAList = listingKindUnlessList(response);
    if (notAList) {
        throw SyncFailure::provider(
            QStringLiteral("Xtream endpoint \"") + action + QStringLiteral("\" returned a ") + *notAList +
            QStringLiteral(" instead of a list (provider error or rate-limit). Skipping this sync to avoid "
                           "wiping the catalogue."));
    }
    // Counted only after the reply proved to be a list, so a failed request doesn't move the
    // progress forward.
    ++*finished;
    emitEvent(sourceId, SyncPhase::Download, watch, *finished, kXtreamActions);
    // The parser reads the bytes itself; the decoded copy goes with the response.
    QByteArray body = std::move(response.body);
    co_return body;
}

// Fetches the six listings as three pairs, one pair after another, so that at most two requests
// are open at a time. Bodies are written through pointers into `out`, which stays in this frame
// until it is returned.
QCoro::Task<SyncOrchestratorV3::XtreamDownload> SyncOrchestratorV3::downloadAll(
    SyncCredentials creds, QString sourceId, std::optional<CancelToken> cancel, const SyncStopwatch& watch) {
    auto finished = std::make_shared<int>(0);
    XtreamDownload out;

    struct Pair {
        const char* first;
        QByteArray* firstBody;
        const char* second;
        QByteArray* secondBody;
    };
    const Pair pairs[] = {
        {"get_vod_streams", &out.payload.vodStreams, "get_vod_categories", &out.payload.vodCategories},
        {"get_series", &out.payload.seriesList, "get_series_categories", &out.payload.seriesCategories},
        {"get_live_streams", &out.payload.liveStreams, "get_live_categories", &out.payload.liveCategories},
    };
    for (const Pair& pair : pairs) {
        const QString firstAction = QLatin1String(pair.first);
        const QString secondAction = QLatin1String(pair.second);
        // Both calls of a pair are in flight together; the pair ends when both have.
        auto first =
            fetchAction(xtreamAddress(creds, firstAction), firstAction, sourceId, cancel, watch, finished);
        auto second =
            fetchAction(xtreamAddress(creds, secondAction), secondAction, sourceId, cancel, watch, finished);
        // Both tasks are awaited even if the first fails, because the second is already running
        // and still uses `watch`. The first error is the one that surfaces, and a failed pair
        // stops the remaining pairs from being requested.
        std::exception_ptr error;
        try {
            *pair.firstBody = co_await first;
        } catch (...) {
            error = std::current_exception();
        }
        try {
            *pair.secondBody = co_await second;
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
        if (error)
            std::rethrow_exception(error);
    }
    co_return out;
}

// A failure gives an empty set and doesn't stop the sync, so hidden categories may be stored until
// a later sync gets the list. No cancel token is passed, which is why runFullSync checks for
// cancellation after the early fetches.
QCoro::Task<QSet<QString>> SyncOrchestratorV3::fetchHiddenCategoryIds(QString profileId) {
    std::exception_ptr error;
    QSet<QString> ids;
    try {
        RequestOptions options;
        options.sendTimeout = kBackendTimeout;
        options.receiveTimeout = kBackendTimeout;
        auto request = m_deps.backend->get(
            QStringLiteral("/profiles/%1/hidden-categories").arg(pathSegment(profileId)), options);
        const HttpResponse response = co_await request;
        ids = HiddenCategoryFilter::idsFromReply(response.json);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        syncDiag(
            "sync",
            QStringLiteral("hidden-categories fetch failed (will upsert all): %1").arg(syncErrorText(error)));
        co_return QSet<QString>();
    }
    co_return ids;
}

// Writes one parse result under the write lock. With `skipDeletes` stored rows, categories and
// links missing from the input stay, which a partial sync needs because its input covers just some
// categories. Without a `mark` the source's sync state isn't touched, and a null `fingerprint`
// skips that calculation.
QCoro::Task<DiffStats> SyncOrchestratorV3::applyToDb(XtreamV3ParseResult parsed, QString sourceId,
                                                     bool skipDeletes, std::optional<SyncMark> mark,
                                                     QByteArray* fingerprint) {
    const auto database = m_deps.database;
    const auto channels = m_deps.channels;
    const auto categories = m_deps.categories;
    const auto syncStates = m_deps.syncStates;
    const auto hook = m_deps.applyStepHook;
    // Tells the optional hook which stage has just ended. It is called while the transaction is
    // still open, before the commit.
    auto step = [&hook](const char* name) {
        if (hook)
            hook(QLatin1String(name));
    };
    // Rows, categories, links and the sync mark commit together: a reader or
    // a crash sees the catalogue before this sync or after it, never a mix.
    auto locked = database->writeLock().protect([&]() -> QCoro::Task<DiffStats> {
        // The lambdas capture by reference, which holds because this frame awaits the lock and the
        // transaction to their end. Every write must go through `executor` to belong to the
        // transaction.
        auto writes = database->transaction<DiffStats>([&](DbExecutor& executor) -> QCoro::Task<DiffStats> {
            auto diff = channels->diffApply(std::move(parsed.channels), sourceId, skipDeletes, &executor);
            DiffStats stats = co_await diff;
            step("rows");
            // This guard works per type and lets the rest of the sync go on, unlike
            // refuseVanishedTypes, which rejects a whole panel sync beforehand and isn't run for
            // playlists.
            if (!stats.wipeGuarded().isEmpty()) {
                syncDiag("sync",
                         QStringLiteral(
                             "%1: WIPE GUARD fired for [%2] — incoming payload had zero rows of these types "
                             "while the source still has some (flaked endpoint?); kept existing rows instead "
                             "of deleting them")
                             .arg(sourceId, stats.wipeGuarded().join(QStringLiteral(", "))));
            }
            // Collected before the categories are moved into bulkUpsert, as the delete step still
            // needs to know which ids came in.
            QSet<QString> keep;
            keep.reserve(qsizetype(parsed.categories.size()));
            for (const auto& category : parsed.categories)
                keep.insert(category.id.value());
            const auto& remap = stats.idRemap();
            // A row can be stored under another id than the one parsed. If the remap holds b to a,
            // a link to b is changed to a; left alone, it would point at a channel id that isn't
            // stored.
            for (auto& link : parsed.links) {
                const auto found = remap.constFind(link.channelId.value());
                if (found != remap.constEnd() && *found != link.channelId.value())
                    link.channelId = *found;
            }
            auto upsert = categories->bulkUpsert(std::move(parsed.categories), &executor);
            co_await upsert;
            // A full sync removes the categories that didn't come in and replaces the source's
            // links as a whole. The upsert comes first, so the new links find their categories in
            // place.
            if (!skipDeletes) {
                auto cleanup = categories->deleteBySourceWhereNotIn(sourceId, keep, &executor);
                co_await cleanup;
                step("categories");
                auto links = categories->replaceCategoryLinks(sourceId, std::move(parsed.links), &executor,
                                                              stats.sourceOrders());
                co_await links;
            } else {
                step("categories");
                // Only adds links, so those of categories outside the partial sync survive.
                auto links = categories->addCategoryLinks(std::move(parsed.links), &executor);
                co_await links;
            }
            step("links");
            // Written in the same transaction as the rows, so a source can't read as synced with a
            // catalogue that was rolled back.
            if (mark) {
                auto marking = syncStates->markSynced(sourceId, mark->duration, mark->items, &executor);
                co_await marking;
                step("mark");
            }
            // Read last and through the same executor, so it describes the catalogue with all of
            // this sync's writes in it. markIfUnchanged later compares against the result of the
            // same function.
            if (fingerprint) {
                const qint64 started = m_deps.clock->nowMs();
                auto reading = sourceCatalogueFingerprint(executor, sourceId);
                *fingerprint = co_await reading;
                syncDiag("sync", QStringLiteral("%1: catalogue digest in %2ms")
                                     .arg(sourceId)
                                     .arg(m_deps.clock->nowMs() - started));
            }
            co_return stats;
        });
        DiffStats stats = co_await writes;
        co_return stats;
    });
    DiffStats stats = co_await locked;
    co_return stats;
}

// The common end of a full sync, whether it wrote rows or took the shortcut. Enrichment is
// optional and spawned, so its failure or length doesn't affect the result already in hand.
void SyncOrchestratorV3::completeSync(const SyncCredentials& creds,
                                      std::optional<QString> catchupProbeStreamId, const QString& profileId,
                                      const QString& sourceId, const SyncStopwatch& watch,
                                      const SyncResult& result) {
    if (m_deps.enrichment) {
        EnrichmentInput input{creds, std::move(catchupProbeStreamId), profileId, sourceId};
        spawn(m_deps.enrichment->runDeferred(std::move(input)), QStringLiteral("enrichment after a sync"));
    }
    emitEvent(sourceId, SyncPhase::Complete, watch, std::nullopt, std::nullopt, result.toString());
}

// Tries to end the sync without writing rows. That takes a record with the same listings digest, a
// stored fingerprint, and a catalogue that still matches it; failing one of these it returns
// nothing and the caller applies in full. `watch` and `heartbeat` are the caller's and are stopped
// here only when the sync ends here.
QCoro::Task<std::optional<SyncResult>> SyncOrchestratorV3::endIfUnchanged(
    std::shared_ptr<const ListingDigestCache> cache, SyncCredentials creds, QByteArray listings,
    QString sourceId, QString profileId, SyncStopwatch& watch, qint64 stepStart, TimerHandle& heartbeat,
    bool* repeated) {
    // The record is read from disk on a worker, which gets its own copies of the cache pointer and
    // the id.
    auto loading = QtConcurrent::run([cache, sourceId]() { return cache->load(sourceId); });
    const std::optional<ListingDigestRecord> record = co_await loading;
    const bool sameListings = record && record->listings == listings;
    *repeated = sameListings;
    syncDiag("sync", QStringLiteral("%1: listing digest in %2ms (%3)")
                         .arg(sourceId)
                         .arg(m_deps.clock->nowMs() - stepStart)
                         .arg(QLatin1String(!record        ? "no earlier digest"
                                            : sameListings ? "same listings"
                                                           : "other listings")));
    // An empty catalogue means the listings had been seen only once when the record was made, so
    // there is nothing yet to check the database against.
    if (!sameListings || record->catalogue.isEmpty())
        co_return std::nullopt;
    stepStart = m_deps.clock->nowMs();
    auto check = markIfUnchanged(*record, sourceId, SyncMark{watch.elapsed(), record->items});
    const bool unchanged = co_await check;
    syncDiag(
        "sync",
        QStringLiteral("%1: catalogue check in %2ms").arg(sourceId).arg(m_deps.clock->nowMs() - stepStart));
    if (!unchanged)
        co_return std::nullopt;
    // Every row the listings give is stored as they would leave it: nothing
    // to compare or write (nor, for a panel's listings, to parse).
    heartbeat.cancel();
    syncDiag("sync", QStringLiteral("%1: listings and catalogue unchanged since the last sync (%2 channels); "
                                    "nothing compared or written")
                         .arg(sourceId)
                         .arg(record->items));
    emitEvent(sourceId, SyncPhase::Upsert, watch, record->items, record->items);
    emitEvent(sourceId, SyncPhase::Push, watch);
    // Unchanged listings give the same titles, so the items saved with the record are pushed again
    // without parsing anything.
    startCatalogPush(record->pushItems, profileId, sourceId);
    watch.stop();
    SyncResult result;
    result.items = record->items;
    result.duration = watch.elapsed();
    // As the apply counts an unchanged re-sync: every row matched.
    result.updated = record->items;
    completeSync(creds, record->catchupProbeStreamId, profileId, sourceId, watch, result);
    co_return result;
}

// Checks that the stored catalogue still has the recorded fingerprint and, if so, writes just the
// new sync mark. Equal listings alone don't prove this: a category sync in between, for instance,
// may have changed rows.
QCoro::Task<bool> SyncOrchestratorV3::markIfUnchanged(const ListingDigestRecord& record, QString sourceId,
                                                      SyncMark mark) {
    const auto database = m_deps.database;
    const auto syncStates = m_deps.syncStates;
    const QByteArray expected = record.catalogue;
    // Under the write lock and in one transaction: no other writer can come
    // between the check and the sync's record.
    auto locked = database->writeLock().protect([&]() -> QCoro::Task<bool> {
        auto checked = database->transaction<bool>([&](DbExecutor& executor) -> QCoro::Task<bool> {
            auto reading = sourceCatalogueFingerprint(executor, sourceId);
            const QByteArray stored = co_await reading;
            // Leaves without having written anything; the full apply that follows sets the mark
            // itself.
            if (stored != expected)
                co_return false;
            auto marking = syncStates->markSynced(sourceId, mark.duration, mark.items, &executor);
            co_await marking;
            co_return true;
        });
        const bool unchanged = co_await checked;
        co_return unchanged;
    });
    const bool unchanged = co_await locked;
    if (!unchanged)
        syncDiag("sync",
                 QStringLiteral("%1: listings unchanged but the catalogue changed since the last sync; "
                                "full apply")
                     .arg(sourceId));
    co_return unchanged;
}

// Returns null when the feature is off, which callers take as "no shortcut and no record". Each
// call makes a new object on the same folder, so state is shared through the files and not through
// the object.
std::shared_ptr<const ListingDigestCache> SyncOrchestratorV3::digestCache() const {
    if (!m_deps.listingDigests)
        return nullptr;
    const QString folder =
        m_deps.digestFolder.isEmpty() ? m_deps.database->syncDigestFolder() : m_deps.digestFolder;
    return std::make_shared<const ListingDigestCache>(folder);
}

// Syncs the given local categories only. An empty set returns a zero result at once, without a
// request or an event. Unlike syncSource it reports a failure through an Error event before
// rethrowing, and it has no cancel token.
QCoro::Task<SyncResult> SyncOrchestratorV3::syncCategories(QSet<QString> localCategoryIds, QString profileId,
                                                           QString sourceId) {
    if (localCategoryIds.isEmpty())
        co_return SyncResult{};
    auto self = shared_from_this();
    // Lives in this frame and not in runPartialSync, so that the Error event can still read it
    // after that coroutine has failed.
    SyncStopwatch watch(m_deps.clock);
    std::exception_ptr error;
    try {
        auto run = runPartialSync(std::move(localCategoryIds), profileId, sourceId, watch);
        SyncResult result = co_await run;
        co_return result;
    } catch (...) {
        error = std::current_exception();
    }
    const QString text = syncErrorText(error);
    emitEvent(sourceId, SyncPhase::Error, watch, std::nullopt, std::nullopt, text);
    syncDiag("sync", QStringLiteral("%1: partial sync failed: %2").arg(sourceId, text));
    std::rethrow_exception(error);
}

namespace {

// "category_id" and "category_name" as text; a number gives its digits.
QString fieldText(const QJsonObject& row, const char* key) {
    // Panels send ids as text or as numbers, and both must give the same key: "12" and 12.0 both
    // give "12", while 12.5 keeps its fraction. A missing key, null or any other type gives an
    // empty string, which callers treat as no value.
    const QJsonValue value = row.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        return number == double(qint64(number)) ? QString::number(qint64(number)) : QString::number(number);
    }
    return {};
}

struct PartialKind {
    const char* type;
    const char* categoriesAction;
    const char* streamsAction;
};

// The position is the index used for all the three-element arrays in runPartialSync, and the
// payload built there lists them in this order. Reordering the rows means changing that code too.
constexpr PartialKind kPartialKinds[] = {
    {"movie", "get_vod_categories", "get_vod_streams"},
    {"series", "get_series_categories", "get_series"},
    {"live", "get_live_categories", "get_live_streams"},
};

}  // namespace

// `address` already contains the action; the separate `action` is just the name for a failure
// message. A reply that isn't JSON comes back as null, which the callers treat as no list.
QCoro::Task<QJsonValue> SyncOrchestratorV3::fetchProviderJson(QString address, QString action) {
    RequestOptions options;
    options.sendTimeout = kProviderTimeout;
    options.receiveTimeout = kProviderTimeout;
    auto listing = getListing(m_deps.provider, address, action, std::move(options),
                              m_deps.limits.listingMaxBytes, downloadDeadline());
    const HttpResponse response = co_await listing;
    co_return response.isJson ? response.json : QJsonValue();
}

// Finds the provider categories behind the local ids, downloads just their streams, rebuilds a
// payload from them and runs it through the same parser and apply as a full sync.
QCoro::Task<SyncResult> SyncOrchestratorV3::runPartialSync(QSet<QString> localCategoryIds, QString profileId,
                                                           QString sourceId, const SyncStopwatch& watch) {
    emitEvent(sourceId, SyncPhase::Credentials, watch);
    auto credentialsTask = fetchCredentials(profileId, sourceId, std::nullopt);
    const SyncCredentials creds = co_await credentialsTask;
    if (creds.isM3u()) {
        syncDiag("sync",
                 QStringLiteral("%1: M3U source, falling back to full sync for category-scoped re-sync")
                     .arg(sourceId));
        // A playlist can't be asked for one category, so the whole source is synced. That run
        // starts afresh, with its own stopwatch and its own credentials request.
        auto full = runFullSync(sourceId, std::nullopt, profileId);
        SyncResult result = co_await full;
        co_return result;
    }

    // The three category lists together; every one must have ended before a failure surfaces.
    QJsonArray lists[3];
    {
        const QString actions[] = {QLatin1String(kPartialKinds[0].categoriesAction),
                                   QLatin1String(kPartialKinds[1].categoriesAction),
                                   QLatin1String(kPartialKinds[2].categoriesAction)};
        auto films = fetchProviderJson(xtreamAddress(creds, actions[0]), actions[0]);
        auto series = fetchProviderJson(xtreamAddress(creds, actions[1]), actions[1]);
        auto live = fetchProviderJson(xtreamAddress(creds, actions[2]), actions[2]);
        // The tasks have all been started above; the array just lets the loop await them in turn.
        // Each one is awaited even after a failure, and the first error is kept.
        QCoro::Task<QJsonValue>* tasks[] = {&films, &series, &live};
        std::exception_ptr error;
        for (int i = 0; i < 3; ++i) {
            try {
                const QJsonValue value = co_await *tasks[i];
                // Qt turns a value that isn't an array into an empty one, so an odd reply counts
                // as a kind without categories.
                lists[i] = value.toArray();
            } catch (...) {
                if (!error)
                    error = std::current_exception();
            }
        }
        if (error)
            std::rethrow_exception(error);
    }

    struct Wanted {
        int kind;
        QString providerId;
    };
    std::vector<Wanted> wanted;
    for (int kind = 0; kind < 3; ++kind) {
        for (const QJsonValue& item : lists[kind]) {
            if (!item.isObject())
                continue;
            const QJsonObject category = item.toObject();
            const QString providerId = fieldText(category, "category_id");
            const QString name = fieldText(category, "category_name");
            if (providerId.isEmpty() || name.isEmpty())
                continue;
            // Local ids are worked out from the category's name, source and type, so the match
            // goes through the name and not the provider's id. Two film categories with the same
            // name but ids 5 and 9 give the same local id, and both are wanted.
            if (localCategoryIds.contains(
                    canonicalCategoryId(name, sourceId, QLatin1String(kPartialKinds[kind].type))))
                wanted.push_back({kind, providerId});
        }
    }
    // Ends without an error or a write, since a renamed category is no reason to touch the stored
    // rows.
    if (wanted.empty()) {
        syncDiag("sync",
                 QStringLiteral("%1: no matching provider categories for %2 local IDs — provider may have "
                                "renamed them")
                     .arg(sourceId)
                     .arg(localCategoryIds.size()));
        SyncResult nothing;
        nothing.duration = watch.elapsed();
        co_return nothing;
    }

    const qint64 k = qint64(wanted.size());
    emitEvent(sourceId, SyncPhase::Download, watch, 0, k);
    // Rows per kind, keyed by the provider category they were asked for.
    QHash<QString, QJsonArray> fetched[3];
    qint64 done = 0;
    // One request at a time, with progress counted after each reply.
    for (const Wanted& want : wanted) {
        // The id is provider text: encoded like every other value in the address.
        const QString action = QLatin1String(kPartialKinds[want.kind].streamsAction) +
                               QStringLiteral("&category_id=") +
                               XtreamClient::encodeComponent(want.providerId);
        // The address carries the category id, but the name passed for failures is the bare
        // action.
        auto request = fetchProviderJson(xtreamAddress(creds, action),
                                         QLatin1String(kPartialKinds[want.kind].streamsAction));
        const QJsonValue reply = co_await request;
        // A reply that isn't a list is skipped, and its category is left out of the payload below.
        // Nothing is deleted in a partial sync, so the rows stored for it stay.
        if (reply.isArray())
            fetched[want.kind].insert(want.providerId, reply.toArray());
        ++done;
        emitEvent(sourceId, SyncPhase::Download, watch, done, k);
    }

    emitEvent(sourceId, SyncPhase::Parse, watch);
    QByteArray categoryBytes[3];
    QByteArray streamBytes[3];
    for (int kind = 0; kind < 3; ++kind) {
        QJsonArray categories;
        for (const QJsonValue& item : lists[kind]) {
            // Only categories that were asked for and answered with a list go to the parser, so
            // the payload's categories and rows belong together.
            if (item.isObject() && fetched[kind].contains(fieldText(item.toObject(), "category_id")))
                categories.append(item);
        }
        QJsonArray rows;
        for (auto it = fetched[kind].cbegin(); it != fetched[kind].cend(); ++it) {
            for (const QJsonValue& row : it.value()) {
                if (!row.isObject())
                    continue;
                QJsonObject object = row.toObject();
                // Overwrites the row's own category with the one it was requested for, so it
                // always matches a category in the payload. A stream returned for both 5 and 9
                // appears twice, once under each.
                object.insert(QStringLiteral("category_id"), it.key());
                rows.append(object);
            }
        }
        // Turned back into bytes because the parser takes raw listings; going through it keeps row
        // building the same as in a full sync.
        categoryBytes[kind] = QJsonDocument(categories).toJson(QJsonDocument::Compact);
        streamBytes[kind] = QJsonDocument(rows).toJson(QJsonDocument::Compact);
    }
    // Built by position: categories then streams for films, series and live. Swapping two entries
    // would still compile, since all are byte arrays.
    XtreamPayload payload{categoryBytes[0], streamBytes[0],   categoryBytes[1],
                          streamBytes[1],   categoryBytes[2], streamBytes[2]};
    auto parse = XtreamPayloadParser::parseV3OnWorker(std::move(payload), sourceId, currentYear());
    XtreamV3ParseResult parsed = co_await parse;

    auto hiddenTask = fetchHiddenCategoryIds(profileId);
    const QSet<QString> hidden = co_await hiddenTask;
    // Applied here as well, so that asking for a category doesn't bring back channels found only
    // in hidden ones.
    const qsizetype removed = HiddenCategoryFilter::apply(parsed, hidden);
    if (removed > 0)
        syncDiag(
            "sync",
            QStringLiteral("%1: partial sync skipped %2 hidden-only channels").arg(sourceId).arg(removed));

    const qint64 channelCount = qint64(parsed.channels.size());
    emitEvent(sourceId, SyncPhase::Upsert, watch, 0, channelCount);
    syncDiag("sync", QStringLiteral("%1: partial sync — %2 channels across %3 categories")
                         .arg(sourceId)
                         .arg(channelCount)
                         .arg(k));
    // Taken before `parsed` is moved into the apply, which leaves nothing to read afterwards.
    QJsonArray pushItems = catalogPushItems(parsed);
    // `true` keeps stored rows that aren't in this small payload, as they mostly belong to other
    // categories. Without a mark, the time and item count of the last full sync stay as they were.
    // No digest record is saved either, so the next full sync compares the catalogue against the
    // older one.
    auto apply = applyToDb(std::move(parsed), sourceId, true, std::nullopt);
    const DiffStats stats = co_await apply;
    syncDiag("sync", QStringLiteral("%1: partial diff-apply — inserted=%2 updated=%3 (no deletes)")
                         .arg(sourceId)
                         .arg(stats.inserted())
                         .arg(stats.updated()));

    emitEvent(sourceId, SyncPhase::Push, watch);
    startCatalogPush(std::move(pushItems), profileId, sourceId);
    emitEvent(sourceId, SyncPhase::Complete, watch, std::nullopt, std::nullopt,
              QStringLiteral("partial: ") + QString::number(channelCount));

    // The deleted count is left unset, as this path never deletes.
    SyncResult result;
    result.items = channelCount;
    result.duration = watch.elapsed();
    result.inserted = stats.inserted();
    result.updated = stats.updated();
    co_return result;
}

}  // namespace tavix
