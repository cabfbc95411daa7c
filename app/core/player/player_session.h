#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "core/history/channel_progress.h"
#include "core/history/history_writes.h"
#include "core/opensubtitles/subtitle_search_request.h"
#include "core/playback/stream_concurrency_service.h"
#include "core/playback/stream_owner.h"
#include "core/playback/stream_start_result.h"
#include "core/player/adaptive_buffer_monitor.h"
#include "core/player/adaptive_video_monitor.h"
#include "core/player/buffer_plan.h"
#include "core/player/player_keys.h"
#include "core/player/player_stats_rows.h"
#include "core/player/player_tracks.h"
#include "core/player/skip_segments.h"
#include "core/player/subtitle_style.h"
#include "core/player/track_preference.h"
#include "core/player/unified_player.h"
#include "core/player/video_fit.h"
#include "core/router/player_launch.h"
#include "core/shell/snack_bar_service.h"
#include "core/sources/source_xtream_credentials.h"
#include "core/widgets/live_channel_list_model.h"
#include "models/quality_variant.h"
#include "models/source.h"

namespace tavix {

class OneShotEvent;

// The state and rules of one player page, from the launch map to teardown:
// admission of the stream with the backend, engine set-up and opening,
// progress saves and resume, track preferences, seeking (replays reopen a
// rewritten address), the overlay's timers and the back request. The page
// (PlayerScreen) only lays it out; every rule lives here.
//
// start() runs the start sequence; dispose() (also run by the destructor)
// tears down once. Every continuation after a wait checks that the session
// still exists and has not been disposed ("mounted") before touching it.
class PlayerSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* player READ playerObject NOTIFY playerChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool live READ isLive CONSTANT)
    Q_PROPERTY(QString playbackKind READ playbackKind CONSTANT)
    Q_PROPERTY(bool hasNextEpisode READ hasNextEpisode CONSTANT)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playbackChanged)
    Q_PROPERTY(bool buffering READ isBuffering NOTIFY playbackChanged)
    Q_PROPERTY(bool opened READ isOpened NOTIFY playbackChanged)
    Q_PROPERTY(double durationMs READ effectiveDurationMsForView NOTIFY timelineChanged)
    Q_PROPERTY(double shownPositionMs READ shownPositionMs NOTIFY timelineChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timelineChanged)
    Q_PROPERTY(QString seekBarLabel READ seekBarLabel NOTIFY timelineChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY overlayChanged)
    Q_PROPERTY(bool pointerVisible READ pointerVisible NOTIFY overlayChanged)
    Q_PROPERTY(int videoFit READ videoFit NOTIFY overlayChanged)
    Q_PROPERTY(double videoZoom READ videoZoom NOTIFY overlayChanged)
    Q_PROPERTY(QString formatTooltip READ formatTooltip NOTIFY overlayChanged)
    Q_PROPERTY(bool fullScreen READ isFullScreen NOTIFY overlayChanged)
    Q_PROPERTY(bool statsVisible READ statsVisible NOTIFY overlayChanged)
    Q_PROPERTY(QString speedLabel READ speedLabel NOTIFY overlayChanged)
    Q_PROPERTY(QStringList badges READ badges NOTIFY overlayChanged)
    Q_PROPERTY(int videoViewKey READ videoViewKey NOTIFY overlayChanged)
    Q_PROPERTY(QString dialogKind READ dialogKind NOTIFY dialogChanged)
    Q_PROPERTY(int liveIndex READ liveIndexForView NOTIFY zappingChanged)
    Q_PROPERTY(QObject* channelListModel READ channelListModel CONSTANT)
    Q_PROPERTY(bool timeshiftCapable READ isTimeshiftCapable NOTIFY timeshiftChanged)
    Q_PROPERTY(bool timeshiftActive READ timeshiftActive NOTIFY timeshiftChanged)
    Q_PROPERTY(bool channelListOpen READ channelListOpen NOTIFY zappingChanged)
    Q_PROPERTY(QString typedChannelDigits READ typedChannelDigits NOTIFY zappingChanged)
    Q_PROPERTY(bool switchingChannel READ switchInProgress NOTIFY zappingChanged)
    Q_PROPERTY(QString dialogMessage READ dialogMessage NOTIFY dialogChanged)
    Q_PROPERTY(bool nextEpisodePopupVisible READ isNextEpisodePopupVisible NOTIFY episodeFlowChanged)
    Q_PROPERTY(int nextEpisodeCountdown READ nextEpisodeCountdown NOTIFY episodeFlowChanged)
    // "intro", "recap", "outro", or "" while no skip pill shows.
    Q_PROPERTY(QString skipSegmentKind READ skipSegmentKind NOTIFY episodeFlowChanged)
    // The statistics panel's rows, maps {key, value}; empty until the first
    // refresh after opening ended.
    Q_PROPERTY(QVariantList statsRows READ statsRowsForView NOTIFY statsChanged)
    // The "Change quality" button: the playing title or live channel has
    // more than one copy (known once its copies have loaded).
    Q_PROPERTY(bool hasQualityVariants READ hasQualityVariants NOTIFY qualityChanged)

public:
    static constexpr Clock::Duration kTickInterval{500};
    static constexpr Clock::Duration kSaveInterval{15'000};
    static constexpr Clock::Duration kStartFailureDelay{4000};
    static constexpr Clock::Duration kResumeDelay{500};
    static constexpr Clock::Duration kHideControlsAfter{4000};
    static constexpr Clock::Duration kHidePointerAfter{3000};
    static constexpr Clock::Duration kBadgeDebounce{200};
    static constexpr qint64 kMinSavedSeconds = 30;
    static constexpr Clock::Duration kSwitchDebounce{250};
    static constexpr Clock::Duration kDigitCommitAfter{900};
    static constexpr Clock::Duration kSwitchHold{350};
    static constexpr Clock::Duration kLiveWatchdogInterval{8000};
    static constexpr Clock::Duration kLiveStallAfter{20'000};
    static constexpr Clock::Duration kLiveErrorRestartDelay{300};
    static constexpr Clock::Duration kLiveBufferingTimeout{60'000};
    static constexpr Clock::Duration kLiveAfterSeekTimeout{30'000};
    static constexpr Clock::Duration kLiveRecoveryWindow{180'000};
    static constexpr Clock::Duration kLiveSteadyAfter{60'000};
    static constexpr int kLiveRecoveryLimit = 5;
    static constexpr Clock::Duration kLiveGiveUpNoticeDuration{8000};
    static constexpr Clock::Duration kTimeshiftEndGrace{2000};
    static constexpr Clock::Duration kTimeshiftReopenPause{80};
    static constexpr qint64 kTimeshiftStepMs = 10'000;
    static constexpr qint64 kTimeshiftLiveEdgeMarginMs = 5000;
    static constexpr qint64 kTimeshiftMaxMinutes = 1440;
    static constexpr Clock::Duration kStatsRefreshInterval{700};
    static constexpr int kNextEpisodeCountdownSeconds = 10;
    static constexpr Clock::Duration kCountdownStep{1000};
    // Shorter items never open the next-episode popup by their share played.
    static constexpr qint64 kMinAutoNextSeconds = 30;
    // The last second of an outro never counts as inside it, and credits
    // ending this close to the end are not worth a skip pill.
    static constexpr qint64 kSegmentTailMs = 1000;
    static constexpr qint64 kOutroNearEndMs = 2000;
    // A switched copy seeks to the carried position once it had a moment to open.
    static constexpr Clock::Duration kQualitySeekDelay{800};

    enum class Dialog { None, ExternalUse, Blocked };

    // Everything the session reaches outside itself; the app wires these to
    // its state holders, tests to fakes.
    struct Dependencies {
        std::shared_ptr<Clock> clock;
        std::function<std::unique_ptr<UnifiedPlayer>()> createPlayer;
        std::shared_ptr<StreamConcurrencyService> streams;
        // Throws when there is no current profile.
        std::function<QCoro::Task<QString>()> profileId;
        // The content identity of a catalogue id ({} when unknown); never throws.
        std::function<QCoro::Task<QJsonObject>(QString channelId)> identity;
        // Copies of a film or series on the profile's other sources, with
        // playable addresses, in the order to offer them.
        std::function<QCoro::Task<QList<StreamAlternative>>(QString channelId, QString contentType,
                                                            QString sourceId, qint64 tmdbId)>
            vodAlternatives;
        std::function<QCoro::Task<std::optional<SourceXtreamCredentials>>(QString sourceId)> credentials;
        // The address of season/episode in series `seriesId`, when it has one.
        std::function<QCoro::Task<std::optional<QString>>(QString seriesId, qint64 season, qint64 episode)>
            episodeAddress;
        std::function<QCoro::Task<std::optional<QString>>(QString sourceId)> sourceName;
        std::function<QCoro::Task<void>(ProgressWrite)> updateProgress;
        // Re-read from the backend (never a cached value).
        std::function<QCoro::Task<ChannelProgress>(QString channelId)> storedProgress;
        // Makes every history view re-read the item.
        std::function<void(QString channelId)> invalidateHistory;
        std::function<void(QString channelId)> ensureTmdbValidated;
        std::function<QCoro::Task<std::optional<QString>>()> bufferLevel;
        std::function<QCoro::Task<std::optional<QString>>()> subtitleStyle;
        std::function<QCoro::Task<std::optional<TrackPreference>>(std::optional<QString> scope)>
            audioPreference;
        std::function<QCoro::Task<std::optional<TrackPreference>>(std::optional<QString> scope)>
            subtitlePreference;
        std::function<void(bool active)> setPlayerActive;
        // Replaces the message on screen.
        std::function<void(SnackBarMessage)> showNotice;
        // Enters or leaves the window's full screen; throws on failure.
        std::function<QCoro::Task<void>(bool enter)> setFullScreen;
        std::function<void()> popRoute;

        // --- live playback with a channel list ---
        // The playable address of a catalogue channel (an Xtream row's is
        // built here), or none.
        std::function<QCoro::Task<std::optional<QString>>(Channel)> resolveUrl;
        // The channel's copies on the profile's other sources with their
        // addresses; throws on failure.
        std::function<QCoro::Task<QList<StreamAlternative>>(Channel)> liveAlternatives;
        // The catalogue's record of a channel id, or none.
        std::function<QCoro::Task<std::optional<Channel>>(QString channelId)> catalogueChannel;
        // Lets the live screens follow the zapping.
        std::function<void(int index)> updateLiveIndex;
        // The profile's source of that id, or none.
        std::function<QCoro::Task<std::optional<Source>>(QString sourceId)> source;

        // --- the episode flow ---
        // The stored share (0, 90, 95..99) at which the next-episode popup opens.
        std::function<QCoro::Task<int>()> nextEpisodeTriggerPercent;
        // Intro, recap and outro of one episode; empty when unknown.
        std::function<QCoro::Task<SkipSegments>(SkipSegmentsKey key)> skipSegments;
        // Marks the listed episodes ({"episode_id", "season", "episode_num"})
        // of a series watched; throws on failure.
        std::function<QCoro::Task<void>(QString seriesId, QJsonArray episodes)> markEpisodesWatched;
        // Tells the history how many episodes the series has; never throws.
        std::function<QCoro::Task<void>(QString seriesId, qint64 count)> pushSeriesTotal;
        // Puts a new player page for `launch` in place of this one.
        std::function<void(QVariantMap launch)> replaceRoute;

        // --- the pickers ---
        // Store a track choice for the next streams; never throw.
        std::function<QCoro::Task<void>(TrackPreference preference, std::optional<QString> scope)>
            saveAudioPreference;
        std::function<QCoro::Task<void>(TrackPreference preference, std::optional<QString> scope)>
            saveSubtitlePreference;
        // Stores the subtitle style's text; may throw.
        std::function<QCoro::Task<void>(QString encoded)> saveSubtitleStyle;
        // The stored subtitle language ("no" included); never throws.
        std::function<QCoro::Task<std::optional<QString>>()> subtitleLanguage;
        // A subtitle search sheet for the request; `onLoaded` gets the saved
        // file's path and language. The caller owns the sheet.
        std::function<QObject*(SubtitleSearchRequest request,
                               std::function<void(QString path, QString language)> onLoaded)>
            createSubtitleSearch;

        // --- quality switching ---
        // Every copy of a channel across the profile's sources, itself
        // included; throws when they cannot be listed.
        std::function<QCoro::Task<QList<QualityVariant>>(QString channelId)> qualityVariants;
        // Follows the number of a channel's copies as they load and change
        // (0 while none are known); dropping the handle stops it.
        std::function<std::shared_ptr<void>(QString channelId, std::function<void(qsizetype count)> changed)>
            watchQualityVariants;
        // The playable address of a catalogue id, or none.
        std::function<QCoro::Task<std::optional<QString>>(QString channelId)> channelAddress;
        // Shows the copies with the playing one marked; the chosen copy, or
        // none when dismissed.
        std::function<QCoro::Task<std::optional<QualityVariant>>(QString playingChannelId,
                                                                 QList<QualityVariant> copies)>
            pickQualityVariant;
        // Remember a choice for the next start of the title or live group; may throw.
        std::function<QCoro::Task<void>(qint64 tmdbId, QString contentType, QString channelId)>
            saveLastVariant;
        std::function<QCoro::Task<void>(qint64 tmdbId, QString contentType, QString label)> saveLastQuality;
        std::function<QCoro::Task<void>(QString groupKey, QString quality, QString sourceId)> saveLiveQuality;
    };

    PlayerSession(PlayerLaunch launch, Dependencies dependencies, QObject* parent = nullptr);
    ~PlayerSession() override;

    // The start sequence; once.
    void start();
    // Teardown; once (later calls do nothing).
    void dispose();

    // --- the page's actions ---
    // Back request (Escape, Back, the window's back): the first that applies
    // of hiding the controls and leaving. Always handled here.
    Q_INVOKABLE bool handleBack();
    // The back control of the top bar.
    Q_INVOKABLE void exit();
    Q_INVOKABLE void togglePlayback();
    Q_INVOKABLE void seekRelative(int seconds);
    // The seek bar: every value while dragged, then the value at release.
    Q_INVOKABLE void dragTo(double positionMs);
    Q_INVOKABLE void endDrag(double positionMs);
    Q_INVOKABLE void toggleControls();
    Q_INVOKABLE void pointerMoved();
    Q_INVOKABLE void cycleScaleMode();
    Q_INVOKABLE void toggleFullScreen();
    Q_INVOKABLE void toggleStats();
    // Any control was used: the controls come up and their timer restarts.
    Q_INVOKABLE void showControlsAndResetTimer();
    // The answer to the dialog on screen (true: its confirming button).
    Q_INVOKABLE void answerDialog(bool confirmed);
    // The window was minimised or hidden.
    Q_INVOKABLE void applicationSuspended();
    // A key-down the page's controls declined; true when it was used here.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);
    // The debounced switch to entry `index` of the live list.
    Q_INVOKABLE void switchToChannel(int index);
    Q_INVOKABLE void toggleChannelList();
    // Timeshift: the programme bar's release (an offset into the programme),
    // the "Back to live" pill and the 10 s steps.
    Q_INVOKABLE void enterTimeshift(double offsetMs);
    Q_INVOKABLE void returnToLive();
    Q_INVOKABLE void liveForward10s();
    Q_INVOKABLE void liveRewind10s();
    // Read by the programme bar every second.
    Q_INVOKABLE double currentProgramDurationMs() const;
    Q_INVOKABLE double effectiveTimeshiftPositionMs() const;
    // "position / duration" of the programme bar.
    Q_INVOKABLE QString timeshiftTimeText() const;
    // The next-episode popup's buttons, and the "Next Episode" pill (which
    // counts the item watched only near its end).
    Q_INVOKABLE void cancelAutoPlay();
    Q_INVOKABLE void playNextEpisodeNow();
    Q_INVOKABLE void playNextEpisode();
    // The skip pill: jumps past the segment, which stays on offer.
    Q_INVOKABLE void skipActiveSegment();
    // The pickers: opening one keeps the controls up (the hide timer stops);
    // a choice starts it again. Rows are maps {label, id, selected}.
    Q_INVOKABLE QVariantList openSpeedPicker();
    Q_INVOKABLE void chooseSpeed(double speed);
    // {audio: rows, subtitles: rows (the off row first), subtitlePacks: bool}
    Q_INVOKABLE QVariantMap openAudioSubtitlePicker();
    Q_INVOKABLE void chooseAudioTrack(const QString& id);
    // "no" turns subtitles off.
    Q_INVOKABLE void chooseSubtitleTrack(const QString& id);
    // The state of a new subtitle appearance dialog for this page's engine
    // (owned by whoever takes it).
    Q_INVOKABLE QObject* createSubtitleCustomization();
    // "Subtitle packs" (on demand only): opens the subtitle search for the
    // title when it has a channel id and a TMDB id, silently nothing otherwise.
    Q_INVOKABLE void showSubtitlePacks();
    // The sheet that subtitlePacksOpened() announced; the caller owns it.
    Q_INVOKABLE QObject* takeSubtitlePacks();
    // The "Change quality" button: the copies of the title (or of the live
    // channel playing) in a picker; the chosen one plays in this page.
    Q_INVOKABLE void showQualityPicker();

    // --- state ---
    QObject* playerObject() const { return m_player.get(); }
    UnifiedPlayer* player() const { return m_player.get(); }
    const PlayerLaunch& launch() const { return m_launch; }
    QString title() const { return m_launch.title; }
    bool isLive() const { return m_launch.isLive; }
    bool hasChannelList() const { return m_launch.isLive && !m_liveChannels.isEmpty(); }
    // "onDemand", "liveWithList" or "live".
    QString playbackKind() const;
    bool hasNextEpisode() const { return m_launch.nextEpisode.has_value(); }
    bool isPlaying() const { return m_playing; }
    bool isBuffering() const { return m_buffering; }
    bool isOpened() const { return m_opened; }
    bool isExiting() const { return m_exiting; }
    bool isDisposed() const { return m_disposed; }
    bool isPlayerDisposed() const { return m_playerDisposed; }
    bool isSeeking() const { return m_seeking; }
    qsizetype liveChannelIndex() const { return m_liveIndex; }
    const QList<Channel>& liveChannels() const { return m_liveChannels; }
    // The rows of the live list overlay.
    QObject* channelListModel() const { return m_channelListModel; }
    int liveIndexForView() const { return static_cast<int>(m_liveIndex); }
    bool channelListOpen() const { return m_channelListOpen; }
    QString typedChannelDigits() const { return m_typedDigits; }
    bool switchInProgress() const { return m_switchInProgress; }
    std::optional<qsizetype> queuedSwitchTarget() const { return m_queuedTarget; }
    bool liveRestartInProgress() const { return m_restartInProgress; }
    int liveRestartCount() const { return m_restartCount; }
    // The delay before a restart that brings none of its own.
    Clock::Duration liveRecoveryDelay() const;
    PlayerPlaybackKind playbackKindValue() const;
    bool isTimeshiftCapable() const;
    bool timeshiftActive() const { return m_timeshiftActive; }
    qint64 timeshiftOffsetMs() const { return m_timeshiftOffsetMs; }
    // The catch-up address of `minutes` from `startSeconds` on the playing
    // channel, in its source's form; none without what it needs.
    std::optional<QString> buildTimeshiftUrl(qint64 minutes, qint64 startSeconds) const;
    // The timeshift line's form of an address: the account's name and
    // password each replaced.
    static QString redactTimeshiftUrl(QString url, const SourceXtreamCredentials& credentials);
    const std::optional<QString>& currentChannelId() const { return m_currentChannelId; }
    const std::optional<QString>& streamUrlOverride() const { return m_streamUrlOverride; }
    const std::optional<QString>& sourceName() const { return m_sourceName; }
    const BufferPlan& bufferPlan() const { return m_bufferPlan; }
    QualityLevel qualityLevel() const { return m_qualityLevel; }
    qint64 replayOffsetMs() const { return m_replayOffsetMs; }
    bool resumeAttempted() const { return m_resumeAttempted; }
    StreamOwner streamOwner() const { return m_owner; }

    int nextEpisodeTriggerPercentValue() const { return m_triggerPercent; }
    bool isNextEpisodePopupVisible() const;
    int nextEpisodeCountdown() const { return m_countdown; }
    bool autoPlayCancelled() const { return m_autoPlayCancelled; }
    bool isNavigatingToNextEpisode() const { return m_navigating; }
    bool isNearCompletion() const;
    const std::optional<SkipSegments>& skipSegments() const { return m_skipSegments; }
    const std::optional<SkipSegment>& activeSkipSegment() const { return m_activeSegment; }
    QString skipSegmentKind() const;
    const QList<PlayerStatsRow>& statsRows() const { return m_statsRows; }
    QVariantList statsRowsForView() const;
    const std::optional<QString>& statsSourceName() const { return m_statsSourceName; }
    bool hasQualityVariants() const;
    const std::optional<QString>& qualityLabel() const { return m_qualityLabel; }
    // The label a copy is shown and remembered under: its quality with its
    // language tag ("1080p · VF"), or none when its quality is unknown.
    static std::optional<QString> resolveQualityLabel(const QualityVariant& variant);

    // The channel whose audio and subtitle choices apply: in a live list the
    // channel playing (or the source copy it moved to), else the launched one.
    std::optional<QString> trackPreferenceScope() const;
    // The address the playback opened with.
    QString activeStreamUrl() const;
    bool isReplay() const;
    std::optional<qint64> expectedDurationMs() const;
    qint64 effectiveDurationMs() const;
    qint64 effectivePositionMs() const;
    bool hasReachedPlaybackEnd() const;
    // The one seek of the page: clamps, then seeks the engine or reopens a
    // replay window at the target.
    QCoro::Task<void> seekToPosition(qint64 targetMs);

    bool controlsVisible() const { return m_controlsVisible; }
    bool pointerVisible() const { return m_pointerVisible; }
    VideoScaleMode scaleMode() const { return m_scaleMode; }
    int videoFit() const { return static_cast<int>(videoFitFor(m_scaleMode)); }
    double videoZoom() const { return m_scaleMode == VideoScaleMode::Zoom ? 1.33 : 1.0; }
    QString formatTooltip() const;
    bool isFullScreen() const { return m_fullScreen; }
    bool statsVisible() const { return m_statsVisible; }
    QString speedLabel() const;
    double rate() const { return m_rate; }
    QStringList badges() const { return m_badges; }
    int videoViewKey() const { return m_videoViewKey; }
    Dialog dialog() const { return m_dialog; }
    QString dialogKind() const;
    QString dialogMessage() const { return m_dialogMessage; }
    double effectiveDurationMsForView() const { return static_cast<double>(effectiveDurationMs()); }
    double shownPositionMs() const;
    QString timeText() const;
    QString seekBarLabel() const;

    // m:ss under an hour ("05:07"), else h:mm:ss ("1:02:03").
    static QString formatDuration(qint64 ms);
    static QString scaleModeName(VideoScaleMode mode);
    // The refusal sentence for who holds the stream.
    static QString streamBlockedMessage(const std::optional<QString>& deviceName,
                                        const std::optional<QString>& profileName, bool noSourceFree);

public Q_SLOTS:
    // The window is closing and the process will end: the forced save and
    // the stream's release start now as exit work (ExitWork), which the app
    // waits for, within a bound, before it ends.
    void windowClosing();

Q_SIGNALS:
    void playerChanged();
    void playbackChanged();
    void timelineChanged();
    void overlayChanged();
    void dialogChanged();
    void zappingChanged();
    void timeshiftChanged();
    void episodeFlowChanged();
    void statsChanged();
    // The keyboard focus goes back to the page (the channel list closed).
    void pageFocusRequested();
    void qualityChanged();
    // A subtitle search sheet is ready: takeSubtitlePacks() hands it over.
    void subtitlePacksOpened();

private:
    bool mounted() const { return !m_disposed; }
    bool onDemand() const { return !m_launch.isLive; }

    void subscribeEngine();
    void subscribeMediaInfo();
    void cancelMediaInfo();
    void cancelSizeSubscriptions();
    void onPosition(qint64 ms);
    void onDuration(qint64 ms);
    void onPlaying(bool playing);
    void onBuffering(bool buffering);
    void onTracks(const UnifiedTracks& tracks);
    void onError(const QString& message);
    void debouncedMediaInfo();
    void refreshBadges();

    QCoro::Task<void> checkConcurrencyAndPlay();
    QCoro::Task<void> checkLiveConcurrencyAndPlay();
    QCoro::Task<QString> liveProfileId();
    QCoro::Task<QList<StreamAlternative>> buildLiveAlternatives(Channel channel);
    QCoro::Task<std::optional<SourceXtreamCredentials>> xtreamCredsFor(std::optional<QString> sourceId);
    StreamConcurrencyService::CredentialsLookup credentialsLookup();
    QCoro::Task<void> applyLiveSourceSwitch(std::optional<QString> channelId);
    QCoro::Task<std::optional<QString>> resolveLiveStreamUrl();
    QCoro::Task<void> initLiveStream();
    void handleLiveNumberPadDigit(const QString& digit);
    void commitTypedDigits();
    QCoro::Task<void> performLiveChannelSwitch(qsizetype target);
    // The copy still playing after a refused or declined switch gets its
    // registration back.
    void registerAgainWithoutWaiting(const QString& channelId, const std::optional<QString>& sourceId,
                                     const QString& deviceName, const QString& profileId);
    void closeChannelList();

    void startLiveWatchdog();
    void liveWatchdogTick();
    void noteLivePosition(qint64 ms);
    void scheduleLivePlaybackRecovery(const QString& reason, std::optional<Clock::Duration> delay);
    QCoro::Task<void> restartLivePlayback(QString reason);
    void scheduleLiveBufferingRecovery();
    void cancelLiveRecoveryTimers();
    void resetLiveRecovery();
    // Neither disposed nor leaving: recovery may act.
    bool liveRecoveryMayRun() const;

    QCoro::Task<void> loadLiveTimeshiftCredentials();
    QCoro::Task<void> doEnterTimeshift(qint64 offsetMs);
    QCoro::Task<void> doReturnToLive();
    // Stops the engine and waits the reopen pause; whether the page may
    // still open an address afterwards.
    QCoro::Task<bool> stopForReopen();
    void armTimeshiftEndWatchdog();
    // A channel switch leaves timeshift without a redraw.
    void clearTimeshift();
    const Channel* liveChannel() const;
    QCoro::Task<QList<StreamAlternative>> buildVodAlternatives(QString contentType, QString sourceId,
                                                               qint64 tmdbId);
    QCoro::Task<void> applySwitchedResult(StreamStartResult result);
    QCoro::Task<std::optional<QString>> resolveAlternativeStreamUrl(std::optional<QString> channelId,
                                                                    std::optional<QString> streamUrl);
    QCoro::Task<bool> askDialog(Dialog kind, QString message);
    QCoro::Task<void> initPlayer();

    void startProgressTracking();
    void tick();
    QCoro::Task<void> saveProgress(bool force);
    QCoro::Task<void> saveCompletedProgress();
    QCoro::Task<void> exitPage();
    QCoro::Task<void> exitWithCompletedProgress();
    QCoro::Task<void> tryRestorePosition();
    QCoro::Task<void> restoreWindow();
    std::optional<ProgressWrite> progressWrite(qint64 positionSeconds, qint64 durationSeconds,
                                               const QString& channelId, bool force) const;
    std::optional<QString> progressChannelId() const;

    QCoro::Task<void> refreshStats();
    QCoro::Task<void> resolveStatsSourceName();

    // The channel whose copies the quality button offers.
    std::optional<QString> qualityChannelId() const;
    void followQualityVariants();
    QCoro::Task<void> showOnDemandQualityPicker();
    QCoro::Task<void> openSubtitlePacks();
    QCoro::Task<void> showLiveQualityPicker();
    QCoro::Task<void> switchQualityVariant(QualityVariant variant);
    QCoro::Task<void> switchLiveQualityVariant(QualityVariant variant);
    QCoro::Task<void> persistInPlayerQualitySwitch(QualityVariant variant);
    // The other copies of `channelId` than `chosen`, with their addresses.
    QCoro::Task<QList<StreamAlternative>> qualityAlternatives(QList<QualityVariant> copies, QString chosen);
    QCoro::Task<QList<QualityVariant>> qualityVariantsOf(QString channelId);
    // Forgets what the engine said about the previous stream: badges,
    // picture size, tracks, audio parameters and the statistics rows.
    void clearStreamMedia();
    void showStreamBlockedNotice(const StreamStartResult& result);

    QCoro::Task<void> loadNextEpisodeTriggerPercent();
    void checkAutoPlayNext();
    void triggerNextEpisodePopup();
    void countdownStep();
    QCoro::Task<void> navigateToNextEpisode(bool watched);
    QCoro::Task<void> markCurrentEpisodeWatched();
    void pushSeriesTotal();
    QCoro::Task<void> loadSkipSegments();
    void checkSkipSegments();
    void setActiveSkipSegment(std::optional<SkipSegment> segment, bool dismissed = false);

    QCoro::Task<void> applyTrackPreferences();
    void onBufferGrow();
    void onQualityUpgrade(QualityLevel level);
    void onQualityDowngrade(QualityLevel level);
    void changeQualityLevel(QualityLevel level, bool upgrade);

    QCoro::Task<void> doTogglePlayback();
    QCoro::Task<void> doToggleFullScreen();
    void startHideTimer();
    void showCursor();
    void hideCursor();
    void setDragPosition(std::optional<double> ms);
    void setSeeking(bool seeking);
    void showStartFailureNotice();

    PlayerLaunch m_launch;
    QPointer<QObject> m_pendingSubtitlePacks;
    Dependencies m_deps;
    StreamOwner m_owner;
    bool m_started = false;
    bool m_disposed = false;

    std::unique_ptr<UnifiedPlayer> m_player;
    std::unique_ptr<AdaptiveBufferMonitor> m_bufferMonitor;
    std::unique_ptr<AdaptiveVideoMonitor> m_videoMonitor;
    QList<QMetaObject::Connection> m_engineSubscriptions;
    QMetaObject::Connection m_activeTrackSubscription;
    // Outlives the badges' freeze: the statistics panel shows the audio
    // parameters, which the engine may report only after the picture's size.
    QMetaObject::Connection m_audioParamsSubscription;
    QList<QMetaObject::Connection> m_mediaSubscriptions;

    QList<Channel> m_liveChannels;
    // Lives with the page only, never written anywhere.
    QHash<QString, std::optional<SourceXtreamCredentials>> m_credentialsCache;
    TimerHandle m_switchTimer;
    TimerHandle m_digitTimer;
    bool m_switchInProgress = false;
    std::optional<qsizetype> m_queuedTarget;
    bool m_channelListOpen = false;
    QString m_typedDigits;
    LiveChannelListModel* m_channelListModel = nullptr;

    TimerHandle m_liveWatchdog;
    TimerHandle m_recoveryTimer;
    TimerHandle m_liveBufferingTimer;
    TimerHandle m_afterSeekTimer;
    bool m_restartInProgress = false;
    int m_restartCount = 0;
    QList<QDateTime> m_recoveryRequests;
    std::optional<QDateTime> m_lastRestartAt;
    qint64 m_lastLivePositionMs = 0;
    std::optional<QDateTime> m_lastPositionChange;

    bool m_timeshiftActive = false;
    qint64 m_timeshiftOffsetMs = 0;
    qint64 m_programStartMs = 0;
    qint64 m_programEndMs = 0;
    TimerHandle m_timeshiftWatchdog;
    std::optional<SourceXtreamCredentials> m_timeshiftCredentials;
    std::optional<QString> m_catchupUrlMode;
    qsizetype m_liveIndex = 0;
    std::optional<QString> m_currentChannelId;
    std::optional<QString> m_streamUrlOverride;
    std::optional<QString> m_liveStreamUrl;
    std::optional<QString> m_sourceName;
    DeviceType m_deviceType = DeviceType::Desktop;
    QualityLevel m_qualityLevel = QualityLevel::High;
    BufferPlan m_bufferPlan;
    SubtitleStyle m_subtitleStyle;

    qint64 m_positionMs = 0;
    qint64 m_durationMs = 0;
    bool m_playing = false;
    bool m_buffering = false;
    bool m_seeking = false;
    bool m_opened = false;
    qint64 m_replayOffsetMs = 0;
    int m_seekGeneration = 0;
    std::optional<double> m_dragPositionMs;
    QList<UnifiedAudioTrack> m_audioTracks;
    QList<UnifiedSubtitleTrack> m_subtitleTracks;
    bool m_audioPreferenceApplied = false;
    bool m_subtitlePreferenceApplied = false;

    TimerHandle m_startFailureTimer;
    bool m_startFailureShown = false;
    bool m_exiting = false;
    bool m_playerDisposed = false;
    bool m_pausedByUser = false;
    bool m_windowClosing = false;

    bool m_resumeAttempted = false;
    TimerHandle m_saveTimer;
    TimerHandle m_progressTick;

    bool m_controlsVisible = true;
    bool m_pointerVisible = true;
    TimerHandle m_hideTimer;
    TimerHandle m_pointerTimer;
    double m_rate = 1.0;
    VideoScaleMode m_scaleMode = VideoScaleMode::Fit;
    bool m_fullScreen = false;
    bool m_statsVisible = false;
    int m_videoViewKey = 0;
    QStringList m_badges;
    bool m_badgesFrozen = false;
    UnifiedActiveTrack m_activeTracks;
    bool m_hasActiveTracks = false;
    UnifiedAudioParams m_audioParams;
    std::optional<int> m_videoWidth;
    std::optional<int> m_videoHeight;
    TimerHandle m_badgeTimer;

    TimerHandle m_statsTimer;
    int m_statsGeneration = 0;
    QList<PlayerStatsRow> m_statsRows;
    std::optional<QString> m_statsSourceName;
    // Set by a quality switch; none until then.
    std::optional<QString> m_qualityLabel;
    std::optional<QString> m_deviceLabel;

    std::optional<QString> m_qualityWatchedId;
    std::shared_ptr<void> m_qualityWatch;
    qsizetype m_qualityVariantCount = 0;
    // A switched copy's position, waiting for the copy to have opened.
    std::optional<qint64> m_carryPositionMs;

    int m_triggerPercent = 0;
    bool m_popupShown = false;
    bool m_autoPlayCancelled = false;
    int m_countdown = 0;
    TimerHandle m_countdownTimer;
    bool m_navigating = false;
    std::optional<SkipSegments> m_skipSegments;
    std::optional<SkipSegment> m_activeSegment;
    QSet<int> m_dismissedSegmentTypes;
    bool m_outroReached = false;

    Dialog m_dialog = Dialog::None;
    QString m_dialogMessage;
    bool m_dialogAnswer = false;
    std::shared_ptr<OneShotEvent> m_dialogClosed;
};

}  // namespace tavix
