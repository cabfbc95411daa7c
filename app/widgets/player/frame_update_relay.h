#pragma once

#include <QMutex>
#include <QPointer>
#include <atomic>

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
    // Render thread: the item's framebuffer was drawn (a new frame or a
    // repaint of the shown one). Any thread: how often so far.
    void countDraw() { m_draws.fetch_add(1, std::memory_order_relaxed); }
    int draws() const { return m_draws.load(std::memory_order_relaxed); }

private:
    std::atomic<int> m_draws{0};
    QMutex m_mutex;
    QQuickItem* m_item;
};

}  // namespace tavix
