/*
 * Loads the account's profiles, keeps the selection of this run and works out the current profile
 * from both. The list comes from the network or, on failure, from the last stored copy; the
 * current profile is then resolved from list, selection, stored default and stored traits. When
 * the resolved profile is the listed default, its traits are written back, so that a later start
 * without a list can still apply them. The kids age and PIN questions at the end are answered from
 * this state, and the list and selection are registered as belonging to the account.
 */
#include "providers/profile_providers.h"

#include <algorithm>

#include "base/storage/preference_store.h"
#include "core/api/http_client.h"
#include "core/auth/token_storage.h"
#include "core/profiles/current_profile_resolution.h"
#include "core/profiles/default_profile_traits.h"
#include "core/profiles/profile_list.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/core_providers.h"
#include "providers/swr.h"

namespace tavix {

namespace {

// Gives nullopt both for a profile that is not a kids profile and while no profile is at hand, so
// the caller cannot tell the two apart.
std::optional<qint64> kidsAgeOf(const AsyncValue<Profile>& current) {
    const auto& profile = current.valueOrNull();
    if (!profile || !profile->isKids())
        return std::nullopt;
    return profile->kidsAge();
}

QCoro::Task<void> rememberDefaultTraits(std::shared_ptr<PreferenceStore> preferences, Profile profile,
                                        std::optional<QString> storedDefault) {
    // An empty optional is unequal to every id, so without a stored default nothing is written.
    // Traits are kept for the default profile alone.
    if (storedDefault != profile.id())
        co_return;
    const DefaultProfileTraits traits{profile.id(), profile.isKids(), profile.kidsAge(), profile.hasPin()};
    // Skips the write when the stored traits already match, as this runs each time the current
    // profile is resolved to a listed one.
    if (DefaultProfileTraits::read(*preferences) == traits)
        co_return;
    // A failed write only costs the stand-by profile its kids settings.
    auto storing = preferences->setString(QLatin1String(DefaultProfileTraits::kKey), traits.toText());
    co_await storing;
}

}  // namespace

const Provider<QList<Profile>> profilesProvider(
    "profilesProvider",
    [](Ref& ref) -> QCoro::Task<QList<Profile>> {
        const auto client = ref.watch(apiClientProvider);
        const auto preferences = ref.watch(preferenceStoreProvider);
        // Holds the fetch error beyond the catch block, so that it can be rethrown as it was if
        // the stored copy does not help.
        std::exception_ptr failure;
        try {
            auto fetching = swr(ref, client, QStringLiteral("/profiles"));
            const HttpResponse answer = co_await fetching;
            QList<Profile> profiles = profilesFromAnswer(answer.json);
            // Stored before the list is returned, so a later run whose fetch fails has this answer
            // to fall back on.
            auto storing =
                preferences->setString(QLatin1String(kProfilesLastKnown), profilesToText(profiles));
            co_await storing;
            co_return profiles;
        } catch (...) {
            failure = std::current_exception();
        }
        auto lastKnown = readLastKnownProfiles(*preferences);
        // An empty stored list is no substitute: the caller then gets the fetch error and not an
        // account that seems to have no profiles.
        if (lastKnown && !lastKnown->isEmpty())
            co_return *lastKnown;
        std::rethrow_exception(failure);
    },
    Lifetime::KeepAlive);

const NotifierProvider<SelectedProfileNotifier> selectedProfileIdProvider(
    "selectedProfileIdProvider",
    [](Ref& ref) { return std::make_unique<SelectedProfileNotifier>(ref.read(startupCacheProvider)); });

const Provider<Profile> currentProfileProvider(
    "currentProfileProvider",
    [](Ref& ref) -> QCoro::Task<Profile> {
        // The selection is watched, as is the list below, so a change of either resolves the
        // profile again. The token and preference stores are only read, and a change there does
        // not start a new run.
        const ProfileSelection selection = ref.watch(selectedProfileIdProvider);
        const auto tokens = ref.read(tokenStorageProvider);
        const auto preferences = ref.read(preferenceStoreProvider);
        QList<Profile> profiles;
        try {
            auto loading = ref.watchFuture(profilesProvider);
            profiles = co_await loading;
        } catch (...) {
            // Resolved from the selection and the stored default alone.
        }
        auto readingDefault = tokens->getDefaultProfile();
        const std::optional<QString> storedDefault = co_await readingDefault;

        CurrentProfileInputs inputs;
        inputs.profiles = profiles;
        inputs.selection = selection;
        inputs.storedDefaultId = storedDefault;
        inputs.storedTraits = DefaultProfileTraits::read(*preferences);
        inputs.now = ref.clock().now();
        Profile current = resolveCurrentProfile(inputs);
        // Only a profile found in the loaded list has traits worth remembering. After a failed
        // load the list is empty, the test is false, and a profile put together from stored data
        // is not written back.
        const bool listed = std::any_of(profiles.cbegin(), profiles.cend(),
                                        [&current](const Profile& p) { return p.id() == current.id(); });
        if (listed) {
            auto remembering = rememberDefaultTraits(preferences, current, storedDefault);
            co_await remembering;
        }
        co_return current;
    },
    Lifetime::KeepAlive);

std::optional<qint64> currentKidsAge(ProviderContainer& container) {
    return kidsAgeOf(container.read(currentProfileProvider));
}

std::optional<qint64> currentKidsAge(Ref& ref) {
    return kidsAgeOf(ref.read(currentProfileProvider));
}

const ValueProvider<std::optional<qint64>> currentKidsAgeProvider("currentKidsAgeProvider", [](Ref& ref) {
    // Watched here, where the two functions above only read, so this holder follows the current
    // profile.
    return kidsAgeOf(ref.watch(currentProfileProvider));
});

bool defaultProfileNeedsPin(ProviderContainer& container, const QString& defaultProfileId) {
    const ProfileSelection selection = container.read(selectedProfileIdProvider);
    // Having entered the default profile in this run settles the question, whatever the list says.
    // The id alone is not enough: the selection must also be marked as entered.
    if (selection.entered && selection.id == defaultProfileId)
        return false;
    const auto preferences = container.read(preferenceStoreProvider);
    QList<Profile> profiles;
    // Asking exists() first means that this check does not itself start loading the list; it uses
    // what is already there.
    if (container.exists(profilesProvider)) {
        const auto state = container.read(profilesProvider);
        const auto& loaded = state.valueOrNull();
        if (loaded)
            profiles = *loaded;
    }
    // Also taken when a loaded list is empty. The stored traits are passed along in either case,
    // so a default profile missing from both lists can still be recognised.
    if (profiles.isEmpty())
        profiles = readLastKnownProfiles(*preferences).value_or(QList<Profile>());
    return isKnownPinProtected(defaultProfileId, profiles, DefaultProfileTraits::read(*preferences));
}

// The list and the selection belong to the signed-in account.
const bool kProfileHoldersRegistered = [] {
    // Runs during static initialization. The two providers are defined earlier in this source and
    // so are already built; this block has to stay below them.
    addNewAccountHolder(profilesProvider);
    addNewAccountHolder(selectedProfileIdProvider);
    addAccountBoundHolder(profilesProvider);
    addAccountBoundHolder(selectedProfileIdProvider);
    return true;
}();

}  // namespace tavix
