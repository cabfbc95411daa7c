#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/cancel_token.h"
#include "base/state/state_notifier.h"
#include "base/time/clock.h"
#include "core/sources/boot_sync_state.h"
#include "core/sources/profile_sync_tracker.h"
#include "core/sources/source_sync_progress.h"
#include "core/sources/sync_due_rule.h"
#include "data/local/tables/local_source_sync_state.h"
#include "models/source.h"

namespace tavix {

class SourceActions;

// What the boot sync reads and starts. Each read may fail; the notifier
// degrades as its rules say.
struct BootSyncDependencies {
    std::shared_ptr<Clock> clock;
    // The current profile's sources and id.
    std::function<QCoro::Task<QList<Source>>()> loadSources;
    std::function<QCoro::Task<QString>()> loadProfileId;
    // Every local sync-state row by source id, and the local error mark.
    std::function<QCoro::Task<QHash<QString, LocalSourceSyncState>>()> readSyncStates;
    std::function<QCoro::Task<void>(QString sourceId, QString message)> markError;
    std::shared_ptr<ProfileSyncTracker> tracker;
    // The gate's own source actions for the profile, without an after-sync
    // callback.
    std::function<std::shared_ptr<SourceActions>(QString profileId)> makeActions;
    // After a run with a success: the response cache, the catalogue holders,
    // and an unforced guide refresh per synced source.
    std::function<QCoro::Task<void>()> clearResponseCache;
    std::function<void()> invalidateAfterGate;
    using GuideRefresh = std::function<QCoro::Task<void>(QString sourceId, QString profileId)>;
    // Throws when the refresher cannot be obtained.
    std::function<GuideRefresh()> guideRefresher;
    // Whether a player is active now.
    std::function<bool()> isPlayerActive;
};

// The boot sync: before the content shows, syncs the current profile's due
// sources one after another, with a watchdog per source and, for sources this
// device has handled before, a per-source budget, a total cap and Cancel.
// Lives for the app run; everything runs on the event loop.
class BootSyncStateNotifier : public StateNotifier<BootSyncState> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kVisibilityDelay{400};
    static constexpr std::chrono::milliseconds kNoProgressTimeout{45000};
    static constexpr std::chrono::milliseconds kPerSourceBudget{180000};
    static constexpr qint64 kReevaluateIntervalSeconds = 3600;

    explicit BootSyncStateNotifier(BootSyncDependencies deps, QObject* parent = nullptr);
    ~BootSyncStateNotifier() override;

    // Evaluates the due sources once per account session and runs the gate for
    // them. Returns at once while a run is in progress or once it has run.
    QCoro::Task<void> run();
    // Runs the gate again for sources that became due, each at most once an hour.
    QCoro::Task<void> reevaluate();
    // The user's Cancel during a bounded run.
    void cancel();
    // The user's Continue on the recap.
    void dismissRecap();
    // The player-active flag changed; a player that starts interrupts a gate.
    void onPlayerActivityChanged(bool active);
    // The account signed out: the next account's sign-in gets its own boot
    // sync. A gate that runs is interrupted and records nothing.
    void resetForSignOut();
    // The run is still reading what is due: whether a gate follows is not
    // known yet.
    bool isEvaluating() const { return m_running && std::holds_alternative<BootSyncIdle>(state()); }

private:
    struct Gate;
    struct SourceRun;
    struct Inputs {
        QList<Source> sources;
        QString profileId;
        DueRuleInputs due;
    };

    QCoro::Task<void> runInternal(quint64 session);
    QCoro::Task<std::optional<Inputs>> readInputs(bool reevaluating);
    QCoro::Task<void> runGate(quint64 session, QString profileId, QList<Source> due, bool bounded);
    QCoro::Task<BootSyncResult> syncOneSource(std::shared_ptr<Gate> gate,
                                              std::shared_ptr<SourceActions> actions, Source source,
                                              std::optional<std::chrono::milliseconds> budget, int position);
    QCoro::Task<void> finishGate(std::shared_ptr<Gate> gate, QString profileId,
                                 QList<BootSyncResult> results);
    QCoro::Task<void> refreshAfterGate(QStringList successes, QString profileId);
    void onSourceProgress(const std::shared_ptr<Gate>& gate, const QString& sourceName, int position,
                          const SyncProgress& progress);
    bool isRunningState() const { return std::holds_alternative<BootSyncRunning>(state()); }
    bool playerActive() const { return m_deps.isPlayerActive && m_deps.isPlayerActive(); }
    static bool isBounded(const DueRuleInputs& inputs, const QList<Source>& due);

    BootSyncDependencies m_deps;
    bool m_done = false;
    bool m_running = false;
    bool m_reevaluating = false;
    bool m_userCancelled = false;
    // Raised at every sign-out; work of an earlier session records nothing.
    quint64 m_session = 0;
    std::shared_ptr<Gate> m_gate;
    QHash<QString, QDateTime> m_attemptTimes;
};

}  // namespace tavix
