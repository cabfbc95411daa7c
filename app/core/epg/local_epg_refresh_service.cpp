#include "core/epg/local_epg_refresh_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <coroutine>
#include <exception>
#include <stdexcept>
#include <vector>

#include <qcoro/qcorofuture.h>

#include "core/api/http_client.h"
#include "core/api/request_error.h"
#include "core/async/spawn.h"
#include "core/epg/epg_ingest.h"
#include "core/epg/epg_program_spool.h"
#include "core/logging/console_log.h"
#include "core/logging/redaction.h"
#include "core/storage/preference_store.h"
#include "core/time/clock.h"
#include "core/xtream/xtream_url_builder.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_epg_repository.h"

namespace tavix {

namespace {

constexpr auto kTag = "local_epg_refresh";

void line(const QString& sourceId, const QString& text) {
    diag(kTag).noquote() << redactSecrets(sourceId + text);
}

QString errorText(const std::exception& error) {
    if (const auto* request = dynamic_cast<const RequestError*>(&error))
        return request->message();
    return QString::fromUtf8(error.what());
}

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

    struct Awaiter {
        std::shared_ptr<RunGate> gate;
        bool await_ready() const noexcept { return gate->m_done; }
        void await_suspend(std::coroutine_handle<> waiter) { gate->m_waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

private:
    bool m_done = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

LocalEpgRefreshService::LocalEpgRefreshService(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)) {
    m_parsePool.setMaxThreadCount(qMax(1, m_deps.maxConcurrentParses));
}

LocalEpgRefreshService::~LocalEpgRefreshService() {
    m_parsePool.waitForDone();
}

QString LocalEpgRefreshService::lastRefreshKey(const QString& sourceId) {
    return QLatin1String(kLastRefreshKeyPrefix) + sourceId;
}

std::optional<QString> LocalEpgRefreshService::panelGuideAddress(const XtreamPanelCredentials& credentials) {
    if (credentials.xtreamHost.isEmpty() || credentials.xtreamUsername.isEmpty() ||
        credentials.xtreamPassword.isEmpty())
        return std::nullopt;
    return XtreamUrlBuilder::normaliseHost(credentials.xtreamHost) + QStringLiteral("/xmltv.php?username=") +
           percentEncoded(credentials.xtreamUsername) + QStringLiteral("&password=") +
           percentEncoded(credentials.xtreamPassword);
}

QCoro::Task<void> LocalEpgRefreshService::refreshIfNeeded(QString sourceId, QString profileId, bool force) {
    std::shared_ptr<RunGate> gate = m_inFlight.value(sourceId);
    if (!gate) {
        gate = std::make_shared<RunGate>();
        m_inFlight.insert(sourceId, gate);
        spawn(runAndRelease(sourceId, profileId, force, gate), QStringLiteral("guide refresh"));
    }
    co_await RunGate::Awaiter{gate};
}

QCoro::Task<void> LocalEpgRefreshService::runAndRelease(QString sourceId, QString profileId, bool force,
                                                        std::shared_ptr<RunGate> gate) {
    try {
        auto run = runRefresh(sourceId, profileId, force);
        co_await run;
    } catch (const std::exception& error) {
        line(sourceId, QStringLiteral(": refresh failed: ") + errorText(error));
    } catch (...) {
        line(sourceId, QStringLiteral(": refresh failed"));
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
            line(sourceId, QStringLiteral(": Xtream credentials unavailable: ") + errorText(error));
        }
    }

    std::optional<QString> custom;
    if (m_deps.guideAddress) {
        try {
            auto lookup = m_deps.guideAddress(sourceId);
            custom = co_await lookup;
        } catch (const std::exception& error) {
            line(sourceId, QStringLiteral(": guide address unavailable: ") + errorText(error));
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

    // The download goes to a file piece by piece as it arrives: a guide is
    // never whole in memory, packed or not. Its size is bounded like the
    // unpacked document's.
    auto file = std::make_shared<QTemporaryFile>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("tavix-guide-XXXXXX")));
    if (!file->open()) {
        line(sourceId,
             QStringLiteral(": XMLTV fetch failed: cannot create the download file: ") + file->errorString());
        co_return;
    }
    const qint64 maxBytes = m_deps.maxUnpackedBytes;
    try {
        RequestOptions options;
        options.sendTimeout = kDownloadTimeout;
        options.receiveTimeout = kDownloadTimeout;
        HttpClient::BodySink sink = [file](QByteArrayView piece) {
            if (file->write(piece.data(), piece.size()) != piece.size())
                throw std::runtime_error("cannot write the guide download: " +
                                         file->errorString().toStdString());
        };
        auto download = m_deps.httpClient->download(*address, sink, options, maxBytes);
        HttpResponse response = co_await download;
        if (response.servedFromStore()) {
            line(sourceId, QStringLiteral(": XMLTV fetch failed: the guide host did not answer (stored copy "
                                          "refused)"));
            co_return;
        }
        if (!file->flush())
            throw std::runtime_error("cannot write the guide download: " + file->errorString().toStdString());
    } catch (const std::exception& error) {
        line(sourceId, QStringLiteral(": XMLTV fetch failed: ") + errorText(error));
        co_return;
    }
    const qint64 downloadedBytes = file->size();
    if (downloadedBytes == 0) {
        line(sourceId, QStringLiteral(": empty XMLTV response, skip"));
        co_return;
    }
    line(sourceId, QStringLiteral(": XMLTV downloaded %1 bytes in %2ms")
                       .arg(downloadedBytes)
                       .arg(clock.nowMs() - startedMs));

    const auto beforeParse = m_deps.beforeParse;
    const QString path = file->fileName();
    // The file stays until the worker is done with it.
    auto ingest = QtConcurrent::run(&m_parsePool, [file, path, sourceId, maxBytes, beforeParse] {
        if (beforeParse)
            beforeParse(sourceId);
        return EpgIngest::runFile(path, sourceId, maxBytes);
    });
    const EpgIngestResult result = co_await ingest;

    if (result.failure == EpgIngestResult::Failure::Unpack) {
        line(sourceId, QStringLiteral(": decompress failed: ") + result.error);
        co_return;
    }
    if (result.failure == EpgIngestResult::Failure::Parse) {
        line(sourceId, QStringLiteral(": XMLTV parse failed: ") + result.error);
        co_return;
    }
    if (result.unpackedBytes != downloadedBytes) {
        line(sourceId,
             QStringLiteral(": decompressed %1 → %2 bytes").arg(downloadedBytes).arg(result.unpackedBytes));
    }
    line(sourceId, QStringLiteral(": parsed %1 programmes (%2 channels) in %3ms cumulative")
                       .arg(result.programmeCount)
                       .arg(result.channelCount)
                       .arg(clock.nowMs() - startedMs));
    if (result.programmeCount == 0 || !result.programs) {
        line(sourceId,
             QStringLiteral(": parsed 0 programmes — keeping last good EPG, will retry on next trigger"));
        co_return;
    }

    try {
        auto write = writePrograms(sourceId, result.programs);
        co_await write;
    } catch (const std::exception& error) {
        line(sourceId, QStringLiteral(": DB write failed: ") + errorText(error));
        co_return;
    }

    auto mark = m_deps.preferences->setString(lastRefreshKey(sourceId), QString::number(clock.nowMs()));
    co_await mark;
    line(sourceId, QStringLiteral(": complete in %1ms — %2 programmes ingested")
                       .arg(clock.nowMs() - startedMs)
                       .arg(result.programmeCount));
    Q_EMIT guideRefreshed(sourceId);

    if (m_deps.afterRefresh) {
        try {
            auto callback = m_deps.afterRefresh();
            co_await callback;
        } catch (const std::exception& error) {
            diag(kTag).noquote() << redactSecrets(QStringLiteral("post-refresh callback failed: ") +
                                                  errorText(error));
        }
    }
}

QCoro::Task<void> LocalEpgRefreshService::writePrograms(QString sourceId,
                                                        std::shared_ptr<EpgProgramSpool> programs) {
    const QDateTime earliest = QDateTime::fromSecsSinceEpoch(*programs->earliestStart());
    const QDateTime latest = QDateTime::fromSecsSinceEpoch(*programs->latestStart());
    LocalEpgRepository& repository = *m_deps.repository;
    auto body = [&]() -> QCoro::Task<void> {
        for (;;) {
            std::vector<LocalEpgProgramsCompanion> chunk = programs->next(kWriteBatch);
            if (chunk.empty())
                break;
            auto upsert = repository.bulkUpsert(std::move(chunk));
            co_await upsert;
        }
        auto prune = repository.deleteOutsideStartRange(sourceId, earliest, latest);
        const qint64 evicted = co_await prune;
        if (evicted > 0)
            line(sourceId,
                 QStringLiteral(": evicted %1 orphan programmes outside new feed span").arg(evicted));
    };
    auto locked = m_deps.database->writeLock().protect(body);
    co_await locked;
}

}  // namespace tavix
