/*
 * Flattens a profile into the map the screens read, with absent optional values replaced by plain
 * defaults, and picks the adult profile whose PIN serves as the parent check.
 */
#include "core/profiles/profile_items.h"

#include "core/profiles/profile_avatar.h"

namespace tavix {

QVariantMap profileItem(const Profile& profile) {
    return {
        {QStringLiteral("id"), profile.id()},
        {QStringLiteral("name"), profile.name()},
        {QStringLiteral("avatar"), profile.avatarUrl().value_or(QString())},
        {QStringLiteral("kids"), profile.isKids()},
        {QStringLiteral("kidsAge"), profile.kidsAge().value_or(0)},
        {QStringLiteral("hasPin"), profile.hasPin()},
        {QStringLiteral("tileColor"),
         avatar::rgbText(avatar::tileRgb(profile.avatarUrl(), profile.name(), profile.isKids()))},
    };
}

std::optional<Profile> guardianProfile(const QList<Profile>& profiles) {
    for (const Profile& profile : profiles) {
        // List order decides between several matching adults, so reordering the profiles can
        // change whose PIN is asked.
        if (!profile.isKids() && profile.hasPin())
            return profile;
    }
    return std::nullopt;
}

}  // namespace tavix
