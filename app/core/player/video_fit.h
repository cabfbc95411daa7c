#pragma once

#include <QRectF>
#include <QSizeF>

namespace tavix {

// How the picture fills the video view (QML: VideoFit.Contain etc.).
namespace VideoFit {

enum Mode {
    Contain,    // the whole picture, bars on the free sides
    Cover,      // the whole view, the picture cut on its long sides
    FitHeight,  // the view's height; the width follows the picture
    FitWidth,   // the view's width; the height follows the picture
};
// Where the picture of `video` size lies in a view of `view` size, centred.
// Without a known picture size the picture takes the whole view.
QRectF placement(Mode mode, const QSizeF& view, const QSizeF& video);

}  // namespace VideoFit

// The picture modes the player screen cycles through, in this order.
enum class VideoScaleMode { Fit, Fill, Zoom, FixedHeight, FixedWidth };

// The view fit of a scale mode: fit contains, fill and zoom cover.
VideoFit::Mode videoFitFor(VideoScaleMode mode);

}  // namespace tavix
