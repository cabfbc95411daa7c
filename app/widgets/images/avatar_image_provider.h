#pragma once

#include <QQuickAsyncImageProvider>

class QQmlEngine;
class QQmlNetworkAccessManagerFactory;

namespace tavix {

// "image://avatar/<percent-encoded address>": an avatar SVG fetched through
// the engine's network access (the shared image cache), at most
// kMaxBodyBytes, drawn with QtSvg at the asked size, scaled to cover. A body
// that is too large, not an SVG or not fetched fails the image, and the
// caller draws its fallback.
class AvatarImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr qint64 kMaxBodyBytes = 256 * 1024;
    static constexpr auto kId = "avatar";

    explicit AvatarImageProvider(QQmlNetworkAccessManagerFactory* factory) : m_factory(factory) {}

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    // Adds the provider to `engine` once, over its network access factory.
    static void installOn(QQmlEngine* engine);

private:
    QQmlNetworkAccessManagerFactory* m_factory;
};

}  // namespace tavix
