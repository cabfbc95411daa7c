/*
 * Supplies the clock, the settings, the preference store and the secure store that other holders
 * build on. For the two stores a service found in the platform registry wins, and one is built
 * here when the registry has none. The file-backed preference store takes its folder from the
 * settings, so its holder depends on the settings holder.
 */
#include "providers/core_providers.h"

#include "base/platform/platform_registry.h"
#include "base/storage/file_preference_store.h"
#include "base/storage/keychain_secure_store.h"

namespace tavix {

namespace {
// Services the host registered belong to the registry, not to the holder.
template <typename Interface>
std::shared_ptr<Interface> registered(const char* name) {
    auto* service = PlatformRegistry::get<Interface>(QString::fromLatin1(name));
    // The empty deleter leaves the service alone when the last pointer goes, so a registered
    // service must outlive its users.
    return service ? std::shared_ptr<Interface>(service, [](Interface*) {}) : nullptr;
}
}  // namespace

const ValueProvider<std::shared_ptr<Clock>> clockProvider("clockProvider", [](Ref& ref) {
    return ref.container().sharedClock();
});

const ValueProvider<AppConfig> appConfigProvider("appConfigProvider", [](Ref&) { return AppConfig::load(); });

const ValueProvider<std::shared_ptr<PreferenceStore>> preferenceStoreProvider(
    "preferenceStoreProvider", [](Ref& ref) -> std::shared_ptr<PreferenceStore> {
        if (auto store = registered<PreferenceStore>(platform::kPreferences))
            return store;
        return std::make_shared<FilePreferenceStore>(ref.watch(appConfigProvider).configDir);
    });

const ValueProvider<std::shared_ptr<SecureStore>> secureStoreProvider(
    "secureStoreProvider", [](Ref&) -> std::shared_ptr<SecureStore> {
        if (auto store = registered<SecureStore>(platform::kSecureStore))
            return store;
        return std::make_shared<KeychainSecureStore>();
    });

}  // namespace tavix
