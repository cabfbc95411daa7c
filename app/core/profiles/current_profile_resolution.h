#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>

#include "core/profiles/default_profile_traits.h"
#include "core/profiles/profile_selection.h"
#include "models/profile.h"

namespace tavix {

// The current profile cannot be resolved: "No profile available" (empty list)
// or "No profile selected".
class NoProfileError : public std::runtime_error {
public:
    explicit NoProfileError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// True when `error` is a NoProfileError: signed out, or signed in before any
// profile exists — a normal state in which there is nothing to load.
bool isNoProfileError(const std::exception_ptr& error);

// The name of the stand-by profile.
inline constexpr auto kStandByProfileName = "Profile";

struct CurrentProfileInputs {
    // The profile list; empty when it could not be loaded.
    QList<Profile> profiles;
    ProfileSelection selection;
    // The stored default profile id ("default_profile_id").
    std::optional<QString> storedDefaultId;
    std::optional<DefaultProfileTraits> storedTraits;
    QDateTime now;
};

// The profile in use: the selected one, else the stored default, else the
// only profile when it has no PIN, else a stand-by profile for a valid stored
// default id. A PIN-protected profile is only yielded when a profile screen
// selected it in this run; otherwise the user must choose (NoProfileError
// "No profile selected"). The stand-by profile takes the kids settings last
// seen for that id.
Profile resolveCurrentProfile(const CurrentProfileInputs& inputs);

// Whether the profile with `id` is known to have a PIN, from the list when it
// holds the profile, else from the stored traits.
bool isKnownPinProtected(const QString& id, const QList<Profile>& profiles,
                         const std::optional<DefaultProfileTraits>& traits);

}  // namespace tavix
