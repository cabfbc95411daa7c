#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFuture>
#include <QPromise>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <qcoro/qcorotask.h>

#include "core/api/download_pacing.h"
#include "core/xtream/xtream_v3_parse_result.h"

namespace tavix {

// How a streamed playlist read ended: its rows, or why it has none.
struct M3uPlaylistOutcome {
    enum class Failure {
        None,
        EmptyBody,
        NotAPlaylist,  // detail: what the body is instead
        Unpack,        // detail: why the content encoding could not be undone
        TooLarge,      // unpacked past the playlist's size limit
        Stopped,       // the download failed or was cancelled
    };
    Failure failure = Failure::None;
    QString detail;
    XtreamV3ParseResult rows;
};

// What one streamed playlist read held and did, for diagnostics and tests.
struct M3uPlaylistStreamStats {
    qint64 receivedBytes = 0;  // as downloaded
    qint64 playlistBytes = 0;  // once unpacked
    qint64 rows = 0;
    qint64 rowsAtBodyEnd = 0;    // rows already built when the last byte arrived
    qint64 peakQueuedBytes = 0;  // most downloaded bytes waiting for the reader
    qint64 peakReaderBytes = 0;  // most the reader held (cut line, info line, first bytes)
};

// Reads a playlist while it downloads. The download hands each piece to
// push() on its own thread; a reader thread of this object's own unpacks
// it (gzip), checks that it is a playlist, reads its lines and builds the
// catalogue rows, so the body is never whole in memory. When the reader falls
// behind, pacing() holds the download back: at most `queuedBytes` of the
// body wait between the two. Once the reader fails, push() throws so that the
// download stops too.
class M3uPlaylistStream {
public:
    struct Settings {
        QString sourceId;
        int currentYear = 0;
        // The most the playlist may hold once unpacked; 0: no limit.
        qint64 maxPlaylistBytes = 0;
        qint64 queuedBytes = 4 * 1024 * 1024;
    };

    explicit M3uPlaylistStream(Settings settings);
    ~M3uPlaylistStream();
    M3uPlaylistStream(const M3uPlaylistStream&) = delete;
    M3uPlaylistStream& operator=(const M3uPlaylistStream&) = delete;

    // The download's side, on one thread. begin() comes before the first
    // piece with the answer's content encoding ("" or "identity": none).
    void begin(const QByteArray& contentEncoding);
    void push(QByteArrayView piece);
    // The body is complete.
    void end();
    // The download failed: the reader stops and the outcome is Stopped
    // unless the reader had failed first.
    void abort();
    const std::shared_ptr<DownloadPacing>& pacing() const { return m_pacing; }

    // Once, after end() or abort().
    QCoro::Task<M3uPlaylistOutcome> outcome();
    M3uPlaylistStreamStats stats() const;

private:
    struct Piece {
        QByteArray bytes;
        bool last = false;
    };

    bool acceptsMore();
    void read();
    void readPieces();
    // Waits for the next piece; none once aborted.
    std::optional<Piece> next();

    const Settings m_settings;
    std::shared_ptr<DownloadPacing> m_pacing;

    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Piece> m_queue;
    QByteArray m_encoding;
    qint64 m_queuedBytes = 0;
    bool m_heldBack = false;
    bool m_aborted = false;
    bool m_readerDone = false;
    M3uPlaylistStreamStats m_stats;

    std::atomic<qint64> m_rows{0};
    M3uPlaylistOutcome m_outcome;
    QPromise<void> m_done;
    std::thread m_reader;
};

}  // namespace tavix
