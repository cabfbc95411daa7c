/*
 * Computes where a picture is drawn inside a view and maps the screen's picture modes to the four
 * fits. It works by finding one scale factor for both axes, so the aspect ratio is kept, and then
 * centring the scaled picture.
 */
#include "core/player/video_fit.h"

#include <algorithm>

namespace tavix {

QRectF VideoFit::placement(VideoFit::Mode mode, const QSizeF& view, const QSizeF& video) {
    // isEmpty holds when either side is zero or less, so this also keeps the divisions below from
    // dividing by zero.
    if (view.isEmpty() || video.isEmpty())
        return QRectF(QPointF(0, 0), view);
    const double widthScale = view.width() / video.width();
    const double heightScale = view.height() / video.height();
    double scale = 1.0;
    // For a 1600x900 view and an 800x600 picture the scales are 2 and 1.5. Contain takes 1.5,
    // giving 1200x900 at x = 200; Cover takes 2, giving 1600x1200 at y = -150.
    switch (mode) {
        case VideoFit::Contain:
            scale = std::min(widthScale, heightScale);
            break;
        case VideoFit::Cover:
            scale = std::max(widthScale, heightScale);
            break;
        case VideoFit::FitHeight:
            scale = heightScale;
            break;
        case VideoFit::FitWidth:
            scale = widthScale;
            break;
    }
    // An offset turns negative when the picture is larger than the view, which puts equal parts
    // outside on both sides.
    const QSizeF size = video * scale;
    return QRectF(QPointF((view.width() - size.width()) / 2, (view.height() - size.height()) / 2), size);
}

VideoFit::Mode videoFitFor(VideoScaleMode mode) {
    switch (mode) {
        case VideoScaleMode::Fit:
            return VideoFit::Contain;
        case VideoScaleMode::Fill:
        case VideoScaleMode::Zoom:
            return VideoFit::Cover;
        case VideoScaleMode::FixedHeight:
            return VideoFit::FitHeight;
        case VideoScaleMode::FixedWidth:
            return VideoFit::FitWidth;
    }
    // Reached only for a value that is none of the enumerators.
    return VideoFit::Contain;
}

}  // namespace tavix
