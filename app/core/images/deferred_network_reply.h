#pragma once

#include <QByteArray>
#include <QNetworkReply>

namespace tavix {

// The reply a caller gets at once for a request that may have to wait its
// turn. It stays open and silent until `complete` hands it the finished
// reply of the real request, whose status, headers, attributes and body it
// then takes over and announces as its own.
class DeferredNetworkReply : public QNetworkReply {
    Q_OBJECT
public:
    DeferredNetworkReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                         QObject* parent = nullptr);

    // Copies everything from `done` (which the caller still owns) and
    // finishes this reply.
    void complete(QNetworkReply* done);
    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

Q_SIGNALS:
    // Asked by the caller before the real request ran or while it runs.
    void abortRequested();

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

}  // namespace tavix
