#include "platform_registrant.h"

#include "base/config/app_config.h"
#include "base/platform/network_connectivity.h"
#include "base/platform/package_info.h"
#include "base/platform/platform_registry.h"
#include "base/storage/file_preference_store.h"
#include "base/storage/keychain_secure_store.h"
#include "desktop_services.h"

namespace tavix::host {

void registerPlatformServices() {
    using namespace tavix::platform;
    PlatformRegistry::registerService(kConnectivity, new NetworkConnectivity);
    PlatformRegistry::registerService(kSecureStore, new KeychainSecureStore);
    PlatformRegistry::registerService(kPackageInfo, new PackageInfo);
    PlatformRegistry::registerService(kPreferences, new FilePreferenceStore(AppConfig::configFolder()));
    PlatformRegistry::registerService(kUrlOpener, new DesktopUrlOpener);
    PlatformRegistry::registerService(kWakeLock, new ScreenSaverWakeLock);
    PlatformRegistry::registerService(kClipboard, new SystemClipboard);
}

}  // namespace tavix::host
