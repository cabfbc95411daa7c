#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/cancel_token.h"
#include "models/sync_progress.h"
#include "models/sync_result.h"

namespace tavix {

// The sync engine as the source layer sees it: one coordinated full sync of a
// source (a second request for a source already syncing joins it) and the
// engine's progress events of every source. The engine's holders fill it in.
class SourceSyncRunner : public QObject {
    Q_OBJECT
public:
    using SyncOne = std::function<QCoro::Task<SyncResult>(QString sourceId, std::optional<CancelToken> cancel,
                                                          QString profileId)>;

    explicit SourceSyncRunner(SyncOne syncOne, QObject* parent = nullptr);

    // Throws what stopped the sync.
    QCoro::Task<SyncResult> syncOne(QString sourceId, std::optional<CancelToken> cancel, QString profileId);

    // Passes an engine event on to the listeners of progress().
    void publish(const SyncProgressEvent& event) { Q_EMIT progress(event); }

Q_SIGNALS:
    void progress(const tavix::SyncProgressEvent& event);

private:
    SyncOne m_syncOne;
};

}  // namespace tavix
