#pragma once

#include <QStringList>
#include <optional>

#include "data/local/repositories/browse_groups.h"
#include "data/local/sql/read_state_memo.h"

namespace tavix {

// A live category's group count over a profile's sources.
struct LiveCategoryCountKey {
    QString categoryId;
    std::optional<QStringList> sourceIds;

    bool operator==(const LiveCategoryCountKey&) const = default;
};

// What LocalChannelRepository's readers keep per state of the catalogue:
// the figures that read every row of a type or a category, needed again on
// every page of the same screen.
struct ChannelReadMemos {
    // The film and the series grid.
    static constexpr size_t kBrowseScopesKept = 2;
    static constexpr size_t kLiveCountsKept = 16;

    // Paging through a grid measures its groups once.
    ReadStateMemo<BrowseGroupScope, BrowseGroups> browseGroups{kBrowseScopesKept};
    ReadStateMemo<LiveCategoryCountKey, qint64> liveCategoryCounts{kLiveCountsKept};
};

}  // namespace tavix
