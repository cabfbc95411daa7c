#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/async_value.h"
#include "base/time/clock.h"
#include "models/source.h"

namespace tavix {

// What the home route's gate reads and calls.
struct HomeGateDependencies {
    std::shared_ptr<Clock> clock;
    // The current profile's source list as its holder has it now.
    std::function<AsyncValue<QList<Source>>()> sources;
    // Loads the source list again (its holder keeps the previous outcome meanwhile).
    std::function<void()> reloadSources;
    // The list stored on the device for the profile known at this moment,
    // without waiting for one; none when there is no profile or no list.
    std::function<QCoro::Task<std::optional<QList<Source>>>()> storedSources;
    // Forgets the chosen profile.
    std::function<void()> clearSelectedProfile;
    // Replaces the current location.
    std::function<void(QString address)> go;
    std::function<void()> logout;
    std::function<void(QString category, QString message)> breadcrumb;
    std::function<void(std::exception_ptr error, QString hint)> captureException;
    // Whether an error means no profile can be determined.
    std::function<bool(std::exception_ptr error)> isNoProfileError;
};

// The page of "/home": waits for the profile's source list and then lets the
// main shell show, sends a profile without sources to onboarding and a run
// without a profile back to profile selection, and retries a failed load by
// itself after 2, 4, 8, 16 and 30 s with a countdown, before giving up until
// the user retries. A list stored on the device keeps the shell on screen
// while it waits.
class HomeGateViewModel : public QObject {
    Q_OBJECT
    // "loading", "profileRedirect", "error", "skeleton" or "shell".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    // The description of the failure for ErrorState.apiError (error view only).
    Q_PROPERTY(QVariantMap error READ error NOTIFY changed)
    // Seconds until the automatic retry, or -1 when no countdown shows.
    Q_PROPERTY(int countdownSeconds READ countdownSeconds NOTIFY changed)
public:
    static constexpr int kMaxRetries = 5;
    static constexpr int kMaxDelaySeconds = 30;

    explicit HomeGateViewModel(HomeGateDependencies deps, QObject* parent = nullptr);
    ~HomeGateViewModel() override;

    // Starts reading the stored list; the factory calls it once.
    void start();
    // Chooses the view anew from the source list (after each of its changes).
    void refresh();

    QString view() const { return m_view; }
    QVariantMap error() const { return m_error; }
    int countdownSeconds() const { return m_countdown; }

    int retryCount() const { return m_retryCount; }
    bool retryPending() const { return m_retryTimer.isActive(); }
    const std::optional<QList<Source>>& cachedSources() const { return m_cached; }

    // The error view's retry button: starts the automatic retries afresh.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void logout();

    // The delay before automatic retry number `count` (0-based): 2, 4, 8, 16, then 30 s.
    static int retryDelaySeconds(int count);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> preloadStoredSources();
    void scheduleRetry();
    void retryDue();
    void countdownTick();
    void showFromSources(const QList<Source>& list, bool refreshing);
    void showError(const QVariantMap& error, std::optional<int> countdown);
    void set(const QString& view, const QVariantMap& error = {}, int countdown = -1);
    int secondsUntilRetry() const;
    void leaveOnce(const QString& address, bool clearProfile);

    HomeGateDependencies m_deps;
    std::optional<QList<Source>> m_cached;
    TimerHandle m_retryTimer;
    TimerHandle m_countdownTicker;
    int m_retryCount = 0;
    std::optional<QDateTime> m_nextRetry;
    bool m_reported = false;
    // Whether the last load that ended failed; a reload keeps it in view.
    std::optional<bool> m_lastSettledFailed;
    bool m_leaving = false;

    QString m_view = QStringLiteral("loading");
    QVariantMap m_error;
    int m_countdown = -1;
};

}  // namespace tavix
