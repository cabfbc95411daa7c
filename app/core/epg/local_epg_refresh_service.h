#pragma once

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/epg/epg_decompressor.h"
#include "core/epg/epg_ingest.h"
#include "core/xtream/xtream_panel_credentials.h"

namespace tavix {

class AppDatabase;
class Clock;
class EpgBatchQueue;
class HttpClient;
class LocalEpgRepository;
class PreferenceStore;

// Keeps each source's programme guide in the local catalogue fresh: decides
// whether a refresh is due, downloads the guide (the source's own address,
// else its Xtream panel's export), unpacks and parses it on a worker, writes
// the programmes under the database's write lock, drops the source's
// programmes outside the new guide's span, records the time and tells the
// live views. A run never fails to its caller: every failure ends it with a
// console line and leaves the stored guide as it was.
//
// Guides come through the provider client given here, which carries no
// backend token and has no say in the backend's health; an answer that a
// response store served in place of the guide host is taken as a failure.
//
// Lives on one event loop and must outlive the runs it started.
class LocalEpgRefreshService : public QObject {
    Q_OBJECT
public:
    static constexpr auto kLastRefreshKeyPrefix = "tavix.epg.last_refresh_ms.";
    // What the guide last stored for a source was: its file's digest, the
    // stored programmes' fingerprint after its write, the host's validators.
    static constexpr auto kStoredGuideKeyPrefix = "tavix.epg.stored_guide.";
    static constexpr std::chrono::milliseconds kRefreshInterval{21600000};
    static constexpr std::chrono::seconds kDownloadTimeout{60};
    static constexpr qsizetype kWriteBatch = 1000;
    static constexpr int kMaxConcurrentParses = 2;
    // Batches the parser may run ahead of the database.
    static constexpr qsizetype kQueuedBatches = 4;

    using GuideAddressLookup = std::function<QCoro::Task<std::optional<QString>>(QString sourceId)>;
    using CredentialsLookup = std::function<QCoro::Task<std::optional<XtreamPanelCredentials>>(
        QString profileId, QString sourceId)>;
    using AfterRefresh = std::function<QCoro::Task<void>()>;

    struct Dependencies {
        // The source's own guide address, or none.
        GuideAddressLookup guideAddress;
        // The source's panel account, or none.
        CredentialsLookup credentials;
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<LocalEpgRepository> repository;
        // The client for provider hosts (makeProviderClient).
        std::shared_ptr<HttpClient> httpClient;
        std::shared_ptr<PreferenceStore> preferences;
        std::shared_ptr<Clock> clock;
        // Where guides are downloaded to before they are read: a folder of
        // the app's own (made owner-only), never the shared temporary folder.
        // Files left there by a run that was killed are removed when the
        // service is made.
        QString spoolFolder;
        // Awaited after each refresh that stored programmes; may be empty.
        AfterRefresh afterRefresh;
        qint64 maxUnpackedBytes = EpgDecompressor::kDefaultMaxBytes;
        int maxConcurrentParses = kMaxConcurrentParses;
        // Runs on the worker right before a guide is parsed (for tests).
        std::function<void(const QString& sourceId)> beforeParse;
        // Awaited inside the guide's write after each batch, with the rows
        // written so far (for tests; it must not write to the database).
        std::function<QCoro::Task<void>(QString sourceId, qint64 written)> afterBatch;
    };

    explicit LocalEpgRefreshService(Dependencies dependencies, QObject* parent = nullptr);
    ~LocalEpgRefreshService() override;

    // Refreshes the source's guide unless it was refreshed less than six
    // hours ago (`force` skips that rule). While a run for the source is in
    // progress a call joins it, whatever its `force`. Never throws.
    QCoro::Task<void> refreshIfNeeded(QString sourceId, QString profileId, bool force = false);

    bool isRefreshing(const QString& sourceId) const { return m_inFlight.contains(sourceId); }
    // The failure that ended the source's latest refresh (its log line), or
    // none when that run stored a guide or skipped by the due rule.
    std::optional<QString> lastFailure(const QString& sourceId) const;

    // "tavix.epg.last_refresh_ms." + source id
    static QString lastRefreshKey(const QString& sourceId);
    // "tavix.epg.stored_guide." + source id
    static QString storedGuideKey(const QString& sourceId);
    // The panel's guide export for an account, or none when a part is empty.
    static std::optional<QString> panelGuideAddress(const XtreamPanelCredentials& credentials);

Q_SIGNALS:
    // A refresh stored programmes for the source; live views reload.
    void guideRefreshed(const QString& sourceId);

private:
    class RunGate;

    QCoro::Task<void> runAndRelease(QString sourceId, QString profileId, bool force,
                                    std::shared_ptr<RunGate> gate);
    QCoro::Task<void> runRefresh(QString sourceId, QString profileId, bool force);
    QCoro::Task<std::optional<QString>> resolveAddress(QString sourceId, QString profileId);
    struct WriteOutcome {
        // The guide was stored; false after any failure (already reported).
        bool written = false;
        qint64 programmeCount = 0;
        // The stored programmes' fingerprint right after the write.
        QString fingerprint;
    };

    // Writes the guide's rows as the parser hands them on, starting with
    // `first`, then prunes; reports every failure itself.
    QCoro::Task<WriteOutcome> writeStreamed(QString sourceId, qint64 downloadedBytes, qint64 startedMs,
                                            std::vector<LocalEpgProgramsCompanion> first,
                                            std::shared_ptr<EpgBatchQueue> queue,
                                            QFuture<EpgIngestResult> ingest);
    void reportIngest(const QString& sourceId, const EpgIngestResult& result, qint64 downloadedBytes,
                      qint64 startedMs) const;
    bool isDue(const QString& sourceId) const;
    // Logs a line that ends a refresh in failure and keeps it (lastFailure).
    void fail(const QString& sourceId, const QString& text) const;

    Dependencies m_deps;
    QThreadPool m_parsePool;
    QHash<QString, std::shared_ptr<RunGate>> m_inFlight;
    mutable QHash<QString, QString> m_lastFailure;
};

}  // namespace tavix
