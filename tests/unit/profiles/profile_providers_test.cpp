/*
 * Tests how the profile list and the current profile are resolved through provider containers,
 * with a fake backend and in-memory stores. A fetched list is written to the preferences and
 * stands in when a later fetch fails, unless it is empty. The current profile comes from an
 * explicit selection or from the stored default, and a default with a PIN is not entered on its
 * own. Traits kept from the default let the kids filter work when no list can be had. Containers
 * of one harness share its stores, so building another one acts like a restart of the app.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/cache/cache_service.h"
#include "core/auth/token_storage.h"
#include "core/profiles/current_profile_resolution.h"
#include "core/profiles/default_profile_traits.h"
#include "core/profiles/profile_list.h"
#include "core/startup/startup_cache.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/time/manual_clock.h"
#include "models/json_read_error.h"
#include "providers/api_providers.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"
#include "providers/profile_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;
using fakes::InjectedFailure;

const QString kA = QStringLiteral("0b7e6a2c-1d3f-4e5a-9b8c-7d6e5f4a3b2c");
const QString kB = QStringLiteral("1c8f7b3d-2e4a-4f6b-8c9d-8e7f6a5b4c3d");
const QString kC = QStringLiteral("2d9a8c4e-3f5b-4a7c-9dae-9f8a7b6c5d4e");

// The age is independent of the kids flag, so a test can build a profile that has an age but is
// not a kids profile.
QJsonObject profileJson(const QString& id, const QString& name, bool hasPin = false, bool isKids = false,
                        QJsonValue age = QJsonValue::Null) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("avatar_url"), QStringLiteral("dicebear:lorelei:") + name},
            {QStringLiteral("is_kids"), isKids},
            {QStringLiteral("kids_age"), age},
            {QStringLiteral("has_pin"), hasPin},
            {QStringLiteral("sort_order"), 0},
            {QStringLiteral("created_at"), QStringLiteral("2024-05-01T10:00:00Z")}};
}

// A signed-in account on a FakeBackend whose "/profiles" answers with
// `profiles`, in-memory stores and no response cache (so that every read goes
// to the network and a failure is a failure).
struct ProfilesHarness {
    ProfilesHarness() {
        backend = std::make_unique<FakeBackend>(clock);
        EXPECT_TRUE(backend->start());
        const QString account =
            backend->addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        const auto issued = backend->issueTokens(account);
        // The handler reads the member at each request, so a test can change the answer by
        // assigning `profiles` at any time. It captures `this`, so the harness must stay where it
        // was built.
        backend->route("GET", QStringLiteral("/profiles"), [this](const BackendRequest&) {
            return FakeResponse::json(QJsonObject{{QStringLiteral("profiles"), profiles}});
        });
        // Tokens go in through the same stores the containers get, which is what makes each
        // container start signed in. The save has to finish before the first container reads them.
        TokenStorage tokens(preferences, secrets, clock);
        auto saving = tokens.saveTokens(issued.accessToken, issued.refreshToken);
        test::waitFor(saving);
        config.backendUrl = backend->origin();
        config.dataDir = dir.path();
        config.configDir = dir.path();
    }

    // Builds new provider state over the harness's clock, preferences and secrets. Values held
    // only by an earlier container are gone, while what it stored is found again.
    std::unique_ptr<ProviderContainer> container() {
        auto cache = std::make_shared<CacheService>(dir.path(), backend->apiBaseUrl(), clock);
        return std::make_unique<ProviderContainer>(
            clock, std::vector<ProviderOverride>{appConfigProvider.overrideWithValue(config),
                                                 preferenceStoreProvider.overrideWithValue(preferences),
                                                 secureStoreProvider.overrideWithValue(secrets),
                                                 cacheServiceProvider.overrideWithValue(cache)});
    }

    void setPref(const QString& key, const QString& value) {
        auto storing = preferences->setString(key, value);
        test::waitFor(storing);
    }

    // The failure stays in force for later requests too, until clearFailures is called on the
    // backend.
    void failProfiles() {
        backend->injectFailure("GET", QStringLiteral("/profiles"), InjectedFailure::status(503));
    }

    QTemporaryDir dir;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    AppConfig config;
    QJsonArray profiles;
};

// Keeps the order of the list, so comparing the result also checks the sequence of the profiles.
QStringList idsOf(const QList<Profile>& profiles) {
    QStringList ids;
    for (const Profile& profile : profiles)
        ids << profile.id();
    return ids;
}

TEST(ProfilesProvider, StoresTheListAndStandsInWithItWhenTheFetchFails) {
    ProfilesHarness h;
    h.profiles = {profileJson(kA, QStringLiteral("Ada")), profileJson(kB, QStringLiteral("Bo"), true)};
    {
        // The container lives only in this block. The next one therefore has to get its list from
        // the backend or the preferences, not from a result still held in memory.
        auto c = h.container();
        auto loading = c->future(profilesProvider);
        EXPECT_EQ(idsOf(test::waitFor(loading)), (QStringList{kA, kB}));
        const auto stored = readLastKnownProfiles(*h.preferences);
        ASSERT_TRUE(stored);
        EXPECT_EQ(idsOf(*stored), (QStringList{kA, kB}));
        // The PIN flag must survive the stored copy, or a protected profile would look open when
        // the app is offline.
        EXPECT_TRUE(stored->at(1).hasPin());
    }
    // Offline: the last-known copy, invisibly.
    h.failProfiles();
    {
        auto c = h.container();
        auto loading = c->future(profilesProvider);
        EXPECT_EQ(idsOf(test::waitFor(loading)), (QStringList{kA, kB}));
    }
    // A body that does not read counts as a failed fetch too.
    h.backend->clearFailures();
    // This record has an id and a name but lacks the other fields, such as the creation date. The
    // result below holds kA and kB without kC, so nothing of the bad body is used.
    h.profiles = {
        QJsonObject{{QStringLiteral("id"), kC}, {QStringLiteral("name"), QStringLiteral("NoDate")}}};
    {
        auto c = h.container();
        auto loading = c->future(profilesProvider);
        EXPECT_EQ(idsOf(test::waitFor(loading)), (QStringList{kA, kB}));
    }
}

TEST(ProfilesProvider, AnEmptyListIsStoredButNeverStandsIn) {
    ProfilesHarness h;
    {
        // No profiles were set, so the backend answers with an empty list. That is a successful
        // fetch and is stored as such.
        auto c = h.container();
        auto loading = c->future(profilesProvider);
        EXPECT_TRUE(test::waitFor(loading).isEmpty());
        EXPECT_EQ(h.preferences->getString(QLatin1String(kProfilesLastKnown)), QStringLiteral("[]"));
    }
    h.failProfiles();
    auto c = h.container();
    auto loading = c->future(profilesProvider);
    // The stored "[]" is there, yet the load fails. Showing an empty list would hide the failure
    // and look like an account without profiles.
    EXPECT_ANY_THROW(test::waitFor(loading));
    // An unreadable copy is no copy either.
    h.setPref(QLatin1String(kProfilesLastKnown), QStringLiteral("[{\"id\":5}]"));
    // The container already holds the failed result. Invalidating makes the provider run again and
    // meet the replaced copy, whose id is a number instead of text.
    c->invalidate(profilesProvider);
    auto again = c->future(profilesProvider);
    EXPECT_ANY_THROW(test::waitFor(again));
}

TEST(CurrentProfileProvider, PinProtectedDefaultWaitsForTheProfileScreen) {
    ProfilesHarness h;
    // Ada has no PIN, but she must not be chosen in place of the protected default. The default is
    // also a kids profile aged 8, so a filter appearing too early would show.
    h.profiles = {profileJson(kA, QStringLiteral("Ada")),
                  profileJson(kB, QStringLiteral("Bo"), true, true, 8)};
    h.setPref(QStringLiteral("default_profile_id"), kB);
    auto c = h.container();
    auto startup = c->read(startupCacheProvider);
    auto loadingSnapshot = startup->load();
    test::waitFor(loadingSnapshot);
    // Makes sure the default really was loaded, since without one the refusal below would prove
    // nothing about the PIN.
    ASSERT_EQ(startup->defaultProfileId, kB);

    auto resolving = c->future(currentProfileProvider);
    try {
        test::waitFor(resolving);
        // Reached only if the wait returns a profile. Without this line the test would pass when
        // nothing is thrown.
        ADD_FAILURE() << "a PIN-protected default was entered automatically";
    } catch (const NoProfileError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("No profile selected"));
    }
    // With no profile entered there is no age, even though the age of the default is known from
    // the list.
    EXPECT_FALSE(currentKidsAge(*c));

    // The profile screen took the PIN.
    auto listening = c->listen(currentProfileProvider, [] {});
    // An explicit selection is taken as it is: the PIN check belongs to the profile screen, and
    // the provider does not repeat it.
    c->notifier(selectedProfileIdProvider).select(kB);
    auto entered = c->future(currentProfileProvider);
    EXPECT_EQ(test::waitFor(entered).id(), kB);
    EXPECT_EQ(currentKidsAge(*c), 8);
    // What was seen of the default is kept for a start without the list.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return DefaultProfileTraits::read(*h.preferences).has_value(); }, 5000));
    // The values are the id, the kids flag, the age and the PIN flag. They are polled for above
    // because they may be written after the profile has resolved.
    EXPECT_EQ(DefaultProfileTraits::read(*h.preferences), (DefaultProfileTraits{kB, true, 8, true}));

    // Switching profiles forgets the entry.
    c->notifier(selectedProfileIdProvider).clear();
    // Clearing drops the default from the startup cache as well as the selection. Otherwise the
    // next resolution could go back to the profile just left.
    EXPECT_FALSE(startup->defaultProfileId);
    auto cleared = c->future(currentProfileProvider);
    EXPECT_THROW(test::waitFor(cleared), NoProfileError);
}

TEST(CurrentProfileProvider, StandByProfileKeepsTheKidsFilterOffline) {
    ProfilesHarness h;
    h.failProfiles();
    h.setPref(QStringLiteral("default_profile_id"), kC);
    // The traits belong to the same id as the default and say: kids profile, age 6, no PIN. They
    // are the only source for the age here, because the list cannot be fetched and no copy of it
    // was stored.
    h.setPref(QLatin1String(DefaultProfileTraits::kKey), DefaultProfileTraits{kC, true, 6, false}.toText());
    auto c = h.container();
    auto resolving = c->future(currentProfileProvider);
    const Profile standBy = test::waitFor(resolving);
    EXPECT_EQ(standBy.id(), kC);
    EXPECT_EQ(standBy.name(), QStringLiteral("Profile"));
    EXPECT_EQ(currentKidsAge(*c), 6);

    // Without a stored default there is nothing to stand in for.
    ProfilesHarness bare;
    bare.failProfiles();
    auto other = bare.container();
    auto failing = other->future(currentProfileProvider);
    try {
        test::waitFor(failing);
        ADD_FAILURE() << "resolved without any profile";
    } catch (const NoProfileError& error) {
        // The message differs from "No profile selected", which is used when the list did load and
        // a choice is still open.
        EXPECT_EQ(error.message(), QStringLiteral("No profile available"));
    }
}

TEST(CurrentProfileProvider, KidsAgeOnlyForKidsProfilesAndFollowsTheSelection) {
    ProfilesHarness h;
    // Ada has an age of 9 but is not a kids profile, so the age alone must not switch the filter
    // on.
    h.profiles = {profileJson(kA, QStringLiteral("Ada"), false, false, 9),
                  profileJson(kB, QStringLiteral("Kid"), false, true, 7)};
    auto c = h.container();
    auto listening = c->listen(currentProfileProvider, [] {});
    // Nothing resolved yet: no filter, and no waiting.
    EXPECT_FALSE(currentKidsAge(*c));
    c->notifier(selectedProfileIdProvider).select(kA);
    auto first = c->future(currentProfileProvider);
    EXPECT_EQ(test::waitFor(first).id(), kA);
    EXPECT_FALSE(currentKidsAge(*c));
    c->notifier(selectedProfileIdProvider).select(kB);
    auto second = c->future(currentProfileProvider);
    // Waiting for the new profile comes first, because currentKidsAge reads only what has already
    // been resolved.
    EXPECT_EQ(test::waitFor(second).id(), kB);
    EXPECT_EQ(currentKidsAge(*c), 7);
    // Selecting a profile also makes it the default in the startup cache, the counterpart of
    // clear() emptying it.
    EXPECT_EQ(c->read(startupCacheProvider)->defaultProfileId, kB);
}

}  // namespace
}  // namespace tavix
