// Live recovery: a frozen position, engine errors and endless buffering
// restart the stream, with a back-off, until restarts come too often.

#include <QPointer>
#include <exception>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "base/state/providers.h"
#include "core/player/player_session.h"
#include "core/player/player_texts.h"
#include "core/player/replay_url.h"

namespace tavix {

namespace {

void recoveryLine(const QString& text) {
    diag("Player") << redactSecrets(text);
}

// Engine calls of the recovery ignore their own failures.
QCoro::Task<void> recoveryIgnoringFailure(QCoro::Task<void> task) {
    // Catching everything lets callers treat stop and seek as steps that cannot fail: a stop that
    // throws does not keep restartLivePlayback from opening the stream again.
    try {
        co_await task;
    } catch (...) {
    }
}

}  // namespace

// The common gate of the recovery. It is asked again after a wait or a suspension, since the page
// may have closed or the player been disposed in between; callers check the pause and restart
// flags separately.
bool PlayerSession::liveRecoveryMayRun() const {
    return m_launch.isLive && mounted() && !m_playerDisposed && !m_exiting;
}

void PlayerSession::startLiveWatchdog() {
    m_liveWatchdog = m_deps.clock->every(kLiveWatchdogInterval, [this] { liveWatchdogTick(); });
}

void PlayerSession::liveWatchdogTick() {
    // A position that stands still counts as a stall only while the stream is meant to move, so
    // pause, buffering and a running restart are left out. m_lastPositionChange is empty after a
    // restart until noteLivePosition sees movement, so a stream still opening is not judged here.
    if (!liveRecoveryMayRun() || m_pausedByUser || m_restartInProgress || !m_playing || m_buffering ||
        !m_lastPositionChange)
        return;
    if (m_lastPositionChange->msecsTo(m_deps.clock->now()) >= kLiveStallAfter.count())
        scheduleLivePlaybackRecovery(QStringLiteral("stalled-position"), Clock::Duration::zero());
}

// Repeats of the same position leave the time stamp alone, and its growing age is what
// liveWatchdogTick measures. After a restart the remembered position is 0, so a report of 0 does
// not start the measurement, but the first other value does.
void PlayerSession::noteLivePosition(qint64 ms) {
    if (ms == m_lastLivePositionMs)
        return;
    m_lastLivePositionMs = ms;
    m_lastPositionChange = m_deps.clock->now();
}

// Milliseconds to wait, doubling with the restarts already begun: 1000, 2000, 4000, then 8000 from
// the fourth on. A successful open does not lower the count; resetLiveRecovery does.
Clock::Duration PlayerSession::liveRecoveryDelay() const {
    switch (m_restartCount) {
        case 0:
            return Clock::Duration{1000};
        case 1:
            return Clock::Duration{2000};
        case 2:
            return Clock::Duration{4000};
        default:
            return Clock::Duration{8000};
    }
}

void PlayerSession::scheduleLivePlaybackRecovery(const QString& reason,
                                                 std::optional<Clock::Duration> delay) {
    if (!liveRecoveryMayRun() || m_pausedByUser || m_restartInProgress)
        return;
    const QDateTime now = m_deps.clock->now();
    // Requests are counted, not restarts: one that replaces a waiting timer below still adds an
    // entry. Entries older than kLiveRecoveryWindow drop out first, so the limit applies to a
    // sliding window, and the first request beyond kLiveRecoveryLimit within it gives up.
    m_recoveryRequests.append(now);
    m_recoveryRequests.removeIf(
        [&](const QDateTime& at) { return at.msecsTo(now) > kLiveRecoveryWindow.count(); });
    if (m_recoveryRequests.size() <= kLiveRecoveryLimit) {
        m_recoveryTimer.cancel();
        m_recoveryTimer = m_deps.clock->singleShot(delay.value_or(liveRecoveryDelay()), [this, reason] {
            spawn(restartLivePlayback(reason), QStringLiteral("live restart"));
        });
        return;
    }
    recoveryLine(QStringLiteral("Live recovery loop detected: %1 recoveries in 3 min — giving up")
                     .arg(m_recoveryRequests.size()));
    m_recoveryRequests.clear();
    cancelLiveRecoveryTimers();
    m_restartInProgress = false;
    spawn(recoveryIgnoringFailure(m_player->stop()), QStringLiteral("live give-up stop"));
    if (mounted() && m_deps.showNotice)
        m_deps.showNotice(SnackBarMessage{.text = player_texts::streamUnstable(),
                                          .actionLabel = {},
                                          .action = {},
                                          .duration = kLiveGiveUpNoticeDuration});
}

QCoro::Task<void> PlayerSession::restartLivePlayback(QString reason) {
    if (!liveRecoveryMayRun() || m_pausedByUser || m_restartInProgress)
        co_return;
    QPointer<PlayerSession> self(this);
    // Set before the first suspension, so that recovery requests raised while the player stops and
    // reopens are turned away by their own check of this flag.
    m_restartInProgress = true;
    cancelLiveRecoveryTimers();
    ++m_restartCount;
    m_lastRestartAt = m_deps.clock->now();
    m_startFailureTimer.cancel();
    m_startFailureShown = false;
    m_lastLivePositionMs = 0;
    m_lastPositionChange.reset();

    auto stopping = recoveryIgnoringFailure(m_player->stop());
    co_await stopping;
    if (!self)
        co_return;
    if (!liveRecoveryMayRun()) {
        m_restartInProgress = false;
        co_return;
    }
    const QString address = activeStreamUrl();
    UnifiedPlayer::HttpHeaders headers;
    if (replay_url::isReplay(address))
        headers.insert(QStringLiteral("User-Agent"), QString::fromLatin1(replay_url::kUserAgent));
    try {
        auto opening = m_player->open(address, headers);
        co_await opening;
        if (!self)
            co_return;
        m_pausedByUser = false;
        if (liveRecoveryMayRun())
            m_restartInProgress = false;
    } catch (...) {
        recoveryLine(QStringLiteral("Live recovery failed (") + reason + QStringLiteral("): ") +
                     describeError(std::current_exception()));
        if (!self)
            co_return;
        if (liveRecoveryMayRun()) {
            // The flag has to fall before the call below, which returns at once while a restart is
            // in progress. m_restartCount was already raised, so after a first restart that fails
            // the next one waits 2000 ms.
            m_restartInProgress = false;
            scheduleLivePlaybackRecovery(QStringLiteral("restart-failed"), std::nullopt);
        }
    }
}

// Works in two stages: first a seek, then, if m_buffering still holds after a second wait, a full
// restart through scheduleLivePlaybackRecovery. Calling it again restarts the first wait and drops
// a pending second stage.
void PlayerSession::scheduleLiveBufferingRecovery() {
    if (!liveRecoveryMayRun() || m_pausedByUser || m_restartInProgress)
        return;
    m_liveBufferingTimer.cancel();
    m_afterSeekTimer.cancel();
    m_liveBufferingTimer = m_deps.clock->singleShot(kLiveBufferingTimeout, [this] {
        if (!liveRecoveryMayRun())
            return;
        recoveryLine(QStringLiteral("Live buffering timeout (60s) — seeking to live edge"));
        spawn(recoveryIgnoringFailure(m_player->seek(0)), QStringLiteral("live edge seek"));
        // This wait runs from the moment the seek is sent, not from its completion, so a seek that
        // hangs cannot hold up the second stage.
        m_afterSeekTimer = m_deps.clock->singleShot(kLiveAfterSeekTimeout, [this] {
            if (!m_buffering || m_restartInProgress || m_pausedByUser || !liveRecoveryMayRun())
                return;
            recoveryLine(QStringLiteral("Still buffering after live-edge seek — full recovery"));
            scheduleLivePlaybackRecovery(QStringLiteral("buffering-timeout-after-seek"),
                                         Clock::Duration::zero());
        });
    });
}

void PlayerSession::cancelLiveRecoveryTimers() {
    m_recoveryTimer.cancel();
    m_liveBufferingTimer.cancel();
    m_afterSeekTimer.cancel();
}

void PlayerSession::resetLiveRecovery() {
    cancelLiveRecoveryTimers();
    m_pausedByUser = false;
    m_restartInProgress = false;
    m_restartCount = 0;
    m_recoveryRequests.clear();
    m_lastRestartAt.reset();
    m_lastLivePositionMs = 0;
    m_lastPositionChange.reset();
}

}  // namespace tavix
