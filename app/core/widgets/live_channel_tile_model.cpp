/*
 * Adds a live tile's own facts to the poster card model. Signals of the base class lead to
 * refreshTile(), which rebuilds the facts from the current channel, clock and language and emits
 * tileChanged only when they differ from the last ones.
 */
#include "core/widgets/live_channel_tile_model.h"

#include <QCoreApplication>
#include <algorithm>

#include "base/time/clock.h"

namespace tavix {

LiveTileFacts LiveTileFacts::of(const Channel& channel, const QDateTime& now, const QString& language) {
    LiveTileFacts facts;
    facts.programLine = channel.currentProgramTitle().value_or(qtTrId("player_live_broadcast"));
    // A reported progress of 1.2 becomes 1.0, and a missing one becomes 0.
    facts.progress = std::clamp(channel.currentProgramProgress(now).value_or(0.0), 0.0, 1.0);
    if (channel.qualityVariantCount() > 1) {
        //% "%1 qualities"
        facts.qualityPill = qtTrId("live_tile_qualities").arg(channel.qualityVariantCount());
    } else if (channel.quality()) {
        facts.qualityPill = channel.quality()->trimmed();
    }
    facts.accessibleLabel = channel.localizedTitle(language) + QStringLiteral(", ") + facts.programLine;
    return facts;
}

LiveChannelTileModel::LiveChannelTileModel(QObject* parent) : ChannelCardModel(parent) {
    // The card recomputes on every input change and on its 30 s tick.
    connect(this, &ChannelCardModel::factsChanged, this, &LiveChannelTileModel::refreshTile);
    // The tile reads the channel and language itself, so it follows these signals too; repeated
    // calls for one change stop at the comparison in refreshTile().
    connect(this, &ChannelCardModel::channelChanged, this, &LiveChannelTileModel::refreshTile);
    connect(this, &ChannelCardModel::inputsChanged, this, &LiveChannelTileModel::refreshTile);
}

void LiveChannelTileModel::refreshTile() {
    LiveTileFacts next;
    if (channelRecord()) {
        const QObject* clockObject = clock();
        const std::shared_ptr<Clock> now = clockObject ? ClockObject::clockOf(clockObject) : nullptr;
        next = LiveTileFacts::of(*channelRecord(), (now ? now : systemClock())->now(), language());
    }
    if (next == m_tile)
        return;
    m_tile = next;
    Q_EMIT tileChanged();
}

bool LiveChannelTileModel::handleTileKey(int key, int modifiers, bool pressed, bool autoRepeat) {
    // A held key repeats its press event, so repeats are excluded to keep this branch to one tap
    // per press; they go to handleKey() instead, as key-up does.
    if (!tvLayout() && pressed && !autoRepeat && isActivationKey(key, modifiers)) {
        Q_EMIT tapped();
        return true;
    }
    return handleKey(key, modifiers, pressed, autoRepeat);
}

}  // namespace tavix
