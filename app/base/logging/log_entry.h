#pragma once

#include <QJsonObject>
#include <QLatin1StringView>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace tavix {

// Severity of a log entry, lowest first; levels compare by this order.
enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning" or "error": the text written into exports.
QLatin1StringView logLevelName(LogLevel level);

// One record of the app log. Immutable once made; the logger redacts the message
// and data before it builds the entry.
class LogEntry {
public:
    LogEntry() = default;
    LogEntry(qint64 timeMicros, LogLevel level, QString tag, QString message,
             std::optional<QVariantMap> data = std::nullopt);

    // Microseconds since the Unix epoch: the export carries microseconds, which
    // QDateTime cannot hold.
    qint64 timeMicros() const { return m_timeMicros; }
    LogLevel level() const { return m_level; }
    const QString& tag() const { return m_tag; }
    const QString& message() const { return m_message; }
    const std::optional<QVariantMap>& data() const { return m_data; }

    // The export form: "ts" (UTC, ISO-8601 with milliseconds, plus microseconds
    // when they are not zero), "level", "tag", "message", and "data" only when
    // the entry has a non-empty data map (redacted once more on the way out).
    QJsonObject toJson() const;

    // The "ts" text of an entry made at `timeMicros`.
    static QString formatTimestamp(qint64 timeMicros);

private:
    qint64 m_timeMicros = 0;
    LogLevel m_level = LogLevel::Info;
    QString m_tag;
    QString m_message;
    std::optional<QVariantMap> m_data;
};

}  // namespace tavix

Q_DECLARE_METATYPE(tavix::LogEntry)
