#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "base/state/providers.h"
#include "models/channel.h"

namespace tavix {

// The backend's popular films and series of the current profile, resolved to
// the profile's catalogue (see core/home/popular_feed.h). Live for the run;
// recompute on a profile switch and when the hidden channels change.
extern const Provider<QList<Channel>> popularMoviesProvider;
extern const Provider<QList<Channel>> popularSeriesProvider;

// The backend's recommendations resolved to the profile's catalogue: the home
// row's mixed list, and one list per type ("movie", "series") for the tabs.
extern const Provider<QList<Channel>> recommendationsProvider;
extern const Family<QString, Provider<QList<Channel>>> recommendationsForTypeProvider;

// Titles announced as coming that no source of the device holds yet; empty
// for kids profiles. Refreshed from the network at most once a week.
extern const Provider<QList<Channel>> comingSoonProvider;

}  // namespace tavix
