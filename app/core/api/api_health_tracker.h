#pragma once

#include <QObject>
#include <memory>

#include "base/time/clock.h"

namespace tavix {

// Whether the backend is degraded: set for 30 s after the last server or
// network failure of a backend call, ended at once by a fresh success.
// Listeners hear of changes only.
class ApiHealthTracker : public QObject {
    Q_OBJECT
public:
    static constexpr Clock::Duration kRecovery{30000};

    explicit ApiHealthTracker(std::shared_ptr<Clock> clock, QObject* parent = nullptr);

    void recordFailure();
    void recordSuccess();
    bool isDegraded() const { return m_degraded; }

Q_SIGNALS:
    void degradedChanged(bool degraded);

private:
    void setDegraded(bool degraded);

    std::shared_ptr<Clock> m_clock;
    bool m_degraded = false;
    TimerHandle m_recovery;
};

}  // namespace tavix
