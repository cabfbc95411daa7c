#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "base/state/providers.h"
#include "core/home/my_lists_view_model.h"

namespace tavix {

// The my-lists row's view model over `customListsProvider` and each shown
// list's `listPreviewUrlProvider`; routes go to `push`.
MyListsViewModel* makeMyListsViewModel(ProviderContainer& container,
                                       std::function<void(QString address)> push, QObject* parent);

}  // namespace tavix
