#pragma once

#include "base/state/state_notifier.h"
#include "core/catalogue/catalogue_builder.h"

namespace tavix {

// How many categories per source the catalogue of one type loads: 30 at
// first, 50 more at each grow(), with no upper bound and no reset in a run.
class CategoryBatchLimitNotifier : public StateNotifier<int> {
    Q_OBJECT
public:
    CategoryBatchLimitNotifier() : StateNotifier(kInitialCategoryBatch) {}

    int grow() {
        setState(state() + kCategoryBatchGrowth);
        return state();
    }
};

}  // namespace tavix
