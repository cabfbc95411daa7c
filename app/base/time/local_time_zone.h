#pragma once

namespace tavix {

// Names the system's zone file in TZ when TZ is unset. Without it the C
// library looks at /etc/localtime again on every local-time conversion, which
// made converting a guide's or a panel's times several times slower. A zone
// changed while the app runs is then seen at the next start. Call before any
// thread starts.
void pinLocalTimeZone();

}  // namespace tavix
