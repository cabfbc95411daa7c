/*
 * Runs one playback page from launch to teardown. start() creates the engine and its monitors, an
 * admission coroutine asks the stream service whether the stream may play, and initPlayer()
 * configures the engine and opens the address. Engine signals then update the cached position,
 * duration, playing and buffering state that the timers, progress saves, seeks and overlay read. A
 * coroutine can outlive the page, so those that use members after a wait hold a QPointer to notice
 * that. exitPage() and exitWithCompletedProgress() leave the page in order; dispose() tears
 * everything down and also runs from the destructor.
 */
#include "core/player/player_session.h"

#include <QLocale>
#include <cmath>
#include <exception>

#include "base/async/exit_work.h"
#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "core/playback/stream_concurrency_service.h"
#include "core/player/media_badges.h"
#include "core/player/player_config.h"
#include "core/player/player_texts.h"
#include "core/player/player_utilities.h"
#include "core/player/replay_url.h"
#include "core/sources/one_shot_event.h"

namespace tavix {

namespace {

// Needs a non-null pointer, as rethrowing a null one is undefined; the callers pass
// std::current_exception() from inside a catch block. The text is redacted because an exception
// can quote a stream address.
QString sessionErrorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return redactSecrets(QString::fromUtf8(e.what()));
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void sessionLine(const QString& text) {
    diag("Player") << redactSecrets(text);
}

QString sessionQualityLevelName(QualityLevel level) {
    switch (level) {
        case QualityLevel::High:
            return QStringLiteral("high");
        case QualityLevel::Medium:
            return QStringLiteral("medium");
        case QualityLevel::Low:
            return QStringLiteral("low");
    }
    // Reached only by a value outside the enum; the log line then carries an empty name.
    return QString();
}

QString sessionDeviceTypeName(DeviceType device) {
    switch (device) {
        case DeviceType::Tv:
            return QStringLiteral("tv");
        case DeviceType::Desktop:
            return QStringLiteral("desktop");
        case DeviceType::Tablet:
            return QStringLiteral("tablet");
        case DeviceType::Mobile:
            return QStringLiteral("mobile");
    }
    return QString();
}

// Track lists can hold the pseudo entries for automatic and no track. They are no match for a
// stored preference, and a list with nothing else must not use up the single attempt in
// applyTrackPreferences().
bool isRealPlayerTrack(const QString& id) {
    return id != track_id::kAuto && id != track_id::kNo;
}

// Carries the "no" id, so switching subtitles off takes the same setSubtitleTrack() path as
// choosing a real track.
UnifiedSubtitleTrack subtitlesOffEntry() {
    return UnifiedSubtitleTrack{.id = track_id::kNo, .title = QStringLiteral("Off")};
}

// Awaits `task` and drops what it throws: progress writes never surface.
QCoro::Task<void> ignoringFailure(QCoro::Task<void> task) {
    try {
        co_await task;
    } catch (...) {
    }
}

// Takes the shared pointer by value, so the coroutine frame keeps the engine alive until its
// dispose() has ended. Dropping the last reference afterwards runs the deleter given in
// PlayerSession::dispose().
QCoro::Task<void> disposeSessionEngine(std::shared_ptr<UnifiedPlayer> engine) {
    auto disposing = engine->dispose();
    co_await disposing;
}

}  // namespace

PlayerSession::PlayerSession(PlayerLaunch launch, Dependencies dependencies, QObject* parent)
    : QObject(parent),
      m_launch(std::move(launch)),
      m_deps(std::move(dependencies)),
      m_channelListModel(new LiveChannelListModel(this)) {}

// An owner may have called dispose() already; the second call returns at once.
PlayerSession::~PlayerSession() {
    dispose();
}

// A live launch with an empty channel list counts as plain "live". start() applies the same test
// before it fills the list model, so the two agree.
QString PlayerSession::playbackKind() const {
    if (!m_launch.isLive)
        return QStringLiteral("onDemand");
    return m_launch.liveChannels && !m_launch.liveChannels->channels.isEmpty()
               ? QStringLiteral("liveWithList")
               : QStringLiteral("live");
}

// ---------------------------------------------------------------- start

void PlayerSession::start() {
    // Runs once, and not at all after dispose(). m_started also tells dispose() whether there is
    // anything to tear down.
    if (m_started || m_disposed)
        return;
    m_started = true;
    if (m_deps.setPlayerActive)
        m_deps.setPlayerActive(true);
    m_currentChannelId = m_launch.channelId;
    if (m_launch.isLive && m_launch.liveChannels && !m_launch.liveChannels->channels.isEmpty()) {
        m_liveChannels = m_launch.liveChannels->channels;
        // Forces the start index into the list, which is not empty here. With 5 channels last is
        // 4, so a launch index of 9 becomes 4, -1 becomes 0, and a missing index is 0.
        const qint64 last = m_liveChannels.size() - 1;
        m_liveIndex =
            static_cast<qsizetype>(std::clamp<qint64>(m_launch.liveInitialIndex.value_or(0), 0, last));
        m_channelListModel->setChannels(m_liveChannels);
    }
    if (onDemand() && m_launch.channelId && m_deps.ensureTmdbValidated)
        m_deps.ensureTmdbValidated(*m_launch.channelId);
    showCursor();

    // The player comes first, since subscriptions and admission use it. The monitors must exist
    // before admission is spawned, because initPlayer() resets both of them.
    m_player = m_deps.createPlayer();
    Q_EMIT playerChanged();
    m_bufferMonitor = std::make_unique<AdaptiveBufferMonitor>(*m_deps.clock, [this] { onBufferGrow(); });
    m_videoMonitor = std::make_unique<AdaptiveVideoMonitor>(
        *m_deps.clock, [this](QualityLevel level) { onQualityDowngrade(level); },
        [this](QualityLevel level) { onQualityUpgrade(level); });
    subscribeEngine();
    subscribeMediaInfo();
    followQualityVariants();
    // Admission runs as its own coroutine, so start() goes on to set up the timers without waiting
    // for the stream service or for a dialog.
    if (hasChannelList())
        spawn(checkLiveConcurrencyAndPlay(), QStringLiteral("player live admission"));
    else
        spawn(checkConcurrencyAndPlay(), QStringLiteral("player admission"));
    startProgressTracking();
    if (m_launch.nextEpisode)
        spawn(loadNextEpisodeTriggerPercent(), QStringLiteral("player next-episode share"));
    spawn(loadSkipSegments(), QStringLiteral("player skip segments"));
    showControlsAndResetTimer();
}

void PlayerSession::subscribeEngine() {
    // The connections are kept so that dispose() can cut them by hand: the engine lives on for a
    // while after the page has let go of it.
    UnifiedPlayer* p = m_player.get();
    m_engineSubscriptions << connect(p, &UnifiedPlayer::positionStream, this, &PlayerSession::onPosition)
                          << connect(p, &UnifiedPlayer::durationStream, this, &PlayerSession::onDuration)
                          << connect(p, &UnifiedPlayer::playingStream, this, &PlayerSession::onPlaying)
                          << connect(p, &UnifiedPlayer::bufferingStream, this, &PlayerSession::onBuffering)
                          << connect(p, &UnifiedPlayer::tracksStream, this, &PlayerSession::onTracks)
                          << connect(p, &UnifiedPlayer::errorStream, this, &PlayerSession::onError);
}

void PlayerSession::onPosition(qint64 ms) {
    if (m_launch.isLive)
        noteLivePosition(ms);
    // A position reported during a seek may still be the old one and would pull the bar back, so
    // it is dropped; live recovery has seen it by then. No signal is sent here because tick()
    // refreshes the timeline while the controls show.
    if (m_seeking)
        return;
    m_positionMs = ms;
}

void PlayerSession::onDuration(qint64 ms) {
    m_durationMs = ms;
    // A carried position waits for the first positive duration, so that seekToPosition() can clamp
    // it to the real length. std::exchange empties the field, and later duration reports do not
    // seek again.
    if (ms > 0 && m_carryPositionMs)
        spawn(seekToPosition(*std::exchange(m_carryPositionMs, std::nullopt)),
              QStringLiteral("player carried position"));
    if (m_controlsVisible)
        Q_EMIT timelineChanged();
}

void PlayerSession::onPlaying(bool playing) {
    // The engine may repeat a state; everything below is meant for changes only.
    if (playing == m_playing)
        return;
    const bool wasPlaying = m_playing;
    m_playing = playing;
    // Playback has begun, so an earlier error was not fatal and the pending failure notice is
    // dropped.
    if (playing)
        m_startFailureTimer.cancel();
    if (playing && m_launch.isLive) {
        // Only a stream that stayed up for a while after its last restart
        // starts counting again; one failing soon after keeps its count.
        if (!m_lastRestartAt || m_lastRestartAt->msecsTo(m_deps.clock->now()) > kLiveSteadyAfter.count()) {
            m_restartCount = 0;
            m_recoveryRequests.clear();
        }
        cancelLiveRecoveryTimers();
    }
    Q_EMIT playbackChanged();
    // Any change from playing to not playing saves the position, whether the viewer paused or the
    // engine stopped by itself.
    if (onDemand() && wasPlaying && !playing)
        spawn(saveProgress(false), QStringLiteral("player progress save"));
    if (playing && m_controlsVisible)
        startHideTimer();
}

void PlayerSession::onBuffering(bool buffering) {
    // Compares with the old state, so it must be worked out before m_buffering is updated further
    // down. A repeated report of true then counts as one stall for the monitor and for live
    // recovery.
    const bool rising = buffering && !m_buffering;
    if (m_launch.isLive && rising)
        scheduleLiveBufferingRecovery();
    if (m_launch.isLive && !buffering && m_buffering) {
        m_liveBufferingTimer.cancel();
        m_afterSeekTimer.cancel();
    }
    if (rising) {
        m_bufferMonitor->onBufferingStart();
        // An on-demand stall brings the controls up without a hide timer, so they stay for as long
        // as it lasts. The timer is started below once buffering ends.
        if (onDemand() && !m_controlsVisible && mounted()) {
            m_controlsVisible = true;
            Q_EMIT overlayChanged();
        }
    }
    if (buffering == m_buffering)
        return;
    m_buffering = buffering;
    Q_EMIT playbackChanged();
    if (!buffering && m_playing && m_controlsVisible)
        startHideTimer();
}

void PlayerSession::onTracks(const UnifiedTracks& tracks) {
    m_audioTracks = tracks.audio;
    m_subtitleTracks = tracks.subtitle;
    // Runs for every track report; the two applied flags inside make sure each preference is
    // looked up once.
    spawn(applyTrackPreferences(), QStringLiteral("player track preferences"));
}

void PlayerSession::onError(const QString& message) {
    diag("Player") << (QStringLiteral("Player error: ") + redactSecrets(message));
    if (m_launch.isLive) {
        scheduleLivePlaybackRecovery(QStringLiteral("player-error"), kLiveErrorRestartDelay);
        return;
    }
    if (!onDemand() || m_startFailureShown)
        return;
    // An engine error does not have to stop playback, so the notice waits. It is dropped if
    // playback starts in the meantime: onPlaying() cancels the timer, and showStartFailureNotice()
    // checks m_playing once more.
    m_startFailureTimer = m_deps.clock->singleShot(kStartFailureDelay, [this] { showStartFailureNotice(); });
}

void PlayerSession::showStartFailureNotice() {
    // Shown at most once per opened address: initPlayer() and a replay seek clear
    // m_startFailureShown before they open.
    if (!mounted() || m_startFailureShown || m_playing)
        return;
    m_startFailureShown = true;
    if (m_deps.showNotice)
        m_deps.showNotice(
            SnackBarMessage{.text = player_texts::startFailed(), .actionLabel = {}, .action = {}});
}

// ---------------------------------------------------------------- admission

QCoro::Task<void> PlayerSession::checkConcurrencyAndPlay() {
    // Works through the admission in order: profile, alternatives, a probe for use of the source
    // outside the app, then registration with the stream service. It ends in initPlayer(), in
    // popRoute(), or without effect when the page has gone. The page can vanish during any wait,
    // hence the repeated checks before members are touched.
    QPointer<PlayerSession> self(this);
    // A live playback without a list registers its launched channel here.
    if (NativePlayerLauncher::isLocalFile(activeStreamUrl())) {
        // A local file skips the stream service altogether and goes straight to the engine.
        auto pending1 = initPlayer();
        co_await pending1;
        co_return;
    }
    // Service and owner are copied into the coroutine, so the calls below do not depend on members
    // of a page that may be gone.
    const std::shared_ptr<StreamConcurrencyService> service = m_deps.streams;
    const StreamOwner owner = m_owner;
    QString profileId;
    try {
        auto pending2 = m_deps.profileId();
        profileId = co_await pending2;
    } catch (...) {
        // Without a profile the backend cannot arbitrate; the start then
        // plays unregistered, as any other failure of the backend does.
    }
    if (!self || !self->mounted())
        co_return;
    const QString deviceName;  // this platform names no device

    std::optional<QString> sourceId;
    QList<StreamAlternative> alternatives;
    if (!m_launch.isLive && m_launch.channelId) {
        try {
            auto pending3 = m_deps.identity(*m_launch.channelId);
            const QJsonObject identity = co_await pending3;
            if (!self || !self->mounted())
                co_return;
            // The identity is loosely typed JSON. A source id that is no string stays absent,
            // which skips the probe below, and a missing tmdb_id reads as 0, for which
            // buildVodAlternatives() returns nothing.
            if (identity.value(QStringLiteral("source_id")).isString())
                sourceId = identity.value(QStringLiteral("source_id")).toString();
            const QString contentType = identity.value(QStringLiteral("content_type")).toString();
            const qint64 tmdbId = identity.value(QStringLiteral("tmdb_id")).toInteger(0);
            auto pending4 = buildVodAlternatives(contentType, sourceId.value_or(QString()), tmdbId);
            alternatives = co_await pending4;
        } catch (...) {
            // A failed identity lookup is not fatal: the start goes on without alternatives and,
            // with no source id, without the probe.
            alternatives.clear();
        }
        if (!self || !self->mounted())
            co_return;
    }

    if (sourceId && mounted()) {
        try {
            auto pending5 = m_deps.credentials(*sourceId);
            const auto credentials = co_await pending5;
            if (!self || !self->mounted())
                co_return;
            // Without credentials there is nothing to probe, so inUse stays false and the ordinary
            // start below follows.
            bool inUse = false;
            if (credentials) {
                auto pending6 = service->checkExternalUse(*sourceId, *credentials);
                inUse = co_await pending6;
                if (!self || !self->mounted())
                    co_return;
            }
            if (inUse) {
                std::optional<StreamAlternative> free;
                if (mounted()) {
                    // The search gets its own copy of the lookup, not a reference into the page. A
                    // lookup that throws becomes "no credentials", so one failing source does not
                    // throw into the search.
                    auto lookup = m_deps.credentials;
                    auto finding = service->findFreeExternalAlternative(
                        alternatives,
                        [lookup](QString id) -> QCoro::Task<std::optional<SourceXtreamCredentials>> {
                            try {
                                auto pending7 = lookup(id);
                                co_return co_await pending7;
                            } catch (...) {
                                co_return std::nullopt;
                            }
                        });
                    free = co_await finding;
                    if (!self || !self->mounted())
                        co_return;
                }
                if (free && mounted()) {
                    // Registers the alternative's channel and source in place of the launched
                    // ones. If the service refuses, control falls out of this block and the viewer
                    // is asked instead.
                    StreamConcurrencyService::StartOptions options;
                    options.sourceId = free->sourceId;
                    options.forceExternal = true;
                    auto pending8 =
                        service->startStream(owner, free->channelId, deviceName, profileId, options);
                    const StreamStartResult result = co_await pending8;
                    if (!self || !self->mounted())
                        co_return;
                    if (result.allowed) {
                        // Must be set before initPlayer(), which takes the address to open from
                        // activeStreamUrl().
                        if (!free->streamUrl.isEmpty())
                            m_streamUrlOverride = free->streamUrl;
                        auto pending9 = m_deps.sourceName(free->sourceId);
                        const auto name = co_await pending9;
                        if (!self || !self->mounted())
                            co_return;
                        m_sourceName = name;
                        auto pending10 = initPlayer();
                        co_await pending10;
                        co_return;
                    }
                }
                // No free alternative was found, or it was refused. The window leaves full screen,
                // then the viewer decides: declining pops the page, agreeing goes on to the
                // ordinary start below.
                auto pending11 = restoreWindow();
                co_await pending11;
                if (!self || !self->mounted())
                    co_return;
                auto pending12 = askDialog(Dialog::ExternalUse, player_texts::connectionsText());
                const bool go = co_await pending12;
                if (!self || !self->mounted())
                    co_return;
                if (!go) {
                    if (m_deps.popRoute)
                        m_deps.popRoute();
                    co_return;
                }
                service->clearExternalUseCache();
            }
        } catch (...) {
            // A probe that fails must not keep the viewer from playing, so it is logged and the
            // ordinary start follows.
            sessionLine(QStringLiteral("external-use probe failed: ") +
                        sessionErrorText(std::current_exception()));
            if (!self || !self->mounted())
                co_return;
        }
    }

    // The ordinary start hands over the alternatives, so the service can pick another stream by
    // itself; result.switched tells that it did.
    StreamConcurrencyService::StartOptions options;
    options.alternatives = alternatives;
    auto pending13 = service->startStream(owner, m_launch.channelId, deviceName, profileId, options);
    const StreamStartResult result = co_await pending13;
    if (!self || !self->mounted())
        co_return;
    if (!result.allowed) {
        auto pending14 = restoreWindow();
        co_await pending14;
        if (!self || !self->mounted())
            co_return;
        // This dialog can only be acknowledged. Its answer is not read, and the page is left
        // however it was closed.
        auto refusing = askDialog(
            Dialog::Blocked,
            streamBlockedMessage(result.activeDeviceName, result.activeProfileName, result.noSourceFree));
        co_await refusing;
        if (self && self->mounted() && m_deps.popRoute)
            m_deps.popRoute();
        co_return;
    }
    if (result.switched) {
        auto pending15 = applySwitchedResult(result);
        co_await pending15;
        if (!self || !self->mounted())
            co_return;
    }
    auto pending16 = initPlayer();
    co_await pending16;
}

QCoro::Task<QList<StreamAlternative>> PlayerSession::buildVodAlternatives(QString contentType,
                                                                          QString sourceId, qint64 tmdbId) {
    // Alternatives are looked up for whole titles only: none for an episode launch, for an id
    // below 1, or for a type other than movie or series.
    if (m_launch.episodeId || tmdbId < 1 ||
        (contentType != QLatin1String("movie") && contentType != QLatin1String("series")))
        co_return {};
    try {
        auto building =
            m_deps.vodAlternatives(m_launch.channelId.value_or(QString()), contentType, sourceId, tmdbId);
        co_return co_await building;
    } catch (...) {
        co_return {};
    }
}

QCoro::Task<void> PlayerSession::applySwitchedResult(StreamStartResult result) {
    QPointer<PlayerSession> self(this);
    auto pending17 = resolveAlternativeStreamUrl(result.channelId, result.streamUrl);
    const auto address = co_await pending17;
    if (!self)
        co_return;
    // The override is set only for a non-empty address; otherwise it keeps its earlier value and
    // the log tells why nothing changed.
    if (address && !address->isEmpty())
        m_streamUrlOverride = address;
    else
        sessionLine(QStringLiteral("Auto-source-switch: no playable alternative stream resolved"));
}

QCoro::Task<std::optional<QString>> PlayerSession::resolveAlternativeStreamUrl(
    std::optional<QString> channelId, std::optional<QString> streamUrl) {
    // Looks for an address in three steps: the one the service gave, then for an episode launch
    // the same season and episode number on the other channel, and last nothing.
    if (streamUrl && !streamUrl->isEmpty())
        co_return streamUrl;
    if (m_launch.episodeId && m_launch.episodeSeason && m_launch.episodeNumber && channelId) {
        const qint64 season = *m_launch.episodeSeason;
        const qint64 episode = *m_launch.episodeNumber;
        try {
            auto pending18 = m_deps.episodeAddress(*channelId, season, episode);
            const auto address = co_await pending18;
            if (address && !address->isEmpty())
                co_return address;
            sessionLine(
                QStringLiteral("Auto-source-switch: no matching alternative episode for channel %1 S%2 E%3")
                    .arg(*channelId)
                    .arg(season)
                    .arg(episode));
        } catch (...) {
            sessionLine(
                QStringLiteral("Auto-source-switch: failed to resolve alternative episode for channel ") +
                *channelId + QStringLiteral(": ") + sessionErrorText(std::current_exception()));
        }
        co_return std::nullopt;
    }
    // The text is absent or empty at this point, and applySwitchedResult() takes both as no
    // address.
    co_return streamUrl;
}

QCoro::Task<bool> PlayerSession::askDialog(Dialog kind, QString message) {
    // Publishes the question and suspends until answerDialog() or dispose() fires the event. The
    // local shared pointer is needed beside the member, because both of them empty the member as
    // they fire. The answer starts as false, so a teardown during the dialog reads as a refusal.
    QPointer<PlayerSession> self(this);
    auto closed = std::make_shared<OneShotEvent>();
    m_dialogClosed = closed;
    m_dialog = kind;
    m_dialogMessage = message;
    m_dialogAnswer = false;
    Q_EMIT dialogChanged();
    co_await *closed;
    if (!self)
        co_return false;
    co_return m_dialogAnswer;
}

void PlayerSession::answerDialog(bool confirmed) {
    // A second answer, or one that arrives after the dialog closed, is ignored.
    if (m_dialog == Dialog::None || !m_dialogClosed)
        return;
    // Only the external-use question can be confirmed; for a blocked stream the answer is false
    // whatever was pressed.
    m_dialogAnswer = confirmed && m_dialog == Dialog::ExternalUse;
    m_dialog = Dialog::None;
    m_dialogMessage.clear();
    Q_EMIT dialogChanged();
    // Fires last, so the coroutine it wakes finds the dialog state already cleared and may open
    // the next dialog.
    std::exchange(m_dialogClosed, nullptr)->fire();
}

QString PlayerSession::dialogKind() const {
    switch (m_dialog) {
        case Dialog::None:
            return QString();
        case Dialog::ExternalUse:
            return QStringLiteral("externalUse");
        case Dialog::Blocked:
            return QStringLiteral("blocked");
    }
    return QString();
}

// The first matching case wins. A missing free source outranks the names; with a profile but an
// absent or empty device name the text names the profile alone, and without a profile it names
// neither.
QString PlayerSession::streamBlockedMessage(const std::optional<QString>& deviceName,
                                            const std::optional<QString>& profileName, bool noSourceFree) {
    if (noSourceFree)
        return player_texts::noSourceFree();
    if (profileName && deviceName && !deviceName->isEmpty())
        return player_texts::inUseByOn(*profileName, *deviceName);
    if (!profileName)
        return player_texts::inUseElsewhere();
    return player_texts::inUseByOnAnotherDevice(*profileName);
}

// ---------------------------------------------------------------- engine set-up

QCoro::Task<void> PlayerSession::initPlayer() {
    // Prepares the engine in a fixed order: stored settings, preset, subtitle style, replay
    // probing, open. Properties are written before open() so that they apply to the first load.
    // The page can be disposed during each wait, so both it and m_playerDisposed are checked again
    // before m_player is used.
    QPointer<PlayerSession> self(this);
    if (!mounted() || m_playerDisposed)
        co_return;
    m_deviceType = DeviceType::Desktop;
    m_qualityLevel = PlayerConfig::initialQualityLevel(m_deviceType);
    std::optional<QString> level;
    std::optional<QString> style;
    // A failed read is not fatal. Whatever was not read stays absent, and the buffer plan and the
    // subtitle style are then derived from the missing value.
    try {
        auto pending19 = m_deps.bufferLevel();
        level = co_await pending19;
        if (!self)
            co_return;
        auto pending20 = m_deps.subtitleStyle();
        style = co_await pending20;
        if (!self)
            co_return;
    } catch (...) {
    }
    if (!mounted() || m_playerDisposed)
        co_return;
    m_bufferPlan = resolveBufferPlan(level, m_launch.isLive);
    m_subtitleStyle = SubtitleStyle::decode(style);
    // Both monitors and the live recovery start afresh for the new stream, with the video monitor
    // at the level whose preset is written next.
    m_bufferMonitor->reset();
    m_videoMonitor->reset(m_qualityLevel);
    resetLiveRecovery();

    const PlayerPreset preset = m_launch.isLive ? PlayerConfig::livePreset(m_deviceType)
                                                : PlayerConfig::preset(m_deviceType, m_qualityLevel);
    // The buffer plan is laid over the preset, so for the same property name the plan's value
    // wins.
    auto pending21 = PlayerConfig::applyPresetToPlayer(*m_player, preset, m_bufferPlan.engineProps());
    co_await pending21;
    if (!self || !mounted() || m_playerDisposed)
        co_return;
    auto pending22 = PlayerConfig::applySubtitleStyleToPlayer(*m_player, m_subtitleStyle);
    co_await pending22;
    if (!self || !mounted() || m_playerDisposed)
        co_return;
    const bool replay = isReplay();
    if (replay) {
        // On-demand presets carry no lavf limits, so a replay address gets its own. They are
        // written after the preset, so nothing in that preset write can replace them.
        PropertyList probe;
        probe.set(QStringLiteral("demuxer-lavf-probesize"), QString::fromLatin1(replay_url::kProbeValue));
        probe.set(QStringLiteral("demuxer-lavf-analyzeduration"),
                  QString::fromLatin1(replay_url::kProbeValue));
        auto pending23 = m_player->applyConfiguration(probe);
        co_await pending23;
        if (!self || !mounted() || m_playerDisposed)
            co_return;
    }
    // The address is about to be opened from its own beginning, so the shift left by an earlier
    // replay seek no longer holds.
    m_replayOffsetMs = 0;
    m_startFailureTimer.cancel();
    m_startFailureShown = false;
    UnifiedPlayer::HttpHeaders headers;
    if (replay)
        headers.insert(QStringLiteral("User-Agent"), QString::fromLatin1(replay_url::kUserAgent));
    m_opened = true;
    Q_EMIT playbackChanged();
    // Spawned and not awaited: the outcome shows through the playing, duration and error signals.
    spawn(m_player->open(activeStreamUrl(), headers), QStringLiteral("player open"));
}

// The address of the current live channel comes first, then one chosen by admission, then the
// launched one. Callers ask again each time and do not keep the answer, so a switch takes effect
// at the next open.
QString PlayerSession::activeStreamUrl() const {
    if (m_liveStreamUrl && !m_liveStreamUrl->isEmpty())
        return *m_liveStreamUrl;
    if (m_streamUrlOverride)
        return *m_streamUrlOverride;
    return m_launch.streamUrl;
}

bool PlayerSession::isReplay() const {
    return !m_launch.isLive && replay_url::isReplay(activeStreamUrl());
}

// ---------------------------------------------------------------- progress

std::optional<qint64> PlayerSession::expectedDurationMs() const {
    // Zero or less counts as unknown, which spares the callers a check for a useless length. 5400
    // seconds become 5,400,000 ms.
    if (m_launch.expectedDurationSeconds && *m_launch.expectedDurationSeconds > 0)
        return *m_launch.expectedDurationSeconds * 1000;
    return std::nullopt;
}

// For a replay the expected length rules, because after a seek the engine has opened an address
// that starts later and knows just the remainder. Otherwise the shorter length wins: expected
// 3,600,000 and engine 3,500,000 give 3,500,000. Without an expected length the engine's value is
// used, and 0 means not known yet.
qint64 PlayerSession::effectiveDurationMs() const {
    const auto expected = expectedDurationMs();
    if (!expected)
        return m_durationMs;
    if (isReplay())
        return *expected;
    if (m_durationMs > 0)
        return std::min(*expected, m_durationMs);
    return *expected;
}

// A replay seek restarts the engine clock at 0, so the offset is added back: offset 600,000 plus
// engine position 5,000 is 605,000. The result is capped at a known duration.
qint64 PlayerSession::effectivePositionMs() const {
    qint64 position = m_positionMs + (isReplay() ? m_replayOffsetMs : 0);
    const qint64 duration = effectiveDurationMs();
    if (duration > 0 && position > duration)
        position = duration;
    return position;
}

// The last second counts as the end: of 60,000 ms, 59,000 is enough. While the duration is unknown
// the end is never reached.
bool PlayerSession::hasReachedPlaybackEnd() const {
    const qint64 duration = effectiveDurationMs();
    return duration > 0 && duration - effectivePositionMs() <= 1000;
}

void PlayerSession::startProgressTracking() {
    // Live playback saves nothing; its tick is the recovery's watchdog.
    if (m_launch.isLive) {
        startLiveWatchdog();
        return;
    }
    m_progressTick = m_deps.clock->every(kTickInterval, [this] { tick(); });
    if (m_launch.channelId) {
        // Saves while playing only; a pause has already been saved by onPlaying().
        m_saveTimer = m_deps.clock->every(kSaveInterval, [this] {
            if (m_playing)
                spawn(saveProgress(false), QStringLiteral("player progress save"));
        });
    }
}

void PlayerSession::tick() {
    if (!mounted())
        return;
    // tryRestorePosition() gives up without marking the attempt until the duration is known, so it
    // is called again on each tick.
    if (!m_resumeAttempted)
        spawn(tryRestorePosition(), QStringLiteral("player resume"));
    // With a next episode the page must not close by itself at the end; checkAutoPlayNext()
    // handles that case. m_exiting keeps later ticks from leaving a second time.
    if (onDemand() && !m_launch.nextEpisode && !m_exiting && hasReachedPlaybackEnd())
        spawn(exitWithCompletedProgress(), QStringLiteral("player end"));
    checkAutoPlayNext();
    checkSkipSegments();
    if (m_controlsVisible)
        Q_EMIT timelineChanged();
}

std::optional<QString> PlayerSession::progressChannelId() const {
    // The channel now playing comes before the launched one.
    if (m_currentChannelId)
        return m_currentChannelId;
    return m_launch.channelId;
}

std::optional<ProgressWrite> PlayerSession::progressWrite(qint64 positionSeconds, qint64 durationSeconds,
                                                          const QString& channelId, bool force) const {
    ProgressWrite write;
    write.channelId = channelId;
    write.progressSeconds = positionSeconds;
    write.durationSeconds = durationSeconds;
    write.episodeId = m_launch.episodeId;
    write.episodeSeason = m_launch.episodeSeason;
    write.episodeNumber = m_launch.episodeNumber;
    // Title and address are stored for episodes alone. The address is the active one, so after a
    // source switch the stream that really played is recorded.
    if (m_launch.episodeId) {
        write.episodeTitle = m_launch.title;
        write.episodeStreamUrl = activeStreamUrl();
    }
    write.force = force;
    return write;
}

QCoro::Task<void> PlayerSession::saveProgress(bool force) {
    const auto channelId = progressChannelId();
    if (!channelId)
        co_return;
    // Works in whole seconds, and positions below kMinSavedSeconds are not stored, so opening a
    // title for a moment leaves no progress behind.
    const qint64 p = effectivePositionMs() / 1000;
    const qint64 d = effectiveDurationMs() / 1000;
    if (p < kMinSavedSeconds)
        co_return;
    // From 90 percent on, the title counts as finished and its full length is written: at 5500 of
    // 6000 s the limit is 5400, so 6000 is stored, while 5000 is stored as it is. An unknown
    // length never counts as finished.
    const bool finished =
        !m_launch.isLive && d >= 1 && static_cast<double>(p) >= 0.9 * static_cast<double>(d);
    const auto write = progressWrite(finished ? d : p, d, *channelId, force);
    auto pending24 = ignoringFailure(m_deps.updateProgress(*write));
    co_await pending24;
}

QCoro::Task<void> PlayerSession::saveCompletedProgress() {
    const auto channelId = progressChannelId();
    if (!channelId)
        co_return;
    const qint64 d = effectiveDurationMs() / 1000;
    // Without a known length there is no end to write, so the plain position is saved instead.
    if (d < 1) {
        auto pending25 = saveProgress(true);
        co_await pending25;
        co_return;
    }
    const auto write = progressWrite(d, d, *channelId, true);
    auto pending26 = ignoringFailure(m_deps.updateProgress(*write));
    co_await pending26;
}

// Leaves the page step by step: save, release the stream, stop the engine, restore the window,
// pop. The save comes first, while the last position still stands. m_exiting is shared with
// exitWithCompletedProgress(), so whichever starts first is the one that leaves.
QCoro::Task<void> PlayerSession::exitPage() {
    if (m_exiting)
        co_return;
    m_exiting = true;
    QPointer<PlayerSession> self(this);
    if (onDemand()) {
        const qint64 p = effectivePositionMs() / 1000;
        const qint64 d = effectiveDurationMs() / 1000;
        if (d >= 1 && static_cast<double>(p) >= 0.9 * static_cast<double>(d)) {
            auto pending27 = saveCompletedProgress();
            co_await pending27;
        } else {
            auto pending28 = saveProgress(true);
            co_await pending28;
        }
        if (!self)
            co_return;
    }
    auto pending29 = m_deps.streams->stopStream(m_owner);
    co_await pending29;
    if (!self)
        co_return;
    // dispose() may have run during the wait and taken m_player away; the flag tells that before
    // the pointer is used.
    if (!m_playerDisposed) {
        auto pending30 = m_player->stop();
        co_await pending30;
        if (!self)
            co_return;
    }
    auto pending31 = restoreWindow();
    co_await pending31;
    if (self && mounted() && m_deps.popRoute)
        m_deps.popRoute();
}

// Same way out as exitPage(), but the title is written as complete without the 90 percent test,
// since tick() has seen its end.
QCoro::Task<void> PlayerSession::exitWithCompletedProgress() {
    if (m_exiting)
        co_return;
    m_exiting = true;
    QPointer<PlayerSession> self(this);
    auto pending32 = saveCompletedProgress();
    co_await pending32;
    if (!self)
        co_return;
    auto pending33 = m_deps.streams->stopStream(m_owner);
    co_await pending33;
    if (!self)
        co_return;
    if (!m_playerDisposed) {
        auto pending34 = m_player->stop();
        co_await pending34;
        if (!self)
            co_return;
    }
    auto pending35 = restoreWindow();
    co_await pending35;
    if (self && mounted() && m_deps.popRoute)
        m_deps.popRoute();
}

QCoro::Task<void> PlayerSession::tryRestorePosition() {
    // Called on every tick until the attempt is marked. Each path marks it before its first wait,
    // because another tick would otherwise start a second restore in the meantime.
    if (m_resumeAttempted)
        co_return;
    QPointer<PlayerSession> self(this);
    const std::shared_ptr<Clock> clock = m_deps.clock;
    if (m_launch.skipResumeRestore) {
        m_resumeAttempted = true;
        co_return;
    }
    // A resume point given at launch outranks stored progress and needs no duration. At 5 seconds
    // or less it is ignored and the stored progress is tried.
    if (m_launch.resumeSeconds && *m_launch.resumeSeconds > 5) {
        m_resumeAttempted = true;
        const qint64 target = *m_launch.resumeSeconds * 1000;
        auto pending36 = clock->sleep(kResumeDelay);
        co_await pending36;
        if (self && self->mounted()) {
            auto pending37 = seekToPosition(target);
            co_await pending37;
        }
        co_return;
    }
    if (!m_launch.channelId)
        co_return;
    const qint64 d = effectiveDurationMs() / 1000;
    // The length is unknown or tiny. Returning without marking the attempt lets the next tick try
    // again.
    if (d < 5)
        co_return;
    m_resumeAttempted = true;
    try {
        auto pending38 = m_deps.storedProgress(*m_launch.channelId);
        const ChannelProgress stored = co_await pending38;
        if (!self || !self->mounted())
            co_return;
        // The stored progress belongs to the whole channel. If its last episode is not the one
        // being played, the position means nothing here and playback starts at the beginning.
        if (m_launch.episodeNumber &&
            (stored.lastSeason() != m_launch.episodeSeason || stored.lastEpisode() != m_launch.episodeNumber))
            co_return;
        const qint64 s = stored.progressSeconds();
        // Neither a bare start nor the last ten seconds are resumed. With d = 3600, a stored 1200
        // seeks to 1,200,000 ms, while 3595 is not below 3590 and is left alone.
        if (s > 5 && s < d - 10) {
            auto pending39 = clock->sleep(kResumeDelay);
            co_await pending39;
            if (self && self->mounted()) {
                auto pending40 = seekToPosition(s * 1000);
                co_await pending40;
            }
        }
    } catch (...) {
        // No stored progress: the playback starts at its beginning.
    }
}

// ---------------------------------------------------------------- seeking

QCoro::Task<void> PlayerSession::seekToPosition(qint64 targetMs) {
    // Clamps the target and then takes one of two ways. An ordinary stream is sought inside the
    // engine. A replay with a known length is opened again at an address whose start lies at the
    // target.
    QPointer<PlayerSession> self(this);
    if (m_playerDisposed)
        co_return;
    qint64 target = std::max<qint64>(0, targetMs);
    const qint64 duration = effectiveDurationMs();
    if (duration > 0 && target > duration)
        target = duration;
    setSeeking(true);
    const auto expected = expectedDurationMs();
    if (isReplay() && expected) {
        const QString active = activeStreamUrl();
        const auto start = replay_url::parseStart(active);
        if (!start) {
            // No start time can be read from the address, so it cannot be rewritten and the engine
            // has to seek by itself.
            auto pending41 = m_player->seek(target);
            co_await pending41;
            if (self) {
                setDragPosition(std::nullopt);
                setSeeking(false);
            }
            co_return;
        }
        // A newer seek may begin while this one still opens. Only the latest generation may end
        // the seeking state, or the older one would let positions through too early.
        const int generation = ++m_seekGeneration;
        const qint64 offsetSeconds = target / 1000;
        // With 3600 s expected and a target of 900,000 ms, the start moves on by 900 s and 2700 s
        // remain. The rewrite begins from the active address, not from the last rewritten one, so
        // offsets of repeated seeks do not add up.
        const qint64 remainingSeconds = *expected / 1000 - offsetSeconds;
        const QString url = replay_url::rewrite(active, start->addSecs(offsetSeconds), remainingSeconds);
        // The new offset with a position of 0 already gives the target, so the drag value can go
        // before the open: the bar stays in place while the stream loads.
        setDragPosition(std::nullopt);
        m_replayOffsetMs = offsetSeconds * 1000;
        m_positionMs = 0;
        Q_EMIT timelineChanged();
        m_startFailureTimer.cancel();
        m_startFailureShown = false;
        auto pending42 = m_player->open(
            url, {{QStringLiteral("User-Agent"), QString::fromLatin1(replay_url::kUserAgent)}});
        co_await pending42;
        if (!self || m_seekGeneration != generation)
            co_return;
        setSeeking(false);
        co_return;
    }
    auto pending43 = m_player->seek(target);
    co_await pending43;
    if (!self)
        co_return;
    // Here the drag value is held until the engine has answered, because m_positionMs still has
    // the old place and the bar would jump back.
    setDragPosition(std::nullopt);
    setSeeking(false);
}

void PlayerSession::setSeeking(bool seeking) {
    m_seeking = seeking;
}

void PlayerSession::setDragPosition(std::optional<double> ms) {
    m_dragPositionMs = ms;
    Q_EMIT timelineChanged();
}

void PlayerSession::seekRelative(int seconds) {
    if (m_launch.isLive || !m_started || m_playerDisposed)
        return;
    // Counts from the shown position, replay offset included. At 10,000 ms a step of -30 seconds
    // gives -20,000 and becomes 0; a step past a known end stops at the end.
    qint64 position = effectivePositionMs() + static_cast<qint64>(seconds) * 1000;
    position = std::max<qint64>(0, position);
    const qint64 duration = effectiveDurationMs();
    if (duration > 0 && position > duration)
        position = duration;
    spawn(seekToPosition(position), QStringLiteral("player seek"));
    showControlsAndResetTimer();
}

// Moves the bar only. The engine is not asked to seek until endDrag(), so dragging does not cause
// a row of seeks or reopens.
void PlayerSession::dragTo(double positionMs) {
    if (m_launch.isLive)
        return;
    setDragPosition(positionMs);
    startHideTimer();
}

void PlayerSession::endDrag(double positionMs) {
    if (m_launch.isLive || !m_started || m_playerDisposed)
        return;
    // Negative values become 0 and the fraction is cut off, so 1500.9 seeks to 1500.
    qint64 value = static_cast<qint64>(std::trunc(std::max(0.0, positionMs)));
    const qint64 duration = effectiveDurationMs();
    if (value > duration)
        value = duration;
    spawn(seekToPosition(value), QStringLiteral("player seek"));
    startHideTimer();
}

// ---------------------------------------------------------------- tracks and monitors

QCoro::Task<void> PlayerSession::applyTrackPreferences() {
    QPointer<PlayerSession> self(this);
    const std::optional<QString> scope = trackPreferenceScope();
    // The flag is set as soon as real tracks exist and before the wait. A list with pseudo entries
    // alone leaves it for a later report, and a report during the wait cannot start a second
    // lookup.
    if (!m_audioPreferenceApplied) {
        QList<UnifiedAudioTrack> candidates;
        for (const auto& track : m_audioTracks) {
            if (isRealPlayerTrack(track.id))
                candidates << track;
        }
        if (!candidates.isEmpty()) {
            m_audioPreferenceApplied = true;
            std::optional<TrackPreference> preference;
            try {
                auto pending44 = m_deps.audioPreference(scope);
                preference = co_await pending44;
            } catch (...) {
            }
            if (!self || !self->mounted() || m_playerDisposed)
                co_return;
            // A disabled preference is ignored for audio, so sound is never switched off here.
            // Without a match the engine keeps its own choice.
            if (preference && !preference->disabled) {
                if (const auto best = preference->findBestAudio(candidates))
                    spawn(m_player->setAudioTrack(*best), QStringLiteral("player audio track"));
            }
        }
    }
    if (!m_subtitlePreferenceApplied) {
        QList<UnifiedSubtitleTrack> candidates;
        for (const auto& track : m_subtitleTracks) {
            if (isRealPlayerTrack(track.id))
                candidates << track;
        }
        if (!candidates.isEmpty()) {
            m_subtitlePreferenceApplied = true;
            std::optional<TrackPreference> preference;
            try {
                auto pending45 = m_deps.subtitlePreference(scope);
                preference = co_await pending45;
            } catch (...) {
            }
            if (!self || !self->mounted() || m_playerDisposed)
                co_return;
            if (preference) {
                std::optional<UnifiedSubtitleTrack> choice;
                // A disabled preference turns subtitles off. Otherwise the best match is taken,
                // and if a forced preference finds none, subtitles go off as well, so the engine
                // does not show some other track. In the remaining case the engine's choice
                // stands.
                if (preference->disabled) {
                    choice = subtitlesOffEntry();
                } else {
                    choice = preference->findBestSubtitle(candidates);
                    if (!choice && preference->forced)
                        choice = subtitlesOffEntry();
                }
                if (choice)
                    spawn(m_player->setSubtitleTrack(*choice), QStringLiteral("player subtitle track"));
            }
        }
    }
}

void PlayerSession::onBufferGrow() {
    if (!m_bufferPlan.canGrow() || m_playerDisposed)
        return;
    // The grown plan is stored, so a later change of quality writes it again and does not fall
    // back to the smaller buffer.
    m_bufferPlan = m_bufferPlan.grown();
    sessionLine(QStringLiteral("Auto-buffer grow -> %1s (cap %2s)")
                    .arg(m_bufferPlan.currentSeconds)
                    .arg(m_bufferPlan.capSeconds));
    spawn(m_player->applyConfiguration(m_bufferPlan.engineProps()), QStringLiteral("player buffer growth"));
}

// A lower enum value is the better level. From Medium (1), High (0) passes and Low (2) is ignored;
// onQualityDowngrade() is the mirror image. Equal levels are dropped by both.
void PlayerSession::onQualityUpgrade(QualityLevel level) {
    if (static_cast<int>(level) >= static_cast<int>(m_qualityLevel))
        return;
    changeQualityLevel(level, true);
}

void PlayerSession::onQualityDowngrade(QualityLevel level) {
    if (static_cast<int>(level) <= static_cast<int>(m_qualityLevel))
        return;
    changeQualityLevel(level, false);
}

void PlayerSession::changeQualityLevel(QualityLevel level, bool upgrade) {
    if (m_playerDisposed)
        return;
    const PlayerPreset preset =
        m_launch.isLive ? PlayerConfig::livePreset(m_deviceType) : PlayerConfig::preset(m_deviceType, level);
    m_qualityLevel = level;
    // Tells the monitor which level is now in force, so that it judges from there.
    m_videoMonitor->syncToLevel(level);
    // The buffer plan goes along, because the preset alone would overwrite its values. Live
    // presets are the same at each level, so for live this writes the live preset again.
    spawn(PlayerConfig::applyPresetToPlayer(*m_player, preset, m_bufferPlan.engineProps()),
          QStringLiteral("player preset"));
    sessionLine((upgrade ? QStringLiteral("Adaptive upgrade -> ") : QStringLiteral("Adaptive fallback -> ")) +
                sessionQualityLevelName(level) + QStringLiteral(" on ") +
                sessionDeviceTypeName(m_deviceType));
}

// ---------------------------------------------------------------- leaving

bool PlayerSession::handleBack() {
    // Each press closes one layer at most. The result is true in every case, even after dispose(),
    // so the press is not passed on to anything else.
    if (m_disposed)
        return true;
    if (m_activeSegment) {
        setActiveSkipSegment(std::nullopt, true);
        return true;
    }
    if (m_controlsVisible) {
        m_hideTimer.cancel();
        m_controlsVisible = false;
        Q_EMIT overlayChanged();
        return true;
    }
    exit();
    return true;
}

void PlayerSession::exit() {
    if (!m_started || m_disposed)
        return;
    spawn(exitPage(), QStringLiteral("player exit"));
}

void PlayerSession::applicationSuspended() {
    // A closing window hides too; its save is already on its way.
    if (m_started && onDemand() && !m_playerDisposed && !m_disposed && !m_windowClosing)
        spawn(saveProgress(true), QStringLiteral("player progress save"));
}

void PlayerSession::windowClosing() {
    if (!m_started || m_disposed || m_windowClosing)
        return;
    // Set before the work starts; it also keeps applicationSuspended() from saving a second time
    // when the closing window hides.
    m_windowClosing = true;
    ExitWork& exitWork = ExitWork::instance();
    if (onDemand() && !m_playerDisposed)
        exitWork.run(saveProgress(true), QStringLiteral("player save at close"));
    // Holds the service, not the page: the page may go before the reply.
    exitWork.run(
        [](std::shared_ptr<StreamConcurrencyService> streams, StreamOwner owner) -> QCoro::Task<void> {
            // The lambda object is gone before this coroutine ends, but its parameters are copied
            // into the coroutine frame. They must stay parameters: captures would be left
            // dangling.
            auto stopping = streams->stopStream(owner);
            co_await stopping;
        }(m_deps.streams, m_owner),
        QStringLiteral("player stream stop at close"));
}

QCoro::Task<void> PlayerSession::restoreWindow() {
    if (!m_fullScreen)
        co_return;
    // Cleared before the wait, so a second call, also one from dispose(), does not restore the
    // window again. A failure is only logged, since leaving the page has to go on.
    m_fullScreen = false;
    Q_EMIT overlayChanged();
    if (!m_deps.setFullScreen)
        co_return;
    try {
        auto pending46 = m_deps.setFullScreen(false);
        co_await pending46;
    } catch (...) {
        sessionLine(QStringLiteral("exit fullscreen on dispose failed: ") +
                    sessionErrorText(std::current_exception()));
    }
}

void PlayerSession::dispose() {
    if (m_disposed)
        return;
    // Set before any other step, so that calls arriving during the teardown find the page closed.
    m_disposed = true;
    // A page that never started has no player, no timers and no registered stream to give back.
    if (!m_started)
        return;
    // Teardown also runs from the destructor, possibly while the app shuts
    // down and its services are already gone: each outside call is on its
    // own, and none may throw out of here.
    const auto bestEffort = [](const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
        }
    };
    if (onDemand() && m_launch.channelId) {
        // The write is built here from plain values, with the 90 percent rule of saveProgress(),
        // because the spawned task may still run when the page is gone.
        const qint64 p = effectivePositionMs() / 1000;
        const qint64 d = effectiveDurationMs() / 1000;
        if (p >= kMinSavedSeconds) {
            const qint64 saved = d >= 1 && static_cast<double>(p) >= 0.9 * static_cast<double>(d) ? d : p;
            const auto write = progressWrite(saved, d, *m_launch.channelId, true);
            // Runs on the kept history writer, independent of this page.
            bestEffort([&] {
                spawn(ignoringFailure(m_deps.updateProgress(*write)), QStringLiteral("player final save"));
            });
        }
    }
    if (m_deps.setPlayerActive)
        bestEffort([&] { m_deps.setPlayerActive(false); });
    // The timer callbacks hold a bare pointer to this page, so none may fire once it is destroyed.
    m_startFailureTimer.cancel();
    m_hideTimer.cancel();
    m_saveTimer.cancel();
    m_progressTick.cancel();
    m_pointerTimer.cancel();
    m_badgeTimer.cancel();
    m_switchTimer.cancel();
    m_digitTimer.cancel();
    m_liveWatchdog.cancel();
    cancelLiveRecoveryTimers();
    m_timeshiftWatchdog.cancel();
    m_countdownTimer.cancel();
    m_statsTimer.cancel();
    m_qualityWatch.reset();
    // Cut before the engine is handed over, so nothing it reports while closing reaches the page.
    for (const auto& connection : std::as_const(m_engineSubscriptions))
        disconnect(connection);
    m_engineSubscriptions.clear();
    cancelMediaInfo();
    disconnect(m_activeTrackSubscription);
    // Wakes a coroutine that waits in askDialog(), which would otherwise stay suspended for good.
    // The answer is still false and counts as a refusal.
    if (m_dialogClosed) {
        m_dialog = Dialog::None;
        std::exchange(m_dialogClosed, nullptr)->fire();
    }
    bestEffort([&] { spawn(m_deps.streams->stopStream(m_owner), QStringLiteral("player stream stop")); });
    if (!m_playerDisposed && m_player) {
        // Goes together with release(): m_player is null from here on, which is why other methods
        // test this flag before they use the pointer.
        m_playerDisposed = true;
        // The engine object outlives this page until its own disposal ended,
        // so an operation still running on it never finds it gone.
        std::shared_ptr<UnifiedPlayer> engine(m_player.release(), [](UnifiedPlayer* p) { p->deleteLater(); });
        spawn(disposeSessionEngine(std::move(engine)), QStringLiteral("player dispose"));
    }
    if (m_launch.channelId && m_deps.invalidateHistory)
        bestEffort([&] { m_deps.invalidateHistory(*m_launch.channelId); });
    if (m_fullScreen) {
        // Does the same as restoreWindow(), but spawned, since a destructor cannot wait.
        m_fullScreen = false;
        if (m_deps.setFullScreen)
            bestEffort([&] {
                spawn(ignoringFailure(m_deps.setFullScreen(false)), QStringLiteral("player window restore"));
            });
    }
    bestEffort([] { spawn(PlayerSystemControls::restoreBrightness(), QStringLiteral("player brightness")); });
}

// ---------------------------------------------------------------- overlay

void PlayerSession::togglePlayback() {
    if (!m_started || m_playerDisposed)
        return;
    spawn(doTogglePlayback(), QStringLiteral("player play/pause"));
    showControlsAndResetTimer();
}

QCoro::Task<void> PlayerSession::doTogglePlayback() {
    QPointer<PlayerSession> self(this);
    // Remembered before the command, because onPlaying() may change m_playing while it is awaited.
    const bool wasPlaying = m_playing;
    if (m_launch.isLive) {
        // Pending recovery is cancelled before the pause is sent, so a stream the viewer paused is
        // not restarted as if it had stalled.
        m_pausedByUser = wasPlaying;
        if (wasPlaying)
            cancelLiveRecoveryTimers();
    }
    auto pending47 = m_player->playOrPause();
    co_await pending47;
    if (!self)
        co_return;
    if (onDemand() && wasPlaying) {
        auto pending48 = saveProgress(true);
        co_await pending48;
    }
}

void PlayerSession::showControlsAndResetTimer() {
    if (!mounted())
        return;
    if (!m_controlsVisible) {
        m_controlsVisible = true;
        Q_EMIT overlayChanged();
    }
    // While paused or buffering no timer is started, so the controls stay until playback goes on.
    if (m_playing && !m_buffering)
        startHideTimer();
    showCursor();
}

void PlayerSession::startHideTimer() {
    m_hideTimer = m_deps.clock->singleShot(kHideControlsAfter, [this] {
        // Checks the state again when the time is up. If playback paused or stalled meanwhile, the
        // controls remain, and onPlaying() or onBuffering() starts a new timer later.
        if (!m_playing || !mounted() || m_buffering || isNextEpisodePopupVisible())
            return;
        m_controlsVisible = false;
        Q_EMIT overlayChanged();
        hideCursor();
    });
}

void PlayerSession::toggleControls() {
    // Cancelled first, or a timer from the last time the controls showed could hide them right
    // after they came up.
    m_hideTimer.cancel();
    if (!mounted())
        return;
    m_controlsVisible = !m_controlsVisible;
    Q_EMIT overlayChanged();
    if (m_controlsVisible) {
        if (m_playing && !m_buffering)
            startHideTimer();
        showCursor();
    } else {
        hideCursor();
    }
}

void PlayerSession::pointerMoved() {
    showCursor();
}

void PlayerSession::showCursor() {
    // The pointer has its own timer, apart from the one for the controls. The signal is sent only
    // when visibility changes, so a stream of pointer moves does not redraw the overlay each time.
    m_pointerTimer.cancel();
    if (mounted() && !m_pointerVisible) {
        m_pointerVisible = true;
        Q_EMIT overlayChanged();
    }
    m_pointerTimer = m_deps.clock->singleShot(kHidePointerAfter, [this] { hideCursor(); });
}

void PlayerSession::hideCursor() {
    m_pointerTimer.cancel();
    if (mounted() && m_pointerVisible) {
        m_pointerVisible = false;
        Q_EMIT overlayChanged();
    }
}

QString PlayerSession::scaleModeName(VideoScaleMode mode) {
    switch (mode) {
        case VideoScaleMode::Fit:
            return player_texts::modeFit();
        case VideoScaleMode::Fill:
            return player_texts::modeFill();
        case VideoScaleMode::Zoom:
            return player_texts::modeZoom();
        case VideoScaleMode::FixedHeight:
            return player_texts::modeFixedHeight();
        case VideoScaleMode::FixedWidth:
            return player_texts::modeFixedWidth();
    }
    return QString();
}

QString PlayerSession::formatTooltip() const {
    return player_texts::format() + QStringLiteral(" · ") + scaleModeName(m_scaleMode);
}

void PlayerSession::cycleScaleMode() {
    if (!mounted())
        return;
    // Steps through the five modes that scaleModeName() knows: 4 + 1 wraps to 0. A new mode needs
    // both places changed.
    const int next = (static_cast<int>(m_scaleMode) + 1) % 5;
    m_scaleMode = static_cast<VideoScaleMode>(next);
    Q_EMIT overlayChanged();
    showControlsAndResetTimer();
    if (m_deps.showNotice)
        m_deps.showNotice(SnackBarMessage{
            .text = formatTooltip(), .actionLabel = {}, .action = {}, .duration = Clock::Duration(1000)});
}

void PlayerSession::toggleFullScreen() {
    if (!mounted())
        return;
    spawn(doToggleFullScreen(), QStringLiteral("player full screen"));
}

QCoro::Task<void> PlayerSession::doToggleFullScreen() {
    QPointer<PlayerSession> self(this);
    const bool enter = !m_fullScreen;
    try {
        if (m_deps.setFullScreen) {
            auto pending49 = m_deps.setFullScreen(enter);
            co_await pending49;
        }
        // The flag follows a successful window call, so a failure leaves the shown state as it
        // was.
        if (self && self->mounted()) {
            m_fullScreen = enter;
            Q_EMIT overlayChanged();
        }
    } catch (...) {
        diag("Player") << (QStringLiteral("fullscreen toggle failed: ") +
                           sessionErrorText(std::current_exception()));
    }
    if (self)
        showControlsAndResetTimer();
}

QString PlayerSession::speedLabel() const {
    if (m_rate == 1.0)
        return player_texts::playbackSpeed();
    // Keeps one decimal at least: 1.5 gives "1.5x" and 2 gives "2.0x". Normal speed shows the
    // general label instead of a number.
    QString text = QString::number(m_rate, 'g', 6);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text + QLatin1Char('x');
}

// The drag target outranks the real position while the viewer drags. Without a known duration the
// bar has no range, so it rests at 0.
double PlayerSession::shownPositionMs() const {
    const double duration = static_cast<double>(effectiveDurationMs());
    if (duration < 1)
        return 0;
    const double shown = m_dragPositionMs.value_or(static_cast<double>(effectivePositionMs()));
    return std::clamp(shown, 0.0, duration);
}

QString PlayerSession::timeText() const {
    if (m_launch.isLive)
        return QString();
    const qint64 shown =
        static_cast<qint64>(m_dragPositionMs.value_or(static_cast<double>(effectivePositionMs())));
    return formatDuration(shown) + QStringLiteral(" / ") + formatDuration(effectiveDurationMs());
}

QString PlayerSession::seekBarLabel() const {
    const qint64 shown =
        static_cast<qint64>(m_dragPositionMs.value_or(static_cast<double>(effectivePositionMs())));
    return player_texts::seekBar(formatDuration(shown), formatDuration(effectiveDurationMs()));
}

QString PlayerSession::formatDuration(qint64 ms) {
    // Cuts to whole seconds and leaves the hours out when there are none. 3,725,000 ms is 3725 s:
    // h = 1, m = 62 - 60 = 2, s = 3725 - 3720 = 5, so "1:02:05". 65,000 gives "01:05", and a
    // negative value "00:00".
    const qint64 totalSeconds = std::max<qint64>(0, ms) / 1000;
    const qint64 h = totalSeconds / 3600;
    const qint64 m = totalSeconds / 60 - 60 * h;
    const qint64 s = totalSeconds - 60 * (totalSeconds / 60);
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (h == 0)
        return two(m) + QLatin1Char(':') + two(s);
    return QString::number(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s);
}

// ---------------------------------------------------------------- media badges

void PlayerSession::subscribeMediaInfo() {
    // Drops earlier connections first, so a repeated call does not handle each report twice. The
    // active-track connection is cut separately because cancelMediaInfo() does not cover it.
    cancelMediaInfo();
    disconnect(m_activeTrackSubscription);
    UnifiedPlayer* p = m_player.get();
    m_activeTrackSubscription =
        connect(p, &UnifiedPlayer::activeTrackStream, this, [this](const UnifiedActiveTrack& active) {
            m_activeTracks = active;
            m_hasActiveTracks = true;
            debouncedMediaInfo();
        });
    m_audioParamsSubscription =
        connect(p, &UnifiedPlayer::audioParamsStream, this, [this](const UnifiedAudioParams& params) {
            m_audioParams = params;
            debouncedMediaInfo();
        });
    m_mediaSubscriptions << connect(p, &UnifiedPlayer::widthStream, this, [this](std::optional<int> width) {
        m_videoWidth = width;
        debouncedMediaInfo();
    }) << connect(p, &UnifiedPlayer::heightStream, this, [this](std::optional<int> height) {
        m_videoHeight = height;
        debouncedMediaInfo();
    });
}

void PlayerSession::cancelMediaInfo() {
    disconnect(m_audioParamsSubscription);
    cancelSizeSubscriptions();
}

// Kept apart from cancelMediaInfo() so that refreshBadges() can end the size reports alone.
void PlayerSession::cancelSizeSubscriptions() {
    for (const auto& connection : std::as_const(m_mediaSubscriptions))
        disconnect(connection);
    m_mediaSubscriptions.clear();
}

void PlayerSession::debouncedMediaInfo() {
    if (m_badgesFrozen)
        return;
    // Track, audio and size reports tend to come in a burst when a stream opens; each one sets the
    // timer anew, so the badges are built once things settle.
    m_badgeTimer = m_deps.clock->singleShot(kBadgeDebounce, [this] { refreshBadges(); });
}

void PlayerSession::refreshBadges() {
    if (!mounted())
        return;
    // Until the engine has reported its active tracks, none is passed on, so the
    // default-constructed m_activeTracks is not taken for real data.
    const std::optional<UnifiedAudioTrack> audio =
        m_hasActiveTracks ? std::optional<UnifiedAudioTrack>(m_activeTracks.audio) : std::nullopt;
    const std::optional<UnifiedVideoTrack> video =
        m_hasActiveTracks ? std::optional<UnifiedVideoTrack>(m_activeTracks.video) : std::nullopt;
    const QStringList badges =
        buildUnifiedPlayerMediaInfo(m_audioParams, audio, m_videoHeight, video, m_videoWidth);
    if (badges != m_badges) {
        m_badges = badges;
        Q_EMIT overlayChanged();
    }
    // Once both picture dimensions are known the badges are final: later reports no longer start a
    // refresh, and the size streams are not needed any more.
    if (m_videoWidth.value_or(0) >= 1 && m_videoHeight.value_or(0) >= 1) {
        m_badgesFrozen = true;
        cancelSizeSubscriptions();
    }
}

}  // namespace tavix
