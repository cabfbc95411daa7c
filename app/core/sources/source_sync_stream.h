#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/cancel_token.h"
#include "core/sources/source_sync_progress.h"

namespace tavix {

class SourceActions;

// The progress of one sync of one source, for a single listener: running
// values, then exactly one "done" or "error" value, then closed(). Nothing
// starts before listen(). Every failure arrives as the final "error" value.
class SourceSyncStream : public QObject, public std::enable_shared_from_this<SourceSyncStream> {
    Q_OBJECT
public:
    SourceSyncStream(std::shared_ptr<SourceActions> actions, QString sourceId,
                     std::optional<CancelToken> cancel);
    ~SourceSyncStream() override;

    // The listener arrives: follows the engine's events of this source and
    // starts the sync. Only the first call counts.
    void listen();
    // The listener leaves: no more values, but the sync itself goes on.
    void cancelSubscription() { finish(); }

    bool isClosed() const { return m_closed; }
    const QString& sourceId() const { return m_sourceId; }

Q_SIGNALS:
    void progress(const tavix::SyncProgress& value);
    void closed();

private:
    static QCoro::Task<void> runBody(std::shared_ptr<SourceSyncStream> self);
    void add(const SyncProgress& value);
    void finish();

    std::shared_ptr<SourceActions> m_actions;
    QString m_sourceId;
    std::optional<CancelToken> m_cancel;
    QMetaObject::Connection m_engine;
    bool m_listening = false;
    bool m_closed = false;
};

}  // namespace tavix
