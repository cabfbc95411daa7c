#include "base/logging/app_logger.h"

#include <QMetaMethod>
#include <chrono>

#include "base/logging/redaction.h"

namespace tavix {

namespace {

qint64 systemNowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

AppLogger& AppLogger::instance() {
    // Deliberately leaked: writers may still log while static objects are being
    // torn down at exit.
    static AppLogger* const logger = new AppLogger();
    return *logger;
}

AppLogger::AppLogger(TimeSource now, QObject* parent)
    : QObject(parent), m_now(now ? std::move(now) : TimeSource(&systemNowMicros)) {
    qRegisterMetaType<tavix::LogEntry>();
}

void AppLogger::debug(const QString& tag, const QString& message) {
    add(std::nullopt, LogLevel::Debug, tag, message, std::nullopt);
}

void AppLogger::debug(const QString& tag, const QString& message, const QVariantMap& data) {
    add(std::nullopt, LogLevel::Debug, tag, message, data);
}

void AppLogger::info(const QString& tag, const QString& message) {
    add(std::nullopt, LogLevel::Info, tag, message, std::nullopt);
}

void AppLogger::warning(const QString& tag, const QString& message) {
    add(std::nullopt, LogLevel::Warning, tag, message, std::nullopt);
}

void AppLogger::warning(const QString& tag, const QString& message, const QVariantMap& data) {
    add(std::nullopt, LogLevel::Warning, tag, message, data);
}

void AppLogger::error(const QString& tag, const QString& message) {
    add(std::nullopt, LogLevel::Error, tag, message, std::nullopt);
}

void AppLogger::injectNativeLog(qint64 timeMicros, LogLevel level, const QString& tag,
                                const QString& message) {
    add(timeMicros, level, tag, message, std::nullopt);
}

void AppLogger::injectNativeLog(const QDateTime& time, LogLevel level, const QString& tag,
                                const QString& message) {
    injectNativeLog(time.toMSecsSinceEpoch() * 1000, level, tag, message);
}

void AppLogger::add(std::optional<qint64> timeMicros, LogLevel level, const QString& tag,
                    const QString& message, std::optional<QVariantMap> data) {
    // Before the clock read and the redaction: debug lines are the most frequent.
    if (level < kMinLevel) {
        return;
    }
    if (data) {
        data = redactSecrets(*data);
    }
    LogEntry entry(timeMicros ? *timeMicros : m_now(), level, tag, redactSecrets(message), std::move(data));

    static const QMetaMethod loggedSignal = QMetaMethod::fromSignal(&AppLogger::logged);
    QMutexLocker lock(&m_mutex);
    m_entries.push_back(entry);
    while (qsizetype(m_entries.size()) > kMaxEntries) {
        m_entries.pop_front();
    }
    // Posted under the lock, so entries from several threads reach listeners in
    // the order they were stored. Without a listener there is nothing to post:
    // later listeners read the buffer instead.
    if (isSignalConnected(loggedSignal)) {
        QMetaObject::invokeMethod(
            this, [this, entry = std::move(entry)] { Q_EMIT logged(entry); }, Qt::QueuedConnection);
    }
}

QList<LogEntry> AppLogger::entries() const {
    QMutexLocker lock(&m_mutex);
    return QList<LogEntry>(m_entries.begin(), m_entries.end());
}

qsizetype AppLogger::length() const {
    QMutexLocker lock(&m_mutex);
    return qsizetype(m_entries.size());
}

void AppLogger::clear() {
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

QJsonArray AppLogger::exportEntries() const {
    const QList<LogEntry> snapshot = entries();
    QJsonArray result;
    for (const LogEntry& entry : snapshot) {
        result.append(entry.toJson());
    }
    return result;
}

}  // namespace tavix
