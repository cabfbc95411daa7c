/*
 * Checks which service each core provider hands out: the container's own clock, stores found in
 * the platform registry, a store kept in the config folder when none is registered, or an
 * override. The registry is shared by the whole process, so the test that fills it also clears it.
 * Otherwise later tests would find those stores and not reach the fallback.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "base/platform/platform_registry.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "fakes/time/manual_clock.h"
#include "providers/core_providers.h"

namespace tavix {
namespace {

TEST(CoreProviders, ClockIsTheContainersOwn) {
    auto clock = std::make_shared<ManualClock>();
    ProviderContainer container(clock);
    EXPECT_EQ(container.read(clockProvider).get(), clock.get());
}

TEST(CoreProviders, StoresRegisteredByTheHostAreUsedAndNotOwned) {
    // The registry takes ownership, so there is no delete here and the container must not destroy
    // them either.
    auto* preferences = new MemoryPreferenceStore;
    auto* secrets = new MemorySecureStore;
    PlatformRegistry::registerService(platform::kPreferences, preferences);
    PlatformRegistry::registerService(platform::kSecureStore, secrets);
    {
        ProviderContainer container;
        EXPECT_EQ(container.read(preferenceStoreProvider).get(), static_cast<PreferenceStore*>(preferences));
        EXPECT_EQ(container.read(secureStoreProvider).get(), static_cast<SecureStore*>(secrets));
    }
    // The registry still owns them after the container is gone.
    EXPECT_EQ(PlatformRegistry::get<PreferenceStore>(platform::kPreferences),
              static_cast<PreferenceStore*>(preferences));
    PlatformRegistry::clear();
}

TEST(CoreProviders, WithoutAHostThePreferencesLiveInTheConfigFolder) {
    QTemporaryDir config;
    AppConfig settings = AppConfig::load(QProcessEnvironment());
    // Points the store at a temporary folder, so the test leaves the user's own preferences alone.
    settings.configDir = config.path();
    ProviderContainer container(systemClock(), {appConfigProvider.overrideWithValue(settings)});
    auto store = container.read(preferenceStoreProvider);
    ASSERT_TRUE(store);
    // Waits for the write to finish, since the file is looked for straight afterwards.
    EXPECT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("theme_mode"), QStringLiteral("dark"))));
    EXPECT_TRUE(QFile::exists(config.filePath(QStringLiteral("preferences.json"))));
}

TEST(CoreProviders, TestsOverrideServicesWithFakes) {
    auto fake = std::make_shared<MemoryPreferenceStore>();
    ProviderContainer container(systemClock(), {preferenceStoreProvider.overrideWithValue(fake)});
    EXPECT_EQ(container.read(preferenceStoreProvider).get(), static_cast<PreferenceStore*>(fake.get()));
}

}  // namespace
}  // namespace tavix
