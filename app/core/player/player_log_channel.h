#pragma once

#include <QObject>
#include <QVariant>

namespace tavix {

// The named event channel "tavix/player-logs": the playback engine publishes
// its log records here (maps with "level", "tag", "message", "ts"), the log
// bridge listens. Sending is safe from any thread; listeners hear the events on
// the channel's own thread, in sending order.
class PlayerLogChannel : public QObject {
    Q_OBJECT
public:
    static constexpr auto kName = "tavix/player-logs";

    // The channel of the running program, made on first use and never destroyed.
    static PlayerLogChannel& instance();

    explicit PlayerLogChannel(QObject* parent = nullptr);

    void send(const QVariant& event);
    void sendError(const QString& error);

Q_SIGNALS:
    void event(const QVariant& event);
    void error(const QString& error);
};

}  // namespace tavix
