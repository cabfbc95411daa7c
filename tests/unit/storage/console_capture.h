/*
 * Diverts Qt's console messages into a static list for as long as an object lives, then puts the
 * previous handler back. The list and its mutex are shared by all instances, so a new capture
 * empties what an earlier one gathered, and nested captures must end in reverse order.
 */
#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace tavix::test {

// Collects every console message, from any thread, while alive (nothing is
// printed meanwhile).
class ConsoleCapture {
public:
    ConsoleCapture() {
        QMutexLocker lock(&s_mutex);
        s_lines.clear();
        m_previous = qInstallMessageHandler(&ConsoleCapture::handle);
    }
    ~ConsoleCapture() { qInstallMessageHandler(m_previous); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    QStringList lines() const {
        // Copies under the lock, so the caller's list stays fixed while other threads keep
        // logging.
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }
    QStringList linesWith(const QString& tag) const { return lines().filter(tag); }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        QMutexLocker lock(&s_mutex);
        s_lines << message;
    }

    // Static because a Qt message handler is a plain function pointer and receives no object to
    // store into.
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace tavix::test
