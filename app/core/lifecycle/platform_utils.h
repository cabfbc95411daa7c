#pragma once

#include <qcoro/qcorotask.h>

namespace tavix {

// What the device needs of playback.
struct PlaybackDeviceProfile {
    bool isTv = false;
    bool useUltraSafePlayback = false;
};

// The platform probe. A desktop is never a television here: the TV layout is
// chosen from the window size instead, and playback never needs the
// ultra-safe configuration.
class PlatformUtils {
public:
    // Computed on the first call, then cached.
    static QCoro::Task<PlaybackDeviceProfile> playbackProfile();
    static QCoro::Task<bool> isTV();
    // The cached ultra-safe flag; false while nothing is cached.
    static bool useUltraSafePlaybackCached();
};

// The device name sent with stream requests; this platform reports none.
QCoro::Task<QString> getDeviceName();

}  // namespace tavix
