#include "core/player/player_log_channel.h"

#include <QCoreApplication>

namespace tavix {

PlayerLogChannel& PlayerLogChannel::instance() {
    static auto* channel = [] {
        auto* made = new PlayerLogChannel;
        // Owned by no one and alive for the run; it belongs to the main thread
        // even when an engine thread sends first.
        if (QCoreApplication::instance())
            made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return *channel;
}

PlayerLogChannel::PlayerLogChannel(QObject* parent) : QObject(parent) {}

void PlayerLogChannel::send(const QVariant& event) {
    QMetaObject::invokeMethod(
        this, [this, event] { Q_EMIT this->event(event); }, Qt::QueuedConnection);
}

void PlayerLogChannel::sendError(const QString& error) {
    QMetaObject::invokeMethod(
        this, [this, error] { Q_EMIT this->error(error); }, Qt::QueuedConnection);
}

}  // namespace tavix
