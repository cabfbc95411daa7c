/*
 * Moves engine log records from the log channel into the app log. start() connects to the
 * channel's two signals, forward() checks a record and injects it, and stop() cuts both
 * connections. A record is checked completely before anything is logged, so a malformed one leaves
 * no partial entry.
 */
#include "core/player/player_log_bridge.h"

#include "base/logging/app_logger.h"
#include "base/time/clock.h"
#include "core/player/player_log_channel.h"

namespace tavix {

namespace {

const QString kBridgeTag = QStringLiteral("log-bridge");

// QVariantMap::value() returns an invalid variant for a missing key, so a missing key and a null
// value both take the fallback.
bool isAbsent(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

// A text value, or the fallback when the key is absent; false for another type.
bool readText(const QVariantMap& map, const QString& key, const QString& fallback, QString& out) {
    const QVariant value = map.value(key);
    if (isAbsent(value)) {
        out = fallback;
        return true;
    }
    if (value.typeId() != QMetaType::QString)
        return false;
    out = value.toString();
    return true;
}

// A timestamp held as a double or as text does not count as an integer, and forward() then drops
// its record.
bool isInteger(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

// The match is exact and case-sensitive; an unknown name such as "Warning" becomes Info, so the
// record is kept.
LogLevel levelOf(const QString& name) {
    if (name == QLatin1String("debug"))
        return LogLevel::Debug;
    if (name == QLatin1String("warning"))
        return LogLevel::Warning;
    if (name == QLatin1String("error"))
        return LogLevel::Error;
    return LogLevel::Info;
}

}  // namespace

PlayerLogBridge& PlayerLogBridge::instance() {
    static PlayerLogBridge bridge(PlayerLogChannel::instance(), AppLogger::instance(), systemClock());
    return bridge;
}

PlayerLogBridge::PlayerLogBridge(PlayerLogChannel& channel, AppLogger& logger,
                                 std::shared_ptr<const Clock> clock)
    : m_channel(channel), m_logger(logger), m_clock(std::move(clock)) {}

PlayerLogBridge::~PlayerLogBridge() {
    stop();
}

// The lambdas capture this, while the channel is their context object and outlives the bridge. Qt
// therefore does not cut them when the bridge goes; the destructor's stop() has to.
void PlayerLogBridge::start() {
    stop();
    m_eventConnection =
        QObject::connect(&m_channel, &PlayerLogChannel::event, &m_channel,
                         [this](const QVariant& event) { forward(event, m_logger, *m_clock); });
    m_errorConnection =
        QObject::connect(&m_channel, &PlayerLogChannel::error, &m_channel, [this](const QString& error) {
            m_logger.warning(kBridgeTag, QStringLiteral("Native log stream error: ") + error);
        });
}

// Disconnecting an empty handle does nothing, so stop() may run before the first start() or twice
// in a row.
void PlayerLogBridge::stop() {
    QObject::disconnect(m_eventConnection);
    QObject::disconnect(m_errorConnection);
    m_eventConnection = {};
    m_errorConnection = {};
}

void PlayerLogBridge::forward(const QVariant& event, AppLogger& logger, const Clock& clock) {
    QVariantMap map;
    if (event.typeId() == QMetaType::QVariantMap)
        map = event.toMap();
    else if (event.typeId() == QMetaType::QVariantHash) {
        const QVariantHash hash = event.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            map.insert(it.key(), it.value());
    } else {
        return;
    }
    QString level;
    QString tag;
    QString message;
    if (!readText(map, QStringLiteral("level"), QStringLiteral("info"), level) ||
        !readText(map, QStringLiteral("tag"), QStringLiteral("native"), tag) ||
        !readText(map, QStringLiteral("message"), QString(), message))
        return;
    // The stamp counts milliseconds since the epoch: 1000 is one second after it. A record without
    // one gets the time of its arrival here.
    const QVariant ts = map.value(QStringLiteral("ts"));
    QDateTime time;
    if (isAbsent(ts))
        time = clock.now();
    else if (isInteger(ts))
        time = QDateTime::fromMSecsSinceEpoch(ts.toLongLong());
    else
        return;
    logger.injectNativeLog(time, levelOf(level), tag, message);
}

}  // namespace tavix
