/*
 * Remembers the last value sent on each stream of a player and emits a signal only when a new
 * value differs, so that an engine may report as often as it likes. Each publish function stores
 * first and emits second, which lets a listener that reads the property back see the new value.
 * The subtitle style is the exception: it is announced on each publish until it is released.
 */
#include "core/player/unified_player.h"

namespace tavix {

UnifiedPlayer::UnifiedPlayer(QObject* parent) : QObject(parent) {
    qRegisterMetaType<UnifiedTracks>();
    qRegisterMetaType<UnifiedActiveTrack>();
    qRegisterMetaType<UnifiedAudioParams>();
    qRegisterMetaType<std::optional<int>>();
}

UnifiedPlayer::~UnifiedPlayer() = default;

// The cast goes through void*, so it is valid only because qt_metacast returns a pointer already
// adjusted to UnifiedPlayer, or null when the class name is not in the object's inheritance chain.
UnifiedPlayer* UnifiedPlayer::from(QObject* object) {
    if (!object)
        return nullptr;
    return static_cast<UnifiedPlayer*>(object->qt_metacast("tavix::UnifiedPlayer"));
}

void UnifiedPlayer::publishSubtitleStyle(const SubtitleStyle& style) {
    if (m_styleReleased)
        return;
    m_subtitleStyle = style;
    Q_EMIT subtitleStyleChanged();
}

// The flag is never cleared, so later styles are dropped for good; the disconnect removes the
// receivers already attached, whoever they are.
void UnifiedPlayer::releaseSubtitleStyle() {
    m_styleReleased = true;
    disconnect(this, &UnifiedPlayer::subtitleStyleChanged, nullptr, nullptr);
}

// m_position starts unset, so a first position of 0 is still emitted.
void UnifiedPlayer::publishPosition(qint64 positionMs) {
    if (m_position == positionMs)
        return;
    m_position = positionMs;
    Q_EMIT positionStream(positionMs);
}

// Emits nothing itself. After a 1920 wide stream, the next width of 1920 compares against an unset
// value and is emitted again.
void UnifiedPlayer::forgetPublishedStream() {
    m_duration.reset();
    m_width.reset();
    m_height.reset();
}

void UnifiedPlayer::publishDuration(qint64 durationMs) {
    if (m_duration == durationMs)
        return;
    m_duration = durationMs;
    Q_EMIT durationStream(durationMs);
}

// Unlike buffering, this state starts as false rather than unset, so a first report of false emits
// nothing.
void UnifiedPlayer::publishPlaying(bool playing) {
    if (m_playing == playing)
        return;
    m_playing = playing;
    Q_EMIT playingStream(playing);
}

void UnifiedPlayer::publishBuffering(bool buffering) {
    if (m_buffering == buffering)
        return;
    m_buffering = buffering;
    Q_EMIT bufferingStream(buffering);
}

// The outer optional tells whether anything was published, the inner one whether the width is
// known. An unknown width is therefore emitted once as a value of its own, then dropped while it
// repeats.
void UnifiedPlayer::publishWidth(std::optional<int> width) {
    if (m_width && *m_width == width)
        return;
    m_width = width;
    Q_EMIT widthStream(width);
}

void UnifiedPlayer::publishHeight(std::optional<int> height) {
    if (m_height && *m_height == height)
        return;
    m_height = height;
    Q_EMIT heightStream(height);
}

void UnifiedPlayer::publishSubtitleText(const QString& text) {
    if (m_subtitleText == text)
        return;
    m_subtitleText = text;
    Q_EMIT subtitleTextChanged(text);
}

void UnifiedPlayer::publishVideoDisplaySize(const QSize& size) {
    if (m_videoDisplaySize == size)
        return;
    m_videoDisplaySize = size;
    Q_EMIT videoDisplaySizeChanged(size);
}

}  // namespace tavix
