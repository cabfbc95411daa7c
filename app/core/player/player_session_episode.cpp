// The episode flow of a player page: the next-episode popup and its
// countdown, the hand-over to the next item of the chain, and the skip pill
// of an episode's intro, recap and credits.

#include <QPointer>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "core/player/player_session.h"

namespace tavix {

namespace {

QCoro::Task<void> disposeHandedOverEngine(std::shared_ptr<UnifiedPlayer> engine) {
    auto disposing = engine->dispose();
    co_await disposing;
}

}  // namespace

// ---------------------------------------------------------------- next episode

QCoro::Task<void> PlayerSession::loadNextEpisodeTriggerPercent() {
    QPointer<PlayerSession> self(this);
    if (!m_deps.nextEpisodeTriggerPercent)
        co_return;
    int percent = 0;
    try {
        auto reading = m_deps.nextEpisodeTriggerPercent();
        percent = co_await reading;
    } catch (...) {
        // Unreadable: auto-next by share stays off for this page.
    }
    if (!self || !self->mounted())
        co_return;
    m_triggerPercent = percent;
}

bool PlayerSession::isNextEpisodePopupVisible() const {
    return m_popupShown && !m_autoPlayCancelled && m_launch.nextEpisode.has_value();
}

void PlayerSession::checkAutoPlayNext() {
    if (!m_launch.nextEpisode || !onDemand())
        return;
    if (hasReachedPlaybackEnd()) {
        spawn(navigateToNextEpisode(true), QStringLiteral("player next episode"));
        return;
    }
    if (isReplay() || m_triggerPercent == 0 || m_popupShown || m_autoPlayCancelled)
        return;
    const qint64 durationMs = effectiveDurationMs();
    if (durationMs / 1000 < kMinAutoNextSeconds)
        return;
    const qint64 trigger = std::clamp<qint64>(durationMs * m_triggerPercent / 100, 0, durationMs);
    if (effectivePositionMs() >= trigger)
        triggerNextEpisodePopup();
}

void PlayerSession::triggerNextEpisodePopup() {
    if (!mounted())
        return;
    m_popupShown = true;
    m_countdown = kNextEpisodeCountdownSeconds;
    // The controls stay as they are while the popup shows: their hide
    // timer leaves them alone, so none is running.
    m_hideTimer.cancel();
    m_countdownTimer = m_deps.clock->every(kCountdownStep, [this] { countdownStep(); });
    Q_EMIT episodeFlowChanged();
    // A pill the popup covers is no longer on offer.
    setActiveSkipSegment(std::nullopt);
}

void PlayerSession::countdownStep() {
    if (!mounted()) {
        m_countdownTimer.cancel();
        return;
    }
    --m_countdown;
    Q_EMIT episodeFlowChanged();
    if (m_countdown < 1) {
        m_countdownTimer.cancel();
        spawn(navigateToNextEpisode(true), QStringLiteral("player next episode"));
    }
}

void PlayerSession::cancelAutoPlay() {
    m_countdownTimer.cancel();
    if (!mounted())
        return;
    m_autoPlayCancelled = true;
    m_popupShown = false;
    Q_EMIT episodeFlowChanged();
    if (m_playing && !m_buffering && m_controlsVisible)
        startHideTimer();
}

void PlayerSession::playNextEpisodeNow() {
    spawn(navigateToNextEpisode(true), QStringLiteral("player next episode"));
}

void PlayerSession::playNextEpisode() {
    spawn(navigateToNextEpisode(isNearCompletion()), QStringLiteral("player next episode"));
}

bool PlayerSession::isNearCompletion() const {
    const qint64 duration = effectiveDurationMs() / 1000;
    if (duration <= 0)
        return true;
    return static_cast<double>(effectivePositionMs() / 1000) >= 0.9 * static_cast<double>(duration);
}

QCoro::Task<void> PlayerSession::navigateToNextEpisode(bool watched) {
    if (m_navigating)
        co_return;
    m_countdownTimer.cancel();
    if (!m_launch.nextEpisode || !mounted() || m_exiting)
        co_return;
    // Before the first wait: the countdown, the buttons, the end of the
    // stream and the pill may all ask within one turn.
    m_navigating = true;
    QPointer<PlayerSession> self(this);
    if (watched) {
        auto marking = markCurrentEpisodeWatched();
        co_await marking;
        if (!self)
            co_return;
        auto saving = saveCompletedProgress();
        co_await saving;
        if (!self)
            co_return;
        pushSeriesTotal();
    } else {
        auto saving = saveProgress(true);
        co_await saving;
        if (!self)
            co_return;
    }

    for (const auto& connection : std::as_const(m_engineSubscriptions))
        disconnect(connection);
    m_engineSubscriptions.clear();
    if (!m_playerDisposed && m_player) {
        auto stopping = m_player->stop();
        co_await stopping;
        if (!self)
            co_return;
    }
    if (!m_playerDisposed && m_player) {
        m_playerDisposed = true;
        std::shared_ptr<UnifiedPlayer> engine(m_player.release(), [](UnifiedPlayer* p) { p->deleteLater(); });
        Q_EMIT playerChanged();
        auto disposing = disposeHandedOverEngine(std::move(engine));
        co_await disposing;
        if (!self)
            co_return;
    }
    // This page's registration ends before the next page exists, so its
    // release can never reach the service after the next page registered.
    const std::shared_ptr<StreamConcurrencyService> streams = m_deps.streams;
    auto releasing = streams->stopStream(m_owner);
    co_await releasing;
    if (!self)
        co_return;
    auto restoring = restoreWindow();
    co_await restoring;
    if (!self || !self->mounted())
        co_return;
    QVariantMap next = *m_launch.nextEpisode;
    next.insert(QStringLiteral("skipResumeRestore"), true);
    if (m_deps.replaceRoute)
        m_deps.replaceRoute(next);
}

QCoro::Task<void> PlayerSession::markCurrentEpisodeWatched() {
    if (!m_launch.channelId || !m_launch.episodeId || !m_launch.episodeSeason || !m_launch.episodeNumber ||
        !m_deps.markEpisodesWatched)
        co_return;
    const QJsonArray episodes{QJsonObject{{QStringLiteral("episode_id"), *m_launch.episodeId},
                                          {QStringLiteral("season"), *m_launch.episodeSeason},
                                          {QStringLiteral("episode_num"), *m_launch.episodeNumber}}};
    try {
        auto marking = m_deps.markEpisodesWatched(*m_launch.channelId, episodes);
        co_await marking;
    } catch (...) {
        diag("Player") << QStringLiteral("marking the episode watched failed");
    }
}

void PlayerSession::pushSeriesTotal() {
    if (!m_launch.channelId || m_launch.seriesTotalEpisodeCount.value_or(0) <= 0 || !m_deps.pushSeriesTotal)
        return;
    spawn(m_deps.pushSeriesTotal(*m_launch.channelId, *m_launch.seriesTotalEpisodeCount),
          QStringLiteral("player series total"));
}

// ---------------------------------------------------------------- skip segments

QCoro::Task<void> PlayerSession::loadSkipSegments() {
    if (!onDemand() || !m_launch.episodeSeason || !m_launch.episodeNumber || !m_launch.channelId ||
        !m_deps.skipSegments)
        co_return;
    QPointer<PlayerSession> self(this);
    qint64 tmdbId = 0;
    try {
        auto reading = m_deps.identity(*m_launch.channelId);
        const QJsonObject identity = co_await reading;
        tmdbId = identity.value(QStringLiteral("tmdb_id")).toInteger(0);
    } catch (...) {
    }
    if (!self || !self->mounted() || tmdbId <= 0)
        co_return;
    std::optional<SkipSegments> segments;
    try {
        auto loading =
            m_deps.skipSegments(SkipSegmentsKey{.tmdbId = tmdbId,
                                                .season = static_cast<int>(*m_launch.episodeSeason),
                                                .episode = static_cast<int>(*m_launch.episodeNumber)});
        segments = co_await loading;
    } catch (...) {
    }
    if (!self || !self->mounted())
        co_return;
    m_skipSegments = segments && !segments->isEmpty() ? segments : std::nullopt;
    m_dismissedSegmentTypes.clear();
    checkSkipSegments();
}

void PlayerSession::checkSkipSegments() {
    if (!m_skipSegments || m_seeking || !mounted())
        return;
    const qint64 position = effectivePositionMs();
    const qint64 duration = effectiveDurationMs();
    const bool outroHandOver = m_launch.nextEpisode.has_value() && m_triggerPercent >= 1;
    const auto& outro = m_skipSegments->outro;
    const bool inOutro = outro && outro->startMs <= position && position < outro->endMs - kSegmentTailMs;
    if (inOutro && outroHandOver) {
        if (!m_outroReached) {
            m_outroReached = true;
            if (!m_popupShown && !m_autoPlayCancelled)
                triggerNextEpisodePopup();
        }
        setActiveSkipSegment(std::nullopt);
        return;
    }
    if (inOutro)
        m_outroReached = true;
    if (isNextEpisodePopupVisible()) {
        setActiveSkipSegment(std::nullopt);
        return;
    }
    std::optional<SkipSegment> candidate = m_skipSegments->activeSegmentAt(position);
    if (candidate && candidate->type == SkipSegmentType::Outro &&
        (outroHandOver || (duration > 0 && duration - candidate->endMs <= kOutroNearEndMs)))
        candidate.reset();
    if (candidate && m_dismissedSegmentTypes.contains(static_cast<int>(candidate->type)))
        candidate.reset();
    setActiveSkipSegment(candidate);
}

void PlayerSession::setActiveSkipSegment(std::optional<SkipSegment> segment, bool dismissed) {
    if (dismissed && m_activeSegment)
        m_dismissedSegmentTypes.insert(static_cast<int>(m_activeSegment->type));
    const auto typeOf = [](const std::optional<SkipSegment>& s) {
        return s ? static_cast<int>(s->type) : -1;
    };
    if (typeOf(m_activeSegment) == typeOf(segment))
        return;
    m_activeSegment = segment;
    if (mounted())
        Q_EMIT episodeFlowChanged();
}

void PlayerSession::skipActiveSegment() {
    if (!m_activeSegment || !mounted() || m_playerDisposed)
        return;
    const qint64 end = m_activeSegment->endMs;
    setActiveSkipSegment(std::nullopt);
    spawn(seekToPosition(end), QStringLiteral("player skip segment"));
}

QString PlayerSession::skipSegmentKind() const {
    if (!m_activeSegment || isNextEpisodePopupVisible())
        return QString();
    switch (m_activeSegment->type) {
        case SkipSegmentType::Intro:
            return QStringLiteral("intro");
        case SkipSegmentType::Recap:
            return QStringLiteral("recap");
        case SkipSegmentType::Outro:
            return QStringLiteral("outro");
    }
    return QString();
}

}  // namespace tavix
