/*
 * Keeps a copy of the app log for the debug page, shows the entries at or above a chosen level and
 * uploads the log. A new log entry runs through reload() and applyFilter() into the list model; a
 * new filter starts at applyFilter() and uses the copy already held. The filter narrows only the
 * list, never what is sent. upload() can outlive this object, so after its first await it works on
 * its own copies until it has checked that the object still exists.
 */
#include "core/debuglog/debug_log_view_model.h"

#include <stdexcept>

#include "base/async/spawn.h"
#include "base/logging/app_logger.h"
#include "base/logging/redaction.h"
#include "core/api/http_client.h"

namespace tavix {

namespace {

const QString kAll = QStringLiteral("All");

std::optional<LogLevel> levelOfFilter(const QString& filter) {
    for (const LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        if (filter == DebugLogListModel::shortLevelName(level))
            return level;
    }
    return std::nullopt;
}

// An exception_ptr shows its type only when thrown again. The text ends up on the page, so it is
// redacted; anything that is not a std::exception gets the general text.
QString errorText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return redactSecrets(QString::fromUtf8(error.what()));
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

}  // namespace

DebugLogViewModel::DebugLogViewModel(DebugLogDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_shown(this) {
    if (m_deps.logger) {
        // Each new entry brings a fresh copy of the whole log, so entries the
        // logger dropped at its limit go from the page too.
        connect(m_deps.logger.data(), &AppLogger::logged, this, &DebugLogViewModel::reload);
    }
    reload();
}

DebugLogViewModel::~DebugLogViewModel() = default;

QString DebugLogViewModel::levelFilter() const {
    return m_minimum ? DebugLogListModel::shortLevelName(*m_minimum) : kAll;
}

void DebugLogViewModel::setLevelFilter(const QString& filter) {
    const std::optional<LogLevel> minimum = levelOfFilter(filter);
    // No level comes back both for "All" and for an unknown text, and this tells them apart: "All"
    // removes the minimum, while "XYZ" leaves the filter as it was.
    if (!minimum && filter != kAll)
        return;
    if (minimum == m_minimum)
        return;
    m_minimum = minimum;
    applyFilter();
    Q_EMIT levelFilterChanged();
}

QStringList DebugLogViewModel::levelFilters() {
    // The level names must match shortLevelName() exactly, or setLevelFilter() would ignore the
    // choice.
    return {kAll, QStringLiteral("DBG"), QStringLiteral("INF"), QStringLiteral("WRN"), QStringLiteral("ERR")};
}

int DebugLogViewModel::totalCount() const {
    // Counts the logger's entries, not the filtered rows.
    return m_deps.logger ? static_cast<int>(m_deps.logger->length()) : 0;
}

bool DebugLogViewModel::statusIsError() const {
    // Read from the text itself, so the failure messages set in upload() must keep beginning with
    // "Error".
    return m_status.startsWith(QLatin1String("Error"));
}

void DebugLogViewModel::clear() {
    if (m_deps.logger)
        m_deps.logger->clear();
    // Only the logger's logged signal leads to reload(), so the copy is emptied here without
    // relying on a clear to send it.
    m_snapshot.clear();
    applyFilter();
    setStatus(QString());
}

void DebugLogViewModel::send() {
    spawn(upload(), QStringLiteral("debug log upload"));
}

QCoro::Task<void> DebugLogViewModel::upload() {
    if (m_sending)
        co_return;
    // Set before the first await, so a second send() while one is under way ends at the check
    // above.
    setSending(true);
    setStatus(QString());
    // The page may be closed while the upload waits. This pointer then turns null, and the copied
    // dependencies stay usable in the coroutine's frame.
    QPointer<DebugLogViewModel> self(this);
    const DebugLogDependencies deps = m_deps;
    // When the try block ends, either the failure or the status is set, so the status can be read
    // once a failure is ruled out.
    std::optional<int> status;
    std::exception_ptr failure;
    try {
        if (!deps.client || !deps.package || !deps.profileId || !deps.logger)
            throw std::runtime_error("the upload is not available");
        const std::shared_ptr<HttpClient> client = deps.client();
        if (!client)
            throw std::runtime_error("no backend client");
        const AppVersion::PackageVersion package = deps.package();
        auto readingProfile = deps.profileId();
        const QString profileId = co_await readingProfile;
        // Checked a second time because the logger may have been destroyed while the profile was
        // being read.
        if (!deps.logger)
            throw std::runtime_error("the app log is gone");
        // The export of this moment: entries that arrive while it is sent
        // (or a clear meanwhile) do not change what goes.
        HttpRequest request = HttpRequest::make("POST", QString::fromLatin1(kDebugLogUploadPath));
        request.body = debugLogUploadBody(DebugLogUploadInfo{package.version, package.buildNumber, profileId},
                                          deps.logger->entries());
        auto sending = client->send(std::move(request));
        const HttpResponse response = co_await sending;
        status = response.status;
    } catch (...) {
        failure = std::current_exception();
    }
    // No member may be touched before this check, on the failure path either.
    if (!self)
        co_return;
    setSending(false);
    if (failure) {
        setStatus(QStringLiteral("Error: ") + errorText(failure));
        co_return;
    }
    if (*status == 200 || *status == 201) {
        setStatus(QStringLiteral("Sent %1 entries").arg(m_snapshot.size()));
        // The handle is kept in a member, so it cancels the timer when this object goes and the
        // callback never runs on a destroyed one. Without a clock the page is asked to close at
        // once.
        if (m_deps.clock)
            m_closeTimer = m_deps.clock->singleShot(kCloseDelay, [this] { Q_EMIT closeRequested(); });
        else
            Q_EMIT closeRequested();
        co_return;
    }
    setStatus(QStringLiteral("Error: %1").arg(*status));
}

void DebugLogViewModel::reload() {
    m_snapshot = m_deps.logger ? m_deps.logger->entries() : QList<LogEntry>();
    applyFilter();
}

void DebugLogViewModel::applyFilter() {
    if (!m_minimum) {
        m_shown.setEntries(m_snapshot);
    } else {
        QList<LogEntry> shown;
        for (const LogEntry& entry : std::as_const(m_snapshot)) {
            // Relies on LogLevel being ordered from Debug up to Error: with WRN chosen, warnings
            // and errors stay.
            if (entry.level() >= *m_minimum)
                shown.append(entry);
        }
        m_shown.setEntries(std::move(shown));
    }
    // Sent even when the filter hides a new entry, since totalCount() has changed all the same.
    Q_EMIT entriesChanged();
}

void DebugLogViewModel::setSending(bool sending) {
    if (sending == m_sending)
        return;
    // Stored before the signal, so a handler that reads the state back gets the new value.
    m_sending = sending;
    Q_EMIT sendingChanged();
}

void DebugLogViewModel::setStatus(const QString& status) {
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

}  // namespace tavix
