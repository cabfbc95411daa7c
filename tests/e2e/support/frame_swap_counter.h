#pragma once

#include <QObject>
#include <QQuickWindow>

namespace tavix::e2e {

// Counts the frames a window puts on screen, as seen on this thread.
//
// The window announces a swap on its render thread. A QSignalSpy there takes
// the call directly on that thread, so a spy going out of scope while a late
// frame is announced is written to after it is gone: a crash in the render
// thread or a corrupted heap some time later. Here the count goes through a
// queued call to an object of this thread, which Qt drops once the object is
// gone.
class FrameSwapCounter {
public:
    explicit FrameSwapCounter(QQuickWindow* window) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &m_receiver, [this] { ++m_count; }, Qt::QueuedConnection);
    }
    FrameSwapCounter(const FrameSwapCounter&) = delete;
    FrameSwapCounter& operator=(const FrameSwapCounter&) = delete;

    int count() const { return m_count; }

private:
    QObject m_receiver;
    int m_count = 0;
};

}  // namespace tavix::e2e
