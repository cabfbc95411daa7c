#pragma once

#include <QObject>

namespace tavix {

// Process-wide counters of the application lifecycle: how often the
// application changed state, and how many player screens are active. The
// player screen reports itself active when it starts and inactive when it
// closes; background work pauses while a player is active.
class AppLifecycleTracker : public QObject {
    Q_OBJECT
    Q_PROPERTY(int lifecycleVersion READ lifecycleVersion NOTIFY lifecycleVersionChanged)
    Q_PROPERTY(bool playerActive READ playerActive NOTIFY playerActiveChanged)
public:
    explicit AppLifecycleTracker(QObject* parent = nullptr);

    // The one tracker of the process, created on first use.
    static AppLifecycleTracker& instance();
    // Whether a player is active, per the process's tracker.
    static bool isPlayerActive();

    int lifecycleVersion() const { return m_lifecycleVersion; }
    int activePlayers() const { return m_activePlayers; }
    bool playerActive() const { return m_playerActive; }

    // Counts a player in or out; more "inactive" than "active" reports leave
    // the count at 0.
    Q_INVOKABLE void setPlayerActive(bool active);
    // The application's lifecycle state changed (foreground, background, …).
    Q_INVOKABLE void noteLifecycleChange();

Q_SIGNALS:
    void playerActiveChanged(bool active);
    void lifecycleVersionChanged();

private:
    int m_lifecycleVersion = 0;
    int m_activePlayers = 0;
    bool m_playerActive = false;
};

}  // namespace tavix
