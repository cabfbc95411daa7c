#pragma once

#include <QImage>
#include <QRect>

namespace tavix::e2e {

// Coarse facts about a region of a screenshot, enough to tell a drawn screen
// from a blank, black or single-colour one without pinning exact pixels.
struct ImageStats {
    int pixels = 0;
    int distinctColours = 0;
    // Share (0..1) of the region covered by its most common colour.
    double dominantShare = 1.0;
    // Pixels whose brightness is far (more than a quarter of the range) from the
    // region's median brightness: text and icons on a background.
    int contrastingPixels = 0;

    // `region` is clipped to the image; the whole image when it is empty.
    static ImageStats of(const QImage& image, const QRect& region = {});
};

}  // namespace tavix::e2e
