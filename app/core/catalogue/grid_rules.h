#pragma once

#include <QList>

#include "models/channel.h"

namespace tavix {

// Whether the card at `index` of a grid of `count` cards in `columns`
// columns ends its line (or the grid): a right arrow there goes nowhere.
bool gridCardEndsRow(int index, int columns, int count);

// How a category page orders the titles loaded so far.
enum class CategorySortMode { name, rating, year };

// `name` keeps the page's own (provider) order; `rating` and `year` put the
// highest first, a missing value counting as 0, ties in page order.
QList<Channel> sortCategoryChannels(const QList<Channel>& channels, CategorySortMode mode);

// Paged lists ask for more when less than 300 is left to scroll.
bool pagedListNearEnd(double contentHeight, double viewHeight, double offset);

}  // namespace tavix
