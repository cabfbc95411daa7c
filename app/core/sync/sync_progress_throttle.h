#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

#include "base/time/clock.h"
#include "models/sync_progress.h"

namespace tavix {

// Passes the engine's progress on to state holders and screens at most about
// ten times a second: the first event goes out at once, later ones within the
// interval are folded into the newest event of each source, which goes out
// when the interval ends. The last event of a sync (its completion or
// error) therefore always arrives, just up to one interval late.
class SyncProgressThrottle : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInterval{100};

    explicit SyncProgressThrottle(std::shared_ptr<Clock> clock,
                                  std::chrono::milliseconds interval = kInterval, QObject* parent = nullptr);

    void push(const tavix::SyncProgressEvent& event);
    // Sends what is held back now.
    void flush();
    // The newest event sent on, if any.
    const std::optional<SyncProgressEvent>& latest() const { return m_latest; }

Q_SIGNALS:
    void progress(const tavix::SyncProgressEvent& event);

private:
    void windowEnded();

    std::shared_ptr<Clock> m_clock;
    std::chrono::milliseconds m_interval;
    TimerHandle m_window;
    bool m_windowOpen = false;
    // Newest held-back event per source, sources in the order they arrived.
    QHash<QString, SyncProgressEvent> m_pending;
    QStringList m_order;
    std::optional<SyncProgressEvent> m_latest;
};

}  // namespace tavix
