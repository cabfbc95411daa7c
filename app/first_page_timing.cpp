#include "first_page_timing.h"

#include <unistd.h>
#include <QFile>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <ctime>

Q_LOGGING_CATEGORY(lcStartup, "tavix.startup", QtWarningMsg)

namespace tavix {

namespace {

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// VmRSS of this process, in kB; -1 where /proc does not tell.
qint64 residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Milliseconds since the process started, at the resolution of the kernel's
// clock ticks; -1 where /proc does not tell.
qint64 msSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name may hold spaces; the fields after it are plain.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // Field 22 of the file (start time in ticks since boot) is the 20th after the name.
    if (fields.size() < 20)
        return -1;
    const double startedS = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowS = double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    return qint64((nowS - startedS) * 1000.0);
}

}  // namespace

FirstPageTiming::FirstPageTiming(QObject* parent) : QObject(parent) {}

void FirstPageTiming::pageShown(QQuickWindow* window, const QString& location) {
    if (m_armed || !window || !lcStartup().isDebugEnabled())
        return;
    m_armed = true;
    m_window = window;
    m_location = location;
    // Both run on the render thread (or the GUI thread with the basic loop):
    // the GUI thread is blocked during the synchronisation, so a frame
    // synchronised from now on shows the page.
    m_sync = connect(
        window, &QQuickWindow::afterSynchronizing, this, [this] { m_synced = true; }, Qt::DirectConnection);
    m_swap = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            if (!m_synced || m_reported.exchange(true))
                return;
            const qint64 at = monotonicNs();
            const qint64 rss = residentKb();
            QMetaObject::invokeMethod(
                this, [this, at, rss] { report(at, rss); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    window->update();
}

void FirstPageTiming::report(qint64 monotonicNs, qint64 residentKb) {
    disconnect(m_sync);
    disconnect(m_swap);
    qCDebug(lcStartup).noquote() << QStringLiteral(
                                        "first page %1 on screen %2 ms after the process started "
                                        "(monotonic %3 ms, resident %4 MB)")
                                        .arg(m_location)
                                        .arg(msSinceProcessStart())
                                        .arg(double(monotonicNs) / 1e6, 0, 'f', 3)
                                        .arg(double(residentKb) / 1024.0, 0, 'f', 1);
}

}  // namespace tavix
