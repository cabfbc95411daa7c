#include "core/api/download_pacing.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace tavix {

void DownloadPacing::resume() {
    // Posted under the lock: detach() runs before the context is deleted, so
    // a posted call always finds its context (or is dropped with it).
    QMutexLocker lock(&m_mutex);
    if (!m_context || !m_readOn)
        return;
    QMetaObject::invokeMethod(m_context, m_readOn, Qt::QueuedConnection);
}

void DownloadPacing::attach(QObject* context, std::function<void()> readOn) {
    QMutexLocker lock(&m_mutex);
    m_context = context;
    m_readOn = std::move(readOn);
}

void DownloadPacing::detach() {
    QMutexLocker lock(&m_mutex);
    m_context = nullptr;
    m_readOn = nullptr;
}

}  // namespace tavix
