#pragma once

#include "data/local/tables/local_channel.h"

namespace tavix {

// One live group as a list entry: its first row (lowest source order, then
// id) and the number of its rows, both among the rows the statement looked at.
struct LiveCategoryGroup {
    LocalChannel channel;
    qint64 variantCount = 0;
};

}  // namespace tavix
