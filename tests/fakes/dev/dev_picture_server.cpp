/*
 * Serves pictures over HTTP that are drawn on demand from the key in the address alone. The
 * constructor hooks three path prefixes into the server: the picture path, the image service's
 * path, which is rewritten into the picture path, and the share pages. Both picture routes end in
 * answer(), which checks the key, looks in the m_drawn cache and calls render() on a miss.
 * render() takes colours, positions and sizes from a digest of the key, so dropping the cache
 * costs time but changes no picture.
 */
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
const QLatin1String kImageServicePrefix("/t/p/");
const QLatin1String kWebDetailPrefix("/web/detail/");

// Uses the three digest bytes from `at` on, so `at` + 2 must stay inside the digest. Hue spans 0
// to 359 (a byte of 128 gives 180); saturation stays within 120 to 219 and value within 110 to
// 229, which keeps the colours away from grey and black.
QColor pictureDigestColour(const QByteArray& digest, int at) {
    return QColor::fromHsv(int(quint8(digest.at(at)) * 359 / 255), 120 + quint8(digest.at(at + 1)) % 100,
                           110 + quint8(digest.at(at + 2)) % 120);
}

}  // namespace

DevPictureServer::DevPictureServer() {
    m_server.routePrefix("GET", kPicturePathPrefix, [this](const RecordedRequest& r) { return answer(r); });
    // The image service's shape ("/t/p/<size>/<key>.png"): every size is the same picture.
    m_server.routePrefix("GET", kImageServicePrefix, [this](const RecordedRequest& r) {
        const QString rest = r.path.mid(kImageServicePrefix.size());
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        // Refuses both a missing slash (-1) and an empty size (0).
        if (slash <= 0)
            return FakeResponse::empty(404);
        RecordedRequest picture = r;
        // For "/t/p/w500/poster-1.png" the rest is "w500/poster-1.png" and the path becomes
        // "/pictures/poster-1.png". A further slash would stay in the key, where isValidKey()
        // refuses it.
        picture.path = kPicturePathPrefix + rest.mid(slash + 1);
        return answer(picture);
    });
    // Where share links lead: a plain page naming the title.
    m_server.routePrefix("GET", kWebDetailPrefix, [](const RecordedRequest& r) {
        return FakeResponse::bytes(("Tavix dev title " + r.path.mid(kWebDetailPrefix.size())).toUtf8(),
                                   "text/plain; charset=utf-8");
    });
}

QString DevPictureServer::imageServiceUrl() const {
    return host() + QStringLiteral("/t/p");
}

QString DevPictureServer::imageServicePictureUrl(const QString& size, const QString& key) const {
    return imageServiceUrl() + QLatin1Char('/') + size + QLatin1Char('/') + key + kPicturePathSuffix;
}

QString DevPictureServer::webUrl() const {
    return host() + QStringLiteral("/web");
}

bool DevPictureServer::start(quint16 port) {
    return m_server.start(port);
}

QString DevPictureServer::host() const {
    // With port 0 the port is settled when the server starts, so addresses are to be built after
    // start().
    return m_server.baseUrl().toString();
}

QString DevPictureServer::pictureUrl(const QString& key) const {
    return host() + kPicturePathPrefix + key + kPicturePathSuffix;
}

bool DevPictureServer::isValidKey(const QString& key) {
    if (key.isEmpty() || key.size() > kPictureKeyMaxLength)
        return false;
    return std::all_of(key.begin(), key.end(), [](QChar c) {
        // ASCII ranges rather than QChar::isLetter(), so accented letters are refused, and so are
        // "/" and ".".
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'-' || c == u'_';
    });
}

namespace {

// A title logo: a few white blocks on a transparent strip, like a wordmark
// (no fonts: drawing stays free of a display and of installed fonts).
QImage renderDevLogo(const QByteArray& digest) {
    QImage image(480, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    int x = 8;
    // Blocks are 24 to 63 wide with gaps of 10, and 24 more after the third, which splits the
    // strip into two "words". The loop ends early once x reaches 440; a block begun just before
    // that may be cut by the right edge.
    for (int i = 0; i < 8 && x < 440; ++i) {
        const int width = 24 + quint8(digest.at(i)) % 40;
        const int height = 56 + quint8(digest.at(i + 8)) % 40;
        painter.drawRoundedRect(QRectF(x, (120 - height) / 2.0, width, height), 8, 8);
        x += width + 10 + (i == 2 ? 24 : 0);
    }
    painter.end();
    return image;
}

}  // namespace

QByteArray DevPictureServer::render(const QString& key) {
    if (!isValidKey(key))
        return {};
    // SHA-256 gives 32 bytes, and the fixed offsets used below rely on that length.
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    if (key.startsWith(QLatin1String("logo-"))) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        renderDevLogo(digest).save(&buffer, "PNG");
        return png;
    }
    // Backdrops are landscape, everything else a poster.
    const bool wide = key.startsWith(QLatin1String("backdrop-"));
    const int pictureWidth = wide ? 640 : kWidth;
    const int pictureHeight = wide ? 360 : kHeight;
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, pictureHeight);
    background.setColorAt(0, pictureDigestColour(digest, 0));
    background.setColorAt(1, pictureDigestColour(digest, 3).darker(180));
    painter.fillRect(image.rect(), background);
    painter.setPen(Qt::NoPen);
    // A few translucent discs and bars placed by the digest.
    for (int i = 0; i < 4; ++i) {
        // Each shape owns six bytes: three for its colour, then x, y and size. The last starts at
        // 24 and reads up to byte 29; a fifth would start at 30 and run past the digest.
        const int at = 6 + i * 6;
        QColor colour = pictureDigestColour(digest, at);
        colour.setAlpha(150);
        painter.setBrush(colour);
        const int x = quint8(digest.at(at + 3)) * pictureWidth / 255;
        const int y = quint8(digest.at(at + 4)) * pictureHeight / 255;
        const int size = 40 + quint8(digest.at(at + 5)) % 120;
        // Even shapes are discs, which the picture's edge may cut; odd ones are bars across the
        // full width, so x plays no part in them.
        if (i % 2 == 0)
            painter.drawEllipse(QPoint(x, y), size / 2, size / 2);
        else
            painter.drawRect(0, y, pictureWidth, size / 4);
    }
    // Drawing has to be finished before the image is encoded.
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
        // The whole cache goes at once instead of single entries. `drawn` is assigned anew by the
        // insert that follows, so no iterator from before the clear is used.
        if (m_drawn.size() >= kPicturesDrawnMax)
            m_drawn.clear();
        drawn = m_drawn.insert(key, render(key));
    }
    return FakeResponse::bytes(*drawn, "image/png").withHeader("Cache-Control", "max-age=86400");
}

}  // namespace tavix::fakes
