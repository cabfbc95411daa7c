#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>

class QQuickWindow;

namespace tavix {

// Notes when the first page of the run reaches the screen: the first frame
// swapped after a scene synchronisation that already held the page. It then
// writes one line on the "tavix.startup" logging category, which is off
// unless enabled (QT_LOGGING_RULES="tavix.startup.debug=true"): the page, the
// time since the process started, the monotonic clock at the swap and the
// resident memory then, so that start-up can be measured from outside.
class FirstPageTiming : public QObject {
    Q_OBJECT
public:
    explicit FirstPageTiming(QObject* parent = nullptr);

    // The page of `location` is in the window's scene; only the first call counts.
    void pageShown(QQuickWindow* window, const QString& location);

private:
    void report(qint64 monotonicNs, qint64 residentKb);

    QPointer<QQuickWindow> m_window;
    QString m_location;
    bool m_armed = false;
    // Set on the render thread by the synchronisation, read by the swap.
    std::atomic_bool m_synced{false};
    std::atomic_bool m_reported{false};
    QMetaObject::Connection m_sync;
    QMetaObject::Connection m_swap;
};

}  // namespace tavix
