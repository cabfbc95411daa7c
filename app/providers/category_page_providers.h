#pragma once

#include <QString>
#include <optional>
#include <tuple>

#include "base/state/providers.h"
#include "core/catalogue/category_page_notifier.h"

namespace tavix {

// The key of one plain category's pages.
struct CategoryPageKey {
    QString categoryId;
    std::optional<QString> channelType;

    bool operator<(const CategoryPageKey& other) const {
        return std::tie(categoryId, channelType) < std::tie(other.categoryId, other.channelType);
    }
};

// The pages of one local category; each key's holder lives for the run and
// starts again from page 1 when the hidden channels or the kids age change.
extern const Family<CategoryPageKey, NotifierProvider<CategoryPageNotifier>> categoryPageProvider;
// The pages of one merged live category, keyed by mergedLivePageKey(); starts
// again when the hidden channels change.
extern const Family<QString, NotifierProvider<MergedLiveCategoryPageNotifier>> mergedLiveCategoryPageProvider;

}  // namespace tavix
