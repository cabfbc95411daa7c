#include "base/logging/log_entry.h"

#include <QDateTime>

#include "base/logging/redaction.h"

namespace tavix {

QLatin1StringView logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return QLatin1StringView("debug");
        case LogLevel::Info:
            return QLatin1StringView("info");
        case LogLevel::Warning:
            return QLatin1StringView("warning");
        case LogLevel::Error:
            return QLatin1StringView("error");
    }
    return QLatin1StringView("info");
}

LogEntry::LogEntry(qint64 timeMicros, LogLevel level, QString tag, QString message,
                   std::optional<QVariantMap> data)
    : m_timeMicros(timeMicros),
      m_level(level),
      m_tag(std::move(tag)),
      m_message(std::move(message)),
      m_data(std::move(data)) {}

QString LogEntry::formatTimestamp(qint64 timeMicros) {
    // Floor division, so a time before the epoch still splits into a whole
    // millisecond and a non-negative microsecond rest.
    qint64 millis = timeMicros / 1000;
    qint64 micros = timeMicros % 1000;
    if (micros < 0) {
        micros += 1000;
        --millis;
    }
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC);
    QString text = utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (micros != 0) {
        text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    }
    text += QLatin1Char('Z');
    return text;
}

QJsonObject LogEntry::toJson() const {
    QJsonObject json{
        {QStringLiteral("ts"), formatTimestamp(m_timeMicros)},
        {QStringLiteral("level"), QString(logLevelName(m_level))},
        {QStringLiteral("tag"), m_tag},
        {QStringLiteral("message"), m_message},
    };
    if (m_data && !m_data->isEmpty()) {
        json.insert(QStringLiteral("data"), QJsonObject::fromVariantMap(redactSecrets(*m_data)));
    }
    return json;
}

}  // namespace tavix
