/*
 * Completes a source's data after its catalogue sync: it fills in and rechecks TMDB ids, finds the
 * catch-up mode and HLS support, then keeps refilling ids in the background. runDeferred awaits
 * these steps one after another and spawns the loop last. The TMDB passes read rows, send them in
 * chunks through resolveChunk, write the hits under the database write lock, and spawn the
 * follow-up posts. A failing step is logged and does not stop the next. Member coroutines that
 * outlast their caller hold shared_from_this, so the object must be owned by a shared_ptr.
 */
#include "core/sync/sync_enrichment.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include "base/async/spawn.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/sync/catalog_push.h"
#include "core/sync/sync_diagnostics.h"
#include "core/sync/timed_wait.h"
#include "core/sync/tmdb_resolve_reply.h"
#include "core/xtream/xtream_client.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_source_sync_state_repository.h"

namespace tavix {

namespace {

// These texts are sent to the backend and also compared with the rows' type, so both sides depend
// on the exact spelling.
const QString kMovie = QStringLiteral("movie");
const QString kSeries = QStringLiteral("series");

QString sourcePath(const QString& profileId, const QString& sourceId, const char* tail) {
    // The three-argument arg() fills all places in one pass, so a percent sign inside an encoded
    // id is not taken for a placeholder. The tail goes in unencoded because it may hold a slash,
    // as "user_catalog/sync_v3" does.
    return QStringLiteral("/profiles/%1/sources/%2/%3")
        .arg(pathSegment(profileId), pathSegment(sourceId), QLatin1String(tail));
}

RequestOptions backendOptions() {
    RequestOptions options;
    options.sendTimeout = SyncEnrichment::kRequestTimeout;
    options.receiveTimeout = SyncEnrichment::kRequestTimeout;
    return options;
}

// Catalogue push items of the resolved titles, films first.
QJsonArray pushItems(const TmdbHits& movies, const TmdbHits& series) {
    // One item per hit, with no merging: two refs that resolved to the same title give two items.
    QJsonArray items;
    for (const auto& [ref, hit] : movies)
        items.append(QJsonObject{{QStringLiteral("tmdb_id"), hit.tmdbId}, {QStringLiteral("type"), kMovie}});
    for (const auto& [ref, hit] : series)
        items.append(QJsonObject{{QStringLiteral("tmdb_id"), hit.tmdbId}, {QStringLiteral("type"), kSeries}});
    return items;
}

// Takes its arguments by value because it is spawned and outlives the caller's locals. It uses no
// SyncEnrichment member, so the push does not depend on that object staying alive.
QCoro::Task<void> postBackfilledCatalog(std::shared_ptr<HttpClient> backend, QString path, QJsonArray items,
                                        QString sourceId) {
    auto posting = postMatchedCatalog(std::move(backend), std::move(path), std::move(items), backendOptions(),
                                      std::move(sourceId), QStringLiteral("backfill user_catalog push"));
    co_await posting;
}

// Posts the id changes in one request. A failure is logged and goes no further, since the task is
// spawned and the local rows have already been corrected by then.
QCoro::Task<void> postHistoryMigration(std::shared_ptr<HttpClient> backend, QString path,
                                       QJsonArray migrations) {
    std::exception_ptr error;
    try {
        auto request =
            backend->post(path, QJsonObject{{QStringLiteral("migrations"), migrations}}, backendOptions());
        co_await request;
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) {
        syncDiag("sync",
                 QStringLiteral("tmdb-validate — migrated %1 watch-state rows").arg(migrations.size()));
        co_return;
    }
    HttpFailureParts parts;
    if (httpFailureParts(error, parts)) {
        syncDiag("sync", QStringLiteral("tmdb-validate watch-state migration failed: %1 (status=%2)")
                             .arg(parts.message, parts.status));
    } else {
        syncDiag("sync",
                 QStringLiteral("tmdb-validate watch-state migration failed: %1").arg(syncErrorText(error)));
    }
}

// A template so that backfill rows and validation rows share one item format. An unknown year is
// left out rather than sent as null.
template <typename Row>
QJsonObject resolveItem(const Row& row) {
    QJsonObject item{{QStringLiteral("source_local_ref"), row.sourceLocalRef},
                     {QStringLiteral("name"), row.name},
                     {QStringLiteral("type"), row.type}};
    if (row.year)
        item.insert(QStringLiteral("year"), *row.year);
    return item;
}

}  // namespace

SyncEnrichment::SyncEnrichment(Dependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    // The time limits, the loop's sleep and the Xtream clients all use this clock, and runDeferred
    // dereferences it unchecked.
    if (!m_deps.clock)
        m_deps.clock = systemClock();
}

SyncEnrichment::~SyncEnrichment() = default;

QCoro::Task<void> SyncEnrichment::runDeferred(EnrichmentInput input) {
    auto self = shared_from_this();
    const QString sourceId = input.sourceId;

    auto backfill = backfillTmdbIds(input.profileId, sourceId);
    co_await backfill;
    auto validate = validateExistingTmdbIds(input.profileId, sourceId);
    co_await validate;

    // C++ allows no co_await inside a catch block, so the steps here save the exception and deal
    // with it after the block. The two TMDB passes above need no such wrapping because they catch
    // and log their own errors.
    std::exception_ptr error;
    try {
        auto detect = awaitWithin(detectAndPersistCatchupMode(input), *m_deps.clock, kCatchupWait,
                                  QStringLiteral("catch-up mode detection"));
        co_await detect;
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        syncDiag(
            "sync",
            QStringLiteral("%1: catchup mode detection skipped: %2").arg(sourceId, syncErrorText(error)));

    // Three states: true, false, or empty for unknown. A timeout or error leaves it empty, and
    // that empty value is still passed to updateSupportsHls below.
    std::optional<bool> supportsHls;
    error = nullptr;
    try {
        auto detect = awaitWithin(detectSupportsHls(input.credentials, sourceId), *m_deps.clock, kHlsWait,
                                  QStringLiteral("HLS detection"));
        supportsHls = co_await detect;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        syncDiag("sync", QStringLiteral("%1: HLS detection skipped: %2").arg(sourceId, syncErrorText(error)));
        supportsHls.reset();
    }

    error = nullptr;
    try {
        auto store = m_deps.syncStates->updateSupportsHls(sourceId, supportsHls);
        co_await store;
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        syncDiag("sync",
                 QStringLiteral("%1: persist supportsHls skipped: %2").arg(sourceId, syncErrorText(error)));

    // Marks the end of the one-time steps, including any that were skipped. The loop spawned next
    // reports its own end through reactiveLoopFinished.
    Q_EMIT deferredFinished(sourceId);
    spawn(runReactiveBackfillLoop(input.profileId, sourceId), QStringLiteral("reactive TMDB back-fill"));
}

// Sends one chunk and has three ways to end. A reply gives its hits, an HTTP client error gives an
// empty optional so that the caller goes on with its next chunk, and any other error is rethrown
// and ends the caller's whole pass. An empty optional therefore means a failed request, not a
// reply without matches.
QCoro::Task<std::optional<TmdbHits>> SyncEnrichment::resolveChunk(QString profileId, QString sourceId,
                                                                  QJsonArray items, const char* step) {
    std::exception_ptr error;
    HttpResponse response;
    try {
        auto request = m_deps.backend->post(sourcePath(profileId, sourceId, "tmdb-resolve"),
                                            QJsonObject{{QStringLiteral("items"), items}}, backendOptions());
        response = co_await request;
    } catch (...) {
        error = std::current_exception();
    }
    HttpFailureParts parts;
    if (error && httpFailureParts(error, parts)) {
        syncDiag("sync", QStringLiteral("%1: %2 chunk failed: %3 (status=%4)")
                             .arg(sourceId, QLatin1String(step), parts.message, parts.status));
        co_return std::nullopt;
    }
    if (error)
        std::rethrow_exception(error);
    co_return TmdbResolveReply::hits(response.isJson ? response.json : QJsonValue());
}

// Looks up ids for films and series that have none. All chunks are resolved before the first
// write, so the write lock is not held during the lookups, and an error that escapes resolveChunk
// drops the hits gathered so far. Errors end here, which lets runDeferred and the reactive loop
// await this without a check.
QCoro::Task<void> SyncEnrichment::backfillTmdbIds(QString profileId, QString sourceId) {
    auto self = shared_from_this();
    std::exception_ptr error;
    try {
        auto read = m_deps.channels->nullTmdbChannels(sourceId);
        const std::vector<NullTmdbChannelRow> rows = co_await read;
        if (rows.empty())
            co_return;
        syncDiag("sync", QStringLiteral("%1: tmdb-resolve — %2 null-tmdb movie/series rows to backfill")
                             .arg(sourceId)
                             .arg(rows.size()));
        // Index 0 holds films and index 1 series, matching types below. They stay apart because
        // applyTmdbMatches takes one type per call and the push labels its items by type.
        TmdbHits hitsByType[2];
        const QString types[2] = {kMovie, kSeries};
        for (int t = 0; t < 2; ++t) {
            QJsonArray chunk;
            std::vector<QJsonArray> chunks;
            for (const auto& row : rows) {
                if (row.type != types[t])
                    continue;
                chunk.append(resolveItem(row));
                if (chunk.size() == kChunkSize) {
                    chunks.push_back(chunk);
                    chunk = QJsonArray();
                }
            }
            // The last, partly filled chunk. When the row count is an exact multiple of kChunkSize
            // the chunk is empty here and no empty request is sent.
            if (!chunk.isEmpty())
                chunks.push_back(chunk);
            for (const QJsonArray& items : chunks) {
                auto resolve = resolveChunk(profileId, sourceId, items, "tmdb-resolve");
                const std::optional<TmdbHits> hits = co_await resolve;
                if (!hits)
                    continue;
                TmdbResolveReply::merge(hitsByType[t], *hits);
            }
        }
        const size_t hitCount = hitsByType[0].size() + hitsByType[1].size();
        if (hitCount == 0) {
            syncDiag("sync",
                     QStringLiteral("%1: tmdb-resolve — 0 cache hits this sync (misses enqueued server-side, "
                                    "retry next sync)")
                         .arg(sourceId));
            co_return;
        }
        int written = 0;
        for (int t = 0; t < 2; ++t) {
            if (hitsByType[t].empty())
                continue;
            const auto channels = m_deps.channels;
            const TmdbHits& hits = hitsByType[t];
            const QString type = types[t];
            // The lock is taken anew for each type. The lambda's references point into this
            // coroutine's frame, so the task must be awaited before the iteration ends, as it is
            // just below.
            auto locked = m_deps.database->writeLock().protect([&]() -> QCoro::Task<int> {
                auto apply = channels->applyTmdbMatches(sourceId, hits, type);
                const int count = co_await apply;
                co_return count;
            });
            written += co_await locked;
        }
        syncDiag("sync", QStringLiteral("%1: tmdb-resolve — applied %2 tmdb_id (%3 resolved)")
                             .arg(sourceId)
                             .arg(written)
                             .arg(hitCount));
        // Comes after the local writes and is not awaited, so a slow or failed push does not hold
        // up or undo them.
        startCatalogPush(hitsByType[0], hitsByType[1], profileId, sourceId);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        syncDiag("sync", QStringLiteral("%1: tmdb backfill skipped: %2").arg(sourceId, syncErrorText(error)));
}

// Rechecks ids that are already stored. A hit with the same id is a confirmation and one with
// another id a correction; a row without a hit, or in a failed chunk, is left as it is. As in the
// backfill, writes begin once all chunks are done, and errors are logged here.
QCoro::Task<void> SyncEnrichment::validateExistingTmdbIds(QString profileId, QString sourceId) {
    auto self = shared_from_this();
    std::exception_ptr error;
    try {
        auto read = m_deps.channels->staleValidatedTmdbChannels(sourceId);
        const std::vector<ValidatableTmdbChannelRow> rows = co_await read;
        if (rows.empty())
            co_return;
        syncDiag("sync", QStringLiteral("%1: tmdb-validate — %2 rows with stale/absent tmdb_validated_at")
                             .arg(sourceId)
                             .arg(rows.size()));
        const QString types[2] = {kMovie, kSeries};
        TmdbHits confirmations[2];
        TmdbHits corrections[2];
        QJsonArray migrations;
        for (int t = 0; t < 2; ++t) {
            // Starts with one empty chunk so that back() is valid for the first row; a type
            // without rows leaves it empty, hence the check below. The pointers refer into rows,
            // which is const and outlives them.
            std::vector<std::vector<const ValidatableTmdbChannelRow*>> chunks(1);
            for (const auto& row : rows) {
                if (row.type != types[t])
                    continue;
                if (int(chunks.back().size()) == kChunkSize)
                    chunks.emplace_back();
                chunks.back().push_back(&row);
            }
            for (const auto& chunk : chunks) {
                if (chunk.empty())
                    continue;
                QJsonArray items;
                for (const auto* row : chunk) {
                    QJsonObject item = resolveItem(*row);
                    item.insert(QStringLiteral("current_tmdb_id"), row->currentTmdbId);
                    items.append(item);
                }
                auto resolve = resolveChunk(profileId, sourceId, items, "tmdb-validate");
                const std::optional<TmdbHits> hits = co_await resolve;
                if (!hits)
                    continue;
                // Lets the rows be walked in place of the hits, so a ref that was not asked for is
                // ignored. If a ref comes twice, the later hit replaces the earlier one.
                QHash<QString, TmdbResolveHit> byRef;
                for (const auto& [ref, hit] : *hits)
                    byRef.insert(ref, hit);
                for (const auto* row : chunk) {
                    const auto found = byRef.constFind(row->sourceLocalRef);
                    if (found == byRef.constEnd())
                        continue;
                    // For a film stored with id 100, a hit of 100 is a confirmation. A hit of 250
                    // is a correction and also adds a migration from 100 to 250 with type "movie".
                    if (found->tmdbId == row->currentTmdbId) {
                        TmdbResolveReply::merge(confirmations[t], {{row->sourceLocalRef, *found}});
                    } else {
                        TmdbResolveReply::merge(corrections[t], {{row->sourceLocalRef, *found}});
                        // A stored id of 0 or below is still corrected, but there is no usable old
                        // id to migrate from.
                        if (row->currentTmdbId >= 1) {
                            migrations.append(QJsonObject{{QStringLiteral("old_tmdb_id"), row->currentTmdbId},
                                                          {QStringLiteral("new_tmdb_id"), found->tmdbId},
                                                          {QStringLiteral("content_type"), row->type}});
                        }
                    }
                }
            }
        }
        const size_t correctionCount = corrections[0].size() + corrections[1].size();
        const size_t confirmationCount = confirmations[0].size() + confirmations[1].size();
        // Confirmations alone are enough to go on, because applyTmdbCorrections receives them too.
        if (correctionCount == 0 && confirmationCount == 0) {
            syncDiag(
                "sync",
                QStringLiteral("%1: tmdb-validate — 0 corrections, 0 confirmations this sync").arg(sourceId));
            co_return;
        }
        int touched = 0;
        for (int t = 0; t < 2; ++t) {
            if (corrections[t].empty() && confirmations[t].empty())
                continue;
            const auto channels = m_deps.channels;
            const QString type = types[t];
            const TmdbHits& confirmed = confirmations[t];
            const TmdbHits& corrected = corrections[t];
            auto locked = m_deps.database->writeLock().protect([&]() -> QCoro::Task<int> {
                auto apply = channels->applyTmdbCorrections(sourceId, confirmed, corrected, type);
                const int count = co_await apply;
                co_return count;
            });
            touched += co_await locked;
        }
        syncDiag("sync",
                 QStringLiteral("%1: tmdb-validate — %2 corrections, %3 confirmations, %4 rows touched")
                     .arg(sourceId)
                     .arg(correctionCount)
                     .arg(confirmationCount)
                     .arg(touched));
        // Confirmed ids are not pushed again. Corrections may exist without migrations, so the two
        // follow-ups are checked separately.
        if (correctionCount > 0)
            startCatalogPush(corrections[0], corrections[1], profileId, sourceId);
        if (!migrations.isEmpty())
            startHistoryMigration(migrations, profileId);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        syncDiag("sync", QStringLiteral("%1: tmdb-validate skipped: %2").arg(sourceId, syncErrorText(error)));
}

void SyncEnrichment::startCatalogPush(const TmdbHits& movies, const TmdbHits& series,
                                      const QString& profileId, const QString& sourceId) {
    // Built before spawning because the hits belong to the caller and may be gone when the push
    // runs.
    QJsonArray items = pushItems(movies, series);
    if (items.isEmpty())
        return;
    spawn(postBackfilledCatalog(m_deps.backend, sourcePath(profileId, sourceId, "user_catalog/sync_v3"),
                                std::move(items), sourceId),
          QStringLiteral("back-filled catalogue push"));
}

void SyncEnrichment::startHistoryMigration(QJsonArray migrations, const QString& profileId) {
    // The path names the profile alone, as a migration item carries an id and a type but no
    // source.
    spawn(postHistoryMigration(
              m_deps.backend, QStringLiteral("/profiles/%1/history/migrate-tmdb").arg(pathSegment(profileId)),
              std::move(migrations)),
          QStringLiteral("watch-history TMDB migration"));
}

// Probes the panel for its catch-up mode and sends the answer to the backend. It does nothing when
// the mode is already known, there is no panel host, or the sync supplied no stream to probe.
// Errors are not caught here; they reach runDeferred, which logs the step as skipped.
QCoro::Task<void> SyncEnrichment::detectAndPersistCatchupMode(EnrichmentInput input) {
    auto self = shared_from_this();
    const SyncCredentials& creds = input.credentials;
    if (creds.catchupUrlMode || creds.xtreamHost.isEmpty() || !input.catchupProbeStreamId)
        co_return;
    const QString streamId = *input.catchupProbeStreamId;
    XtreamClient client(creds.xtreamHost, creds.xtreamUsername, creds.xtreamPassword, m_deps.provider,
                        m_deps.clock);
    auto listingTask = client.getSimpleDataTable(streamId);
    const QJsonArray listing = co_await listingTask;
    // The probe is built from the stream's listings, so without them there is nothing to test and
    // no mode is posted.
    if (listing.isEmpty()) {
        syncDiag("sync", QStringLiteral("%1: catchup detection — no EPG listings for stream %2, skipping")
                             .arg(input.sourceId, streamId));
        co_return;
    }
    auto modeTask = client.detectCatchupURLMode(streamId, listing);
    const QString mode = co_await modeTask;
    auto post = m_deps.backend->post(sourcePath(input.profileId, input.sourceId, "catchup-mode"),
                                     QJsonObject{{QStringLiteral("mode"), mode}}, backendOptions());
    co_await post;
    syncDiag("sync", QStringLiteral("%1: detected catchup mode=%2 (persisted)").arg(input.sourceId, mode));
    // Reached after the post has succeeded, so listeners can count on the backend having accepted
    // the mode.
    Q_EMIT catchupModePersisted(input.sourceId);
}

// Gives an empty value when support is unknown, because there is no host or the login failed, and
// a definite answer once the panel has replied. The login error is absorbed here, so runDeferred's
// own handler is left with the timeout and other errors.
QCoro::Task<std::optional<bool>> SyncEnrichment::detectSupportsHls(SyncCredentials credentials,
                                                                   QString sourceId) {
    auto self = shared_from_this();
    if (credentials.xtreamHost.isEmpty())
        co_return std::nullopt;
    XtreamClient client(credentials.xtreamHost, credentials.xtreamUsername, credentials.xtreamPassword,
                        m_deps.provider, m_deps.clock);
    std::exception_ptr error;
    QJsonObject reply;
    try {
        auto auth = client.authenticate();
        reply = co_await auth;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        syncDiag("sync",
                 QStringLiteral("%1: HLS auth failed (sticky): %2").arg(sourceId, syncErrorText(error)));
        co_return std::nullopt;
    }
    const QJsonValue formats =
        reply.value(QLatin1String("user_info")).toObject().value(QLatin1String("allowed_output_formats"));
    // A missing "user_info" reads as an empty object and ends here as false, not as unknown. With
    // a list, ["ts", "m3u8"] gives true and ["ts"] gives false; the match is exact and
    // case-sensitive.
    if (!formats.isArray())
        co_return false;
    co_return formats.toArray().contains(QStringLiteral("m3u8"));
}

// Repeats the backfill up to kReactiveIterations times, for titles the server could not resolve at
// once. It sleeps before each round, the first included, because runDeferred has just made a pass
// of its own.
QCoro::Task<void> SyncEnrichment::runReactiveBackfillLoop(QString profileId, QString sourceId) {
    auto self = shared_from_this();
    for (int iteration = 1; iteration <= kReactiveIterations; ++iteration) {
        auto wait = m_deps.clock->sleep(kReactiveWait);
        co_await wait;
        // Checked after the sleep because self keeps the object alive while it waits. A disposed
        // engine is thus noticed at the next wake-up, and the loop ends without emitting
        // reactiveLoopFinished.
        if (m_disposed) {
            syncDiag(
                "sync",
                QStringLiteral("%1: reactive backfill stopped — its sync engine was disposed").arg(sourceId));
            co_return;
        }
        std::exception_ptr error;
        bool done = false;
        try {
            auto read = m_deps.channels->nullTmdbChannels(sourceId);
            const auto rows = co_await read;
            const qint64 remaining = qint64(rows.size());
            // The bound is inclusive: a count equal to kReactiveThreshold also ends the loop. The
            // rows are counted before the backfill, so the effect of one round shows in the next.
            if (remaining <= kReactiveThreshold) {
                syncDiag("sync",
                         QStringLiteral("%1: reactive backfill done — %2 null-tmdb rows remaining (below "
                                        "threshold %3) after %4 iterations")
                             .arg(sourceId)
                             .arg(remaining)
                             .arg(kReactiveThreshold)
                             .arg(iteration));
                done = true;
            } else {
                syncDiag("sync",
                         QStringLiteral("%1: reactive backfill iteration %2/%3 — %4 null-tmdb rows remaining")
                             .arg(sourceId)
                             .arg(iteration)
                             .arg(kReactiveIterations)
                             .arg(remaining));
                auto backfill = backfillTmdbIds(profileId, sourceId);
                co_await backfill;
            }
        } catch (...) {
            error = std::current_exception();
        }
        // A failed read uses up its round, but done stays false and the loop goes on after the
        // next wait.
        if (error) {
            syncDiag("sync", QStringLiteral("%1: reactive backfill iteration %2 failed: %3")
                                 .arg(sourceId)
                                 .arg(iteration)
                                 .arg(syncErrorText(error)));
        }
        if (done) {
            Q_EMIT reactiveLoopFinished(sourceId);
            co_return;
        }
    }
    syncDiag("sync",
             QStringLiteral("%1: reactive backfill loop exhausted — %2 iterations done, some rows may remain "
                            "null (TMDB-unmatchable or still in server queue)")
                 .arg(sourceId)
                 .arg(kReactiveIterations));
    // Also emitted when the rounds run out, so listeners learn that the loop has ended, not that
    // all ids were found.
    Q_EMIT reactiveLoopFinished(sourceId);
}

}  // namespace tavix
