#pragma once

namespace tavix {

// How long a page's short message stays, in milliseconds, as the pages hand
// it to the snack bar: the snack bar's own default, a longer one, or until
// dismissed or its action is used.
namespace notice_duration {
inline constexpr int kDefault = 4000;
inline constexpr int kLong = 6000;
inline constexpr int kUntilDismissed = -1;
}  // namespace notice_duration

}  // namespace tavix
