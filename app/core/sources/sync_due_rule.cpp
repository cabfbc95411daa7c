/*
 * Picks the sources that need a sync by running each through a chain of tests in which the first
 * that applies decides. Inactive, syncing and recently failed sources drop out first; then missing
 * local data can make a source due, and last its age.
 */
#include "core/sources/sync_due_rule.h"

namespace tavix {

namespace {

constexpr qint64 kDayMs = 86'400'000;

// The age test of steps 8 and 9: a source without an interval only becomes
// due through the other rules.
bool dueByAge(const Source& source, const QDateTime& lastSync, const QDateTime& now) {
    if (!source.autoSyncEveryDays())
        return false;
    // With an interval of 1, a sync 23 hours ago counts as 0 whole days and is not due; at 24
    // hours it is.
    return wholeDaysSince(lastSync, now) >= *source.autoSyncEveryDays();
}

bool isDue(const Source& source, const DueRuleInputs& in, const QDateTime& now) {
    if (!source.isActive())
        return false;
    if (source.isContentSyncingNow(now) || source.isLiveSyncingNow(now))
        return false;
    if (in.localLastError) {
        const auto error = in.localLastError->constFind(source.id());
        // 21600 seconds are 6 hours: a failure 5 hours ago holds the source back, one exactly 6
        // hours old does not.
        if (error != in.localLastError->cend() && error->msecsTo(now) < kSyncErrorBackoffSeconds * 1000)
            return false;
    }
    const bool locallyKnown = in.locallyKnownIds && in.locallyKnownIds->contains(source.id());
    // locallyKnown is also false when the set is unavailable, so the set itself is tested: a
    // failed read must not make every source due.
    if (in.locallyKnownIds && !locallyKnown)
        return true;
    if (locallyKnown && in.profileSyncedIds && !in.profileSyncedIds->contains(source.id()))
        return true;
    if (!locallyKnown || !in.localLastSync) {
        if (!source.lastSyncedAt())
            return true;
        return dueByAge(source, *source.lastSyncedAt(), now);
    }
    const auto last = in.localLastSync->constFind(source.id());
    if (last == in.localLastSync->cend())
        return false;
    return dueByAge(source, *last, now);
}

}  // namespace

qint64 wholeDaysSince(const QDateTime& since, const QDateTime& now) {
    // C++ division truncates towards zero, as the rule wants.
    return (now.toMSecsSinceEpoch() - since.toMSecsSinceEpoch()) / kDayMs;
}

QList<Source> sourcesDueForSync(const QList<Source>& sources, const DueRuleInputs& inputs,
                                const QDateTime& now) {
    QList<Source> due;
    for (const Source& source : sources) {
        if (isDue(source, inputs, now))
            due.append(source);
    }
    return due;
}

}  // namespace tavix
