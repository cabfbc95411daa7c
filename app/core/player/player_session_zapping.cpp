// Zapping through a live list: the page's keys, typed channel numbers, the
// debounced switch and the switch itself with its admission.

#include <QPointer>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "core/player/player_session.h"
#include "core/player/player_texts.h"

namespace tavix {

namespace {

// An empty address counts as none, so callers need a single test.
std::optional<QString> zapNonEmpty(const std::optional<QString>& text) {
    if (text && !text->isEmpty())
        return text;
    return std::nullopt;
}

}  // namespace

PlayerPlaybackKind PlayerSession::playbackKindValue() const {
    if (!m_launch.isLive)
        return PlayerPlaybackKind::OnDemand;
    return hasChannelList() ? PlayerPlaybackKind::LiveWithList : PlayerPlaybackKind::Live;
}

bool PlayerSession::handleKey(int key, bool autoRepeat) {
    // Holding a key never repeats its action.
    if (autoRepeat || !m_started || m_disposed)
        return false;
    const PlayerKey kind = classifyPlayerKey(key);
    const PlayerKeyDecision decision =
        decidePlayerKey(playbackKindValue(), m_controlsVisible, m_channelListOpen, kind);
    // Signed, and added before the remainder, so stepping back from the first channel wraps: with
    // 5 channels, (0 - 1 + 5) % 5 = 4, and forward from 4 gives 0.
    const auto count = static_cast<qsizetype>(m_liveChannels.size());
    switch (decision.action) {
        case PlayerKeyAction::None:
            break;
        case PlayerKeyAction::ToggleChannelList:
            toggleChannelList();
            break;
        case PlayerKeyAction::EnterDigit:
            // A key without a digit becomes an empty string, which the handler ignores.
            handleLiveNumberPadDigit(digitFromKey(key).value_or(QString()));
            break;
        case PlayerKeyAction::PreviousChannel:
            switchToChannel(static_cast<int>((m_liveIndex - 1 + count) % count));
            break;
        case PlayerKeyAction::NextChannel:
            switchToChannel(static_cast<int>((m_liveIndex + 1) % count));
            break;
        case PlayerKeyAction::StepBack:
        case PlayerKeyAction::StepForward:
            // On a live stream these keys do not seek; they just bring up the controls.
            if (onDemand())
                seekRelative(decision.action == PlayerKeyAction::StepBack ? -10 : 10);
            showControlsAndResetTimer();
            break;
        case PlayerKeyAction::TogglePlayback:
            togglePlayback();
            break;
        case PlayerKeyAction::Back:
            handleBack();
            break;
        case PlayerKeyAction::ShowControls:
            showControlsAndResetTimer();
            break;
    }
    return decision.handled;
}

// Each digit restarts the wait, so the number is taken when typing pauses: 1 and 2 in quick
// succession commit 12, not two channels.
void PlayerSession::handleLiveNumberPadDigit(const QString& digit) {
    if (digit.isEmpty())
        return;
    m_typedDigits += digit;
    m_digitTimer.cancel();
    showControlsAndResetTimer();
    Q_EMIT zappingChanged();
    m_digitTimer = m_deps.clock->singleShot(kDigitCommitAfter, [this] { commitTypedDigits(); });
}

void PlayerSession::commitTypedDigits() {
    // A run too long for a number does not parse and is dropped like any
    // other number outside the list.
    bool parsed = false;
    const qlonglong number = m_typedDigits.toLongLong(&parsed);
    m_typedDigits.clear();
    if (!mounted())
        return;
    Q_EMIT zappingChanged();
    // Typed numbers start at 1, list indexes at 0: 12 selects index 11, and 0 is dropped.
    if (parsed && number >= 1 && number <= m_liveChannels.size())
        switchToChannel(static_cast<int>(number - 1));
}

// Each call replaces the one still waiting, so a burst of presses leads to a single switch, to the
// last target. Its range is checked later, in performLiveChannelSwitch.
void PlayerSession::switchToChannel(int index) {
    if (!mounted() || !hasChannelList())
        return;
    m_switchTimer.cancel();
    m_switchTimer = m_deps.clock->singleShot(kSwitchDebounce, [this, index] {
        spawn(performLiveChannelSwitch(index), QStringLiteral("live channel switch"));
    });
}

void PlayerSession::toggleChannelList() {
    if (!mounted() || !hasChannelList())
        return;
    m_channelListOpen = !m_channelListOpen;
    // Opening the list takes the controls away at once, so their hide timer has nothing left to
    // do.
    if (m_channelListOpen) {
        m_hideTimer.cancel();
        if (m_controlsVisible) {
            m_controlsVisible = false;
            Q_EMIT overlayChanged();
        }
    }
    Q_EMIT zappingChanged();
    // Focus is asked back after zappingChanged, so the view hears of the closing first.
    if (!m_channelListOpen)
        Q_EMIT pageFocusRequested();
}

void PlayerSession::closeChannelList() {
    // performLiveChannelSwitch calls this whether or not the list is open; without the check each
    // switch would pull the focus back to the page.
    if (!m_channelListOpen)
        return;
    m_channelListOpen = false;
    Q_EMIT zappingChanged();
    Q_EMIT pageFocusRequested();
}

// Restores the registration that performLiveChannelSwitch gave up with stopStream before its
// request was refused or the viewer declined.
void PlayerSession::registerAgainWithoutWaiting(const QString& channelId,
                                                const std::optional<QString>& sourceId,
                                                const QString& deviceName, const QString& profileId) {
    // The copy keeps playing whatever the answer; its registration is best effort.
    spawn(
        [](std::shared_ptr<StreamConcurrencyService> service, StreamOwner owner, QString channel,
           QString device, QString profile, std::optional<QString> source) -> QCoro::Task<void> {
            // The lambda takes everything as parameters and captures nothing: parameters are kept
            // in the coroutine's frame, while captures would be gone with the closure once this
            // resumes.
            auto starting = service->startStream(owner, channel, device, profile,
                                                 {.forceExternal = true, .sourceId = source});
            co_await starting;
        }(m_deps.streams, m_owner, channelId, deviceName, profileId, sourceId),
        QStringLiteral("registration of the copy still playing"));
}

void PlayerSession::showStreamBlockedNotice(const StreamStartResult& result) {
    if (m_deps.showNotice)
        m_deps.showNotice(SnackBarMessage{
            .text =
                streamBlockedMessage(result.activeDeviceName, result.activeProfileName, result.noSourceFree),
            .actionLabel = {},
            .action = {}});
}

// Gives up the old registration, asks for the new channel, and moves the index and the player only
// once admission is granted. After each wait the page is checked again before members are used.
QCoro::Task<void> PlayerSession::performLiveChannelSwitch(qsizetype target) {
    if (target < 0 || target >= m_liveChannels.size() || target == m_liveIndex || !mounted())
        co_return;
    if (m_switchInProgress) {
        // A request during a running switch is not started; the slot holds the latest target,
        // which is taken up after the hold at the end.
        m_queuedTarget = target;
        co_return;
    }
    QPointer<PlayerSession> self(this);
    // Copied so that the service outlives the waits below even if the session does not.
    const std::shared_ptr<StreamConcurrencyService> service = m_deps.streams;
    const StreamOwner owner = m_owner;
    m_switchInProgress = true;
    m_queuedTarget.reset();
    Q_EMIT zappingChanged();

    auto stopping = service->stopStream(owner);
    co_await stopping;
    if (!self || !mounted())
        co_return;
    // Copies, not references, as the list may change during the waits. The previous channel is
    // needed to register it again if the switch does not go through.
    const Channel channel = m_liveChannels.at(target);
    const Channel previous = m_liveChannels.at(m_liveIndex);
    const QString deviceName;  // this platform names no device
    auto asking = liveProfileId();
    const QString profileId = co_await asking;
    if (!self || !mounted())
        co_return;
    auto building = buildLiveAlternatives(channel);
    const QList<StreamAlternative> alternatives = co_await building;
    if (!self || !mounted())
        co_return;
    auto reading = xtreamCredsFor(channel.sourceId());
    const auto credentials = co_await reading;
    if (!self || !mounted())
        co_return;

    auto starting = service->startStream(
        owner, channel.id(), deviceName, profileId,
        {.alternatives = alternatives, .sourceId = channel.sourceId(), .xtreamCredentials = credentials});
    StreamStartResult result = co_await starting;
    if (!self || !mounted())
        co_return;

    bool movedToFreeCopy = false;
    if (!result.allowed && result.externalInUse) {
        // With the source in use elsewhere, a free copy of the channel is tried first; the viewer
        // is asked only when none is found or that copy is refused too.
        auto finding = service->findFreeExternalAlternative(alternatives, credentialsLookup());
        const std::optional<StreamAlternative> free = co_await finding;
        if (!self || !mounted())
            co_return;
        if (free) {
            auto forcing = service->startStream(owner, free->channelId, deviceName, profileId,
                                                {.forceExternal = true, .sourceId = free->sourceId});
            const StreamStartResult forced = co_await forcing;
            if (!self || !mounted())
                co_return;
            if (forced.allowed) {
                // The result is rewritten as a switch to the copy, so the code after admission
                // handles it like one the service chose itself.
                result = StreamStartResult{.allowed = true,
                                           .switched = true,
                                           .streamUrl = zapNonEmpty(free->streamUrl),
                                           .channelId = free->channelId,
                                           .sourceId = free->sourceId};
                movedToFreeCopy = true;
            }
        }
        if (!movedToFreeCopy) {
            auto asking2 = askDialog(Dialog::ExternalUse, player_texts::connectionsText());
            const bool go = co_await asking2;
            if (!self || !mounted())
                co_return;
            if (!go) {
                m_switchInProgress = false;
                Q_EMIT zappingChanged();
                registerAgainWithoutWaiting(previous.id(), previous.sourceId(), deviceName, profileId);
                co_return;
            }
            // The viewer has agreed: cached findings are cleared and the request is repeated with
            // forceExternal.
            service->clearExternalUseCache();
            auto confirming = service->startStream(
                owner, channel.id(), deviceName, profileId,
                {.alternatives = alternatives, .forceExternal = true, .sourceId = channel.sourceId()});
            result = co_await confirming;
            if (!self || !mounted())
                co_return;
        }
    }

    if (!result.allowed) {
        m_switchInProgress = false;
        Q_EMIT zappingChanged();
        showStreamBlockedNotice(result);
        registerAgainWithoutWaiting(previous.id(), previous.sourceId(), deviceName, profileId);
        co_return;
    }

    // From here liveChannel() means the new channel, which loadLiveTimeshiftCredentials relies on
    // further down.
    m_liveIndex = target;
    ++m_videoViewKey;
    Q_EMIT overlayChanged();
    Q_EMIT zappingChanged();
    followQualityVariants();
    if (m_deps.updateLiveIndex)
        m_deps.updateLiveIndex(static_cast<int>(target));

    // A free copy found here is used even when its stored address is empty:
    // its own catalogue row then gives the address, never the full source's.
    if (result.switched && (zapNonEmpty(result.streamUrl) || movedToFreeCopy)) {
        auto moving = applyLiveSourceSwitch(result.channelId);
        co_await moving;
        if (!self || !mounted())
            co_return;
        // An empty address leaves the override unset while m_currentChannelId still names the
        // copy.
        m_streamUrlOverride = zapNonEmpty(result.streamUrl);
        m_currentChannelId = result.channelId;
    } else {
        // The channel's own stream is played, so a copy left from an earlier switch must not carry
        // over.
        m_streamUrlOverride.reset();
        m_currentChannelId.reset();
    }

    // Done before the new stream opens, so the old programme's end timer cannot call returnToLive
    // on the new channel.
    clearTimeshift();
    auto opening = initLiveStream();
    co_await opening;
    if (!self || !mounted())
        co_return;
    spawn(loadLiveTimeshiftCredentials(), QStringLiteral("live timeshift capability"));
    Q_EMIT timeshiftChanged();
    showControlsAndResetTimer();
    closeChannelList();

    // m_switchInProgress stays set through this hold, so requests arriving right after a switch
    // are queued, not run at once.
    auto holding = m_deps.clock->sleep(kSwitchHold);
    co_await holding;
    if (!self || !mounted())
        co_return;
    // Has to be cleared before the queued switch is spawned, which would otherwise queue itself
    // again.
    m_switchInProgress = false;
    Q_EMIT zappingChanged();
    if (m_queuedTarget) {
        const qsizetype queued = *std::exchange(m_queuedTarget, std::nullopt);
        if (queued != m_liveIndex)
            spawn(performLiveChannelSwitch(queued), QStringLiteral("live channel switch"));
    }
}

}  // namespace tavix
