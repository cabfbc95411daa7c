#pragma once

#include <QObject>
#include <QString>

#include "base/state/providers.h"
#include "core/catalogue/platform_cards_model.h"
#include "core/catalogue/platform_manage_model.h"

namespace tavix {

// The platform strip of a films or series tab ("live": nothing loaded) over
// the platform list of its country and the platform preferences.
PlatformCardsModel* makePlatformCardsModel(ProviderContainer& container, const QString& type,
                                           const QString& language, QObject* parent);

// The management sheet over the platform list of (type, country) as it
// stands now, following the preferences.
PlatformManageModel* makePlatformManageModel(ProviderContainer& container, const QString& type,
                                             const QString& language, QObject* parent);

}  // namespace tavix
