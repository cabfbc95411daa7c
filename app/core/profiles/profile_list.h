#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

#include "models/profile.h"

namespace tavix {

class PreferenceStore;

// The preference that keeps the last fetched profile list, so that the list
// survives a start without network.
inline constexpr auto kProfilesLastKnown = "profiles_last_known";

// The "profiles" member of the backend's answer, each element a Profile.
// Throws JsonReadError when the member is not a list or an element does not
// read.
QList<Profile> profilesFromAnswer(const QJsonValue& answer);

// The list as the JSON text stored under kProfilesLastKnown.
QString profilesToText(const QList<Profile>& profiles);

// The stored list; none when absent or unreadable (a copy that fails to parse
// counts as absent).
std::optional<QList<Profile>> readLastKnownProfiles(const PreferenceStore& preferences);

}  // namespace tavix
