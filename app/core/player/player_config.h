#pragma once

#include <qcoro/qcorotask.h>

#include "core/player/playback_diagnostics.h"
#include "core/player/player_preset.h"
#include "core/player/property_list.h"
#include "core/player/subtitle_style.h"

namespace tavix {

class UnifiedPlayer;

// The engine preset tables and the operations that write presets and subtitle
// styles to a player and read its diagnostics. No instances.
class PlayerConfig {
public:
    PlayerConfig() = delete;

    // On-demand settings for a device class and quality level.
    static PlayerPreset preset(DeviceType device, QualityLevel level);
    // Live settings for a device class, whatever the quality level.
    static PlayerPreset livePreset(DeviceType device);
    static QualityLevel initialQualityLevel(DeviceType device);

    // The preset's properties with `extra` laid over them (a name already there
    // keeps its place), then the lavf values; the map the engine gets.
    static PropertyList presetProperties(const PlayerPreset& preset, const PropertyList& extra);
    // Writes presetProperties() in one applyConfiguration and waits for it.
    static QCoro::Task<> applyPresetToPlayer(UnifiedPlayer& player, PlayerPreset preset, PropertyList extra);

    // Restyles the view's overlay at once, then writes the style's engine
    // properties and waits for them.
    static QCoro::Task<> applySubtitleStyleToPlayer(UnifiedPlayer& player, SubtitleStyle style);

    // Reads the diagnostic properties one after the other; nothing fails.
    static QCoro::Task<PlaybackDiagnostics> readPlaybackDiagnosticsFromPlayer(UnifiedPlayer& player);
};

}  // namespace tavix
