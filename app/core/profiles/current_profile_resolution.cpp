/*
 * Decides which profile is in use from the selection, the stored default, the profile list and the
 * remembered traits, without reading storage or the clock itself. Candidates are tried in a fixed
 * order and the first usable one is returned; a PIN that stops a candidate is remembered, so that
 * the stand-by profile cannot replace it. When nothing is left, a NoProfileError is thrown, which
 * isNoProfileError recognises later.
 */
#include "core/profiles/current_profile_resolution.h"

#include "core/startup/startup_cache.h"

namespace tavix {

namespace {

// The pointer refers into `profiles` and lasts only as long as that list is unchanged. With
// duplicate ids the first one wins.
const Profile* findProfile(const QList<Profile>& profiles, const QString& id) {
    for (const Profile& profile : profiles) {
        if (profile.id() == id)
            return &profile;
    }
    return nullptr;
}

}  // namespace

// The list outranks the traits, even when it says there is no PIN. Traits kept for another id
// count as unknown and give false.
bool isKnownPinProtected(const QString& id, const QList<Profile>& profiles,
                         const std::optional<DefaultProfileTraits>& traits) {
    if (const Profile* profile = findProfile(profiles, id))
        return profile->hasPin();
    return traits && traits->id == id && traits->hasPin;
}

Profile resolveCurrentProfile(const CurrentProfileInputs& inputs) {
    const ProfileSelection& selection = inputs.selection;
    // Entered through a profile screen in this run (PIN asked there).
    const auto entered = [&selection](const QString& id) { return selection.entered && selection.id == id; };
    // Set when a listed profile was passed over for its PIN. The search goes on, since the stored
    // default may still be open.
    bool lockedByPin = false;

    if (isValidProfileId(selection.id)) {
        if (const Profile* profile = findProfile(inputs.profiles, *selection.id)) {
            if (!profile->hasPin() || entered(profile->id()))
                return *profile;
            lockedByPin = true;
        }
    }

    const bool defaultValid = isValidProfileId(inputs.storedDefaultId);
    if (defaultValid) {
        if (const Profile* profile = findProfile(inputs.profiles, *inputs.storedDefaultId)) {
            if (!profile->hasPin() || entered(profile->id()))
                return *profile;
            lockedByPin = true;
        }
    }

    // Helps when the selected and default ids are missing or stale, for example after the default
    // profile was deleted and one other remains.
    if (inputs.profiles.size() == 1 && !inputs.profiles.constFirst().hasPin())
        return inputs.profiles.constFirst();

    if (!defaultValid)
        throw NoProfileError(inputs.profiles.isEmpty() ? QStringLiteral("No profile available")
                                                       : QStringLiteral("No profile selected"));

    // From here the default id is valid but not in the list: a listed default was either returned
    // or set lockedByPin.
    const QString& id = *inputs.storedDefaultId;
    const auto& traits = inputs.storedTraits;
    const bool traitsMatch = traits && traits->id == id;
    // With the list absent, the traits are the only evidence of a PIN. Entering that same id in
    // this run lifts the demand, but not a lock found above.
    if (lockedByPin || (traitsMatch && traits->hasPin && !entered(id)))
        throw NoProfileError(QStringLiteral("No profile selected"));

    // Traits of another id are ignored, so the stand-by then counts as a non-kids profile without
    // a PIN.
    return Profile(Profile::Fields{
        .id = id,
        .name = QLatin1String(kStandByProfileName),
        .avatarUrl = std::nullopt,
        .isKids = traitsMatch && traits->isKids,
        .kidsAge = traitsMatch && traits->isKids ? traits->kidsAge : std::nullopt,
        .hasPin = traitsMatch && traits->hasPin,
        .sortOrder = 0,
        .createdAt = inputs.now,
    });
}

// Rethrowing is how the type behind an exception_ptr is examined. The null check must come first,
// because rethrowing a null pointer is undefined.
bool isNoProfileError(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const NoProfileError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace tavix
