#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "base/state/providers.h"
#include "core/home/continue_watching_launch.h"
#include "core/home/home_tab_view_model.h"

namespace tavix {

// The holders a pull-to-refresh of the home tab reloads, in order
// ("recommendationsForTypeProvider(movie)" names one family member).
QStringList homeRefreshHolderNames();
// Invalidates those holders in that order and returns at once; the rows
// reload behind it.
void refreshHomeTab(ProviderContainer& container);

// What a continue-watching launcher reads and calls; the row's owner adds
// openLive and pushRoute.
ContinueWatchingLauncher::Dependencies continueWatchingLauncherDependencies(ProviderContainer* c);

// The home tab's view model over the home holders; it rebuilds on every
// change of the holders it reads.
HomeTabViewModel* makeHomeTabViewModel(ProviderContainer& container,
                                       std::function<void(QString address, QVariant extra)> push,
                                       const QString& language, QObject* parent);

}  // namespace tavix
