#pragma once

#include <QQuickImageProvider>

class QQmlEngine;

namespace tavix {

// "image://vector-icon/<fill|stroke>/<stroke width>/<colour>/<percent-encoded
// SVG path data>": a glyph drawn on a 24 x 24 grid with QtSvg at the asked
// size. Solid glyphs ("fill") ignore the width, and a shape drawn inside
// another cuts a hole in it (even-odd); outlined ones have round caps and
// joins. The colour is hex ("rrggbb" or "aarrggbb") without its "#".
// Each look is one image in the engine's pixmap cache, shared by every item
// that shows it. A malformed address fails the image.
class VectorIconProvider : public QQuickImageProvider {
public:
    static constexpr auto kId = "vector-icon";
    static constexpr int kGrid = 24;

    VectorIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // Adds the provider to `engine` once.
    static void installOn(QQmlEngine* engine);
};

}  // namespace tavix
