#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "base/state/providers.h"
#include "core/catalogue/category_order_actions.h"
#include "core/catalogue/category_order_entry.h"

namespace tavix {

// The current profile's custom category positions from the backend; any
// failure gives the empty list. Read once per profile; only the actions
// invalidate it.
extern const Provider<QList<CategoryOrderEntry>> categoryOrdersProvider;
// name + "|" + type to position (entries with both).
extern const Provider<QHash<QString, qint64>> categoryOrderByNameProvider;
// Category id to position.
extern const Provider<QHash<QString, qint64>> categoryOrderMapProvider;
extern const ValueProvider<std::shared_ptr<CategoryOrderActions>> categoryOrderActionsProvider;

}  // namespace tavix
