/*
 * Holds the grid and list arithmetic of a category page as plain functions without state: line
 * ends, sort order and distance to the end.
 */
#include "core/catalogue/grid_rules.h"

#include <algorithm>

namespace tavix {

bool gridCardEndsRow(int index, int columns, int count) {
    if (index < 0 || index >= count)
        return false;
    // With 3 columns and 8 cards, index 5 ends its line (5 % 3 = 2) and index 7 ends the grid.
    // Testing `columns > 0` first avoids a modulo by zero.
    return (columns > 0 && index % columns == columns - 1) || index == count - 1;
}

QList<Channel> sortCategoryChannels(const QList<Channel>& channels, CategorySortMode mode) {
    if (mode == CategorySortMode::name)
        return channels;
    QList<Channel> sorted = channels;
    const auto key = [mode](const Channel& channel) -> double {
        if (mode == CategorySortMode::rating)
            return channel.tmdbRating().value_or(0.0);
        return double(channel.tmdbYear().value_or(0));
    };
    // Comparing with > puts high values first; the stable sort is what keeps ties in page order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&key](const Channel& a, const Channel& b) { return key(a) > key(b); });
    return sorted;
}

bool pagedListNearEnd(double contentHeight, double viewHeight, double offset) {
    // 2000 of content in a view of 800 at offset 950 leaves 250, which is near the end. Content
    // shorter than the view would go negative and is taken as 0.
    return std::max(0.0, contentHeight - viewHeight - offset) < 300.0;
}

}  // namespace tavix
