#pragma once

#include <QString>
#include <optional>

namespace tavix {

// The profile chosen in this run. `entered` is true only when a profile
// screen selected it (after asking for its PIN where it has one); the choice
// seeded from the stored default at start is not entered, so a PIN-protected
// default is never opened without its PIN.
struct ProfileSelection {
    std::optional<QString> id;
    bool entered = false;

    bool operator==(const ProfileSelection&) const = default;
};

}  // namespace tavix
