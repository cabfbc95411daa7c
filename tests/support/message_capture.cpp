/*
 * Collects console lines into the innermost live capture, found through a global pointer because
 * Qt's handler carries no object of its own. Captures may nest, so they have to be destroyed in
 * reverse order of creation.
 */
#include "message_capture.h"

#include <atomic>

namespace tavix::test {

namespace {
std::atomic<MessageCapture*> g_current{nullptr};
}

MessageCapture::MessageCapture() : m_outer(g_current.load()) {
    g_current = this;
    m_previous = qInstallMessageHandler(&MessageCapture::handler);
}

MessageCapture::~MessageCapture() {
    qInstallMessageHandler(m_previous);
    g_current = m_outer;
}

QStringList MessageCapture::lines() const {
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

void MessageCapture::handler(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (auto* current = g_current.load()) {
        QMutexLocker lock(&current->m_mutex);
        current->m_lines << message;
    }
}

}  // namespace tavix::test
