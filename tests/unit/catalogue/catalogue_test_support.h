/*
 * Gives catalogue tests the real providers over replaced edges: a fake backend, a database in a
 * temporary directory, stores in memory and a clock moved by hand. The constructor sets up an
 * account with two profiles and stored tokens. A test then adds sources, categories and channels,
 * calls makeContainer(), and reads providers through await() or awaitSettled(). The container does
 * not exist before makeContainer(), so setProfile() and both waiting helpers must come after it.
 * On the way out the container goes first, and the events and timers it left are run down while
 * the backend and the database still exist.
 */
#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/auth/token_storage.h"
#include "data/local/app_database.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_catalogue_routes.h"
#include "fakes/backend/fake_source_routes.h"
#include "fakes/time/manual_clock.h"
#include "providers/api_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "wait_for.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tavix::test {

// The catalogue holders in a container over a FakeBackend (sources, hidden
// categories and orders keep state), a real catalogue file, in-memory stores
// and virtual time. The current profile is switched by setProfile().
class CatalogueHoldersTest : public ::testing::Test {
protected:
    CatalogueHoldersTest() {
        // EXPECT and not ASSERT, because ASSERT returns from the function on failure and cannot be
        // used in a constructor.
        EXPECT_TRUE(backend.start());
        accountId = backend.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        profileA = backend.addProfile(accountId, QStringLiteral("Ada"));
        profileB = backend.addProfile(accountId, QStringLiteral("Bob"));
        currentProfile = profileA;
        // The tokens are in the store before any container is built, so the providers find an
        // account that is already signed in.
        const auto tokens = backend.issueTokens(accountId);
        tavix::test::waitFor(
            secrets->write(QString::fromLatin1(TokenStorage::kAccessToken), tokens.accessToken));
        tavix::test::waitFor(
            secrets->write(QString::fromLatin1(TokenStorage::kRefreshToken), tokens.refreshToken));
    }
    ~CatalogueHoldersTest() override {
        // Goes before the waiting below, so that the loop runs down old work and no provider is
        // still there to start more.
        container.reset();
        settle();
        // Work the container left behind (a feed waiting out a retry on the
        // virtual clock) runs to its end, so nothing stays suspended.
        for (int second = 0; second < 120; ++second) {
            // Small steps matter, since a wait may begin only when an earlier one ends. A retry
            // due at second 3 that then waits 5 more is finished at second 8; one jump of 120
            // would pass before the second wait was even set.
            clock->advance(std::chrono::seconds(1));
            settle();
        }
    }

    // Handling one event can post the next, so the loop makes 50 passes. It does not wait for
    // events that are yet to come, such as a network reply; await() and awaitSettled() are there
    // for that.
    static void settle() {
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // May be called again in a test: the new container gets the same database and stores, so it
    // finds what the former one saved, as after a restart of the app.
    void makeContainer() {
        AppConfig config;
        config.backendUrl = backend.apiBaseUrl();
        // The same directory that the database field below was opened in.
        config.dataDir = dir.filePath(QStringLiteral("data"));
        config.configDir = dir.filePath(QStringLiteral("config"));
        std::vector<ProviderOverride> overrides{
            appConfigProvider.overrideWithValue(config),
            preferenceStoreProvider.overrideWithValue(preferences),
            secureStoreProvider.overrideWithValue(secrets),
            appDatabaseProvider.overrideWithValue(database),
            currentProfileProvider.overrideWith([this](Ref&) -> QCoro::Task<Profile> {
                // Built anew whenever the provider runs, from the fields as they are then; this is
                // what lets setProfile() change the profile.
                QJsonObject json{{QStringLiteral("id"), currentProfile},
                                 {QStringLiteral("name"), QStringLiteral("Viewer")},
                                 {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}};
                // Without an age the two keys are left out, which gives an ordinary profile. Set
                // kidsAge before makeContainer() or before setProfile(), as a profile already
                // loaded does not notice the change.
                if (kidsAge) {
                    json.insert(QStringLiteral("is_kids"), true);
                    json.insert(QStringLiteral("kids_age"), *kidsAge);
                }
                co_return Profile::fromJson(json);
            }),
        };
        container = std::make_unique<ProviderContainer>(clock, std::move(overrides));
        // The catalogue reads the sources at hand; a run has them loaded.
        await(sourcesProvider);
    }

    void setProfile(const QString& profileId) {
        // The field changes first, because the provider reads it when it runs again after being
        // invalidated. Nothing is awaited here, so follow up with awaitSettled() on the holder
        // under test.
        currentProfile = profileId;
        container->invalidate(currentProfileProvider);
    }

    QString addSource(const QString& profileId, const QString& name, bool active = true) {
        // Sources go to the fake backend, under the one account of the fixture, while categories
        // and channels below are written straight into the database.
        return routes.addSource(accountId, profileId,
                                {{QStringLiteral("name"), name}, {QStringLiteral("is_active"), active}});
    }

    void addCategory(const QString& id, const QString& sourceId, const QString& name, const QString& type,
                     qint64 displayOrder) {
        auto row = LocalCategoriesCompanion::insert(id, sourceId, name, type);
        row.displayOrder = displayOrder;
        tavix::test::waitFor(database->insert(database->localCategories(), row));
    }

    // A row linked to `categoryId`; `edit` sets further columns.
    template <typename Edit>
    void addChannel(const QString& id, const QString& sourceId, const QString& type, qint64 order,
                    const QString& categoryId, Edit edit) {
        auto row = LocalChannelsCompanion::insert(id, sourceId, id, type, QStringLiteral("Raw ") + id,
                                                  QStringLiteral("Name ") + id, order);
        // Runs before the insert, so it can also replace the values set above.
        edit(row);
        tavix::test::waitFor(database->insert(database->localChannels(), row));
        // An empty category id leaves the channel without a link; link() can add one later, or
        // further ones for a channel in several categories.
        if (!categoryId.isEmpty())
            link(id, categoryId);
    }
    void addChannel(const QString& id, const QString& sourceId, const QString& type, qint64 order,
                    const QString& categoryId) {
        addChannel(id, sourceId, type, order, categoryId, [](LocalChannelsCompanion&) {});
    }
    void link(const QString& channelId, const QString& categoryId) {
        tavix::test::waitFor(
            database->insert(database->localChannelCategories(),
                             LocalChannelCategoriesCompanion::insert(channelId, categoryId)));
    }

    // Lets a plain test function get the value of an asynchronous provider without being a
    // coroutine itself.
    template <typename P>
    typename P::ValueType await(const P& provider) {
        return tavix::test::waitFor(container->future(provider));
    }
    // Waits until the holder settled again after something made it reload.
    template <typename P>
    typename P::ValueType awaitSettled(const P& provider) {
        // The reload begins with events that are still queued. Checked at once, the holder could
        // look settled with its old value.
        settle();
        // The limit of 10 seconds is real time. The virtual clock stands still meanwhile, so a
        // test whose holder waits on that clock has to advance it first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !container->read(provider).isLoading(); }, 10000));
        return await(provider);
    }

    // The order of the fields counts, as they are built from top to bottom: the backend takes the
    // clock, both sets of routes take the backend, and the database needs the directory. They are
    // destroyed in reverse.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    fakes::FakeBackend backend{clock};
    fakes::FakeSourceRoutes routes{backend};
    fakes::FakeCatalogueRoutes catalogueRoutes{backend};
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("data")));
    QString accountId;
    QString profileA;
    QString profileB;
    QString currentProfile;
    std::optional<qint64> kidsAge;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::unique_ptr<ProviderContainer> container;
};

}  // namespace tavix::test
