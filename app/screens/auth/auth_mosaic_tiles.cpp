/*
 * Lets QML bind to the layout of the poster wall. The setters store the inputs and emit one shared
 * signal, after which a bound view reads the tiles again. Nothing is cached: each read runs the
 * layout on the current inputs.
 */
#include "auth_mosaic_tiles.h"

#include <QVariantMap>

#include "core/signin/mosaic_layout.h"

namespace tavix {

AuthMosaicTiles::AuthMosaicTiles(QObject* parent) : QObject(parent) {}

void AuthMosaicTiles::setWidth(double width) {
    // The tolerance is relative: near 400 a change of 1e-10 is ignored, while from 0 any other
    // width counts as a change.
    if (qFuzzyCompare(width, m_width))
        return;
    m_width = width;
    Q_EMIT inputsChanged();
}

void AuthMosaicTiles::setHeight(double height) {
    if (qFuzzyCompare(height, m_height))
        return;
    m_height = height;
    Q_EMIT inputsChanged();
}

void AuthMosaicTiles::setColumns(int columns) {
    // Zero and negative counts are dropped without a signal, so the last positive count, 3 at
    // first, stays in force.
    if (columns == m_columns || columns <= 0)
        return;
    m_columns = columns;
    Q_EMIT inputsChanged();
}

void AuthMosaicTiles::setPosters(const QStringList& posters) {
    if (posters == m_posters)
        return;
    m_posters = posters;
    Q_EMIT inputsChanged();
}

QVariantList AuthMosaicTiles::tiles() const {
    QVariantList list;
    for (const MosaicTile& tile : MosaicLayout::tiles(m_width, m_height, m_columns, m_posters)) {
        list.append(QVariantMap{
            {QStringLiteral("number"), tile.number},
            {QStringLiteral("x"), tile.x},
            {QStringLiteral("y"), tile.y},
            {QStringLiteral("width"), tile.width},
            {QStringLiteral("height"), tile.height},
            {QStringLiteral("poster"), tile.poster},
            {QStringLiteral("fromColor"), tile.fromColor},
            {QStringLiteral("toColor"), tile.toColor},
        });
    }
    return list;
}

}  // namespace tavix
