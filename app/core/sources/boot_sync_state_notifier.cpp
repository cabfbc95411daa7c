/*
 * Runs the boot-sync gate: finds the sources that are due, syncs them one after another while the
 * state is Running, and ends in Done or Recap. run() and reevaluate() both read their data with
 * readInputs() and hand over to runGate(), which calls syncOneSource() for each source and then
 * finishGate(). A cancel flows down the tokens, from the gate's to that of the source being
 * synced. The coroutines can outlast a sign-out or this object, so they hold a QPointer and a
 * session number to tell whether its members are still theirs to change.
 */
#include "core/sources/boot_sync_state_notifier.h"

#include <QDebug>
#include <QPointer>
#include <QStringList>
#include <algorithm>

#include "base/logging/redaction.h"
#include "core/profiles/current_profile_resolution.h"
#include "core/sources/one_shot_event.h"
#include "core/sources/source_actions.h"
#include "core/sources/source_sync_stream.h"

namespace tavix {

namespace {

// Boot-sync console lines carry the "boot_sync: " prefix, not a bracket tag.
void bootSyncLine(const QString& text) {
    // The whole line is redacted, because it can contain error texts that come from elsewhere.
    qDebug().noquote() << redactSecrets(QStringLiteral("boot_sync: ") + text);
}

QString describe(const std::exception_ptr& error) {
    return SourceActions::errorText(error);
}

// The arguments are taken by value because refreshAfterGate() does not await this task: the
// coroutine can still be running when the caller's variables are gone.
QCoro::Task<void> runGuideRefresh(BootSyncDependencies::GuideRefresh refresh, QString sourceId,
                                  QString profileId) {
    // Nobody awaits this task, so a failure has to be caught and logged here.
    try {
        auto refreshing = refresh(sourceId, profileId);
        co_await refreshing;
    } catch (...) {
        bootSyncLine(QStringLiteral("EPG refresh failed for %1: %2")
                         .arg(sourceId, describe(std::current_exception())));
    }
}

const QString kCapReached = QStringLiteral("Boot sync time cap reached");

}  // namespace

// One gate run: its token (user, player, total cap) and timers.
struct BootSyncStateNotifier::Gate {
    // The value of m_session at the start; finishGate() compares the two to notice a sign-out.
    quint64 session = 0;
    CancelToken token;
    bool capReached = false;
    TimerHandle visibility;
    TimerHandle totalCap;
};

// One source within a gate run.
struct BootSyncStateNotifier::SourceRun {
    // The first event that ends the source decides: Final for done, Error for an error, Closed for
    // a stream that ends without either.
    enum class Way { Pending, Final, Error, Closed };

    CancelToken token;
    // The three marks keep the reason why the source's token was cancelled. A run with a mark that
    // ends without a done event is reported as a timeout, not as an error.
    bool gateCancelled = false;
    bool watchdog = false;
    bool budgetExceeded = false;
    TimerHandle watchdogTimer;
    TimerHandle budgetTimer;
    Way way = Way::Pending;
    QString errorText;
    OneShotEvent ended;

    bool anyMark() const { return gateCancelled || watchdog || budgetExceeded; }
    QString timeoutMessage() const {
        // With several marks set, the watchdog's text goes before the budget's; a cancelled gate
        // alone gives the last text.
        if (watchdog)
            return QStringLiteral("No progress for 45s");
        if (budgetExceeded)
            return QStringLiteral("Source budget exceeded");
        return QStringLiteral("Boot sync interrupted");
    }
};

BootSyncStateNotifier::BootSyncStateNotifier(BootSyncDependencies deps, QObject* parent)
    : StateNotifier(BootSyncIdle{}, parent), m_deps(std::move(deps)) {}

BootSyncStateNotifier::~BootSyncStateNotifier() {
    // A suspended runGate() has its own reference to the gate, so letting go of m_gate alone would
    // leave the timers and the current source running.
    if (m_gate) {
        m_gate->visibility.cancel();
        m_gate->totalCap.cancel();
        m_gate->token.cancel();
    }
}

bool BootSyncStateNotifier::isBounded(const DueRuleInputs& inputs, const QList<Source>& due) {
    // If the local rows could not be read, nobody can tell whether a source was tried before, so
    // the run gets no time limits.
    if (!inputs.locallyKnownIds)
        return false;
    for (const Source& source : due) {
        // One unknown source lifts the limits for the whole run: with A and B due and only A
        // known, the result is false.
        if (!inputs.locallyKnownIds->contains(source.id()))
            return false;
    }
    return true;
}

QCoro::Task<void> BootSyncStateNotifier::run() {
    // m_running covers the time while the inputs are read, when the state is not yet Running.
    if (m_done || isRunningState() || m_running)
        co_return;
    m_running = true;
    const quint64 session = m_session;
    QPointer<BootSyncStateNotifier> self(this);
    try {
        auto evaluating = runInternal(session);
        co_await evaluating;
    } catch (...) {
        // After a sign-out the flag may already belong to a run of the new session, so an old run
        // must leave it alone.
        if (self && m_session == session)
            m_running = false;
        throw;
    }
    if (self && m_session == session)
        m_running = false;
}

QCoro::Task<std::optional<BootSyncStateNotifier::Inputs>> BootSyncStateNotifier::readInputs(
    bool reevaluating) {
    QPointer<BootSyncStateNotifier> self(this);
    // A copy, so that the calls after each co_await do not depend on this object being alive.
    const auto deps = m_deps;
    const QString prefix = reevaluating ? QStringLiteral("reevaluate ") : QString();
    Inputs inputs;
    try {
        auto loading = deps.loadSources();
        inputs.sources = co_await loading;
    } catch (...) {
        // Having no profile is an expected case and ends without a log line; other errors are
        // logged. The callers get nullopt in both cases.
        if (isNoProfileError(std::current_exception()))
            co_return std::nullopt;
        const QString error = describe(std::current_exception());
        bootSyncLine(reevaluating ? QStringLiteral("reevaluate cannot resolve sources (%1)").arg(error)
                                  : QStringLiteral("cannot resolve sources, skipping gate (%1)").arg(error));
        co_return std::nullopt;
    }
    try {
        auto loading = deps.loadProfileId();
        inputs.profileId = co_await loading;
    } catch (...) {
        const QString error = describe(std::current_exception());
        bootSyncLine(reevaluating ? QStringLiteral("reevaluate cannot resolve profile (%1)").arg(error)
                                  : QStringLiteral("cannot resolve profile, skipping gate (%1)").arg(error));
        co_return std::nullopt;
    }
    // A failed read is not fatal here: the fields are filled only after the whole loop, so they
    // stay unset together, and isBounded() then returns false.
    try {
        auto reading = deps.readSyncStates();
        const auto rows = co_await reading;
        QSet<QString> known;
        QHash<QString, QDateTime> lastSync;
        QHash<QString, QDateTime> lastError;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            // A row is enough to make a source known, even one with neither a sync nor an error
            // time.
            known.insert(it.key());
            if (it->lastSyncAt)
                lastSync.insert(it.key(), *it->lastSyncAt);
            if (it->lastSyncErrorAt)
                lastError.insert(it.key(), *it->lastSyncErrorAt);
        }
        inputs.due.locallyKnownIds = known;
        inputs.due.localLastSync = lastSync;
        inputs.due.localLastError = lastError;
    } catch (...) {
        bootSyncLine(QStringLiteral("%1local sync state read failed%2 (%3)")
                         .arg(prefix, reevaluating ? QString() : QStringLiteral(", falling back"),
                              describe(std::current_exception())));
    }
    // A failure here is only logged too; profileSyncedIds then keeps its initial value.
    try {
        auto reading = deps.tracker->getSyncedSourceIdsForProfile(inputs.profileId);
        inputs.due.profileSyncedIds = co_await reading;
    } catch (...) {
        bootSyncLine(QStringLiteral("%1per-profile sync tracker read failed (%2)")
                         .arg(prefix, describe(std::current_exception())));
    }
    co_return inputs;
}

QCoro::Task<void> BootSyncStateNotifier::runInternal(quint64 session) {
    QPointer<BootSyncStateNotifier> self(this);
    auto reading = readInputs(false);
    const std::optional<Inputs> inputs = co_await reading;
    if (!self || m_session != session)
        co_return;
    // If reevaluate() has started a gate in the meantime, its Running state must stay. Otherwise
    // Done opens the gate even though nothing could be evaluated.
    if (!inputs) {
        // The done flag stays clear: the next sign-in, first profile or
        // trigger evaluates again.
        if (!m_gate)
            setState(BootSyncDone{});
        co_return;
    }
    const QList<Source> due = sourcesDueForSync(inputs->sources, inputs->due, m_deps.clock->now());
    // Set before the gate runs, so a gate that is cancelled or fails later does not make run()
    // start again in this session.
    m_done = true;
    if (m_gate) {
        // A re-evaluation started its gate while this run read its inputs; it
        // syncs the same due sources, and one gate at a time is the rule.
        co_return;
    }
    // An active player skips the gate with m_done already set, so from here on it is up to
    // reevaluate() to pick up the due sources.
    if (due.isEmpty() || playerActive()) {
        setState(BootSyncDone{});
        co_return;
    }
    const bool bounded = isBounded(inputs->due, due);
    bootSyncLine(QStringLiteral("%1 source(s) due — blocking gate").arg(due.size()));
    auto gating = runGate(session, inputs->profileId, due, bounded);
    co_await gating;
}

QCoro::Task<void> BootSyncStateNotifier::reevaluate() {
    // Taken before the slow reads, so the due rule, the retry interval and the stored attempt
    // times all use the same moment.
    const QDateTime now = m_deps.clock->now();
    // The Running state lasts longer than m_gate: finishGate() lets go of the gate first and
    // changes the state only after its last write.
    if (m_reevaluating || isRunningState() || m_gate || playerActive())
        co_return;
    m_reevaluating = true;
    const quint64 session = m_session;
    QPointer<BootSyncStateNotifier> self(this);
    // Clears the flag only in the session that set it, for the same reason as in run().
    const auto clearFlag = [&] {
        if (self && m_session == session)
            m_reevaluating = false;
    };
    try {
        auto reading = readInputs(true);
        const std::optional<Inputs> inputs = co_await reading;
        if (!self || m_session != session || !inputs) {
            clearFlag();
            co_return;
        }
        QList<Source> retained;
        for (const Source& source : sourcesDueForSync(inputs->sources, inputs->due, now)) {
            // A source that is still due is left out if an earlier re-evaluation tried it less
            // than the interval ago. Only this method stores attempt times, so a sync begun by
            // run() does not hold a source back.
            const auto attempt = m_attemptTimes.constFind(source.id());
            if (attempt == m_attemptTimes.cend() || attempt->secsTo(now) >= kReevaluateIntervalSeconds)
                retained.append(source);
        }
        // A player that started while the inputs were read keeps the gate
        // away as it does at the start: a gate begun now would cover the
        // playing page, and the player's start, already past, would never
        // cancel it. The sources keep no attempt time and stay due.
        if (retained.isEmpty() || isRunningState() || m_gate || playerActive()) {
            clearFlag();
            co_return;
        }
        // Stored before the gate starts, so an attempt that fails or is cancelled also has to wait
        // out the interval.
        for (const Source& source : retained)
            m_attemptTimes.insert(source.id(), now);
        const bool bounded = isBounded(inputs->due, retained);
        bootSyncLine(QStringLiteral("reevaluate — %1 source(s) due").arg(retained.size()));
        auto gating = runGate(session, inputs->profileId, retained, bounded);
        co_await gating;
    } catch (...) {
        clearFlag();
        throw;
    }
    clearFlag();
}

void BootSyncStateNotifier::cancel() {
    if (!isRunningState())
        return;
    // Makes finishGate() go to Done without a recap. It is set even when m_gate is already empty,
    // so a cancel during the closing writes still counts.
    m_userCancelled = true;
    if (m_gate && !m_gate->token.isCancelled())
        m_gate->token.cancel();
}

// Works only on a shown recap, so a late call cannot end a gate that has started since.
void BootSyncStateNotifier::dismissRecap() {
    if (std::holds_alternative<BootSyncRecap>(state()))
        setState(BootSyncDone{});
}

// Stops the gate as cancel() does but leaves m_userCancelled clear, so the sources that were cut
// off can still lead to a recap. A player that stops has no effect here.
void BootSyncStateNotifier::onPlayerActivityChanged(bool active) {
    if (active && m_gate && !m_gate->token.isCancelled())
        m_gate->token.cancel();
}

void BootSyncStateNotifier::resetForSignOut() {
    // Raised before the token is cancelled, so whatever the cancel sets going already finds its
    // session over.
    ++m_session;
    if (m_gate) {
        m_gate->visibility.cancel();
        m_gate->totalCap.cancel();
        m_gate->token.cancel();
        m_gate.reset();
    }
    m_done = false;
    // Cleared here and not by the old coroutines, which may still be unwinding when the next
    // account calls run().
    m_running = false;
    m_reevaluating = false;
    m_userCancelled = false;
    m_attemptTimes.clear();
    setState(BootSyncIdle{});
}

// `due` must not be empty, since its first source names the opening state; both callers check that
// beforehand.
QCoro::Task<void> BootSyncStateNotifier::runGate(quint64 session, QString profileId, QList<Source> due,
                                                 bool bounded) {
    QPointer<BootSyncStateNotifier> self(this);
    // The pointer also serves as the run's identity: callbacks compare it with m_gate to see
    // whether their run is still the current one.
    auto gate = std::make_shared<Gate>();
    gate->session = session;
    m_gate = gate;
    m_userCancelled = false;

    BootSyncRunning running;
    running.sourceCount = static_cast<int>(due.size());
    running.currentSourceName = due.first().name();
    running.bounded = bounded;
    // Set before the first co_await of this method, so calls that arrive during the run find the
    // state Running and turn back.
    setState(running);

    const auto clock = m_deps.clock;
    gate->visibility = clock->singleShot(kVisibilityDelay, [self, gate] {
        if (!self || self->m_gate != gate)
            return;
        if (const auto* current = std::get_if<BootSyncRunning>(&self->state());
            current && !current->visible) {
            // Works on a copy of the current state, so progress that arrived during the delay is
            // kept.
            BootSyncRunning shown = *current;
            shown.visible = true;
            self->setState(shown);
        }
    });

    const auto actions = m_deps.makeActions(profileId);
    const qint64 startedMs = clock->nowMs();
    if (bounded) {
        // The gate stores this timer's handle, so the callback refers to it weakly and does not
        // keep it alive.
        std::weak_ptr<Gate> weakGate = gate;
        // With 2 due sources the cap is 360 s for the whole run, however the time is divided
        // between them.
        gate->totalCap = clock->singleShot(bootSyncTotalCap(static_cast<int>(due.size())), [weakGate] {
            if (auto capped = weakGate.lock()) {
                capped->capReached = true;
                if (!capped->token.isCancelled())
                    capped->token.cancel();
            }
        });
    }
    // Without a budget, the no-progress watchdog is the only timer that can stop a source.
    const std::optional<std::chrono::milliseconds> budget =
        bounded ? std::optional(kPerSourceBudget) : std::nullopt;

    QList<BootSyncResult> results;
    std::exception_ptr failure;
    try {
        for (int i = 0; i < due.size(); ++i) {
            // The sources not yet started are recorded as timeouts instead of being left out. If
            // the gate is cancelled during the second of four, this loop adds entries for the
            // third and fourth.
            if (gate->capReached || gate->token.isCancelled()) {
                for (int j = i; j < due.size(); ++j)
                    results.append({due.at(j).id(), due.at(j).name(), BootSyncOutcome::Timeout, kCapReached});
                break;
            }
            auto syncing = syncOneSource(gate, actions, due.at(i), budget, i + 1);
            results.append(co_await syncing);
            if (!self)
                co_return;
        }
    } catch (...) {
        // Kept for later, because a catch block cannot contain a co_await and finishGate() has to
        // run after a failure too.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    auto finishing = finishGate(gate, profileId, results);
    co_await finishing;
    if (self && gate->session == m_session)
        bootSyncLine(QStringLiteral("gate finished in %1ms — %2/%3 OK")
                         .arg(clock->nowMs() - startedMs)
                         .arg(std::count_if(
                             results.cbegin(), results.cend(),
                             [](const BootSyncResult& r) { return r.outcome == BootSyncOutcome::Success; }))
                         .arg(results.size()));
    // Rethrown only after the clean-up, so run() and reevaluate() can reset their flags and pass
    // it on.
    if (failure)
        std::rethrow_exception(failure);
}

// Turns the event stream of one source into a single result. Exceptions caught on the way become
// an Error result, so one failing source does not keep the next ones from being tried.
QCoro::Task<BootSyncResult> BootSyncStateNotifier::syncOneSource(
    std::shared_ptr<Gate> gate, std::shared_ptr<SourceActions> actions, Source source,
    std::optional<std::chrono::milliseconds> budget, int position) {
    QPointer<BootSyncStateNotifier> self(this);
    const auto clock = m_deps.clock;
    auto run = std::make_shared<SourceRun>();
    // The receiver for all connections below; it lives in the coroutine frame, so the handlers end
    // with this call at the latest.
    QObject context;
    BootSyncResult result{source.id(), source.name(), BootSyncOutcome::Success, std::nullopt};
    std::shared_ptr<SourceSyncStream> stream;
    try {
        gate->token.onCancel(&context, [run] {
            // The mark is set before the token is cancelled, so the reason is known to whatever
            // the cancel triggers.
            run->gateCancelled = true;
            if (!run->token.isCancelled())
                run->token.cancel();
        });
        if (budget) {
            // Runs from the start of the source and, unlike the watchdog, is not extended by
            // progress.
            run->budgetTimer = clock->singleShot(*budget, [run] {
                run->budgetExceeded = true;
                if (!run->token.isCancelled())
                    run->token.cancel();
            });
        }
        // The run stores the watchdog's handle, so the callback holds the run weakly to avoid a
        // cycle.
        std::weak_ptr<SourceRun> weakRun = run;
        const auto resetWatchdog = [clock, weakRun] {
            auto current = weakRun.lock();
            if (!current)
                return;
            current->watchdogTimer = clock->singleShot(kNoProgressTimeout, [weakRun] {
                if (auto stalled = weakRun.lock()) {
                    stalled->watchdog = true;
                    if (!stalled->token.isCancelled())
                        stalled->token.cancel();
                }
            });
        };
        // Started before the stream, so a source that never sends an event is stopped as well.
        resetWatchdog();

        stream = actions->syncWithProgress(source.id(), run->token);
        const QString name = source.name();
        QObject::connect(stream.get(), &SourceSyncStream::progress, &context,
                         [this, self, run, gate, name, position, resetWatchdog](const SyncProgress& value) {
                             // Once the outcome is decided, later events must neither change it
                             // nor start the watchdog again.
                             if (run->way != SourceRun::Way::Pending)
                                 return;
                             resetWatchdog();
                             if (value.isError()) {
                                 run->watchdogTimer.cancel();
                                 run->way = SourceRun::Way::Error;
                                 run->errorText = *value.message;
                                 run->ended.fire();
                             } else if (value.isDone()) {
                                 run->watchdogTimer.cancel();
                                 run->way = SourceRun::Way::Final;
                                 run->ended.fire();
                             } else if (self) {
                                 onSourceProgress(gate, name, position, value);
                             }
                         });
        // A close that follows a done or error event leaves that outcome as it is.
        QObject::connect(stream.get(), &SourceSyncStream::closed, &context, [run] {
            if (run->way == SourceRun::Way::Pending)
                run->way = SourceRun::Way::Closed;
            run->ended.fire();
        });
        // Comes after both connections, so events sent as soon as listening starts are not missed.
        stream->listen();
        co_await run->ended;

        switch (run->way) {
            // A done event counts as success even if a mark was set just before; the result keeps
            // its initial value.
            case SourceRun::Way::Final:
                break;
            case SourceRun::Way::Error:
                // An error after a mark is taken as the effect of the cancel and becomes a
                // timeout, which finishGate() records with markError().
                if (run->anyMark())
                    result = {source.id(), source.name(), BootSyncOutcome::Timeout, run->timeoutMessage()};
                else
                    result = {source.id(), source.name(), BootSyncOutcome::Error, run->errorText};
                break;
            case SourceRun::Way::Closed:
            case SourceRun::Way::Pending:
                // A stream that closes with neither a mark nor an error keeps the initial Success.
                if (run->anyMark())
                    result = {source.id(), source.name(), BootSyncOutcome::Timeout, run->timeoutMessage()};
                break;
        }
    } catch (...) {
        result = {source.id(), source.name(), BootSyncOutcome::Error, describe(std::current_exception())};
    }
    // Reached after a caught exception too. The handlers are disconnected before the subscription
    // is cancelled, so a close signal caused by the cancel finds no receiver.
    run->watchdogTimer.cancel();
    run->budgetTimer.cancel();
    if (stream) {
        QObject::disconnect(stream.get(), nullptr, &context, nullptr);
        stream->cancelSubscription();
    }
    co_return result;
}

void BootSyncStateNotifier::onSourceProgress(const std::shared_ptr<Gate>& gate, const QString& sourceName,
                                             int position, const SyncProgress& progress) {
    // A late event of an earlier gate must not overwrite the state of the present one.
    if (m_gate != gate)
        return;
    const auto* current = std::get_if<BootSyncRunning>(&state());
    if (!current)
        return;
    // The copy carries over what an event does not tell: visibility, source count and whether the
    // run is bounded.
    BootSyncRunning next = *current;
    next.currentIndex = position;
    next.currentSourceName = sourceName;
    next.phase = progress.status;
    next.processed = progress.current;
    next.totalUnits = progress.total;
    if (progress.reportedTotal)
        next.knownTotal = progress.reportedTotal;
    setState(next);
}

// Closes the run in a fixed order: stop the timers, release the gate, refresh the data, store the
// outcomes, and only then leave Running.
QCoro::Task<void> BootSyncStateNotifier::finishGate(std::shared_ptr<Gate> gate, QString profileId,
                                                    QList<BootSyncResult> results) {
    QPointer<BootSyncStateNotifier> self(this);
    gate->visibility.cancel();
    gate->totalCap.cancel();
    // After a sign-out m_gate can be empty or belong to a newer run, which must keep it.
    if (m_gate == gate)
        m_gate.reset();
    // A sign-out during the run: nothing of the old account is recorded.
    if (gate->session != m_session)
        co_return;
    const auto deps = m_deps;

    QStringList successes;
    for (const BootSyncResult& result : results) {
        if (result.outcome == BootSyncOutcome::Success)
            successes.append(result.sourceId);
    }
    auto refreshing = refreshAfterGate(successes, profileId);
    co_await refreshing;

    // Only timeouts are marked here; Error results are passed over. Each write has its own try
    // block, so one failure does not keep the others from being stored.
    for (const BootSyncResult& result : results) {
        if (result.outcome != BootSyncOutcome::Timeout)
            continue;
        try {
            auto marking = deps.markError(result.sourceId, QStringLiteral("boot_sync_timeout"));
            co_await marking;
        } catch (...) {
            bootSyncLine(QStringLiteral("markError failed for %1: %2")
                             .arg(result.sourceId, describe(std::current_exception())));
        }
    }
    // Stored per profile, and only for sources that succeeded; a failed write is logged and the
    // loop goes on.
    for (const QString& sourceId : successes) {
        try {
            auto marking = deps.tracker->markSyncedForProfile(profileId, sourceId);
            co_await marking;
        } catch (...) {
            bootSyncLine(QStringLiteral("profile sync tracker write failed for %1:%2: %3")
                             .arg(profileId, sourceId, describe(std::current_exception())));
        }
    }
    // During the awaits above this object may have been deleted, the user signed out or another
    // gate begun. In each case the state is no longer this run's to set.
    if (!self || gate->session != m_session || m_gate)
        co_return;
    const bool allSucceeded = successes.size() == results.size();
    // A user's cancel goes to Done even with unfinished sources. Otherwise 2 successes out of 3
    // give a recap, which lists all three results.
    if (m_userCancelled || allSucceeded)
        setState(BootSyncDone{});
    else
        setState(BootSyncRecap{results});
}

// Without a single success there is no new data, so the caches stay as they are.
QCoro::Task<void> BootSyncStateNotifier::refreshAfterGate(QStringList successes, QString profileId) {
    if (successes.isEmpty())
        co_return;
    const auto deps = m_deps;
    // Awaited before the invalidation, so data reloaded because of it is not served from responses
    // cached before the sync.
    if (deps.clearResponseCache) {
        auto clearing = deps.clearResponseCache();
        co_await clearing;
    }
    if (deps.invalidateAfterGate)
        deps.invalidateAfterGate();
    BootSyncDependencies::GuideRefresh refresh;
    // A missing refresher is thrown as an error so that it takes the same logged way out as one
    // that cannot be made. The gate's own result is not affected.
    try {
        if (!deps.guideRefresher)
            throw std::logic_error("no guide refresher");
        refresh = deps.guideRefresher();
    } catch (...) {
        bootSyncLine(
            QStringLiteral("EPG refresh kick-off skipped: %1").arg(describe(std::current_exception())));
        co_return;
    }
    // Not awaited on purpose: the gate can finish while the guide refreshes of the successful
    // sources are still running.
    for (const QString& sourceId : successes)
        runGuideRefresh(refresh, sourceId, profileId);
}

}  // namespace tavix
