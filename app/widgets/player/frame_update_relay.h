#pragma once

#include <QMutex>
#include <QPointer>

class QQuickItem;

namespace tavix {

// Carries libmpv's "a new frame is ready" calls, which come from an engine
// thread at any time, to the video item on the UI thread. The item detaches
// itself before it goes, so a late call finds nobody instead of a dead item.
class FrameUpdateRelay {
public:
    explicit FrameUpdateRelay(QQuickItem* item) : m_item(item) {}

    void detach();
    // Any thread: schedules a repaint of the item, if it is still there.
    void requestUpdate();
    // Render thread: a video frame was drawn; the item hears of it on the UI
    // thread (its slot "frameRendered()"), if it is still there.
    void reportFrameRendered();
    // The C callback libmpv calls; `context` is a FrameUpdateRelay.
    static void onRenderUpdate(void* context);

private:
    QMutex m_mutex;
    QQuickItem* m_item;
};

}  // namespace tavix
