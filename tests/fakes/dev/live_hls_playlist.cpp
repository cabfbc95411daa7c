/*
 * Works the playlist out from the time passed in and keeps no running state, so equal times give
 * equal text and requests may come in any order.
 */
#include "fakes/dev/live_hls_playlist.h"

#include <algorithm>
#include <cmath>

namespace tavix::fakes {

// Both values are raised to at least 1: the length is a divisor, and a playlist must list
// something.
LiveHlsPlaylist::LiveHlsPlaylist(QList<Segment> segments, qint64 segmentMs, int window)
    : m_segments(std::move(segments)),
      m_segmentMs(std::max<qint64>(1, segmentMs)),
      m_window(std::max(1, window)) {}

qint64 LiveHlsPlaylist::mediaSequence(qint64 nowMs) const {
    return std::max<qint64>(0, nowMs) / m_segmentMs;
}

QByteArray LiveHlsPlaylist::render(qint64 nowMs) const {
    if (m_segments.isEmpty())
        return {};
    const qint64 count = m_segments.size();
    const qint64 first = mediaSequence(nowMs);
    double longest = 0;
    for (const Segment& segment : m_segments)
        longest = std::max(longest, segment.seconds);
    // Wraps sit before the sequence numbers count, 2·count, …; those before
    // the window have slid out and are only counted.
    const qint64 discontinuities = first > 0 ? (first - 1) / count : 0;

    QByteArray text = "#EXTM3U\n#EXT-X-VERSION:3\n";
    text += "#EXT-X-TARGETDURATION:" + QByteArray::number(qint64(std::ceil(longest))) + '\n';
    text += "#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(first) + '\n';
    text += "#EXT-X-DISCONTINUITY-SEQUENCE:" + QByteArray::number(discontinuities) + '\n';
    for (qint64 sequence = first; sequence < first + m_window; ++sequence) {
        const Segment& segment = m_segments.at(sequence % count);
        // With 5 segments and first = 4, the list is segments 4, 0, 1 with the tag before sequence
        // 5. At first = 5 the tag is still listed, and from first = 6 the header counts it.
        if (sequence > 0 && sequence % count == 0)
            text += "#EXT-X-DISCONTINUITY\n";
        text += "#EXTINF:" + QByteArray::number(segment.seconds, 'f', 3) + ",\n";
        text += segment.uri.toUtf8() + '\n';
    }
    return text;
}

}  // namespace tavix::fakes
