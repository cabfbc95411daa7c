#pragma once

#include "base/state/providers.h"
#include "core/playback/live_tv_navigation.h"
#include "core/playback/play_launcher.h"
#include "core/playback/quality_picker_service.h"

namespace tavix {

// The app's one quality-picker messenger; the root's host shows its requests.
extern const ValueProvider<std::shared_ptr<QualityPickerService>> qualityPickerServiceProvider;

// What a launch uses, read from the container at each use: the catalogue,
// the address builder, the current profile, the TMDB check, the router and
// the snack-bar messenger.
PlayLauncher::Dependencies playLauncherDependencies(ProviderContainer& container);
PlayLauncher playLauncher(ProviderContainer& container);

LiveTvNavigation::Dependencies liveTvNavigationDependencies(ProviderContainer& container);
LiveTvNavigation liveTvNavigation(ProviderContainer& container);

}  // namespace tavix
