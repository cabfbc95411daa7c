#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

#include "models/source.h"

namespace tavix {

class ActiveSyncProgressNotifier;
class SourceActions;

// What the first sync of a newly created source works with; it holds no page.
struct FirstSyncDependencies {
    // The current profile's source actions.
    std::function<QCoro::Task<std::shared_ptr<SourceActions>>()> actions;
    QPointer<ActiveSyncProgressNotifier> progress;
    // After a finished sync: the response cache, the source and catalogue
    // holders, and the synced mark for the profile current by then.
    std::function<QCoro::Task<void>(QString sourceId)> afterFinished;
};

// Runs the first sync of `source`, publishing its progress under the source's
// id until the sync finishes or fails; the entry is removed at the end in
// every case. Never fails: each failure is swallowed.
QCoro::Task<void> runFirstSync(FirstSyncDependencies deps, Source source);

}  // namespace tavix
