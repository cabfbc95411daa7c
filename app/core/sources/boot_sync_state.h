#pragma once

#include <QList>
#include <QString>
#include <chrono>
#include <optional>
#include <variant>

namespace tavix {

// How one source of a boot-sync run ended.
enum class BootSyncOutcome { Success, Error, Timeout };

// "BootSyncOutcome.success", "BootSyncOutcome.error", "BootSyncOutcome.timeout"
QString toString(BootSyncOutcome outcome);

struct BootSyncResult {
    QString sourceId;
    QString sourceName;
    BootSyncOutcome outcome = BootSyncOutcome::Success;
    std::optional<QString> message;

    bool operator==(const BootSyncResult&) const = default;
};

// Nothing evaluated yet.
struct BootSyncIdle {
    bool operator==(const BootSyncIdle&) const = default;
};

// A gate run in progress.
struct BootSyncRunning {
    // False for the first 400 ms of a run.
    bool visible = false;
    // 1-based position of the source being synced.
    int currentIndex = 1;
    int sourceCount = 0;
    QString currentSourceName;
    QString phase = QStringLiteral("connecting");
    std::optional<qint64> processed;
    std::optional<qint64> totalUnits;
    // The latest total an event declared as known; carried over until a newer one.
    std::optional<qint64> knownTotal;
    // Every source of the run has synced or been tried on this device before:
    // only such a run has the per-source budget, the total cap and Cancel.
    bool bounded = false;

    bool operator==(const BootSyncRunning&) const = default;
};

// The last run had a failed or timed-out source.
struct BootSyncRecap {
    QList<BootSyncResult> results;

    bool operator==(const BootSyncRecap&) const = default;
};

// The gate is over, or was skipped.
struct BootSyncDone {
    bool operator==(const BootSyncDone&) const = default;
};

using BootSyncState = std::variant<BootSyncIdle, BootSyncRunning, BootSyncRecap, BootSyncDone>;

// The time a bounded run of `sourceCount` sources may take: 180 s per source,
// at least 180 s and at most 900 s.
std::chrono::milliseconds bootSyncTotalCap(int sourceCount);

// False only while a gate run is in progress.
bool isBootSyncCompleted(const BootSyncState& state);

}  // namespace tavix
