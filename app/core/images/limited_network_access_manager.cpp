/*
 * Queues requests without a body and starts them while fewer than the limit are running.
 * createRequest returns a deferred reply at once; startWaiting makes the real request and links
 * the two, aborts going one way and the finished result the other. Each download that ends frees
 * its place and calls startWaiting again, which keeps the queue moving.
 */
#include "core/images/limited_network_access_manager.h"

#include "core/images/deferred_network_reply.h"

namespace tavix {

LimitedNetworkAccessManager::LimitedNetworkAccessManager(int limit, QObject* parent)
    : QNetworkAccessManager(parent), m_limit(qMax(1, limit)) {}

LimitedNetworkAccessManager::~LimitedNetworkAccessManager() {
    m_closing = true;
    m_waiting.clear();
    for (const QPointer<QNetworkReply>& real : std::as_const(m_active)) {
        if (real)
            disconnect(real, nullptr, this, nullptr);
    }
}

QNetworkReply* LimitedNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                          QIODevice* outgoingData) {
    if (outgoingData)
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    auto* reply = new DeferredNetworkReply(operation, request, this);
    m_waiting.append({operation, request, reply});
    startWaiting();
    return reply;
}

void LimitedNetworkAccessManager::startWaiting() {
    while (!m_closing && m_running < m_limit && !m_waiting.isEmpty()) {
        // Taken off the queue before the check, so a dropped request uses up no place and the loop
        // goes on to the next.
        const Waiting next = m_waiting.takeFirst();
        // Dropped or aborted while waiting: nothing to download.
        if (!next.reply || next.reply->isFinished())
            continue;
        QNetworkReply* real = QNetworkAccessManager::createRequest(next.operation, next.request, nullptr);
        ++m_running;
        m_mostRunning = qMax(m_mostRunning, m_running);
        m_active.append(real);
        QPointer<DeferredNetworkReply> deferred = next.reply;
        connect(deferred, &DeferredNetworkReply::abortRequested, real, &QNetworkReply::abort);
        // A reply its caller dropped frees its place at once.
        connect(deferred, &QObject::destroyed, real, &QNetworkReply::abort);
        connect(real, &QNetworkReply::finished, this, [this, real, deferred] {
            // The place is freed before complete() emits its signals, since a handler may ask this
            // manager for another download and must meet the right count.
            --m_running;
            m_active.removeAll(real);
            if (deferred)
                deferred->complete(real);
            // Not deleted directly, as this runs inside the reply's own finished signal.
            real->deleteLater();
            startWaiting();
        });
    }
}

}  // namespace tavix
