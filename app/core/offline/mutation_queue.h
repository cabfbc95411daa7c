#pragma once

#include <QList>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/async/async_mutex.h"
#include "core/offline/pending_mutation.h"

namespace tavix {

class HttpClient;
class PreferenceStore;

// The persisted queue of backend writes made while the backend was degraded,
// oldest first, in the preference store.
//
// Every read-change-write of the stored queue holds one lock, and a drain
// holds it only for its final write, which re-reads the queue and removes just
// the entries it sent or dropped: entries queued meanwhile stay, and a queue
// cleared meanwhile (sign-out) stays cleared.
class MutationQueue {
public:
    static constexpr auto kKey = "pending_mutations_v1";
    static constexpr int kMaxEntries = 500;

    explicit MutationQueue(std::shared_ptr<PreferenceStore> preferences);

    QCoro::Task<void> enqueue(PendingMutation entry);
    // Sends the queued entries in order through `client`; returns how many
    // succeeded. Stops at the first failure that may pass (no reply, 5xx, 401,
    // 408); drops entries the backend refuses for good (other 4xx).
    QCoro::Task<int> drain(std::shared_ptr<HttpClient> client);
    QCoro::Task<void> clear();
    // An unreadable stored queue is removed and reads as empty.
    QCoro::Task<QList<PendingMutation>> entries();

private:
    QCoro::Task<QList<PendingMutation>> read();
    QCoro::Task<void> write(QList<PendingMutation> entries);

    std::shared_ptr<PreferenceStore> m_preferences;
    AsyncMutex m_lock;
};

}  // namespace tavix
