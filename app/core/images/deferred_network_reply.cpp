/*
 * Stands in for a network reply that comes later and replays it to the caller. It opens at once
 * with nothing to read, then ends once, through complete() or abort(), whichever is first; the
 * later call returns at its isFinished() check. complete() copies the whole state before it emits
 * anything, and readData() hands out the copied body from m_read on.
 */
#include "core/images/deferred_network_reply.h"

#include <QTimer>
#include <cstring>

namespace tavix {

DeferredNetworkReply::DeferredNetworkReply(QNetworkAccessManager::Operation operation,
                                           const QNetworkRequest& request, QObject* parent)
    : QNetworkReply(parent) {
    setOperation(operation);
    setRequest(request);
    setUrl(request.url());
    // Unbuffered, because the body already lies in m_body and needs no second copy in the device's
    // own buffer.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void DeferredNetworkReply::complete(QNetworkReply* done) {
    if (isFinished())
        return;
    for (const auto& [name, value] : done->rawHeaderPairs())
        setRawHeader(name, value);
    for (const auto attribute :
         {QNetworkRequest::HttpStatusCodeAttribute, QNetworkRequest::HttpReasonPhraseAttribute,
          QNetworkRequest::RedirectionTargetAttribute, QNetworkRequest::SourceIsFromCacheAttribute,
          QNetworkRequest::HttpPipeliningWasUsedAttribute, QNetworkRequest::Http2WasUsedAttribute}) {
        const QVariant value = done->attribute(attribute);
        if (value.isValid())
            setAttribute(attribute, value);
    }
    setUrl(done->url());
    m_body = done->readAll();
    if (done->error() != NoError)
        setError(done->error(), done->errorString());
    // Set before the signals, so their handlers see a finished reply and readData() reports the
    // end after the last byte.
    setFinished(true);
    Q_EMIT metaDataChanged();
    if (!m_body.isEmpty()) {
        Q_EMIT readyRead();
        Q_EMIT downloadProgress(m_body.size(), m_body.size());
    }
    if (error() != NoError)
        Q_EMIT errorOccurred(error());
    Q_EMIT finished();
}

void DeferredNetworkReply::abort() {
    if (isFinished())
        return;
    // Finished before the real request hears of it, so its own end (which
    // arrives through complete()) changes nothing here.
    setError(OperationCanceledError, QStringLiteral("Operation canceled"));
    setFinished(true);
    Q_EMIT abortRequested();
    Q_EMIT errorOccurred(OperationCanceledError);
    Q_EMIT finished();
}

qint64 DeferredNetworkReply::bytesAvailable() const {
    return (m_body.size() - m_read) + QNetworkReply::bytesAvailable();
}

qint64 DeferredNetworkReply::readData(char* data, qint64 maxSize) {
    const qint64 left = m_body.size() - m_read;
    // 0 means nothing yet, -1 means the end: a finished body of 10 bytes read 4 at a time gives 4,
    // 4, 2, then -1.
    if (left <= 0)
        return isFinished() ? -1 : 0;
    const qint64 count = qMin(maxSize, left);
    std::memcpy(data, m_body.constData() + m_read, static_cast<size_t>(count));
    m_read += count;
    return count;
}

}  // namespace tavix
