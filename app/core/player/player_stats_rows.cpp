/*
 * Turns the readings of a playing stream into the labelled rows of the statistics panel, in
 * display order. buildRows takes one filled input and leaves out rows whose reading is missing or
 * unusable, while dropped frames and HDR appear in any case. Small helpers decide what counts as
 * present and format bitrate and device. Nothing is kept between calls, so the caller replaces the
 * whole list at each refresh.
 */
#include "core/player/player_stats_rows.h"

namespace tavix::player_stats {

namespace {

bool filled(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

// Missing or unreadable text counts as 0, so formatBitrate can add a known bitrate to an unknown
// one.
double numberIn(const std::optional<QString>& text) {
    if (!text)
        return 0;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    return ok ? value : 0;
}

}  // namespace

// Takes bits per second: 4500000 for video and 128000 for audio give 4.628, shown as 4.6 Mb/s.
// With a sum of 0 or less there is no text and so no row.
std::optional<QString> formatBitrate(const std::optional<QString>& video,
                                     const std::optional<QString>& audio) {
    const double sum = numberIn(video) + numberIn(audio);
    if (sum <= 0)
        return std::nullopt;
    return QString::number(sum / 1'000'000.0, 'f', 1) + QStringLiteral(" Mb/s");
}

QString deviceLabel(const QString& deviceName, const QString& systemName) {
    if (deviceName.isEmpty())
        return systemName;
    return deviceName + QStringLiteral(" · ") + systemName;
}

QList<PlayerStatsRow> buildRows(const PlayerStatsInput& in) {
    const PlaybackDiagnostics& d = in.diagnostics;
    QList<PlayerStatsRow> rows;
    const auto add = [&](const QString& key, const QString& value) { rows.append({key, value}); };

    if (filled(in.sourceName))
        //% "Source"
        add(qtTrId("player_stats_source"), *in.sourceName);
    if (filled(in.qualityLabel))
        //% "Quality"
        add(qtTrId("player_stats_quality"), *in.qualityLabel);
    if (filled(in.fileFormat))
        //% "Container"
        add(qtTrId("player_stats_container"), *in.fileFormat);
    // Width and height fall back separately to the session's own sizes, and only when the
    // diagnostics hold no value; a reading of 0 is kept and drops the row.
    const qint64 width = d.width.value_or(in.videoWidth.value_or(0));
    const qint64 height = d.height.value_or(in.videoHeight.value_or(0));
    if (width > 0 && height > 0)
        //% "Resolution"
        add(qtTrId("player_stats_resolution"), QStringLiteral("%1x%2").arg(width).arg(height));
    if (filled(d.videoCodec))
        //% "Video codec"
        add(qtTrId("player_stats_video_codec"), *d.videoCodec);
    if (d.estimatedFps && *d.estimatedFps > 0)
        //% "FPS"
        add(qtTrId("player_stats_fps"), QString::number(*d.estimatedFps, 'f', 2));
    //% "Frames dropped"
    add(qtTrId("player_stats_frames_dropped"),
        QString::number(d.droppedFrames.value_or(0) + d.decoderDroppedFrames.value_or(0)));
    // Shown without HDR too, as No; an HDR stream whose transfer is unknown reads Yes (?).
    add(QStringLiteral("HDR"),
        d.isHdr() ? QStringLiteral("Yes (") + d.transfer.value_or(QStringLiteral("?")) + QLatin1Char(')')
                  : QStringLiteral("No"));
    if (filled(d.colorMatrix))
        //% "Color space"
        add(qtTrId("player_stats_color_space"), *d.colorMatrix);
    if (filled(d.colorLevels))
        //% "Color range"
        add(qtTrId("player_stats_color_range"), *d.colorLevels);
    if (filled(in.audioCodec))
        //% "Audio codec"
        add(qtTrId("player_stats_audio_codec"), *in.audioCodec);
    // The layout's text goes before the bare count; a count of 6 alone shows as 6, and with
    // neither there is no row.
    const QString channels = filled(in.audio.channelLayout) ? *in.audio.channelLayout
                             : in.audio.channelCount        ? QString::number(*in.audio.channelCount)
                                                            : QString();
    if (!channels.isEmpty())
        //% "Channels"
        add(qtTrId("player_stats_channels"), channels);
    // Divided by 1000.0 to keep the decimal: 44100 becomes 44.1 kHz.
    if (in.audio.sampleRate && *in.audio.sampleRate > 0)
        //% "Sample rate"
        add(qtTrId("player_stats_sample_rate"),
            QString::number(*in.audio.sampleRate / 1000.0, 'f', 1) + QStringLiteral(" kHz"));
    if (const auto bitrate = formatBitrate(in.videoBitrate, in.audioBitrate))
        //% "Bitrate"
        add(qtTrId("player_stats_bitrate"), *bitrate);
    // Just presence is tested, so an empty buffer shows as 0.0 s instead of losing its row.
    if (d.demuxerCacheDuration)
        //% "Buffer"
        add(qtTrId("player_stats_buffer"),
            QString::number(*d.demuxerCacheDuration, 'f', 1) + QStringLiteral(" s"));
    if (filled(d.hwdecCurrent))
        //% "Decoder"
        add(qtTrId("player_stats_decoder"), *d.hwdecCurrent);
    if (filled(in.deviceLabel))
        //% "Device"
        add(qtTrId("player_stats_device"), *in.deviceLabel);
    return rows;
}

}  // namespace tavix::player_stats
