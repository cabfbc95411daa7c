#include "core/epg/local_epg_refresh_service.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <coroutine>
#include <exception>
#include <stdexcept>
#include <vector>

#include <qcoro/qcorofuture.h>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "base/memory/freed_heap.h"
#include "base/storage/preference_store.h"
#include "base/storage/private_files.h"
#include "base/time/clock.h"
#include "core/api/http_client.h"
#include "core/api/request_error.h"
#include "core/epg/epg_batch_queue.h"
#include "core/epg/epg_ingest.h"
#include "core/xtream/xtream_url_builder.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_epg_repository.h"

namespace tavix {

namespace {

// The parse and the write free hundreds of MB in their threads' arenas as
// they go. Once they are over, on every way out, that memory goes back to
// the system instead of staying resident for the rest of the run.
struct FreedHeapRelease {
    FreedHeapRelease() = default;
    FreedHeapRelease(const FreedHeapRelease&) = delete;
    FreedHeapRelease& operator=(const FreedHeapRelease&) = delete;
    ~FreedHeapRelease() { releaseFreedHeapInBackground(); }
};

// Guide downloads are named from this template (QTemporaryFile: private to
// the owner, removed once parsed) inside the spool folder.
const QString kSpoolTemplate = QStringLiteral("tavix-guide-XXXXXX");
constexpr auto kSpoolPattern = "tavix-guide-*";

constexpr auto kEpgRefreshTag = "local_epg_refresh";

void line(const QString& sourceId, const QString& text) {
    diag(kEpgRefreshTag).noquote() << redactSecrets(sourceId + text);
}

// The guide file's digest in hex; empty when it cannot be read.
QString fileDigest(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// What a source's stored guide was fetched as: its file's digest, the
// stored programmes' fingerprint right after its write, and the host's
// validators of it with the digest of the address they came from (which may
// hold the panel's password). Kept as JSON in the preferences; anything
// unreadable reads as nothing kept.
struct StoredGuide {
    QString digest;
    QString programmes;
    QByteArray etag;
    QByteArray lastModified;
    QString address;

    static QString addressDigest(const QString& address) {
        return QString::fromLatin1(
            QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Blake2b_256).toHex());
    }

    QString toText() const {
        const QJsonObject object{{QStringLiteral("digest"), digest},
                                 {QStringLiteral("programmes"), programmes},
                                 {QStringLiteral("etag"), QString::fromLatin1(etag)},
                                 {QStringLiteral("lastModified"), QString::fromLatin1(lastModified)},
                                 {QStringLiteral("address"), address}};
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    static std::optional<StoredGuide> fromText(const QString& text) {
        const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
        StoredGuide kept;
        kept.digest = object.value(QLatin1String("digest")).toString();
        kept.programmes = object.value(QLatin1String("programmes")).toString();
        kept.etag = object.value(QLatin1String("etag")).toString().toLatin1();
        kept.lastModified = object.value(QLatin1String("lastModified")).toString().toLatin1();
        kept.address = object.value(QLatin1String("address")).toString();
        if (kept.digest.isEmpty() || kept.programmes.isEmpty())
            return std::nullopt;
        return kept;
    }
};

// Whether the source's stored programmes are still as the refresh that
// stored `kept` left them.
QCoro::Task<bool> programmesAsLeft(const LocalEpgRepository& repository, QString sourceId, StoredGuide kept) {
    auto reading = repository.storedFingerprint(sourceId);
    const QString stored = co_await reading;
    co_return stored == kept.programmes;
}

QString errorText(const std::exception& error) {
    if (const auto* request = dynamic_cast<const RequestError*>(&error))
        return request->message();
    return QString::fromUtf8(error.what());
}

// Ends the guide's write transaction when the document fails after some of
// its batches were written: they are rolled back.
class AbandonedGuide : public std::exception {
public:
    const char* what() const noexcept override { return "the guide could not be read to its end"; }
};

QString percentEncoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

// Completion of one run that any number of callers await; waiters resume
// from the event loop, never inside complete().
class LocalEpgRefreshService::RunGate {
public:
    void complete() {
        m_done = true;
        std::vector<std::coroutine_handle<>> waiters;
        waiters.swap(m_waiters);
        for (std::coroutine_handle<> waiter : waiters) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
    }

    // Not an aggregate, and always awaited by name: g++ 12 destroys an
    // aggregate temporary of a co_await expression twice (once when the
    // caller suspends, once after it resumes), which released the gate one
    // time too many and freed it while callers still held it.
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<RunGate> gate) : m_gate(std::move(gate)) {}
        bool await_ready() const noexcept { return m_gate->m_done; }
        void await_suspend(std::coroutine_handle<> waiter) { m_gate->m_waiters.push_back(waiter); }
        void await_resume() const noexcept {}

    private:
        std::shared_ptr<RunGate> m_gate;
    };

private:
    bool m_done = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

LocalEpgRefreshService::LocalEpgRefreshService(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)) {
    m_parsePool.setMaxThreadCount(qMax(1, m_deps.maxConcurrentParses));
    if (!private_files::ensureSubFolder(m_deps.spoolFolder)) {
        diagWarning("epg") << "could not create the guide download folder" << m_deps.spoolFolder;
        return;
    }
    // Downloads of a run that was killed mid-refresh; the folder is ours alone.
    const QDir spool(m_deps.spoolFolder);
    for (const QString& name : spool.entryList({QLatin1String(kSpoolPattern)}, QDir::Files | QDir::Hidden))
        QFile::remove(spool.filePath(name));
}

LocalEpgRefreshService::~LocalEpgRefreshService() {
    m_parsePool.waitForDone();
}

QString LocalEpgRefreshService::lastRefreshKey(const QString& sourceId) {
    return QLatin1String(kLastRefreshKeyPrefix) + sourceId;
}

QString LocalEpgRefreshService::storedGuideKey(const QString& sourceId) {
    return QLatin1String(kStoredGuideKeyPrefix) + sourceId;
}

std::optional<QString> LocalEpgRefreshService::panelGuideAddress(const XtreamPanelCredentials& credentials) {
    if (credentials.xtreamHost.isEmpty() || credentials.xtreamUsername.isEmpty() ||
        credentials.xtreamPassword.isEmpty())
        return std::nullopt;
    return XtreamUrlBuilder::normaliseHost(credentials.xtreamHost) + QStringLiteral("/xmltv.php?username=") +
           percentEncoded(credentials.xtreamUsername) + QStringLiteral("&password=") +
           percentEncoded(credentials.xtreamPassword);
}

void LocalEpgRefreshService::fail(const QString& sourceId, const QString& text) const {
    line(sourceId, text);
    m_lastFailure.insert(sourceId, redactSecrets(sourceId + text));
}

std::optional<QString> LocalEpgRefreshService::lastFailure(const QString& sourceId) const {
    const auto found = m_lastFailure.constFind(sourceId);
    return found == m_lastFailure.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<void> LocalEpgRefreshService::refreshIfNeeded(QString sourceId, QString profileId, bool force) {
    std::shared_ptr<RunGate> gate = m_inFlight.value(sourceId);
    if (!gate) {
        gate = std::make_shared<RunGate>();
        m_inFlight.insert(sourceId, gate);
        spawn(runAndRelease(sourceId, profileId, force, gate), QStringLiteral("guide refresh"));
    }
    RunGate::Awaiter finished(std::move(gate));
    co_await finished;
}

QCoro::Task<void> LocalEpgRefreshService::runAndRelease(QString sourceId, QString profileId, bool force,
                                                        std::shared_ptr<RunGate> gate) {
    m_lastFailure.remove(sourceId);
    try {
        auto run = runRefresh(sourceId, profileId, force);
        co_await run;
    } catch (const std::exception& error) {
        fail(sourceId, QStringLiteral(": refresh failed: ") + errorText(error));
    } catch (...) {
        fail(sourceId, QStringLiteral(": refresh failed"));
    }
    if (m_inFlight.value(sourceId) == gate)
        m_inFlight.remove(sourceId);
    gate->complete();
}

bool LocalEpgRefreshService::isDue(const QString& sourceId) const {
    const std::optional<QString> stored = m_deps.preferences->getString(lastRefreshKey(sourceId));
    if (!stored)
        return true;
    bool ok = false;
    const qint64 mark = stored->trimmed().toLongLong(&ok);
    if (!ok)
        return true;
    const qint64 age = m_deps.clock->nowMs() - mark;
    if (age >= kRefreshInterval.count())
        return true;
    line(sourceId, QStringLiteral(": skip — last refresh %1m ago").arg(age / 60000));
    return false;
}

QCoro::Task<std::optional<QString>> LocalEpgRefreshService::resolveAddress(QString sourceId,
                                                                           QString profileId) {
    std::optional<XtreamPanelCredentials> credentials;
    if (m_deps.credentials) {
        try {
            auto lookup = m_deps.credentials(profileId, sourceId);
            credentials = co_await lookup;
        } catch (const std::exception& error) {
            fail(sourceId, QStringLiteral(": Xtream credentials unavailable: ") + errorText(error));
        }
    }

    std::optional<QString> custom;
    if (m_deps.guideAddress) {
        try {
            auto lookup = m_deps.guideAddress(sourceId);
            custom = co_await lookup;
        } catch (const std::exception& error) {
            fail(sourceId, QStringLiteral(": guide address unavailable: ") + errorText(error));
        }
    }
    if (custom && !custom->trimmed().isEmpty()) {
        line(sourceId, QStringLiteral(": using custom epg_url"));
        co_return custom->trimmed();
    }
    if (credentials) {
        std::optional<QString> panel = panelGuideAddress(*credentials);
        if (panel)
            co_return panel;
    }
    co_return std::nullopt;
}

QCoro::Task<void> LocalEpgRefreshService::runRefresh(QString sourceId, QString profileId, bool force) {
    if (!force && !isDue(sourceId))
        co_return;

    auto addressLookup = resolveAddress(sourceId, profileId);
    const std::optional<QString> address = co_await addressLookup;
    if (!address) {
        line(sourceId, QStringLiteral(": skip — no custom epg_url and no Xtream credentials"));
        co_return;
    }

    Clock& clock = *m_deps.clock;
    const qint64 startedMs = clock.nowMs();

    // What the guide stored last time was, so that the host can answer
    // "not modified" and a guide byte for byte the same is not read again.
    const std::optional<StoredGuide> kept =
        StoredGuide::fromText(m_deps.preferences->getString(storedGuideKey(sourceId)).value_or(QString()));
    const auto skipAsStored = [&](const QString& why) -> QCoro::Task<void> {
        auto mark = m_deps.preferences->setString(lastRefreshKey(sourceId), QString::number(clock.nowMs()));
        co_await mark;
        line(sourceId, QStringLiteral(": complete in %1ms — %2, nothing to parse or write")
                           .arg(clock.nowMs() - startedMs)
                           .arg(why));
    };
    // Validators go back only to the address that gave them.
    const QString addressDigest = StoredGuide::addressDigest(*address);
    bool conditional =
        kept && kept->address == addressDigest && (!kept->etag.isEmpty() || !kept->lastModified.isEmpty());

    // The download goes to a file piece by piece as it arrives: a guide is
    // never whole in memory, packed or not. Its size is bounded like the
    // unpacked document's.
    std::shared_ptr<QTemporaryFile> file;
    const qint64 maxBytes = m_deps.maxUnpackedBytes;
    HttpResponse response;
    for (;;) {
        file = std::make_shared<QTemporaryFile>(QDir(m_deps.spoolFolder).filePath(kSpoolTemplate));
        if (!file->open()) {
            fail(sourceId, QStringLiteral(": XMLTV fetch failed: cannot create the download file: ") +
                               file->errorString());
            co_return;
        }
        bool notModified = false;
        try {
            RequestOptions options;
            options.sendTimeout = kDownloadTimeout;
            options.receiveTimeout = kDownloadTimeout;
            if (conditional && !kept->etag.isEmpty())
                options.headers.append({QByteArrayLiteral("If-None-Match"), kept->etag});
            else if (conditional)
                options.headers.append({QByteArrayLiteral("If-Modified-Since"), kept->lastModified});
            HttpClient::BodySink sink = [file](QByteArrayView piece) {
                if (file->write(piece.data(), piece.size()) != piece.size())
                    throw std::runtime_error("cannot write the guide download: " +
                                             file->errorString().toStdString());
            };
            auto download = m_deps.httpClient->download(*address, sink, options, maxBytes);
            response = co_await download;
            if (response.servedFromStore()) {
                fail(sourceId, QStringLiteral(": XMLTV fetch failed: the guide host did not answer (stored "
                                              "copy refused)"));
                co_return;
            }
            if (!file->flush())
                throw std::runtime_error("cannot write the guide download: " +
                                         file->errorString().toStdString());
        } catch (const RequestError& error) {
            notModified = conditional && error.response() && error.response()->status == 304;
            if (!notModified) {
                fail(sourceId, QStringLiteral(": XMLTV fetch failed: ") + errorText(error));
                co_return;
            }
        } catch (const std::exception& error) {
            fail(sourceId, QStringLiteral(": XMLTV fetch failed: ") + errorText(error));
            co_return;
        }
        if (!notModified)
            break;
        auto checking = programmesAsLeft(*m_deps.repository, sourceId, *kept);
        if (co_await checking) {
            auto skipping = skipAsStored(QStringLiteral("the guide host has nothing newer"));
            co_await skipping;
            co_return;
        }
        // The host's copy is the stored one, but the stored programmes have
        // changed since: the guide is fetched whole to write it again.
        conditional = false;
    }
    const qint64 downloadedBytes = file->size();
    if (downloadedBytes == 0) {
        fail(sourceId, QStringLiteral(": empty XMLTV response, skip"));
        co_return;
    }
    line(sourceId, QStringLiteral(": XMLTV downloaded %1 bytes in %2ms")
                       .arg(downloadedBytes)
                       .arg(clock.nowMs() - startedMs));
    const FreedHeapRelease releaseAfterIngest;

    // A guide byte for byte the one stored last time, over programmes still
    // as that refresh left them, would write the same rows again: the parse
    // reads nothing but the file.
    StoredGuide fetched;
    auto digesting = QtConcurrent::run(&m_parsePool, [file] { return fileDigest(file->fileName()); });
    fetched.digest = co_await digesting;
    fetched.etag = response.header("etag");
    fetched.lastModified = response.header("last-modified");
    fetched.address = addressDigest;
    if (kept && !fetched.digest.isEmpty() && kept->digest == fetched.digest) {
        auto checking = programmesAsLeft(*m_deps.repository, sourceId, *kept);
        if (co_await checking) {
            if (fetched.etag != kept->etag || fetched.lastModified != kept->lastModified ||
                fetched.address != kept->address) {
                fetched.programmes = kept->programmes;
                auto keep = m_deps.preferences->setString(storedGuideKey(sourceId), fetched.toText());
                co_await keep;
            }
            auto skipping = skipAsStored(QStringLiteral("the same guide as stored"));
            co_await skipping;
            co_return;
        }
    }
    // Whatever this run writes, the guide stored before is no longer known
    // to be whole once it starts.
    auto forget = m_deps.preferences->remove(storedGuideKey(sourceId));
    co_await forget;

    const auto beforeParse = m_deps.beforeParse;
    const QString path = file->fileName();
    // Rows go from the parser to the database in batches as they are read;
    // the queue between them bounds what waits in memory. The file stays
    // until the worker is done with it.
    auto queue = std::make_shared<EpgBatchQueue>(kQueuedBatches);
    QFuture<EpgIngestResult> ingest =
        QtConcurrent::run(&m_parsePool, [file, path, sourceId, maxBytes, beforeParse, queue] {
            // The consumer learns the end of the rows from the queue, on
            // every way out of here.
            const std::unique_ptr<EpgBatchQueue, void (*)(EpgBatchQueue*)> closer(
                queue.get(), [](EpgBatchQueue* q) { q->close(); });
            if (beforeParse)
                beforeParse(sourceId);
            return EpgIngest::streamFile(path, sourceId, maxBytes, kWriteBatch,
                                         [&queue](std::vector<LocalEpgProgramsCompanion>&& batch) {
                                             if (!queue->push(std::move(batch)))
                                                 throw std::runtime_error("the guide's write has stopped");
                                         });
        });

    auto awaitFirst = queue->next();
    std::optional<EpgBatchQueue::Batch> first = co_await awaitFirst;
    if (!first) {
        // Failed, or read to its end without a programme: nothing to write.
        const EpgIngestResult result = co_await ingest;
        reportIngest(sourceId, result, downloadedBytes, startedMs);
        if (result.failure == EpgIngestResult::Failure::None)
            fail(sourceId,
                 QStringLiteral(": parsed 0 programmes — keeping last good EPG, will retry on next trigger"));
        co_return;
    }
    auto write = writeStreamed(sourceId, downloadedBytes, startedMs, std::move(*first), queue, ingest);
    const WriteOutcome outcome = co_await write;
    if (!outcome.written)
        co_return;
    const qint64 programmeCount = outcome.programmeCount;

    auto mark = m_deps.preferences->setString(lastRefreshKey(sourceId), QString::number(clock.nowMs()));
    co_await mark;
    if (!fetched.digest.isEmpty()) {
        fetched.programmes = outcome.fingerprint;
        auto keep = m_deps.preferences->setString(storedGuideKey(sourceId), fetched.toText());
        co_await keep;
    }
    line(sourceId, QStringLiteral(": complete in %1ms — %2 programmes ingested")
                       .arg(clock.nowMs() - startedMs)
                       .arg(programmeCount));
    Q_EMIT guideRefreshed(sourceId);

    if (m_deps.afterRefresh) {
        try {
            auto callback = m_deps.afterRefresh();
            co_await callback;
        } catch (const std::exception& error) {
            diag(kEpgRefreshTag).noquote()
                << redactSecrets(QStringLiteral("post-refresh callback failed: ") + errorText(error));
        }
    }
}

void LocalEpgRefreshService::reportIngest(const QString& sourceId, const EpgIngestResult& result,
                                          qint64 downloadedBytes, qint64 startedMs) const {
    if (result.failure == EpgIngestResult::Failure::Unpack) {
        fail(sourceId, QStringLiteral(": decompress failed: ") + result.error);
        return;
    }
    if (result.failure == EpgIngestResult::Failure::Parse) {
        fail(sourceId, QStringLiteral(": XMLTV parse failed: ") + result.error);
        return;
    }
    if (result.unpackedBytes != downloadedBytes) {
        line(sourceId,
             QStringLiteral(": decompressed %1 → %2 bytes").arg(downloadedBytes).arg(result.unpackedBytes));
    }
    line(sourceId, QStringLiteral(": parsed %1 programmes (%2 channels) in %3ms cumulative")
                       .arg(result.programmeCount)
                       .arg(result.channelCount)
                       .arg(m_deps.clock->nowMs() - startedMs));
}

QCoro::Task<LocalEpgRefreshService::WriteOutcome> LocalEpgRefreshService::writeStreamed(
    QString sourceId, qint64 downloadedBytes, qint64 startedMs, std::vector<LocalEpgProgramsCompanion> first,
    std::shared_ptr<EpgBatchQueue> queue, QFuture<EpgIngestResult> ingest) {
    LocalEpgRepository& repository = *m_deps.repository;
    AppDatabase& database = *m_deps.database;
    const auto afterBatch = m_deps.afterBatch;
    WriteOutcome outcome;
    std::optional<EpgIngestResult> parsed;
    // The first database failure; batches written before it stay.
    std::optional<QString> writeError;
    bool ingestAwaited = false;

    // One transaction for the whole guide, in batches of kWriteBatch rows
    // each of which is written whole or not at all: readers see the old
    // guide or the new one, never a part, and a guide whose file turns out
    // broken half-way leaves nothing behind. A database failure keeps the
    // batches written before it, as a refresh written batch by batch would.
    std::function<QCoro::Task<void>(DbExecutor&)> body = [&](DbExecutor& inside) -> QCoro::Task<void> {
        qint64 written = 0;
        std::optional<EpgBatchQueue::Batch> batch = std::move(first);
        for (;;) {
            if (!batch) {
                auto awaitBatch = queue->next();
                batch = co_await awaitBatch;
                if (!batch)
                    break;
            }
            const qint64 size = qint64(batch->size());
            try {
                auto upsert = repository.bulkUpsert(std::move(*batch), &inside);
                co_await upsert;
            } catch (const std::exception& error) {
                writeError = errorText(error);
                queue->cancel();
                co_return;
            }
            batch.reset();
            written += size;
            if (afterBatch) {
                auto hook = afterBatch(sourceId, written);
                co_await hook;
            }
        }
        ingestAwaited = true;
        parsed = co_await ingest;
        if (parsed->failure != EpgIngestResult::Failure::None)
            throw AbandonedGuide();
        reportIngest(sourceId, *parsed, downloadedBytes, startedMs);
        try {
            auto prune = repository.deleteOutsideStartRange(
                sourceId, QDateTime::fromSecsSinceEpoch(*parsed->earliestStart),
                QDateTime::fromSecsSinceEpoch(*parsed->latestStart), &inside);
            const qint64 evicted = co_await prune;
            if (evicted > 0)
                line(sourceId,
                     QStringLiteral(": evicted %1 orphan programmes outside new feed span").arg(evicted));
        } catch (const std::exception& error) {
            writeError = errorText(error);
            co_return;
        }
        auto fingerprint = repository.storedFingerprint(sourceId, &inside);
        outcome.fingerprint = co_await fingerprint;
    };
    auto locked = [&]() -> QCoro::Task<void> {
        auto transaction = database.transaction<void>(body);
        co_await transaction;
    };

    try {
        auto write = database.writeLock().protect(locked);
        co_await write;
    } catch (const AbandonedGuide&) {
        reportIngest(sourceId, *parsed, downloadedBytes, startedMs);
        co_return outcome;
    } catch (const std::exception& error) {
        if (!writeError)
            writeError = errorText(error);
    }
    if (!ingestAwaited) {
        // Stopped early: the worker ends at its next batch.
        queue->cancel();
        auto rest = ingest;
        co_await rest;
    }
    if (writeError) {
        fail(sourceId, QStringLiteral(": DB write failed: ") + *writeError);
        co_return outcome;
    }
    outcome.written = true;
    outcome.programmeCount = parsed->programmeCount;
    co_return outcome;
}

}  // namespace tavix
