#pragma once

#include <QSet>
#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/storage/preference_store.h"

namespace tavix {

// Which sources have been synced on this device for which profile: a JSON list
// of "profile:source" texts in the preference store, only ever added to. The
// whole entry goes when the preferences are cleared (sign-in, sign-out).
class ProfileSyncTracker {
public:
    static constexpr auto kPreferenceKey = "profile_source_synced_pairs";

    explicit ProfileSyncTracker(std::shared_ptr<PreferenceStore> preferences);

    // Adds the pair and waits for the write; throws when the store could not
    // persist it. A malformed entry is replaced by a list of this pair alone.
    QCoro::Task<void> markSyncedForProfile(QString profileId, QString sourceId);
    // The source ids recorded for the profile; a malformed entry reads as none.
    QCoro::Task<QSet<QString>> getSyncedSourceIdsForProfile(QString profileId);

private:
    std::shared_ptr<PreferenceStore> m_preferences;
};

}  // namespace tavix
