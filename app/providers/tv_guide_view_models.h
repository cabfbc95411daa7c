#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "base/state/providers.h"
#include "core/guide/tv_guide_controller.h"

namespace tavix {

// The holders a refresh of the TV guide reloads: the live catalogue, the
// merged live catalogue, every merged live page and, when a category is
// selected, that category's live page.
void invalidateGuideHolders(ProviderContainer& container, const std::optional<QString>& selectedCategoryId);

// The TV guide of the live tab over the live catalogue, page, favourite,
// profile and source holders; it reads them again on every change. A row's
// quick actions go through `quickActions` (the view lends its item to them).
TvGuideController* makeTvGuideController(ProviderContainer& container, bool active, const QString& language,
                                         QuickActionsReplaySteps quickActions, QObject* parent);

}  // namespace tavix
