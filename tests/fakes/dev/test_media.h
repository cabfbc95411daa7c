#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "fakes/dev/live_hls_playlist.h"

namespace tavix::fakes {

// 188-byte transport packets with nothing in them but their sync byte: a body
// a player takes for MPEG-TS without decoding anything.
QByteArray emptyTransportPackets(int count);

// The short test streams the dev server plays: a loop of HLS segments for the
// live channels, a transport stream for live ".ts" and catch-up addresses, and
// a film of a few minutes. Generated with ffmpeg into a folder of their own and
// reused while that folder holds a complete set; without ffmpeg (or in
// tests, which must not wait on an encoder) tiny placeholder bodies of the
// right container kind stand in.
class TestMedia {
public:
    struct Options {
        QString folder;
        bool useFfmpeg = true;
        QString ffmpeg = QStringLiteral("/usr/bin/ffmpeg");
        // Longest wait for one ffmpeg run.
        int timeoutMs = 180000;
    };

    static constexpr qint64 kSegmentMs = 2000;
    // Length of the encoded film, which every film and episode address serves
    // (two sound tracks, English and French, and English subtitles).
    static constexpr qint64 kFilmMs = 200'000;

    // Never fails: when generation is off or fails, the placeholders are used
    // and problem() says why.
    void prepare(const Options& options);

    bool isEncoded() const { return m_encoded; }
    QString problem() const { return m_problem; }

    // The loop, uris being bare file names ("seg0.ts").
    const QList<LiveHlsPlaylist::Segment>& liveSegments() const { return m_segments; }
    // The body of a loop segment by file name; empty for an unknown name.
    QByteArray segment(const QString& name) const;
    const QByteArray& liveTs() const { return m_liveTs; }
    const QByteArray& film() const { return m_film; }

private:
    bool prepareFolder(const Options& options);
    bool loadFrom(const QString& folder);
    bool encodeInto(const Options& options);
    void usePlaceholders();

    bool m_encoded = false;
    QString m_problem;
    QList<LiveHlsPlaylist::Segment> m_segments;
    QList<QByteArray> m_segmentBodies;
    QByteArray m_liveTs;
    QByteArray m_film;
};

}  // namespace tavix::fakes
