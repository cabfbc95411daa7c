#pragma once

#include <QList>

#include "base/state/providers.h"
#include "core/home/home_section.h"

namespace tavix {

// What the home tab has to show, derived from the feeds of its rows (see
// core/home/home_content_state.h for the rules). Released when unwatched.
extern const ValueProvider<bool> homeHasContentProvider;
extern const ValueProvider<bool> homeHasHeroProvider;
extern const ValueProvider<QList<HomeSection>> homeVisibleSectionsProvider;
extern const ValueProvider<bool> homeIsLoadingProvider;

}  // namespace tavix
