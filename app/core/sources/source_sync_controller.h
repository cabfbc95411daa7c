#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "core/sources/active_sync_progress_notifier.h"
#include "models/source.h"

namespace tavix {

class SourceActions;
class SourceSyncStream;

// Starts a sync from the settings page and mirrors its progress into the
// active-sync notifier, where the source's tile reads it.
class SourceSyncController : public QObject {
    Q_OBJECT
public:
    // `currentActions` answers with the source actions the holder has now, or
    // none while they load; it never waits.
    SourceSyncController(std::function<std::shared_ptr<SourceActions>()> currentActions,
                         ActiveSyncProgressNotifier* progress, QObject* parent = nullptr);
    // Stops following the syncs it started (they go on).
    ~SourceSyncController() override;

    // Returns once the sync is started; without source actions it starts
    // nothing.
    void start(const Source& source);

private:
    std::function<std::shared_ptr<SourceActions>()> m_currentActions;
    QPointer<ActiveSyncProgressNotifier> m_progress;
    std::vector<std::shared_ptr<SourceSyncStream>> m_streams;
};

}  // namespace tavix
