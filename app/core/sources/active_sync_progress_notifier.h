#pragma once

#include <QMap>
#include <QString>

#include "base/state/state_notifier.h"
#include "core/sources/source_sync_progress.h"

namespace tavix {

// The latest progress of each source whose sync was started from the app, for
// the source tiles of the settings page.
class ActiveSyncProgressNotifier : public StateNotifier<QMap<QString, SyncProgress>> {
    Q_OBJECT
public:
    explicit ActiveSyncProgressNotifier(QObject* parent = nullptr);

    void pushProgress(const QString& sourceId, const SyncProgress& progress);
    // Watchers hear of it only when the source had an entry.
    void clear(const QString& sourceId);
    // The source's entry, if any.
    std::optional<SyncProgress> progressOf(const QString& sourceId) const;
};

}  // namespace tavix
