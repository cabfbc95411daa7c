/*
 * Decides when the offline queue is sent and leaves the sending to the queue. Triggers count only
 * after start() has supplied a client; each restarts a short timer, whose callback spawns the
 * drain. The drain checks health and the running flag once more, because both may have changed
 * during the wait.
 */
#include "core/offline/mutation_replay_service.h"

#include <QPointer>

#include "base/async/spawn.h"
#include "core/api/api_health_tracker.h"
#include "core/api/http_client.h"
#include "core/offline/mutation_queue.h"

namespace tavix {

MutationReplayService::MutationReplayService(std::shared_ptr<MutationQueue> queue,
                                             std::shared_ptr<ApiHealthTracker> health,
                                             std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_queue(std::move(queue)), m_health(std::move(health)), m_clock(std::move(clock)) {}

MutationReplayService::~MutationReplayService() = default;

void MutationReplayService::start(std::shared_ptr<HttpClient> client) {
    if (m_client || !client)
        return;
    // The client also marks the service as started, so the health signal is connected only once.
    m_client = std::move(client);
    connect(m_health.get(), &ApiHealthTracker::degradedChanged, this, [this](bool degraded) {
        if (!degraded)
            scheduleDrain();
    });
    if (!m_health->isDegraded())
        scheduleDrain();
}

void MutationReplayService::requestDrain() {
    if (m_client)
        scheduleDrain();
}

void MutationReplayService::scheduleDrain() {
    QPointer<MutationReplayService> self(this);
    // The new timer takes the old one's place: triggers at 0 and 300 ms lead to one drain at 800
    // ms.
    m_debounce = m_clock->singleShot(kDebounce, [self] {
        if (self)
            spawn(self->drain(), QStringLiteral("offline queue replay"));
    });
}

QCoro::Task<void> MutationReplayService::drain() {
    // While degraded every send would fail; the recovery schedules again.
    if (m_running || m_health->isDegraded())
        co_return;
    m_running = true;
    QPointer<MutationReplayService> self(this);
    // Local copies keep the queue and client alive if this object is destroyed while the drain
    // waits.
    auto queue = m_queue;
    auto client = m_client;
    int sent = 0;
    try {
        auto draining = queue->drain(client);
        sent = co_await draining;
    } catch (...) {
        if (self)
            m_running = false;
        throw;
    }
    if (!self)
        co_return;
    m_running = false;
    Q_EMIT drained(sent);
}

}  // namespace tavix
