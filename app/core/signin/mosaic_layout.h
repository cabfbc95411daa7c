#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace tavix {

// One tile of the poster wall behind the sign-in pages.
struct MosaicTile {
    int number = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // The poster shown, or empty for a gradient tile.
    QString poster;
    // The gradient's colours ("#AARRGGBB"), for tiles without posters.
    QString fromColor;
    QString toColor;
};

// The staggered wall of portrait tiles: `columns` columns across the width,
// each shifted up by its own fraction of a tile and two tiles longer than the
// height needs, numbered column by column.
class MosaicLayout {
public:
    static const std::array<const char*, 8> kPalette;
    static const std::array<double, 8> kColumnOffsets;
    static constexpr double kPosterAspect = 1.5;

    static std::vector<MosaicTile> tiles(double width, double height, int columns,
                                         const QStringList& posters);
    static int tilesPerColumn(double height, double tileHeight);
};

}  // namespace tavix
