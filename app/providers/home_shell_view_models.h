#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/state/providers.h"
#include "core/home/home_gate_view_model.h"
#include "core/home/initial_sync_waiting_model.h"
#include "core/home/main_shell_model.h"

namespace tavix {

using HomeRouteGo = std::function<void(QString address)>;

// The "/home" gate over the current profile's source list: the list stored
// for the profile known now, the reload of the source list, sign-out, the
// profile selection's reset and crash reporting.
HomeGateViewModel* makeHomeGateViewModel(ProviderContainer& container, HomeRouteGo go, QObject* parent);

// The holders the main shell reloads, in order, when the TMDB matching of
// the profile's sources ends. Names not registered (yet) are skipped.
QStringList mainShellContentHolders();
void invalidateMainShellContent(ProviderContainer& container);

// The main shell's state over the source list (kept polled while the shell
// lives), the sync progress, the TMDB share and the current profile.
MainShellModel* makeMainShellModel(ProviderContainer& container, HomeRouteGo push, QObject* parent);

InitialSyncWaitingModel* makeInitialSyncWaitingModel(ProviderContainer& container, QObject* parent);

}  // namespace tavix
