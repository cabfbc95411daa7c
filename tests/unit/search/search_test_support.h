/*
 * Lets a test run the search providers against a loopback backend and a database file in a
 * temporary folder. A test first adds its local rows, server titles, hidden channels and kids
 * settings, and then calls makeContainer(), which reads the profile, the sources and the hidden
 * set. After that, searchFully() runs a query to its end and returns the state. States reported by
 * the search provider are also collected in `published`, so a test can look at the steps in
 * between.
 */
#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/auth/token_storage.h"
#include "data/local/app_database.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_search_routes.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/time/manual_clock.h"
#include "models/profile.h"
#include "models/source.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/profile_providers.h"
#include "providers/search_providers.h"
#include "providers/source_providers.h"
#include "wait_for.h"

namespace tavix::test {

// The search holders in a container over a FakeBackend (search routes,
// hidden categories), a real catalogue file, in-memory stores and virtual
// time. The profile is `profileId` with the sources `sourceIds`; `kidsAge`
// makes it a kids profile (on the backend too).
class SearchHoldersTest : public ::testing::Test {
protected:
    // Creates the account, two profiles and stored tokens before any container exists, so the
    // providers find a signed-in user from the start. The second profile is there for tests that
    // switch.
    SearchHoldersTest() {
        // EXPECT and not ASSERT, because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(backend.start());
        accountId = backend.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        profileId = backend.addProfile(accountId, QStringLiteral("Ada"));
        otherProfileId = backend.addProfile(accountId, QStringLiteral("Kid"));
        const auto tokens = backend.issueTokens(accountId);
        tavix::test::waitFor(
            secrets->write(QString::fromLatin1(TokenStorage::kAccessToken), tokens.accessToken));
        tavix::test::waitFor(
            secrets->write(QString::fromLatin1(TokenStorage::kRefreshToken), tokens.refreshToken));
    }
    // The subscription goes first, since its callback reads the state through the container. The
    // events still queued are then handled while the backend and the database, which are members,
    // are alive.
    ~SearchHoldersTest() override {
        subscription.close();
        container.reset();
        settle();
    }

    // Handles queued events in a fixed number of passes and does not wait for time to go by. Work
    // that depends on a timer or a slow reply needs a real wait instead.
    static void settle() {
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    static Source source(const QString& id) {
        return Source::fromJson(QJsonObject{{"id", id},
                                            {"user_id", "user-1"},
                                            {"name", QStringLiteral("Source ") + id},
                                            {"url", QStringLiteral("http://provider.invalid/") + id},
                                            {"is_active", true},
                                            {"created_at", "2025-06-01T00:00:00Z"}});
    }

    // Call once the test data is in place. The steps run in order: overrides, sources, profile,
    // hidden set, and the listener last.
    void makeContainer() {
        AppConfig config;
        config.backendUrl = backend.apiBaseUrl();
        config.dataDir = dir.filePath(QStringLiteral("data"));
        config.configDir = dir.filePath(QStringLiteral("config"));
        std::vector<ProviderOverride> overrides{
            appConfigProvider.overrideWithValue(config),
            preferenceStoreProvider.overrideWithValue(preferences),
            secureStoreProvider.overrideWithValue(secrets),
            appDatabaseProvider.overrideWithValue(database),
            currentProfileProvider.overrideWith([this](Ref&) -> QCoro::Task<Profile> {
                QJsonObject json{
                    {"id", profileId}, {"name", "Viewer"}, {"created_at", "2026-01-01T00:00:00Z"}};
                if (kidsAge) {
                    json.insert("is_kids", true);
                    json.insert("kids_age", *kidsAge);
                }
                co_return Profile::fromJson(json);
            }),
            sourcesProvider.overrideWith([this](Ref&) -> QCoro::Task<QList<Source>> {
                QList<Source> list;
                for (const QString& id : sourceIds)
                    list.append(source(id));
                co_return list;
            }),
        };
        // The container gets the same manual clock as the backend, so both sides agree on the time
        // and it moves only when a test moves it.
        container = std::make_unique<ProviderContainer>(clock, std::move(overrides));
        tavix::test::waitFor(container->future(sourcesProvider));
        tavix::test::waitFor(container->future(currentProfileProvider));
        // The hidden set is known before searching (its first value would
        // start the search holder afresh).
        tavix::test::waitFor(container->future(hiddenChannelIdsProvider));
        // The value is not used; reading it makes the provider take in the hidden set now and not
        // during the first search.
        container->read(knownHiddenChannelIdsProvider);
        settle();
        // Listening begins last, so what happens during the set-up above is not collected in
        // `published`.
        subscription = container->listen(searchProvider, [this] { published.append(state()); });
    }

    // Makes the current profile a kids profile of that age, here and on the backend.
    void makeKids(qint64 age) {
        kidsAge = age;
        // Starts from the stored profile and adds two keys, so the other fields survive the
        // replacement.
        QJsonObject stored = backend.profile(profileId);
        stored.insert("is_kids", true);
        stored.insert("kids_age", age);
        backend.replaceProfile(profileId, stored);
    }

    // The edit gets the row before it is inserted, so it can set the optional columns the plain
    // form leaves alone. The insert is awaited, so the row can be found as soon as this returns.
    // The reference is made from the id, so different ids never share one.
    template <typename Edit>
    void addRow(const QString& id, const QString& sourceId, const QString& type, const QString& name,
                Edit edit) {
        auto row =
            LocalChannelsCompanion::insert(id, sourceId, QStringLiteral("ref-") + id, type, name, name, 0);
        edit(row);
        tavix::test::waitFor(database->insert(database->localChannels(), row));
    }
    void addRow(const QString& id, const QString& sourceId, const QString& type, const QString& name) {
        addRow(id, sourceId, type, name, [](LocalChannelsCompanion&) {});
    }
    // Puts `channelId` in a category that the profile hides.
    void hide(const QString& channelId, const QString& sourceId) {
        const QString category = QStringLiteral("hidden-") + channelId;
        auto row = LocalCategoriesCompanion::insert(category, sourceId, QStringLiteral("Hidden"), "movie");
        tavix::test::waitFor(database->insert(database->localCategories(), row));
        tavix::test::waitFor(database->insert(database->localChannelCategories(),
                                              LocalChannelCategoriesCompanion::insert(channelId, category)));
        // The entries pile up here because setHidden() is given the full list each time, so a
        // second call to hide() still includes the first channel.
        hiddenEntries.append(fakes::FakeSyncRoutes::hiddenEntry(category, sourceId));
        sync.setHidden(profileId, hiddenEntries);
    }

    // A key is written only when its value is given, so by default the title has no year but does
    // have an age rating of 0. Passing nullopt as the age leaves the rating out altogether.
    static QJsonObject serverTitle(qint64 tmdbId, const QString& type, const QString& title,
                                   std::optional<qint64> year = std::nullopt, std::optional<qint64> age = 0) {
        QJsonObject item{{"tmdb_id", tmdbId}, {"type", type}, {"title", title}};
        if (year)
            item.insert("year", *year);
        if (age)
            item.insert("certification_age", *age);
        return item;
    }

    SearchNotifier& notifier() { return container->notifier(searchProvider); }
    SearchState state() { return container->read(searchProvider); }
    // Runs a search to its end: the server leg is awaited, then the local leg.
    SearchState searchFully(const QString& query) {
        tavix::test::waitFor(notifier().search(query));
        EXPECT_TRUE(QTest::qWaitFor([this] { return notifier().legsDone(); }, 10000));
        EXPECT_EQ(state().query, query);
        return state();
    }
    // Counts for the present profileId, so after a switch it no longer includes requests made for
    // the earlier profile.
    int searchRequests() const {
        return backend.requestCount("GET",
                                    QStringLiteral("/profiles/") + profileId + QStringLiteral("/search_v3"));
    }

    // The order of the members matters: the backend is built with the clock, the sync routes with
    // the backend, and the database inside the folder.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    fakes::FakeBackend backend{clock};
    fakes::FakeSyncRoutes sync{backend};
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("data")));
    QString accountId;
    QString profileId;
    QString otherProfileId;
    QStringList sourceIds{QStringLiteral("A"), QStringLiteral("B")};
    // Stays empty for an ordinary profile; makeKids() sets it together with the backend's copy, so
    // both sides apply the same age.
    std::optional<qint64> kidsAge;
    QJsonArray hiddenEntries;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::unique_ptr<ProviderContainer> container;
    ProviderSubscription subscription;
    QList<SearchState> published;
};

// Keeps the order of the channels, so a comparison checks the ranking as well as the content.
inline QStringList namesOf(const QList<Channel>& channels) {
    QStringList names;
    for (const Channel& channel : channels)
        names.append(channel.name());
    return names;
}

inline QStringList idsOf(const QList<Channel>& channels) {
    QStringList ids;
    for (const Channel& channel : channels)
        ids.append(channel.id());
    return ids;
}

}  // namespace tavix::test
