#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "core/sync/sync_credentials.h"
#include "data/local/repositories/tmdb_resolve_hit.h"

namespace tavix {

class AppDatabase;
class HttpClient;
class LocalChannelRepository;
class LocalSourceSyncStateRepository;

// What a finished full sync hands to its enrichment.
struct EnrichmentInput {
    SyncCredentials credentials;
    // The first live stream with an archive (categories in order of first
    // appearance, rows in reply order); none for M3U or when nothing to probe.
    std::optional<QString> catchupProbeStreamId;
    QString profileId;
    QString sourceId;
};

// Fills in what a provider catalogue does not carry, after a full sync and
// without ever failing it: TMDB ids for films and series (back-fill through
// the backend's resolver, 1000 titles per request), a weekly re-check of the
// stored ids (confirmations, corrections and the watch-history migration),
// the catch-up address mode and whether the panel serves HLS. Then a few
// further back-fills while the resolver works through titles it did not know.
// Every failure ends only its own step with one console line.
class SyncEnrichment : public QObject, public std::enable_shared_from_this<SyncEnrichment> {
    Q_OBJECT
public:
    struct Dependencies {
        std::shared_ptr<HttpClient> backend;
        std::shared_ptr<HttpClient> provider;
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<LocalChannelRepository> channels;
        std::shared_ptr<LocalSourceSyncStateRepository> syncStates;
        std::shared_ptr<Clock> clock;
    };

    static constexpr int kChunkSize = 1000;
    static constexpr int kReactiveThreshold = 100;
    static constexpr int kReactiveIterations = 5;
    static constexpr std::chrono::milliseconds kReactiveWait{300000};
    static constexpr std::chrono::milliseconds kCatchupWait{15000};
    static constexpr std::chrono::milliseconds kHlsWait{10000};
    static constexpr std::chrono::milliseconds kRequestTimeout{30000};

    explicit SyncEnrichment(Dependencies deps, QObject* parent = nullptr);
    ~SyncEnrichment() override;

    // Back-fill, validation, catch-up mode, HLS flag, then starts the reactive
    // loop without waiting for it. Never throws.
    QCoro::Task<void> runDeferred(EnrichmentInput input);

    QCoro::Task<void> backfillTmdbIds(QString profileId, QString sourceId);
    QCoro::Task<void> validateExistingTmdbIds(QString profileId, QString sourceId);
    // Throws; the caller writes the failure.
    QCoro::Task<void> detectAndPersistCatchupMode(EnrichmentInput input);
    // Null when the panel could not be asked (no host, failed sign-in).
    QCoro::Task<std::optional<bool>> detectSupportsHls(SyncCredentials credentials, QString sourceId);
    QCoro::Task<void> runReactiveBackfillLoop(QString profileId, QString sourceId);

    // The engine that owns this enrichment is gone: a reactive loop ends at its
    // next wake instead of asking the backend again with the old clients.
    void dispose() { m_disposed = true; }
    bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    // After the HLS flag step of runDeferred; the reactive loop may go on.
    void deferredFinished(const QString& sourceId);
    void reactiveLoopFinished(const QString& sourceId);
    // The backend now holds the source's catch-up mode: a source list read
    // before it lacks the mode, and so every channel of it lacks timeshift.
    void catchupModePersisted(const QString& sourceId);

private:
    // One tmdb-resolve request; none after an HTTP failure (logged under
    // `step`, the chunk is skipped), other failures propagate.
    QCoro::Task<std::optional<TmdbHits>> resolveChunk(QString profileId, QString sourceId, QJsonArray items,
                                                      const char* step);
    void startCatalogPush(const TmdbHits& movies, const TmdbHits& series, const QString& profileId,
                          const QString& sourceId);
    void startHistoryMigration(QJsonArray migrations, const QString& profileId);

    Dependencies m_deps;
    bool m_disposed = false;
};

}  // namespace tavix
