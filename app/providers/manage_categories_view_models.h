#pragma once

#include <QObject>
#include <QString>

#include "base/state/providers.h"
#include "core/catalogue/manage_categories_model.h"

namespace tavix {

// The category management sheet of `type` over the category, order and
// hidden-category holders and their actions.
ManageCategoriesModel* makeManageCategoriesModel(ProviderContainer& container, const QString& type,
                                                 QObject* parent);

}  // namespace tavix
