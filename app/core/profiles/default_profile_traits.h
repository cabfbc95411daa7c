#pragma once

#include <QString>
#include <optional>

namespace tavix {

class PreferenceStore;

// What the app last saw of the default profile: its kids settings and whether
// it has a PIN. Kept so that a start without the profile list still filters
// for a kids profile and still asks for a PIN.
struct DefaultProfileTraits {
    static constexpr auto kKey = "default_profile_traits";

    QString id;
    bool isKids = false;
    std::optional<qint64> kidsAge;
    bool hasPin = false;

    bool operator==(const DefaultProfileTraits&) const = default;

    QString toText() const;
    // None when the text is not a traits object.
    static std::optional<DefaultProfileTraits> fromText(const QString& text);
    static std::optional<DefaultProfileTraits> read(const PreferenceStore& preferences);
};

}  // namespace tavix
