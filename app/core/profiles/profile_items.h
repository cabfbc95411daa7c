#pragma once

#include <QList>
#include <QVariantMap>
#include <optional>

#include "models/profile.h"

namespace tavix {

// A profile as the screens show it: id, name, avatar, kids, kidsAge (0 when
// none), hasPin and tileColor ("#rrggbb").
QVariantMap profileItem(const Profile& profile);

// The adult profile whose PIN stands for a parent's: the first profile of
// the list that is not a kids profile and has a PIN. None when no adult
// profile has a PIN: then nothing more can be asked.
std::optional<Profile> guardianProfile(const QList<Profile>& profiles);

}  // namespace tavix
