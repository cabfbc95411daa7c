#pragma once

#include <QMetaObject>
#include <QVariant>
#include <memory>

namespace tavix {

class AppLogger;
class Clock;
class PlayerLogChannel;

// Forwards the playback engine's log records from "tavix/player-logs" into the
// app log, with the time each record carries. At most one subscription exists:
// start() again first cancels the previous one.
class PlayerLogBridge {
public:
    // The bridge of the running program: the process-wide channel and logger,
    // the system clock.
    static PlayerLogBridge& instance();

    // `channel` and `logger` must outlive the bridge.
    PlayerLogBridge(PlayerLogChannel& channel, AppLogger& logger, std::shared_ptr<const Clock> clock);
    ~PlayerLogBridge();
    PlayerLogBridge(const PlayerLogBridge&) = delete;
    PlayerLogBridge& operator=(const PlayerLogBridge&) = delete;

    void start();
    void stop();
    bool isSubscribed() const { return static_cast<bool>(m_eventConnection); }

    // One record: not a map, or a value of the wrong type, and it is dropped.
    static void forward(const QVariant& event, AppLogger& logger, const Clock& clock);

private:
    PlayerLogChannel& m_channel;
    AppLogger& m_logger;
    std::shared_ptr<const Clock> m_clock;
    QMetaObject::Connection m_eventConnection;
    QMetaObject::Connection m_errorConnection;
};

}  // namespace tavix
