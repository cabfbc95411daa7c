// The statistics panel of a player page: its 700 ms refresh from the engine
// and the name of the source playing.

#include <QPointer>
#include <QSysInfo>

#include "base/async/spawn.h"
#include "core/player/player_config.h"
#include "core/player/player_session.h"

namespace tavix {

void PlayerSession::toggleStats() {
    if (!mounted())
        return;
    m_statsVisible = !m_statsVisible;
    Q_EMIT overlayChanged();
    if (!m_statsVisible) {
        m_statsTimer.cancel();
        // Refreshes still under way drop what they read.
        ++m_statsGeneration;
        return;
    }
    spawn(resolveStatsSourceName(), QStringLiteral("player stats source"));
    // The first refresh runs at once, since the timer below first fires a full interval later. The
    // source name is looked up apart from it, and the next refresh to finish after the name is
    // known shows it.
    spawn(refreshStats(), QStringLiteral("player stats"));
    m_statsTimer.cancel();
    m_statsTimer = m_deps.clock->every(kStatsRefreshInterval,
                                       [this] { spawn(refreshStats(), QStringLiteral("player stats")); });
    showControlsAndResetTimer();
}

// The view gets each row as a map with key and value, in the order buildRows gave them.
QVariantList PlayerSession::statsRowsForView() const {
    QVariantList list;
    list.reserve(m_statsRows.size());
    for (const auto& [key, value] : m_statsRows)
        list.append(QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
    return list;
}

QCoro::Task<void> PlayerSession::refreshStats() {
    QPointer<PlayerSession> self(this);
    // Taken at the start and compared after the waits: if the panel is hidden and shown again
    // meanwhile, m_statsVisible is true once more, but the generation has moved on and this older
    // refresh is dropped.
    const int generation = m_statsGeneration;
    if (!mounted() || m_playerDisposed || !m_player)
        co_return;
    // The engine object stays alive while these reads run, even when the
    // page hands it over meanwhile.
    QPointer<UnifiedPlayer> engine = m_player.get();
    const auto stale = [&] {
        return !self || !self->mounted() || !m_statsVisible || m_statsGeneration != generation || !engine;
    };
    auto reading = PlayerConfig::readPlaybackDiagnosticsFromPlayer(*engine);
    const PlaybackDiagnostics diagnostics = co_await reading;
    if (stale())
        co_return;
    // All four reads are requested before the first is awaited, so they need not run one after the
    // other. The values go into a local input, which is why one staleness check after the last is
    // enough before members are read again.
    auto audioCodec = engine->getProperty(QStringLiteral("audio-codec-name"));
    auto fileFormat = engine->getProperty(QStringLiteral("file-format"));
    auto videoBitrate = engine->getProperty(QStringLiteral("video-bitrate"));
    auto audioBitrate = engine->getProperty(QStringLiteral("audio-bitrate"));
    PlayerStatsInput input;
    input.audioCodec = co_await audioCodec;
    input.fileFormat = co_await fileFormat;
    input.videoBitrate = co_await videoBitrate;
    input.audioBitrate = co_await audioBitrate;
    if (stale())
        co_return;
    input.sourceName = m_statsSourceName;
    input.qualityLabel = m_qualityLabel;
    input.diagnostics = diagnostics;
    input.videoWidth = m_videoWidth;
    input.videoHeight = m_videoHeight;
    input.audio = m_audioParams;
    // This platform gives the device no name of its own: the system's name
    // stands alone.
    if (!m_deviceLabel)
        m_deviceLabel = player_stats::deviceLabel(QString(), QSysInfo::prettyProductName());
    input.deviceLabel = m_deviceLabel;
    m_statsRows = player_stats::buildRows(input);
    Q_EMIT statsChanged();
}

// The name comes, in this order, from the one the session already has, one found earlier, or a
// lookup from channel to source id to name.
QCoro::Task<void> PlayerSession::resolveStatsSourceName() {
    QPointer<PlayerSession> self(this);
    if (m_sourceName) {
        // Compared first so that reopening the panel with the same name sends no signal.
        if (m_sourceName != m_statsSourceName) {
            m_statsSourceName = m_sourceName;
            Q_EMIT statsChanged();
        }
        co_return;
    }
    if (m_statsSourceName)
        co_return;
    // A switch to another copy of the channel sets m_currentChannelId, and that copy can belong to
    // another source, so it goes before the channel the page was launched with.
    const std::optional<QString> channelId = m_currentChannelId ? m_currentChannelId : m_launch.channelId;
    if (!channelId)
        co_return;
    // A failed lookup leaves m_statsSourceName unset, so the next opening of the panel tries
    // again.
    try {
        auto identifying = m_deps.identity(*channelId);
        const QJsonObject identity = co_await identifying;
        if (!self || !self->mounted())
            co_return;
        const QString sourceId = identity.value(QStringLiteral("source_id")).toString();
        if (sourceId.isEmpty())
            co_return;
        auto naming = m_deps.sourceName(sourceId);
        const std::optional<QString> name = co_await naming;
        if (!self || !self->mounted() || !name)
            co_return;
        m_statsSourceName = name;
        Q_EMIT statsChanged();
    } catch (...) {
        // No source row.
    }
}

}  // namespace tavix
