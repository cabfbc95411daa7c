#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/cancel_token.h"
#include "base/config/app_config.h"
#include "base/time/clock.h"
#include "core/sync/sync_credentials.h"
#include "core/sync/sync_stopwatch.h"
#include "core/xtream/xtream_payload.h"
#include "core/xtream/xtream_v3_parse_result.h"
#include "data/local/repositories/diff_stats.h"
#include "models/sync_progress.h"
#include "models/sync_result.h"

namespace tavix {

class AppDatabase;
class HttpClient;
class ListingDigestCache;
struct ListingDigestRecord;
class LocalCategoryRepository;
class LocalChannelRepository;
class LocalSourceSyncStateRepository;
class SyncEnrichment;
struct EnrichmentInput;
struct M3uPlaylistStreamStats;

// The sync engine: turns one provider source of a profile into catalogue rows.
// It fetches the source's credentials from the backend, downloads the panel's
// six listings (or the playlist), parses them on a worker, drops the channels
// the profile hid, applies the rows under the database's write lock, tells the
// backend which TMDB-matched titles the source holds and records the sync.
// Progress of every sync goes out through progress(); listeners filter by
// source. One engine serves the whole run; it keeps no per-source state in
// memory. An Xtream sync that completes leaves a digest of what it read
// (ListingDigestCache) and, when that repeats what the sync before it read,
// of the rows it left; the next sync that downloads the same listings and
// finds the same rows records itself without parsing or writing anything.
class SyncOrchestratorV3 : public QObject, public std::enable_shared_from_this<SyncOrchestratorV3> {
    Q_OBJECT
public:
    struct Dependencies {
        // Relative backend paths; carries the token.
        std::shared_ptr<HttpClient> backend;
        // Absolute provider addresses; never sees the backend's token.
        std::shared_ptr<HttpClient> provider;
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<LocalChannelRepository> channels;
        std::shared_ptr<LocalCategoryRepository> categories;
        std::shared_ptr<LocalSourceSyncStateRepository> syncStates;
        std::shared_ptr<Clock> clock;
        // Started after each successful full sync; none: no enrichment.
        std::shared_ptr<SyncEnrichment> enrichment;
        // Called inside the apply's transaction after each step ("rows",
        // "categories", "links", "mark"); for tests that stop a sync there.
        std::function<void(const QString& step)> applyStepHook;
        // What one provider download of a sync may cost.
        struct Limits {
            qint64 playlistMaxBytes = AppConfig::kDefaultPlaylistMaxBytes;
            qint64 listingMaxBytes = AppConfig::kDefaultListingMaxBytes;
            // From start to end; none: the provider client's own limit.
            std::optional<std::chrono::milliseconds> deadline;
            // The most of a playlist's download that waits for its reader;
            // the download is held back beyond it.
            qint64 playlistQueuedBytes = 4 * 1024 * 1024;
        };
        Limits limits;
        // Told what each playlist read held, successful or not; for the
        // bench and for tests that watch the memory a read takes.
        std::function<void(const M3uPlaylistStreamStats&)> playlistStreamed;
        // Where each Xtream source's listing digest is kept (see
        // ListingDigestCache); empty: the database's syncDigestFolder().
        QString digestFolder;
        // Without digests every sync parses and applies its listings.
        bool listingDigests = true;
    };

    static constexpr std::chrono::milliseconds kProviderTimeout{30000};
    static constexpr std::chrono::milliseconds kBackendTimeout{10000};
    static constexpr std::chrono::milliseconds kPushTimeout{30000};
    static constexpr std::chrono::milliseconds kHeartbeat{10000};
    static constexpr int kXtreamActions = 6;

    explicit SyncOrchestratorV3(Dependencies deps, QObject* parent = nullptr);
    ~SyncOrchestratorV3() override;

    // A full sync. Throws the error that stopped it: a cancel (the HTTP
    // client's cancelled request or a checkpoint's CancelledError), a
    // SyncFailure, or any other error. Without a token it cannot be cancelled.
    QCoro::Task<SyncResult> syncSource(QString sourceId, std::optional<CancelToken> cancel,
                                       QString profileId);

    // Fetches only the channels of the given local categories of an Xtream
    // source and adds them without deleting anything; an M3U source gets a
    // full sync instead.
    QCoro::Task<SyncResult> syncCategories(QSet<QString> localCategoryIds, QString profileId,
                                           QString sourceId);

    // Closes the progress stream; later events are dropped.
    void dispose();
    bool isDisposed() const { return m_disposed; }

    const std::shared_ptr<Clock>& clock() const { return m_deps.clock; }
    const std::shared_ptr<SyncEnrichment>& enrichment() const { return m_deps.enrichment; }

Q_SIGNALS:
    // Every event of every sync, unthrottled.
    void progress(const tavix::SyncProgressEvent& event);

private:
    // The sync-state record a full sync commits with its rows.
    struct SyncMark {
        std::chrono::nanoseconds duration;
        qint64 items = 0;
    };
    struct XtreamDownload {
        XtreamPayload payload;
    };

    void emitEvent(const QString& sourceId, SyncPhase phase, const SyncStopwatch& watch,
                   std::optional<qint64> processed = std::nullopt, std::optional<qint64> total = std::nullopt,
                   std::optional<QString> message = std::nullopt);
    TimerHandle startHeartbeat(const QString& sourceId, SyncPhase phase, const SyncStopwatch& watch);

    QCoro::Task<SyncResult> runFullSync(QString sourceId, std::optional<CancelToken> cancel,
                                        QString profileId);
    QCoro::Task<SyncResult> runPartialSync(QSet<QString> localCategoryIds, QString profileId,
                                           QString sourceId, const SyncStopwatch& watch);
    QCoro::Task<SyncCredentials> fetchCredentials(QString profileId, QString sourceId,
                                                  std::optional<CancelToken> cancel);
    // Downloads the playlist and reads it into rows as it arrives; starts the
    // parse phase's heartbeat once the body is complete.
    // `bytesDigest`: given, gets a digest of the bytes as they came.
    QCoro::Task<XtreamV3ParseResult> downloadAndReadM3u(SyncCredentials creds, QString sourceId,
                                                        std::optional<CancelToken> cancel,
                                                        const SyncStopwatch& watch, TimerHandle& heartbeat,
                                                        QByteArray* bytesDigest = nullptr);
    QCoro::Task<XtreamDownload> downloadAll(SyncCredentials creds, QString sourceId,
                                            std::optional<CancelToken> cancel, const SyncStopwatch& watch);
    QCoro::Task<QByteArray> fetchAction(QString address, QString action, QString sourceId,
                                        std::optional<CancelToken> cancel, const SyncStopwatch& watch,
                                        std::shared_ptr<int> finished);
    QCoro::Task<QJsonValue> fetchProviderJson(QString address, QString action);
    // Fails the sync when a type the source holds came back empty.
    QCoro::Task<void> refuseVanishedTypes(const XtreamV3ParseResult& parsed, QString sourceId);
    QCoro::Task<QSet<QString>> fetchHiddenCategoryIds(QString profileId);
    // `fingerprint`: given, receives the source's catalogue digest as the
    // apply's transaction leaves it.
    QCoro::Task<DiffStats> applyToDb(XtreamV3ParseResult parsed, QString sourceId, bool skipDeletes,
                                     std::optional<SyncMark> mark, QByteArray* fingerprint = nullptr);
    // Whether the source's rows are still those `record` describes; then
    // records the sync as done, in one transaction with that check.
    QCoro::Task<bool> markIfUnchanged(const ListingDigestRecord& record, QString sourceId, SyncMark mark);
    // When `listings` repeat those of the source's record in `cache` and its rows
    // are still those the record describes, records the sync as done without
    // applying anything and answers its result. `repeated` gets whether the
    // listings repeat.
    QCoro::Task<std::optional<SyncResult>> endIfUnchanged(std::shared_ptr<const ListingDigestCache> cache,
                                                          SyncCredentials creds, QByteArray listings,
                                                          QString sourceId, QString profileId,
                                                          SyncStopwatch& watch, qint64 stepStart,
                                                          TimerHandle& heartbeat, bool* repeated);
    std::shared_ptr<const ListingDigestCache> digestCache() const;
    void startCatalogPush(QJsonArray items, const QString& profileId, const QString& sourceId);
    // The end of a completed full sync, applied or skipped: the deferred
    // enrichment, then the Complete event with the result.
    void completeSync(const SyncCredentials& creds, std::optional<QString> catchupProbeStreamId,
                      const QString& profileId, const QString& sourceId, const SyncStopwatch& watch,
                      const SyncResult& result);

    QString xtreamAddress(const SyncCredentials& creds, const QString& action) const;
    std::optional<std::chrono::milliseconds> downloadDeadline() const;
    int currentYear() const;

    Dependencies m_deps;
    bool m_disposed = false;
};

}  // namespace tavix
