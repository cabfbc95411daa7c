#pragma once

#include <QString>

namespace tavix {

// The summary of a sync started from the app.
struct SourceSyncResult {
    QString sourceId;
    qint64 newCount = 0;
    qint64 updatedCount = 0;

    // "3 new, 1 updated", "3 new", "No changes".
    QString summaryMessage() const;

    bool operator==(const SourceSyncResult&) const = default;
};

}  // namespace tavix
