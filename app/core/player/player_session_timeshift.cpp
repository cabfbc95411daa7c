// Timeshift: watching the programme on air from an earlier point through the
// provider's catch-up stream, and back to the live stream.

#include <QPointer>
#include <cmath>
#include <exception>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "base/state/providers.h"
#include "core/player/player_session.h"
#include "core/player/player_texts.h"
#include "core/xtream/xtream_client.h"

namespace tavix {

namespace {

void timeshiftLine(const QString& text) {
    diag("LiveTv") << redactSecrets(text);
}

}  // namespace

// The pointer leads into m_liveChannels and holds only while that list is unchanged, so it must
// not be kept across a co_await. Null covers a missing list and an index outside it.
const Channel* PlayerSession::liveChannel() const {
    if (!hasChannelList() || m_liveIndex < 0 || m_liveIndex >= m_liveChannels.size())
        return nullptr;
    return &m_liveChannels.at(m_liveIndex);
}

// Credentials and mode arrive late from loadLiveTimeshiftCredentials, so this answers false until
// that lookup has ended. The programme is needed because offsets are counted from its start.
bool PlayerSession::isTimeshiftCapable() const {
    const Channel* channel = liveChannel();
    return channel && m_timeshiftCredentials && m_catchupUrlMode && channel->tvArchive() &&
           channel->xtreamId() && channel->epg() && channel->epg()->currentProgram();
}

QCoro::Task<void> PlayerSession::loadLiveTimeshiftCredentials() {
    if (!mounted())
        co_return;
    // A channel without catch-up never inherits the previous one's.
    m_timeshiftCredentials.reset();
    m_catchupUrlMode.reset();
    const Channel* channel = liveChannel();
    if (!channel || !channel->tvArchive() || !channel->xtreamId() || !m_deps.source)
        co_return;
    // Copied before the first suspension, since channel points into a list that may change while
    // this waits.
    const QString sourceId = channel->sourceId();
    QPointer<PlayerSession> self(this);
    std::optional<Source> source;
    try {
        auto finding = m_deps.source(sourceId);
        source = co_await finding;
    } catch (...) {
        co_return;
    }
    if (!self || !mounted() || !source || !source->isXtream() || !source->catchupUrlMode())
        co_return;
    const QString mode = *source->catchupUrlMode();
    std::optional<SourceXtreamCredentials> credentials;
    // A cached entry without credentials counts as a miss and is read again, so an empty answer
    // does not stick.
    if (const auto cached = m_credentialsCache.constFind(sourceId);
        cached != m_credentialsCache.cend() && cached->has_value()) {
        credentials = *cached;
    } else {
        try {
            auto reading = m_deps.credentials(sourceId);
            credentials = co_await reading;
        } catch (...) {
            timeshiftLine(QStringLiteral("getXtreamCredentials failed for ") + sourceId +
                          QStringLiteral(": ") + describeError(std::current_exception()));
            co_return;
        }
        if (!self)
            co_return;
        m_credentialsCache.insert(sourceId, credentials);
    }
    if (!mounted())
        co_return;
    m_timeshiftCredentials = credentials;
    m_catchupUrlMode = mode;
    Q_EMIT timeshiftChanged();
}

// While shifted, the bounds saved on entry count, not the guide's: once the guide moves on to the
// next programme, the one being watched keeps its length.
double PlayerSession::currentProgramDurationMs() const {
    if (m_timeshiftActive)
        return static_cast<double>(m_programEndMs - m_programStartMs);
    const Channel* channel = liveChannel();
    if (!channel || !channel->epg() || !channel->epg()->currentProgram())
        return 0;
    const EpgProgram& program = *channel->epg()->currentProgram();
    return static_cast<double>(program.endTime().toMSecsSinceEpoch() -
                               program.startTime().toMSecsSinceEpoch());
}

// The catch-up stream starts at the chosen offset and its own position counts from there, so the
// two are added: entered at 600000 ms with the engine at 15000, the result is 615000. Live, it is
// the time since the programme began, held at 0 if the clock is still before the start.
double PlayerSession::effectiveTimeshiftPositionMs() const {
    if (m_timeshiftActive)
        return static_cast<double>(m_timeshiftOffsetMs + m_lastLivePositionMs);
    const Channel* channel = liveChannel();
    if (!channel || !channel->epg() || !channel->epg()->currentProgram())
        return 0;
    const qint64 start = channel->epg()->currentProgram()->startTime().toMSecsSinceEpoch();
    return static_cast<double>(std::max<qint64>(0, m_deps.clock->nowMs() - start));
}

QString PlayerSession::timeshiftTimeText() const {
    return formatDuration(static_cast<qint64>(effectiveTimeshiftPositionMs())) + QStringLiteral(" / ") +
           formatDuration(static_cast<qint64>(currentProgramDurationMs()));
}

// startSeconds is epoch time, and a length below one minute is raised to one. An unknown mode is
// logged and gives no address, which doEnterTimeshift turns into a notice.
std::optional<QString> PlayerSession::buildTimeshiftUrl(qint64 minutes, qint64 startSeconds) const {
    const Channel* channel = liveChannel();
    if (!channel || !m_timeshiftCredentials || !m_catchupUrlMode || !channel->xtreamId())
        return std::nullopt;
    const XtreamClient client(m_timeshiftCredentials->xtreamHost, m_timeshiftCredentials->xtreamUsername,
                              m_timeshiftCredentials->xtreamPassword, nullptr, m_deps.clock);
    const QString streamId = QString::number(*channel->xtreamId());
    const qint64 duration = std::max<qint64>(1, minutes);
    if (*m_catchupUrlMode == QLatin1String("xtream_path"))
        return client.timeshiftURL(streamId, duration, startSeconds);
    if (*m_catchupUrlMode == QLatin1String("streaming_php"))
        return client.streamingTimeshiftURL(streamId, duration,
                                            QDateTime::fromSecsSinceEpoch(startSeconds).toLocalTime());
    timeshiftLine(QStringLiteral("unknown catchupUrlMode: ") + *m_catchupUrlMode);
    return std::nullopt;
}

QString PlayerSession::redactTimeshiftUrl(QString url, const SourceXtreamCredentials& credentials) {
    const QString redacted = QStringLiteral("[REDACTED]");
    // The password goes first because the user name may be part of it: with ab and ab12, replacing
    // ab first would leave 12 in the log.
    for (const QString& secret : {credentials.xtreamPassword, credentials.xtreamUsername}) {
        // Replacing an empty string would put the marker between all characters of the address.
        if (secret.isEmpty())
            continue;
        // The encoded form goes before the plain one: for a secret a%, encoded as a%25, replacing
        // the plain form first would leave 25 behind.
        url.replace(XtreamClient::encodeComponent(secret), redacted);
        url.replace(secret, redacted);
    }
    return url;
}

void PlayerSession::enterTimeshift(double offsetMs) {
    // std::llround has no defined result for NaN or infinity.
    if (!std::isfinite(offsetMs))
        return;
    spawn(doEnterTimeshift(std::llround(offsetMs)), QStringLiteral("live timeshift"));
}

QCoro::Task<void> PlayerSession::doEnterTimeshift(qint64 offsetMs) {
    if (m_playerDisposed || !mounted() || !isTimeshiftCapable())
        co_return;
    qint64 programStart = m_programStartMs;
    qint64 programEnd = m_programEndMs;
    // Already shifted, the saved bounds stay, so a step keeps to the same programme even after the
    // guide has moved on; the guide is read just on first entry.
    if (!m_timeshiftActive) {
        const EpgProgram& program = *liveChannel()->epg()->currentProgram();
        programStart = program.startTime().toMSecsSinceEpoch();
        programEnd = program.endTime().toMSecsSinceEpoch();
    }
    const qint64 startSeconds = programStart / 1000 + offsetMs / 1000;
    // The stream is asked to run from the offset to the programme's end, in minutes rounded up: a
    // 3600 s programme entered at 630000 ms leaves 2970 s, and (2970 + 59) / 60 = 50. A start at
    // or past the end gives 0 or less, which the clamp lifts to 1.
    const qint64 remaining = programEnd / 1000 - startSeconds;
    const qint64 minutes =
        std::clamp<qint64>(remaining > 0 ? (remaining + 59) / 60 : remaining / 60, 1, kTimeshiftMaxMinutes);
    const std::optional<QString> url = buildTimeshiftUrl(minutes, startSeconds);
    if (!url) {
        if (m_deps.showNotice)
            m_deps.showNotice(SnackBarMessage{
                .text = player_texts::timeshiftUnavailable(), .actionLabel = {}, .action = {}});
        co_return;
    }
    timeshiftLine(QStringLiteral("entering timeshift at %1ms: ").arg(offsetMs) +
                  redactTimeshiftUrl(*url, *m_timeshiftCredentials));
    // The shifted state is set before the stream is reopened, so the view turns to timeshift at
    // once instead of after the stop and the pause.
    m_timeshiftActive = true;
    m_timeshiftOffsetMs = offsetMs;
    m_programStartMs = programStart;
    m_programEndMs = programEnd;
    Q_EMIT timeshiftChanged();
    armTimeshiftEndWatchdog();

    QPointer<PlayerSession> self(this);
    try {
        auto stopping = stopForReopen();
        if (!co_await stopping || !self)
            co_return;
        auto opening = m_player->open(*url, {});
        co_await opening;
    } catch (...) {
        timeshiftLine(QStringLiteral("enterTimeshift open failed: ") +
                      describeError(std::current_exception()));
    }
}

// Entering timeshift and returning to live both go through this stop and pause. A false result
// means the caller must not go on; self is tested first because the other checks read members. A
// stop that throws ends up in the caller's catch.
QCoro::Task<bool> PlayerSession::stopForReopen() {
    QPointer<PlayerSession> self(this);
    auto stopping = m_player->stop();
    co_await stopping;
    if (!self)
        co_return false;
    auto pausing = m_deps.clock->sleep(kTimeshiftReopenPause);
    co_await pausing;
    co_return self && !m_playerDisposed && mounted();
}

void PlayerSession::armTimeshiftEndWatchdog() {
    m_timeshiftWatchdog.cancel();
    // With the end 10 minutes ahead, the timer fires 10 minutes plus the grace from now. Once that
    // moment has passed, no timer is set.
    const qint64 delay = m_programEndMs - m_deps.clock->nowMs() + kTimeshiftEndGrace.count();
    if (delay <= 0)
        return;
    // The wall clock decides, not the playing position: however far behind,
    // the programme's end brings the live stream back.
    m_timeshiftWatchdog = m_deps.clock->singleShot(Clock::Duration{delay}, [this] {
        if (mounted() && m_timeshiftActive)
            returnToLive();
    });
}

void PlayerSession::returnToLive() {
    if (!m_timeshiftActive || m_playerDisposed || !mounted())
        return;
    spawn(doReturnToLive(), QStringLiteral("live return"));
}

QCoro::Task<void> PlayerSession::doReturnToLive() {
    if (!m_timeshiftActive || m_playerDisposed)
        co_return;
    timeshiftLine(QStringLiteral("returning to live"));
    m_timeshiftWatchdog.cancel();
    // Cleared before the first suspension, so a second return or a forward step during the
    // reopening finds nothing active and does nothing.
    m_timeshiftActive = false;
    m_timeshiftOffsetMs = 0;
    m_programStartMs = 0;
    m_programEndMs = 0;
    Q_EMIT timeshiftChanged();
    QPointer<PlayerSession> self(this);
    try {
        auto stopping = stopForReopen();
        if (!co_await stopping || !self)
            co_return;
        auto resolving = resolveLiveStreamUrl();
        const std::optional<QString> address = co_await resolving;
        if (!self || !address || m_playerDisposed)
            co_return;
        m_liveStreamUrl = address;
        auto opening = m_player->open(*address, {});
        co_await opening;
    } catch (...) {
        timeshiftLine(QStringLiteral("returnToLive open failed: ") + describeError(std::current_exception()));
    }
}

void PlayerSession::liveForward10s() {
    if (!m_timeshiftActive)
        return;
    const qint64 length = m_programEndMs - m_programStartMs;
    if (length <= 0)
        return;
    const qint64 next = m_timeshiftOffsetMs + kTimeshiftStepMs;
    // How far the broadcast has come into the programme: 20 minutes after the start of a 60 minute
    // one this is 1200000, and it stops at the full length. A step that would land within the
    // margin of it, or beyond, goes back to live instead of opening catch-up there.
    const qint64 liveEdge = std::clamp<qint64>(m_deps.clock->nowMs() - m_programStartMs, 0, length);
    if (next < liveEdge - kTimeshiftLiveEdgeMarginMs)
        spawn(doEnterTimeshift(next), QStringLiteral("live timeshift"));
    else
        returnToLive();
}

void PlayerSession::liveRewind10s() {
    if (!isTimeshiftCapable() || !m_timeshiftActive)
        return;
    // Held at 0, so rewinding stops at the programme's start.
    spawn(doEnterTimeshift(std::max<qint64>(0, m_timeshiftOffsetMs - kTimeshiftStepMs)),
          QStringLiteral("live timeshift"));
}

// Sends no signal; performLiveChannelSwitch does that itself after the new stream is opened.
void PlayerSession::clearTimeshift() {
    m_timeshiftWatchdog.cancel();
    m_timeshiftActive = false;
    m_timeshiftOffsetMs = 0;
    m_programStartMs = 0;
    m_programEndMs = 0;
}

}  // namespace tavix
