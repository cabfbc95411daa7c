/*
 * Gives tests of the detail holders a signed-in account on a fake backend, a catalogue database in
 * a temporary directory and a container whose providers point at both. The constructor prepares
 * account, profile and tokens; a test then sets sourceIds or kidsAge, adds rows and calls
 * makeContainer() before it uses await() or awaitError(). One manual clock is shared by the
 * backend, the detail cache and the container, so their times move together.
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
#include "data/local/repositories/local_detail_cache_repository.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_detail_routes.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/time/manual_clock.h"
#include "models/profile.h"
#include "models/source.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "wait_for.h"

namespace tavix::test {

// The detail holders in a container over a FakeBackend (detail routes,
// resolver, hidden categories), a real catalogue file, in-memory stores and
// virtual time. The profile's sources are `sources`; `kidsAge` makes it a
// kids profile.
class DetailHoldersTest : public ::testing::Test {
protected:
    // Uses EXPECT_TRUE because the fatal ASSERT macros return from the function and cannot be used
    // in a constructor.
    DetailHoldersTest() {
        EXPECT_TRUE(backend.start());
        accountId = backend.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        profileId = backend.addProfile(accountId, QStringLiteral("Ada"));
        // Both tokens are stored before a container exists, so whatever reads the secure store
        // through it finds the session that the backend issued.
        const auto tokens = backend.issueTokens(accountId);
        tavix::test::waitFor(
            secrets->write(QString::fromLatin1(TokenStorage::kAccessToken), tokens.accessToken));
        tavix::test::waitFor(
            secrets->write(QString::fromLatin1(TokenStorage::kRefreshToken), tokens.refreshToken));
    }
    // The container goes first, and the loop then runs so that events posted during its teardown
    // are delivered while backend, database and clock still exist. Left to the member destructors,
    // the container would go with no such turn after it.
    ~DetailHoldersTest() override {
        container.reset();
        settle();
    }

    // Handling one event can post another, hence the repeated passes. It does not wait for work
    // that is yet to arrive; use until() for that.
    static void settle() {
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // The id is repeated in the name and the address, so sources stay distinct. The .invalid
    // domain is reserved and never resolves, so a stray request cannot reach a real host.
    static Source detailSource(const QString& id) {
        return Source::fromJson(
            QJsonObject{{QStringLiteral("id"), id},
                        {QStringLiteral("user_id"), QStringLiteral("user-1")},
                        {QStringLiteral("name"), QStringLiteral("Source ") + id},
                        {QStringLiteral("url"), QStringLiteral("http://provider.invalid/") + id},
                        {QStringLiteral("is_active"), true},
                        {QStringLiteral("created_at"), QStringLiteral("2025-06-01T00:00:00Z")}});
    }

    // Builds the container from the defaults below, with `extra` taking precedence. Set sourceIds
    // before the call, because the sources are loaded before it returns.
    void makeContainer(std::vector<ProviderOverride> extra = {}) {
        AppConfig config;
        config.backendUrl = backend.apiBaseUrl();
        config.dataDir = dir.filePath(QStringLiteral("data"));
        config.configDir = dir.filePath(QStringLiteral("config"));
        std::vector<ProviderOverride> overrides{
            appConfigProvider.overrideWithValue(config),
            preferenceStoreProvider.overrideWithValue(preferences),
            secureStoreProvider.overrideWithValue(secrets),
            appDatabaseProvider.overrideWithValue(database),
            // Cache ages on the test's virtual time.
            localDetailCacheRepositoryProvider.overrideWithValue(
                std::make_shared<LocalDetailCacheRepository>(database, std::chrono::hours(24 * 30), clock)),
            currentProfileProvider.overrideWith([this](Ref&) -> QCoro::Task<Profile> {
                // This body runs when the profile is read, not when the override is made, so it
                // sees profileId and kidsAge as they are at that moment.
                QJsonObject json{{QStringLiteral("id"), profileId},
                                 {QStringLiteral("name"), QStringLiteral("Viewer")},
                                 {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}};
                // Tests whether an age is set, not its value, so an age of 0 also makes a kids
                // profile. Without one, both keys stay out of the JSON.
                if (kidsAge) {
                    json.insert(QStringLiteral("is_kids"), true);
                    json.insert(QStringLiteral("kids_age"), *kidsAge);
                }
                co_return Profile::fromJson(json);
            }),
            sourcesProvider.overrideWith([this](Ref&) -> QCoro::Task<QList<Source>> {
                QList<Source> list;
                for (const QString& id : sourceIds)
                    list.append(detailSource(id));
                co_return list;
            }),
        };
        // A default with the same target is removed first, so a target is not overridden twice.
        // The move must come last, since the comparison still reads replacement.target.
        for (ProviderOverride& replacement : extra) {
            std::erase_if(overrides,
                          [&](const ProviderOverride& o) { return o.target == replacement.target; });
            overrides.push_back(std::move(replacement));
        }
        container = std::make_unique<ProviderContainer>(clock, std::move(overrides));
        tavix::test::waitFor(container->future(sourcesProvider));
    }

    // A catalogue row; `edit` sets further columns.
    template <typename Edit>
    void addRow(const QString& id, const QString& sourceId, const QString& type, const QString& cleanedName,
                Edit edit) {
        // Reference and raw name are derived from the id: "m1" gives "ref-m1" and "Raw m1". Rows
        // with different ids therefore differ in these columns too.
        auto row = LocalChannelsCompanion::insert(id, sourceId, QStringLiteral("ref-") + id, type,
                                                  QStringLiteral("Raw ") + id, cleanedName, 0);
        // Runs after the defaults are filled in and before the insert, so it can replace any of
        // them.
        edit(row);
        tavix::test::waitFor(database->insert(database->localChannels(), row));
    }
    void addRow(const QString& id, const QString& sourceId, const QString& type, const QString& cleanedName) {
        addRow(id, sourceId, type, cleanedName, [](LocalChannelsCompanion&) {});
    }
    void addCategory(const QString& id, const QString& sourceId, const QString& name, const QString& type,
                     qint64 displayOrder) {
        auto row = LocalCategoriesCompanion::insert(id, sourceId, name, type);
        row.displayOrder = displayOrder;
        tavix::test::waitFor(database->insert(database->localCategories(), row));
    }
    void link(const QString& channelId, const QString& categoryId) {
        tavix::test::waitFor(
            database->insert(database->localChannelCategories(),
                             LocalChannelCategoriesCompanion::insert(channelId, categoryId)));
    }

    // Needs makeContainer() first, as the container is null until then. It blocks until the holder
    // settles and throws if the holder failed, which awaitError() relies on.
    template <typename P>
    typename P::ValueType await(const P& provider) {
        return tavix::test::waitFor(container->future(provider));
    }
    // The error text of a holder that must fail.
    template <typename P>
    std::exception_ptr awaitError(const P& provider) {
        // Hands back the exception itself, so the caller can rethrow it and check its type. If the
        // holder succeeds, the test is marked failed and the result is null, which must not be
        // rethrown.
        try {
            await(provider);
        } catch (...) {
            return std::current_exception();
        }
        ADD_FAILURE() << "the holder did not fail";
        return nullptr;
    }
    // Lets the event loop run until `done` holds (at most 10 s of real time).
    template <typename Done>
    bool until(Done done) {
        // Returns true as soon as `done` holds and false on timeout, so the caller has to check
        // the result. Waiting here does not advance the manual clock.
        return QTest::qWaitFor(done, 10000);
    }

    // Members are built in the order of declaration, and the order matters: the backend takes the
    // clock, the sync routes take the backend and the database takes its path from dir.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    fakes::FakeBackend backend{clock};
    fakes::FakeSyncRoutes sync{backend};
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("data")));
    QString accountId;
    QString profileId;
    QStringList sourceIds{QStringLiteral("A"), QStringLiteral("B")};
    // Empty means an ordinary profile.
    std::optional<qint64> kidsAge;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::unique_ptr<ProviderContainer> container;
};

}  // namespace tavix::test
