/*
 * Checks how the theme mode is loaded from stored text, changed at run time and written back
 * through the token storage. A notifier starts dark and takes over the stored mode when its load
 * ends, which is at once or after a keychain read, depending on the stored preferences.
 * Preferences and secrets live in memory and share a manual clock, so each test decides when
 * pending work finishes by calling settle().
 */
#include <gtest/gtest.h>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/theme/theme_mode_notifier.h"
#include "fakes/time/manual_clock.h"
#include "providers/api_providers.h"
#include "providers/core_providers.h"
#include "providers/theme_providers.h"

using namespace std::chrono_literals;

namespace tavix {
namespace {

// A keychain that answers after 100 ms of virtual time, so that the stored
// mode arrives while the app already runs.
class SlowSecureStore : public SecureStore {
public:
    explicit SlowSecureStore(std::shared_ptr<Clock> clock) : m_clock(std::move(clock)) {}
    // Finds nothing for whatever key is asked, but only after the pause. The timer belongs to the
    // manual clock, so the reader stays suspended until a test advances it.
    QCoro::Task<std::optional<QString>> read(const QString&) override {
        auto pause = m_clock->sleep(100ms);
        co_await pause;
        co_return std::nullopt;
    }
    QCoro::Task<void> write(const QString&, const QString&) override { co_return; }
    QCoro::Task<void> remove(const QString&) override { co_return; }

private:
    std::shared_ptr<Clock> m_clock;
};

class ThemeModeNotifierTest : public ::testing::Test {
protected:
    // Replaces the fixture's preference store on each call, so prefs refers to the store of the
    // latest storage and can be inspected or made to fail later.
    std::shared_ptr<TokenStorage> storage(QMap<QString, QString> initial,
                                          std::shared_ptr<SecureStore> secrets = nullptr) {
        prefs = std::make_shared<MemoryPreferenceStore>(initial);
        if (!secrets)
            secrets = std::make_shared<MemorySecureStore>();
        return std::make_shared<TokenStorage>(prefs, secrets, clock);
    }
    // Runs virtual time until no keychain answer is pending.
    void settle() {
        // Events are processed before the timers are counted, since resumed work may start another
        // read. The bound of 1000 rounds, 100 s of virtual time, turns an endless chain into a
        // failure instead of a hang.
        for (int i = 0; i < 1000; ++i) {
            QCoreApplication::processEvents();
            if (clock->pendingTimers() == 0)
                return;
            // The step equals the slow store's delay, so one round completes one read.
            clock->advance(100ms);
        }
        FAIL() << "keychain answers never ended";
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<MemoryPreferenceStore> prefs;
};

TEST_F(ThemeModeNotifierTest, StoredTextDecidesTheModeAndNothingStoredStaysDark) {
    struct Case {
        std::optional<QString> stored;
        ThemeMode expected;
    };
    // Matching is exact: "Light" with a capital and the unknown "sepia" both fall back to dark, as
    // does a missing entry.
    const Case cases[] = {
        {std::nullopt, ThemeMode::Dark},
        {QStringLiteral("light"), ThemeMode::Light},
        {QStringLiteral("system"), ThemeMode::System},
        {QStringLiteral("dark"), ThemeMode::Dark},
        {QStringLiteral("Light"), ThemeMode::Dark},
        {QStringLiteral("sepia"), ThemeMode::Dark},
    };
    for (const Case& c : cases) {
        // With this entry present the load does not wait for the keychain; the slow-load test
        // leaves it out to get a load that is still pending.
        QMap<QString, QString> initial{{QStringLiteral("_prefs_migrated_v1"), QStringLiteral("true")}};
        if (c.stored)
            initial.insert(QStringLiteral("theme_mode"), *c.stored);
        ThemeModeNotifier notifier(storage(initial));
        settle();
        EXPECT_EQ(notifier.state(), c.expected) << c.stored.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST_F(ThemeModeNotifierTest, StartsDarkUntilTheLoadEndsAndTheStoredValueThenWinsOverAnEarlyChoice) {
    ThemeModeNotifier notifier(storage({{QStringLiteral("theme_mode"), QStringLiteral("system")}},
                                       std::make_shared<SlowSecureStore>(clock)));
    EXPECT_EQ(notifier.state(), ThemeMode::Dark);
    ASSERT_GT(clock->pendingTimers(), 0) << "the load must still be running";

    // Made while the load is suspended, so the choice shows first and the stored "system" replaces
    // it once the load resumes.
    notifier.setThemeMode(ThemeMode::Light);
    EXPECT_EQ(notifier.state(), ThemeMode::Light) << "a choice takes effect at once";

    settle();
    EXPECT_EQ(notifier.state(), ThemeMode::System) << "the load that was running overwrites it";
}

TEST_F(ThemeModeNotifierTest, SetStoresTheNameAndAFailedWriteKeepsTheMode) {
    ThemeModeNotifier notifier(storage({{QStringLiteral("_prefs_migrated_v1"), QStringLiteral("true")}}));
    settle();
    notifier.setThemeMode(ThemeMode::System);
    // The write runs on after setThemeMode returns, so the store is read only after settling.
    settle();
    EXPECT_EQ(prefs->getString(QStringLiteral("theme_mode")), QStringLiteral("system"));

    // From here on writes fail; the mode in memory must still change to light and stay there.
    prefs->setWritesFail(true);
    notifier.setThemeMode(ThemeMode::Light);
    settle();
    EXPECT_EQ(notifier.state(), ThemeMode::Light);
}

TEST_F(ThemeModeNotifierTest, HolderLivesForTheRunAndReadsThroughTheTokenStorage) {
    auto tokens = storage({{QStringLiteral("_prefs_migrated_v1"), QStringLiteral("true")},
                           {QStringLiteral("theme_mode"), QStringLiteral("light")}});
    ProviderContainer container{clock, {tokenStorageProvider.overrideWithValue(tokens)}};
    // Keeping the holder alive matters because nothing listens here: the later reads and the
    // change must reach the same notifier.
    EXPECT_EQ(themeModeProvider.lifetime(), Lifetime::KeepAlive);
    EXPECT_EQ(container.read(themeModeProvider), ThemeMode::Light) << "no keychain wait: loaded at once";
    settle();
    EXPECT_EQ(container.read(themeModeProvider), ThemeMode::Light);
    container.notifier(themeModeProvider).setThemeMode(ThemeMode::Dark);
    EXPECT_EQ(container.read(themeModeProvider), ThemeMode::Dark);
}

}  // namespace
}  // namespace tavix
