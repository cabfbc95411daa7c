/*
 * Computes the poster wall as a flat list of positioned tiles from the area's size, a column count
 * and an optional poster list. The column width fixes the tile size, the tile height fixes the row
 * count, and one loop over columns and rows places the tiles. No state is kept, so equal input
 * gives an equal wall.
 */
#include "core/signin/mosaic_layout.h"

#include <cmath>

namespace tavix {

const std::array<const char*, 8> MosaicLayout::kPalette = {
    "#ff3a2e2a", "#ff2a343a", "#ff382a33", "#ff2e382e", "#ff3a332a", "#ff2a2e3a", "#ff35302c", "#ff2c3338",
};

const std::array<double, 8> MosaicLayout::kColumnOffsets = {0.0, 0.55, 0.28, 0.72, 0.14, 0.42, 0.66, 0.2};

int MosaicLayout::tilesPerColumn(double height, double tileHeight) {
    if (tileHeight <= 0)
        return 0;
    // The extra rows cover the upward shift, at most 0.72 of a tile. Height 1000 with tiles of 300
    // gives ceil(3.33) + 2 = 6 rows, so the most shifted column still reaches 1800 - 216 = 1584.
    return static_cast<int>(std::ceil(height / tileHeight)) + 2;
}

std::vector<MosaicTile> MosaicLayout::tiles(double width, double height, int columns,
                                            const QStringList& posters) {
    std::vector<MosaicTile> result;
    if (columns <= 0 || width <= 0 || height <= 0)
        return result;
    const double tileWidth = width / columns;
    const double tileHeight = kPosterAspect * tileWidth;
    const int rows = tilesPerColumn(height, tileHeight);
    result.reserve(static_cast<size_t>(columns) * rows);
    for (int column = 0; column < columns; ++column) {
        const double shift = kColumnOffsets[column % kColumnOffsets.size()] * tileHeight;
        for (int row = 0; row < rows; ++row) {
            MosaicTile tile;
            tile.number = column * rows + row;
            tile.x = column * tileWidth;
            tile.y = row * tileHeight - shift;
            tile.width = tileWidth;
            tile.height = tileHeight;
            if (!posters.isEmpty()) {
                tile.poster = posters.at(tile.number % posters.size());
            } else {
                tile.fromColor = QString::fromLatin1(kPalette[tile.number % kPalette.size()]);
                // Three palette entries further on, wrapping at eight, so both ends always differ:
                // tile 6 runs from entry 6 to entry 1.
                tile.toColor = QString::fromLatin1(kPalette[(tile.number + 3) % kPalette.size()]);
            }
            result.push_back(tile);
        }
    }
    return result;
}

}  // namespace tavix
