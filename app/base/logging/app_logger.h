#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <deque>
#include <functional>
#include <optional>

#include "base/logging/log_entry.h"

namespace tavix {

// The in-memory app log: a few writers (start-up and lifecycle, failed backend
// requests, subtitle-service failures, the playback engine's records) and the
// debug log screen that shows and sends it. Never written to disk.
//
// Keeps the newest 2000 entries, drops everything below info, and redacts
// messages and top-level text data before storing them. Console diagnostics are
// a separate channel (console_log.h) and never come here.
class AppLogger : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxEntries = 2000;
    static constexpr LogLevel kMinLevel = LogLevel::Info;

    // Microseconds since the Unix epoch.
    using TimeSource = std::function<qint64()>;

    // The logger of the running program, made on first use and never destroyed.
    static AppLogger& instance();

    // A separate, empty logger (tests). Without a time source it reads the
    // system clock.
    explicit AppLogger(TimeSource now = {}, QObject* parent = nullptr);

    // Overloads rather than an optional parameter, so that callers can write
    // the data map as a braced list: warning("http", line, {{"ms", 12}}).
    void debug(const QString& tag, const QString& message);
    void debug(const QString& tag, const QString& message, const QVariantMap& data);
    void info(const QString& tag, const QString& message);
    void warning(const QString& tag, const QString& message);
    void warning(const QString& tag, const QString& message, const QVariantMap& data);
    void error(const QString& tag, const QString& message);

    // A record of the native playback engine, with the time it carries.
    void injectNativeLog(qint64 timeMicros, LogLevel level, const QString& tag, const QString& message);
    void injectNativeLog(const QDateTime& time, LogLevel level, const QString& tag, const QString& message);

    // A copy of the buffer, oldest first.
    QList<LogEntry> entries() const;
    qsizetype length() const;
    // Empties the buffer; emits nothing.
    void clear();
    // One LogEntry::toJson per buffered entry, oldest first.
    QJsonArray exportEntries() const;

Q_SIGNALS:
    // Every stored entry, in storing order, delivered from the event loop after
    // the call that stored it has returned (the entry is already in the buffer
    // by then). An entry stored while nobody listens is not delivered later:
    // new listeners read the buffer instead.
    void logged(const tavix::LogEntry& entry);

private:
    // Without a time, the entry gets the current time.
    void add(std::optional<qint64> timeMicros, LogLevel level, const QString& tag, const QString& message,
             std::optional<QVariantMap> data);

    TimeSource m_now;
    mutable QMutex m_mutex;
    std::deque<LogEntry> m_entries;
};

}  // namespace tavix
