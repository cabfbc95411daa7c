#include "platform_registrant.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQuickWindow>

#include "base/config/app_config.h"
#include "base/platform/network_connectivity.h"
#include "base/platform/package_info.h"
#include "base/platform/platform_registry.h"
#include "base/storage/file_preference_store.h"
#include "base/storage/keychain_secure_store.h"
#include "bundled_fonts.h"
#include "desktop_services.h"

namespace tavix::host {

void registerPlatformServices() {
    using namespace tavix::platform;
    PlatformRegistry::registerService(kConnectivity, new NetworkConnectivity);
    // The keychain waits for the first frame (see startAfterFirstFrame).
    auto* secureStore = new KeychainSecureStore;
    secureStore->hold();
    PlatformRegistry::registerService(kSecureStore, secureStore);
    PlatformRegistry::registerService(kPackageInfo, new PackageInfo);
    PlatformRegistry::registerService(kPreferences, new FilePreferenceStore(AppConfig::configFolder()));
    PlatformRegistry::registerService(kUrlOpener, new DesktopUrlOpener);
    PlatformRegistry::registerService(kWakeLock, new ScreenSaverWakeLock);
    PlatformRegistry::registerService(kClipboard, new SystemClipboard);
}

void startAfterFirstFrame(QQuickWindow* window) {
    auto* connectivity = qobject_cast<NetworkConnectivity*>(
        PlatformRegistry::service(QString::fromLatin1(platform::kConnectivity)));
    auto* secureStore = qobject_cast<KeychainSecureStore*>(
        PlatformRegistry::service(QString::fromLatin1(platform::kSecureStore)));
    const auto start = [connectivity, secureStore] {
        // The icon is drawn by the SVG renderer, which nothing else needs
        // before the first frame; every window takes it up when it is set.
        QGuiApplication::setWindowIcon(QIcon(QString::fromLatin1(kAppIconResource)));
        if (connectivity)
            connectivity->start();
        if (secureStore)
            secureStore->release();
    };
    if (!window) {
        start();
        return;
    }
    // Queued: the swap is reported on the render thread.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, start,
                     static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

}  // namespace tavix::host
