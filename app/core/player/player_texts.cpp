#include "core/player/player_texts.h"

#include <QCoreApplication>

namespace tavix::player_texts {

QString goBack() {
    //% "Go back"
    return qtTrId("player_go_back");
}

QString live() {
    //% "Live"
    return qtTrId("player_live");
}

QString liveBroadcast() {
    //% "Live broadcast"
    return qtTrId("player_live_broadcast");
}

QString changeQuality() {
    //% "Change quality"
    return qtTrId("player_change_quality");
}

QString statistics() {
    //% "Statistics"
    return qtTrId("player_statistics");
}

QString format() {
    //% "Format"
    return qtTrId("player_format");
}

QString fullScreen() {
    //% "Full Screen"
    return qtTrId("player_full_screen");
}

QString exitFullScreen() {
    //% "Exit Full Screen"
    return qtTrId("player_exit_full_screen");
}

QString backward10() {
    //% "Backward 10 seconds"
    return qtTrId("player_backward_10");
}

QString forward10() {
    //% "Forward 10 seconds"
    return qtTrId("player_forward_10");
}

QString seekBar(const QString& position, const QString& duration) {
    //% "Seek bar, %1 of %2"
    return qtTrId("player_seek_bar").arg(position, duration);
}

QString nextEpisode() {
    //% "Next Episode"
    return qtTrId("player_next_episode");
}

QString backToLive() {
    //% "Back to live"
    return qtTrId("player_back_to_live");
}

QString audioAndSubtitles() {
    //% "Audio & Subtitles"
    return qtTrId("player_audio_subtitles");
}

QString playbackSpeed() {
    //% "Playback speed"
    return qtTrId("player_playback_speed");
}

QString modeFit() {
    //% "Fit"
    return qtTrId("player_mode_fit");
}

QString modeFill() {
    //% "Fill"
    return qtTrId("player_mode_fill");
}

QString modeZoom() {
    //% "Zoom"
    return qtTrId("player_mode_zoom");
}

QString modeFixedHeight() {
    //% "Fixed Height"
    return qtTrId("player_mode_fixed_height");
}

QString modeFixedWidth() {
    //% "Fixed Width"
    return qtTrId("player_mode_fixed_width");
}

QString connectionsTitle() {
    //% "All connections in use"
    return qtTrId("player_connections_title");
}

QString connectionsText() {
    //% "All connections of your subscription are currently in use. Starting playback may interrupt another
    // session."
    return qtTrId("player_connections_text");
}

QString cancel() {
    //% "Cancel"
    return qtTrId("player_cancel");
}

QString continueAnyway() {
    //% "Continue"
    return qtTrId("player_continue");
}

QString unavailableTitle() {
    //% "Playback unavailable"
    return qtTrId("player_unavailable_title");
}

QString ok() {
    //% "OK"
    return qtTrId("player_ok");
}

QString noSourceFree() {
    //% "No stream available. All sources are currently in use."
    return qtTrId("player_no_source_free");
}

QString inUseByOn(const QString& profile, const QString& device) {
    //% "Source already in use by %1 on %2"
    return qtTrId("player_in_use_by_on").arg(profile, device);
}

QString inUseElsewhere() {
    //% "This content is already being played on another device. Please stop playback on the other device and
    // try again."
    return qtTrId("player_in_use_elsewhere");
}

QString inUseByOnAnotherDevice(const QString& profile) {
    //% "Source already in use by %1 on another device"
    return qtTrId("player_in_use_by_other_device").arg(profile);
}

QString startFailed() {
    //% "Unable to start replay playback"
    return qtTrId("player_start_failed");
}

QString timeshiftUnavailable() {
    //% "Timeshift is unavailable for this channel"
    return qtTrId("player_timeshift_unavailable");
}

QString streamUnstable() {
    //% "Stream unstable — your network may be too slow for this quality. Try a lower quality channel or check
    // your connection."
    const QString text = qtTrId("player_stream_unstable");
    // Without the translations an id comes back; the short sentence stands in.
    if (text == QLatin1String("player_stream_unstable"))
        return QStringLiteral("Stream unstable — network too slow for this quality");
    return text;
}

}  // namespace tavix::player_texts
