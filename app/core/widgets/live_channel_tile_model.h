#pragma once

#include <QString>

#include "core/widgets/channel_card_model.h"

namespace tavix {

// What a live tile reads of its channel.
struct LiveTileFacts {
    // The programme on air, else "Live broadcast".
    QString programLine;
    // Elapsed share of the programme on air within 0..1; 0 without one.
    double progress = 0;
    // "3 qualities" for several variants, else the quality label; empty for
    // no pill.
    QString qualityPill;
    QString accessibleLabel;

    bool operator==(const LiveTileFacts&) const = default;

    static LiveTileFacts of(const Channel& channel, const QDateTime& now, const QString& language);
};

// The live channel tile of the vertical live lists: the poster card's keys,
// hold and 30 s redraw, plus the tile's programme line, progress and quality
// pill. Off the TV layout Select and Enter activate on key-down.
class LiveChannelTileModel : public ChannelCardModel {
    Q_OBJECT
    Q_PROPERTY(QString programLine READ programLine NOTIFY tileChanged)
    Q_PROPERTY(double progress READ progress NOTIFY tileChanged)
    Q_PROPERTY(QString qualityPill READ qualityPill NOTIFY tileChanged)
    Q_PROPERTY(QString tileLabel READ tileLabel NOTIFY tileChanged)
public:
    explicit LiveChannelTileModel(QObject* parent = nullptr);

    QString programLine() const { return m_tile.programLine; }
    double progress() const { return m_tile.progress; }
    QString qualityPill() const { return m_tile.qualityPill; }
    QString tileLabel() const { return m_tile.accessibleLabel; }

    Q_INVOKABLE bool handleTileKey(int key, int modifiers, bool pressed, bool autoRepeat);

Q_SIGNALS:
    void tileChanged();

private:
    void refreshTile();

    LiveTileFacts m_tile;
};

}  // namespace tavix
