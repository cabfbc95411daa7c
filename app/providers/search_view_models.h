#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "base/state/providers.h"
#include "core/search/search_screen_model.h"

namespace tavix {

// The search page's model over the run's search and recent-search holders;
// it loads the recent searches of the current profile now and whenever the
// profile changes, as long as it lives.
SearchScreenModel* makeSearchScreenModel(ProviderContainer& container, const QString& language,
                                         std::function<void(QString address)> push, QObject* parent);

}  // namespace tavix
