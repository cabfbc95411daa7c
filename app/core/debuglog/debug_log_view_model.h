#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "core/api/interceptors/app_version.h"
#include "core/debuglog/debug_log_list_model.h"
#include "core/debuglog/debug_log_upload.h"

namespace tavix {

class AppLogger;
class HttpClient;

// What the debug log page works with.
struct DebugLogDependencies {
    // The run's in-memory log; it outlives the page.
    QPointer<AppLogger> logger;
    std::shared_ptr<Clock> clock;
    // The shared backend client (base address, headers, authorisation).
    std::function<std::shared_ptr<HttpClient>()> client;
    // The package's version text and build number.
    std::function<AppVersion::PackageVersion()> package;
    // The current profile's id; throws when there is none.
    std::function<QCoro::Task<QString>()> profileId;
};

// The support page over the app log: its own copy of the whole log, kept
// current while the page exists, a minimum-level filter, emptying, and the
// upload of the log to the backend.
class DebugLogViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* entries READ entries CONSTANT)
    // "All", "DBG", "INF", "WRN" or "ERR" (the level menu's items).
    Q_PROPERTY(QString levelFilter READ levelFilter WRITE setLevelFilter NOTIFY levelFilterChanged)
    Q_PROPERTY(QStringList levelFilters READ levelFilters CONSTANT)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY entriesChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY entriesChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    // Result line of the last upload; empty when there is none.
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool statusIsError READ statusIsError NOTIFY statusChanged)
public:
    // How long the success line shows before the page closes itself.
    static constexpr std::chrono::milliseconds kCloseDelay{800};

    explicit DebugLogViewModel(DebugLogDependencies deps, QObject* parent = nullptr);
    ~DebugLogViewModel() override;

    QAbstractItemModel* entries() { return &m_shown; }
    const DebugLogListModel& shownEntries() const { return m_shown; }
    // The page's copy of the whole log, oldest first.
    const QList<LogEntry>& snapshot() const { return m_snapshot; }

    QString levelFilter() const;
    void setLevelFilter(const QString& filter);
    static QStringList levelFilters();
    int shownCount() const { return static_cast<int>(m_shown.rowCount()); }
    int totalCount() const;
    bool sending() const { return m_sending; }
    QString status() const { return m_status; }
    bool statusIsError() const;

    // Empties the log, the page's copy and the status line.
    Q_INVOKABLE void clear();
    // The send button; ignored while an upload runs.
    Q_INVOKABLE void send();

    // The upload. Never throws: every failure ends as an "Error: " status.
    QCoro::Task<void> upload();

Q_SIGNALS:
    void levelFilterChanged();
    void entriesChanged();
    void sendingChanged();
    void statusChanged();
    // The upload succeeded and its line has shown long enough: leave the page
    // as a back navigation would.
    void closeRequested();

private:
    void reload();
    void applyFilter();
    void setSending(bool sending);
    void setStatus(const QString& status);

    DebugLogDependencies m_deps;
    QList<LogEntry> m_snapshot;
    DebugLogListModel m_shown;
    std::optional<LogLevel> m_minimum;
    bool m_sending = false;
    QString m_status;
    TimerHandle m_closeTimer;
};

}  // namespace tavix
