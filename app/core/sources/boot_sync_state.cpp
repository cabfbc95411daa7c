/*
 * Small helpers for the boot-sync state types: outcome names, the time cap of a run and the test
 * for a finished gate.
 */
#include "core/sources/boot_sync_state.h"

#include <algorithm>

namespace tavix {

QString toString(BootSyncOutcome outcome) {
    switch (outcome) {
        case BootSyncOutcome::Success:
            return QStringLiteral("BootSyncOutcome.success");
        case BootSyncOutcome::Error:
            return QStringLiteral("BootSyncOutcome.error");
        case BootSyncOutcome::Timeout:
            return QStringLiteral("BootSyncOutcome.timeout");
    }
    return {};
}

std::chrono::milliseconds bootSyncTotalCap(int sourceCount) {
    using std::chrono::seconds;
    if (sourceCount < 1)
        return seconds(180);
    // 3 sources get 540 s; 5 reach 900 s, and 6 stay there.
    return std::min<std::chrono::milliseconds>(seconds(180) * sourceCount, seconds(900));
}

// Idle counts as completed too, although nothing has been evaluated then.
bool isBootSyncCompleted(const BootSyncState& state) {
    return !std::holds_alternative<BootSyncRunning>(state);
}

}  // namespace tavix
