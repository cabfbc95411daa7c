#include "fakes/dev/dev_picture_server.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace tavix::fakes {

namespace {

constexpr int kPictureKeyMaxLength = 64;
// Enough for a large dev catalogue; beyond it pictures are drawn again.
constexpr qsizetype kPicturesDrawnMax = 4096;
const QLatin1String kPicturePathPrefix("/pictures/");
const QLatin1String kPicturePathSuffix(".png");

QColor pictureDigestColour(const QByteArray& digest, int at) {
    return QColor::fromHsv(int(quint8(digest.at(at)) * 359 / 255), 120 + quint8(digest.at(at + 1)) % 100,
                           110 + quint8(digest.at(at + 2)) % 120);
}

}  // namespace

DevPictureServer::DevPictureServer() {
    m_server.routePrefix("GET", kPicturePathPrefix, [this](const RecordedRequest& r) { return answer(r); });
}

bool DevPictureServer::start(quint16 port) {
    return m_server.start(port);
}

QString DevPictureServer::host() const {
    return m_server.baseUrl().toString();
}

QString DevPictureServer::pictureUrl(const QString& key) const {
    return host() + kPicturePathPrefix + key + kPicturePathSuffix;
}

bool DevPictureServer::isValidKey(const QString& key) {
    if (key.isEmpty() || key.size() > kPictureKeyMaxLength)
        return false;
    return std::all_of(key.begin(), key.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'-' || c == u'_';
    });
}

QByteArray DevPictureServer::render(const QString& key) {
    if (!isValidKey(key))
        return {};
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, kHeight);
    background.setColorAt(0, pictureDigestColour(digest, 0));
    background.setColorAt(1, pictureDigestColour(digest, 3).darker(180));
    painter.fillRect(image.rect(), background);
    painter.setPen(Qt::NoPen);
    // A few translucent discs and bars placed by the digest.
    for (int i = 0; i < 4; ++i) {
        const int at = 6 + i * 6;
        QColor colour = pictureDigestColour(digest, at);
        colour.setAlpha(150);
        painter.setBrush(colour);
        const int x = quint8(digest.at(at + 3)) * kWidth / 255;
        const int y = quint8(digest.at(at + 4)) * kHeight / 255;
        const int size = 40 + quint8(digest.at(at + 5)) % 120;
        if (i % 2 == 0)
            painter.drawEllipse(QPoint(x, y), size / 2, size / 2);
        else
            painter.drawRect(0, y, kWidth, size / 4);
    }
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

FakeResponse DevPictureServer::answer(const RecordedRequest& request) {
    QString key = request.path.mid(kPicturePathPrefix.size());
    if (!key.endsWith(kPicturePathSuffix))
        return FakeResponse::empty(404);
    key.chop(kPicturePathSuffix.size());
    if (!isValidKey(key))
        return FakeResponse::empty(404);
    auto drawn = m_drawn.constFind(key);
    if (drawn == m_drawn.constEnd()) {
        if (m_drawn.size() >= kPicturesDrawnMax)
            m_drawn.clear();
        drawn = m_drawn.insert(key, render(key));
    }
    return FakeResponse::bytes(*drawn, "image/png").withHeader("Cache-Control", "max-age=86400");
}

}  // namespace tavix::fakes
