#pragma once

#include <QObject>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"

namespace tavix {

class ApiHealthTracker;
class HttpClient;
class MutationQueue;

// Sends the offline queue when the backend is healthy: 500 ms after the last
// trigger (health recovered, return to the foreground, connectivity back), one
// drain at a time. Lives for the run.
class MutationReplayService : public QObject {
    Q_OBJECT
public:
    static constexpr Clock::Duration kDebounce = std::chrono::milliseconds(500);

    MutationReplayService(std::shared_ptr<MutationQueue> queue, std::shared_ptr<ApiHealthTracker> health,
                          std::shared_ptr<Clock> clock, QObject* parent = nullptr);
    ~MutationReplayService() override;

    // The first call takes the client and starts listening to the health flag
    // (scheduling a drain at once when healthy); later calls do nothing.
    void start(std::shared_ptr<HttpClient> client);
    bool isStarted() const { return m_client != nullptr; }
    // Schedules a drain once started; before that does nothing.
    void requestDrain();
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // After each drain that ran, with the number of entries sent.
    void drained(int sent);

private:
    void scheduleDrain();
    QCoro::Task<void> drain();

    std::shared_ptr<MutationQueue> m_queue;
    std::shared_ptr<ApiHealthTracker> m_health;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<HttpClient> m_client;
    TimerHandle m_debounce;
    bool m_running = false;
};

}  // namespace tavix
