/*
 * Gives the ids a category stands for; a member list that is set but empty is returned empty,
 * without falling back to the own id.
 */
#include "core/catalogue/category_with_channels.h"

namespace tavix {

QStringList CategoryWithChannels::effectiveCategoryIds() const {
    if (memberCategoryIds)
        return *memberCategoryIds;
    return {id};
}

}  // namespace tavix
