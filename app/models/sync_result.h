#pragma once

#include <QString>
#include <chrono>

namespace tavix {

// How one engine sync ended.
struct SyncResult {
    qint64 items = 0;
    std::chrono::milliseconds duration{0};
    qint64 inserted = 0;
    qint64 updated = 0;
    qint64 deleted = 0;

    // "SyncResult(items=N, dur=Dms, +I ~U -D)": the `complete` message.
    QString toString() const;

    bool operator==(const SyncResult&) const = default;
};

}  // namespace tavix
