#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tavix {

// Names under which the host registers the platform services the app code uses.
namespace platform {
inline constexpr auto kConnectivity = "connectivity";
inline constexpr auto kSecureStore = "secure_store";
inline constexpr auto kPackageInfo = "package_info";
inline constexpr auto kPreferences = "preferences";
inline constexpr auto kUrlOpener = "url_opener";
inline constexpr auto kWakeLock = "wake_lock";
inline constexpr auto kClipboard = "clipboard";
}  // namespace platform

// The registry through which the host hands platform services to the app code.
//
// The host and the app library are separate binaries that meet only through the
// QML engine, so the registry lives on the application object (found by object
// name) and services are looked up by name, then cast to their interface with
// qobject_cast (interfaces are declared with Q_DECLARE_INTERFACE, whose cast
// compares interface ids and so works across binaries).
class PlatformRegistry {
public:
    // Takes ownership of `service`. Registering a name twice replaces the first.
    static void registerService(const QString& name, QObject* service);
    static QObject* service(const QString& name);
    template <typename Interface>
    static Interface* get(const QString& name) {
        return qobject_cast<Interface*>(service(name));
    }
    // Registered names in registration order.
    static QStringList names();
    // Removes every service (tests).
    static void clear();
};

}  // namespace tavix
