#pragma once

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/player/player_tracks.h"
#include "core/player/property_list.h"
#include "core/player/subtitle_overlay_style.h"
#include "core/player/subtitle_style.h"

namespace tavix {

// The engine-neutral player through which the player screen and the subtitle
// appearance dialog drive playback; no screen touches the engine's own types.
//
// Operations complete asynchronously and never fail towards the caller: engine
// errors arrive on errorStream. The ten streams are signals (any number of
// listeners); the "distinct" ones repeat no value equal to the one before.
// Everything is called and delivered on the user-interface thread.
//
// The video view is the QML element VideoView of the Tavix module, given the
// player, a fit and a key; QML binds the properties below.
class UnifiedPlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingStream)
    Q_PROPERTY(QString subtitleText READ subtitleText NOTIFY subtitleTextChanged)
    Q_PROPERTY(QVariantMap subtitleOverlay READ subtitleOverlayMap NOTIFY subtitleStyleChanged)
    Q_PROPERTY(QSize videoDisplaySize READ videoDisplaySize NOTIFY videoDisplaySizeChanged)

public:
    using HttpHeaders = QHash<QString, QString>;

    explicit UnifiedPlayer(QObject* parent = nullptr);
    ~UnifiedPlayer() override;

    // The player behind a QObject handed through QML; null for anything else.
    // Matches by class name, so it also finds a player made by another binary
    // that links its own copy of this code (the e2e tests load the QML module).
    static UnifiedPlayer* from(QObject* object);

    // Opens `url` as the only media with `httpHeaders` on every request for it
    // and plays at once; completes when the request is issued.
    virtual QCoro::Task<> open(QString url, HttpHeaders httpHeaders = {}) = 0;
    virtual QCoro::Task<> playOrPause() = 0;
    virtual QCoro::Task<> seek(qint64 positionMs) = 0;
    virtual QCoro::Task<> setRate(double rate) = 0;
    // Unloads the media; the player stays usable for a later open().
    virtual QCoro::Task<> stop() = 0;
    // Stops, drops the style's listeners, releases the engine. Nothing may be
    // called afterwards.
    virtual QCoro::Task<> dispose() = 0;
    // Selects the listed track with the same id; nothing when none matches.
    virtual QCoro::Task<> setAudioTrack(UnifiedAudioTrack track) = 0;
    // "no" turns subtitles off, "auto" lets the engine choose, other ids select
    // the listed track with that id (nothing when none matches).
    virtual QCoro::Task<> setSubtitleTrack(UnifiedSubtitleTrack track) = 0;
    // Adds and selects an external subtitle track.
    virtual QCoro::Task<> loadExternalSubtitle(QString path, std::optional<QString> language = std::nullopt,
                                               std::optional<QString> title = std::nullopt) = 0;
    // Writes every entry in order, waiting for each; a refused entry is skipped.
    virtual QCoro::Task<> applyConfiguration(PropertyList properties) = 0;
    // The property's value as text; absent when it cannot be read.
    virtual QCoro::Task<std::optional<QString>> getProperty(QString name) = 0;

    // The current subtitle style; the video view's overlay follows it.
    SubtitleStyle subtitleStyle() const { return m_subtitleStyle; }
    void publishSubtitleStyle(const SubtitleStyle& style);

    bool isPlaying() const { return m_playing; }
    QString subtitleText() const { return m_subtitleText; }
    SubtitleOverlayStyle subtitleOverlay() const { return SubtitleOverlayStyle::from(m_subtitleStyle); }
    QVariantMap subtitleOverlayMap() const { return subtitleOverlay().toVariantMap(); }
    // The picture's display size (aspect applied); empty while unknown.
    QSize videoDisplaySize() const { return m_videoDisplaySize; }

Q_SIGNALS:
    void positionStream(qint64 positionMs);
    void durationStream(qint64 durationMs);
    void playingStream(bool playing);
    void bufferingStream(bool buffering);
    void tracksStream(const tavix::UnifiedTracks& tracks);
    void errorStream(const QString& message);
    void widthStream(std::optional<int> width);
    void heightStream(std::optional<int> height);
    void audioParamsStream(const tavix::UnifiedAudioParams& params);
    void activeTrackStream(const tavix::UnifiedActiveTrack& active);

    void subtitleTextChanged(const QString& text);
    void subtitleStyleChanged();
    void videoDisplaySizeChanged(const QSize& size);

protected:
    // Emit on the streams, dropping repeats where the stream is distinct.
    void publishPosition(qint64 positionMs);
    void publishDuration(qint64 durationMs);
    void publishPlaying(bool playing);
    void publishBuffering(bool buffering);
    void publishWidth(std::optional<int> width);
    void publishHeight(std::optional<int> height);
    void publishSubtitleText(const QString& text);
    void publishVideoDisplaySize(const QSize& size);
    // Drops the listeners of the style (dispose).
    void releaseSubtitleStyle();
    // A new address starts with an unknown length and picture size: they
    // are published even when they equal those of the address before it
    // (the session has forgotten them, and the engine may never report
    // them unavailable in between).
    void forgetPublishedStream();

private:
    SubtitleStyle m_subtitleStyle;
    bool m_styleReleased = false;
    std::optional<qint64> m_position;
    std::optional<qint64> m_duration;
    bool m_playing = false;
    std::optional<bool> m_buffering;
    std::optional<std::optional<int>> m_width;
    std::optional<std::optional<int>> m_height;
    QString m_subtitleText;
    QSize m_videoDisplaySize;
};

}  // namespace tavix
