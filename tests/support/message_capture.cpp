#include "message_capture.h"

namespace tavix::test {

namespace {
MessageCapture* g_current = nullptr;
}

MessageCapture::MessageCapture() : m_outer(g_current) {
    g_current = this;
    m_previous = qInstallMessageHandler(&MessageCapture::handler);
}

MessageCapture::~MessageCapture() {
    qInstallMessageHandler(m_previous);
    g_current = m_outer;
}

void MessageCapture::handler(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (g_current)
        g_current->m_lines << message;
}

}  // namespace tavix::test
