#pragma once

#include <QtQml/qqml.h>

#include "core/catalogue/paged_channel_model.h"

namespace tavix {

// The rows of a paged grid of titles; the category page and the browse
// grid get theirs from their view models, a view used alone makes one.
struct PagedChannelModelForeign {
    Q_GADGET
    QML_FOREIGN(tavix::PagedChannelModel)
    QML_NAMED_ELEMENT(PagedChannelModel)
};

}  // namespace tavix
