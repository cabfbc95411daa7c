#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavix::fakes {

// A live HLS media playlist made from a short loop of segments: the window
// slides one segment per segment length of wall time, wraps around the loop
// for ever and marks every wrap with #EXT-X-DISCONTINUITY (the timestamps
// restart there), counted in #EXT-X-DISCONTINUITY-SEQUENCE once it has left
// the window, as a live channel's playlist does.
class LiveHlsPlaylist {
public:
    struct Segment {
        QString uri;
        double seconds = 0;
    };

    // `segmentMs`: how long each segment stays the newest; `window`: how many
    // segments the playlist lists (at least 1).
    LiveHlsPlaylist(QList<Segment> segments, qint64 segmentMs, int window = 3);

    bool isEmpty() const { return m_segments.isEmpty(); }
    // The playlist as it reads at `nowMs` (ms since the epoch).
    QByteArray render(qint64 nowMs) const;
    // The media sequence number of the oldest listed segment at `nowMs`.
    qint64 mediaSequence(qint64 nowMs) const;

private:
    QList<Segment> m_segments;
    qint64 m_segmentMs;
    int m_window;
};

}  // namespace tavix::fakes
