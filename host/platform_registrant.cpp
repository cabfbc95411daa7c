#include "platform_registrant.h"

#include "core/platform/network_connectivity.h"
#include "core/platform/package_info.h"
#include "core/platform/platform_registry.h"
#include "desktop_services.h"

namespace tavix::host {

void registerPlatformServices() {
    using namespace tavix::platform;
    PlatformRegistry::registerService(kConnectivity, new NetworkConnectivity);
    PlatformRegistry::registerService(kPackageInfo, new PackageInfo);
    PlatformRegistry::registerService(kUrlOpener, new DesktopUrlOpener);
    PlatformRegistry::registerService(kWakeLock, new ScreenSaverWakeLock);
    PlatformRegistry::registerService(kClipboard, new SystemClipboard);
}

}  // namespace tavix::host
