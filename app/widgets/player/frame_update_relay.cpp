#include "widgets/player/frame_update_relay.h"

#include <QQuickItem>

namespace tavix {

void FrameUpdateRelay::detach() {
    const QMutexLocker lock(&m_mutex);
    m_item = nullptr;
}

void FrameUpdateRelay::requestUpdate() {
    const QMutexLocker lock(&m_mutex);
    // Posting under the lock: the item removes its posted events when it dies,
    // after it has detached.
    if (m_item)
        QMetaObject::invokeMethod(m_item, &QQuickItem::update, Qt::QueuedConnection);
}

void FrameUpdateRelay::reportFrameRendered() {
    const QMutexLocker lock(&m_mutex);
    if (m_item)
        QMetaObject::invokeMethod(m_item, "frameRendered", Qt::QueuedConnection);
}

void FrameUpdateRelay::onRenderUpdate(void* context) {
    static_cast<FrameUpdateRelay*>(context)->requestUpdate();
}

}  // namespace tavix
