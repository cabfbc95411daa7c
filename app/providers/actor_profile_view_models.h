#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "base/state/providers.h"
#include "core/detail/actor_profile_screen_model.h"

namespace tavix {

// The actor page's model for one person in the interface language, kept up
// to date with its entry while it lives.
ActorProfileScreenModel* makeActorProfileScreenModel(ProviderContainer& container, qint64 personId,
                                                     const QString& language,
                                                     std::function<void(QString address)> push,
                                                     QObject* parent);

}  // namespace tavix
