/*
 * Boils a screenshot region down to a few numbers: one pass over the pixels fills a colour table
 * and a 256-level grey histogram, and the shares, the median and the contrast are read from those.
 */
#include "support/image_stats.h"

#include <QHash>
#include <array>
#include <cstdlib>

namespace tavix::e2e {

ImageStats ImageStats::of(const QImage& source, const QRect& region) {
    ImageStats stats;
    if (source.isNull())
        return stats;
    // This format makes every scan line an array of QRgb, which the cast below relies on.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const QRect area = region.isEmpty() ? image.rect() : region.intersected(image.rect());
    if (area.isEmpty())
        return stats;

    QHash<QRgb, int> colourCounts;
    std::array<int, 256> brightness{};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            // The top byte carries no colour here, so it is masked off to keep equal colours under
            // one key.
            const QRgb colour = line[x] & RGB_MASK;
            ++colourCounts[colour];
            ++brightness[qGray(colour)];
        }
    }
    stats.pixels = area.width() * area.height();
    stats.distinctColours = static_cast<int>(colourCounts.size());
    int dominant = 0;
    for (const int count : colourCounts)
        dominant = std::max(dominant, count);
    stats.dominantShare = static_cast<double>(dominant) / stats.pixels;

    // The median is the first level by which half the pixels are seen. With 60 pixels at level 20
    // and 40 at 200 it is 20, and the 40 count as contrasting, being 180 away.
    int median = 0;
    for (int seen = 0; median < 256; ++median) {
        seen += brightness[median];
        if (seen * 2 >= stats.pixels)
            break;
    }
    for (int level = 0; level < 256; ++level) {
        if (std::abs(level - median) > 64)
            stats.contrastingPixels += brightness[level];
    }
    return stats;
}

}  // namespace tavix::e2e
