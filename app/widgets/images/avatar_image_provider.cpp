/*
 * Fetches an SVG picture over http or https and paints it into an image for QML. A response starts
 * its download while it is constructed, gathers the body under a byte limit and renders it once
 * the reply ends. Success and failure both end in finished(), and a failure leaves its reason in
 * the error text.
 */
#include "avatar_image_provider.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QSvgRenderer>
#include <QUrl>

#include "core/images/capped_body.h"
#include "tavix_image_cache_manager.h"

namespace tavix {

namespace {

class AvatarImageResponse : public QQuickImageResponse {
public:
    AvatarImageResponse(const QUrl& url, QSize size, QQmlNetworkAccessManagerFactory* factory)
        : m_size(size.isValid() && !size.isEmpty() ? size : QSize(96, 96)),
          m_body(AvatarImageProvider::kMaxBodyBytes) {
        if (!url.isValid() ||
            (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
            fail(QStringLiteral("not an avatar address"));
            return;
        }
        // The engine may load images on a thread of its own, and a network manager has to be used
        // on the thread it lives in, so the response makes one instead of sharing the engine's.
        m_manager = factory ? factory->create(this) : new QNetworkAccessManager(this);
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        m_reply = m_manager->get(request);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            // A declared length over the limit ends the download early. The header can be absent,
            // so the bytes are counted as they arrive as well.
            if (length.isValid() && m_body.refusesLength(length.toLongLong()))
                m_reply->abort();
        });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] {
            if (!m_body.append(m_reply->readAll()))
                m_reply->abort();
        });
        connect(m_reply, &QNetworkReply::finished, this, [this] { onFinished(); });
    }

    QQuickTextureFactory* textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }
    void cancel() override {
        // Aborting makes the reply finish, so finished() is still emitted; the engine relies on
        // that signal even for a cancelled response.
        if (m_reply)
            m_reply->abort();
    }

private:
    void fail(const QString& error) {
        m_error = error;
        // Reported once the caller connected to the signal.
        QMetaObject::invokeMethod(this, &QQuickImageResponse::finished, Qt::QueuedConnection);
    }

    void onFinished() {
        if (m_reply->error() == QNetworkReply::NoError)
            m_body.append(m_reply->readAll());
        // Deletion waits for the event loop, so the reply can still be read below.
        m_reply->deleteLater();
        if (m_body.exceeded() || m_reply->error() != QNetworkReply::NoError) {
            // The size is asked about first, because an aborted reply carries an error of its own
            // that would hide the reason.
            m_error = m_body.exceeded() ? QStringLiteral("avatar too large") : m_reply->errorString();
            Q_EMIT finished();
            return;
        }
        QSvgRenderer renderer(m_body.bytes());
        if (!renderer.isValid()) {
            m_error = QStringLiteral("not an SVG");
            Q_EMIT finished();
            return;
        }
        QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Cover: the picture fills the square, the longer side is cut.
        QSizeF natural = renderer.defaultSize().isEmpty() ? QSizeF(m_size) : QSizeF(renderer.defaultSize());
        // The larger ratio wins: a 200 x 100 picture in 96 x 96 has ratios 0.48 and 0.96, is drawn
        // 192 x 96 from x = -48, and loses 48 on either side. A picture without a size of its own
        // takes the target's, at scale 1.
        const qreal scale = std::max(m_size.width() / natural.width(), m_size.height() / natural.height());
        const QSizeF drawn = natural * scale;
        renderer.render(&painter, QRectF(QPointF((m_size.width() - drawn.width()) / 2,
                                                 (m_size.height() - drawn.height()) / 2),
                                         drawn));
        // Ended before the assignment, since copying an image that is still being painted on makes
        // a deep copy.
        painter.end();
        m_image = image;
        Q_EMIT finished();
    }

    QSize m_size;
    CappedBody m_body;
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QImage m_image;
    QString m_error;
};

}  // namespace

QQuickImageResponse* AvatarImageProvider::requestImageResponse(const QString& id,
                                                               const QSize& requestedSize) {
    // The whole address is percent-encoded in the id. Strict parsing turns a malformed one into an
    // invalid URL, which the response reports as an error.
    const QUrl url(QUrl::fromPercentEncoding(id.toLatin1()), QUrl::StrictMode);
    return new AvatarImageResponse(url, requestedSize, m_factory);
}

void AvatarImageProvider::installOn(QQmlEngine* engine) {
    if (!engine || engine->imageProvider(QLatin1String(kId)))
        return;
    // The pictures go through the shared image cache.
    TavixImageCacheManager::installOn(engine);
    engine->addImageProvider(QLatin1String(kId),
                             new AvatarImageProvider(engine->networkAccessManagerFactory()));
}

}  // namespace tavix
