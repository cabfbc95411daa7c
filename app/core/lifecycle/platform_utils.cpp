/*
 * Answers playback questions from one profile cached for the whole process and filled on the first
 * request with both flags false; the device name is an empty string.
 */
#include "core/lifecycle/platform_utils.h"

#include <QString>
#include <optional>

namespace tavix {

namespace {
std::optional<PlaybackDeviceProfile>& cachedProfile() {
    static std::optional<PlaybackDeviceProfile> profile;
    return profile;
}
}  // namespace

QCoro::Task<PlaybackDeviceProfile> PlatformUtils::playbackProfile() {
    if (!cachedProfile())
        cachedProfile() = PlaybackDeviceProfile{false, false};
    const PlaybackDeviceProfile profile = *cachedProfile();
    co_return profile;
}

QCoro::Task<bool> PlatformUtils::isTV() {
    auto probing = playbackProfile();
    const PlaybackDeviceProfile profile = co_await probing;
    co_return profile.isTv;
}

// Reads the cache without filling it, so it needs no await.
bool PlatformUtils::useUltraSafePlaybackCached() {
    return cachedProfile() && cachedProfile()->useUltraSafePlayback;
}

QCoro::Task<QString> getDeviceName() {
    co_return QString();
}

}  // namespace tavix
