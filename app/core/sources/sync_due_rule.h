#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "models/source.h"

namespace tavix {

// What this device knows about its own syncs. An input left empty was not
// available (its read failed) and the test that needs it is skipped.
struct DueRuleInputs {
    // Source ids synced on this device for the current profile.
    std::optional<QSet<QString>> profileSyncedIds;
    // Last successful sync per source on this device.
    std::optional<QHash<QString, QDateTime>> localLastSync;
    // Last failed sync per source on this device.
    std::optional<QHash<QString, QDateTime>> localLastError;
    // Every source that has a local sync-state row, successful or not.
    std::optional<QSet<QString>> locallyKnownIds;
};

// A failure on this device holds a source back for this long.
inline constexpr qint64 kSyncErrorBackoffSeconds = 21600;

// The sources that must sync on this device before the content shows, in
// input order. `now` is taken once by the caller from its Clock.
QList<Source> sourcesDueForSync(const QList<Source>& sources, const DueRuleInputs& inputs,
                                const QDateTime& now);

// Whole days from `since` to `now`, truncated towards zero (negative for a
// time in the future).
qint64 wholeDaysSince(const QDateTime& since, const QDateTime& now);

}  // namespace tavix
