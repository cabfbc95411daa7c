/*
 * Parses a playlist on a separate reader thread while the download is still delivering it, with a
 * mutex-guarded queue between the two. A piece goes in through push(), comes out in next(), and in
 * readPieces() is unpacked if needed, counted against the size limit, checked and split into
 * entries that become rows. The reader alone writes the outcome, and finishing the promise hands
 * it to outcome(). Without end() or abort() a reader that has not failed waits on, and outcome()
 * does not complete.
 */
#include "core/m3u/m3u_playlist_stream.h"

#include <qcoro/qcorofuture.h>
#include <stdexcept>

#include "base/compression/gzip_inflater.h"
#include "core/m3u/m3u_stream_reader.h"
#include "core/m3u/m3u_v3_parser.h"
#include "core/m3u/playlist_body_check.h"

namespace tavix {

namespace {

// Ends the read with what went wrong.
struct PlaylistReadFailure {
    M3uPlaylistOutcome::Failure failure;
    QString detail;
};

}  // namespace

M3uPlaylistStream::M3uPlaylistStream(Settings settings)
    : m_settings(std::move(settings)),
      m_pacing(std::make_shared<DownloadPacing>([this] { return acceptsMore(); })) {
    m_done.start();
    // Started last, since read() uses the queue, the pacing object and the already started promise
    // at once.
    m_reader = std::thread([this] { read(); });
}

// The reader uses this object's members, so it has to be woken and joined before they go; after
// outcome() it is already joined.
M3uPlaylistStream::~M3uPlaylistStream() {
    abort();
    if (m_reader.joinable())
        m_reader.join();
}

void M3uPlaylistStream::begin(const QByteArray& contentEncoding) {
    std::lock_guard lock(m_mutex);
    m_encoding = contentEncoding.trimmed().toLower();
}

void M3uPlaylistStream::push(QByteArrayView piece) {
    std::lock_guard lock(m_mutex);
    // The reader has failed: its outcome says why, the download just stops.
    if (m_readerDone)
        throw std::runtime_error("the playlist reader has stopped");
    // A deep copy, because the reader uses the bytes after push() has returned.
    m_queue.push_back(Piece{QByteArray(piece.data(), piece.size()), false});
    m_queuedBytes += piece.size();
    m_stats.receivedBytes += piece.size();
    m_stats.peakQueuedBytes = qMax(m_stats.peakQueuedBytes, m_queuedBytes);
    m_ready.notify_one();
}

void M3uPlaylistStream::end() {
    std::lock_guard lock(m_mutex);
    m_stats.rowsAtBodyEnd = m_rows.load(std::memory_order_relaxed);
    // The end travels as an empty last piece, so the reader meets it only after the pieces queued
    // before it.
    m_queue.push_back(Piece{QByteArray(), true});
    m_ready.notify_one();
}

void M3uPlaylistStream::abort() {
    std::lock_guard lock(m_mutex);
    m_aborted = true;
    m_ready.notify_one();
}

// The bound is tested before a piece is added: with 4 MiB allowed and one byte less queued,
// another whole piece is still let in.
bool M3uPlaylistStream::acceptsMore() {
    std::lock_guard lock(m_mutex);
    // A reader that has stopped takes the next piece only to refuse it.
    if (m_readerDone || m_queuedBytes < m_settings.queuedBytes)
        return true;
    m_heldBack = true;
    return false;
}

std::optional<M3uPlaylistStream::Piece> M3uPlaylistStream::next() {
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return m_aborted || !m_queue.empty(); });
    // Tested before the queue, so an abort drops the pieces still waiting.
    if (m_aborted)
        return std::nullopt;
    Piece piece = std::move(m_queue.front());
    m_queue.pop_front();
    m_queuedBytes -= piece.bytes.size();
    // Half empty before the download goes on, so it is not woken per piece.
    const bool wake = m_heldBack && m_queuedBytes <= m_settings.queuedBytes / 2;
    if (wake)
        m_heldBack = false;
    // Released before resume(), because acceptsMore(), the pacing callback, locks this same mutex.
    lock.unlock();
    if (wake)
        m_pacing->resume();
    return piece;
}

// Turns exceptions into a failure, since one leaving a thread's function would end the process.
// The promise finishes last, when the outcome is complete.
void M3uPlaylistStream::read() {
    try {
        readPieces();
    } catch (const PlaylistReadFailure& failure) {
        m_outcome.failure = failure.failure;
        m_outcome.detail = failure.detail;
    } catch (const GzipError& error) {
        m_outcome.failure = M3uPlaylistOutcome::Failure::Unpack;
        m_outcome.detail = QString::fromUtf8(error.what());
    } catch (const std::exception& error) {
        m_outcome.failure = M3uPlaylistOutcome::Failure::Unpack;
        m_outcome.detail = QString::fromUtf8(error.what());
    }
    if (m_outcome.failure != M3uPlaylistOutcome::Failure::None)
        m_outcome.rows = XtreamV3ParseResult();
    {
        std::lock_guard lock(m_mutex);
        m_readerDone = true;
        m_queue.clear();
        m_queuedBytes = 0;
    }
    // A download held back hears of the end at its next piece.
    m_pacing->resume();
    m_done.finish();
}

void M3uPlaylistStream::readPieces() {
    using Failure = M3uPlaylistOutcome::Failure;
    ParseWarnings warnings;
    M3uRowBuilder rows(m_settings.sourceId);
    M3uStreamReader reader(m_settings.currentYear, warnings, [this, &rows](M3UEntry&& entry) {
        rows.add(entry);
        // Relaxed order is enough: the number is only a statistic, and no other data is read on
        // the strength of it.
        m_rows.store(rows.rowCount(), std::memory_order_relaxed);
    });
    PlaylistBodyCheck check([&reader](QByteArrayView bytes) { reader.feed(bytes); });
    qint64 unpacked = 0;
    const qint64 maxBytes = m_settings.maxPlaylistBytes;
    auto toReader = [&](QByteArrayView bytes) {
        // Counts unpacked bytes before passing them on: with a limit of 1000, blocks of 600 and
        // 500 fail at 1100 and the second is never parsed.
        unpacked += bytes.size();
        if (maxBytes > 0 && unpacked > maxBytes)
            throw PlaylistReadFailure{Failure::TooLarge, QString()};
        if (std::optional<QString> problem = check.feed(bytes))
            throw PlaylistReadFailure{Failure::NotAPlaylist, *problem};
    };

    std::optional<GzipInflater> inflater;
    bool started = false;
    for (;;) {
        std::optional<Piece> piece = next();
        if (!piece)
            throw PlaylistReadFailure{Failure::Stopped, QString()};
        // The encoding is read with the first piece, not at thread start, as the thread runs
        // before begin() is called. An empty body gets here too, through its end marker.
        if (!started) {
            started = true;
            QByteArray encoding;
            {
                std::lock_guard lock(m_mutex);
                encoding = m_encoding;
            }
            if (encoding == "gzip" || encoding == "x-gzip") {
                inflater.emplace(toReader);
            } else if (!encoding.isEmpty() && encoding != "identity") {
                throw PlaylistReadFailure{Failure::Unpack,
                                          QStringLiteral("the content encoding \"%1\" is not supported")
                                              .arg(QString::fromLatin1(encoding))};
            }
        }
        if (piece->last)
            break;
        if (inflater)
            inflater->feed(piece->bytes);
        else
            toReader(piece->bytes);
        // Locked only after the parsing, so push() does not wait while a piece is worked through.
        std::lock_guard lock(m_mutex);
        m_stats.peakReaderBytes =
            qMax(m_stats.peakReaderBytes, qint64(reader.heldBytes() + check.heldBytes()));
    }
    if (inflater)
        inflater->finish();
    if (check.total() == 0)
        throw PlaylistReadFailure{Failure::EmptyBody, QString()};
    if (std::optional<QString> problem = check.finish())
        throw PlaylistReadFailure{Failure::NotAPlaylist, *problem};
    // Delivers a last line that has no line break, so the rows can be taken only after it.
    reader.finish();
    m_outcome.rows = rows.take();
    m_outcome.rows.warnings = warnings;
    std::lock_guard lock(m_mutex);
    m_stats.playlistBytes = unpacked;
}

QCoro::Task<M3uPlaylistOutcome> M3uPlaylistStream::outcome() {
    QFuture<void> done = m_done.future();
    co_await done;
    if (m_reader.joinable())
        m_reader.join();
    // Moves the rows out, which is why this can be called only once.
    co_return std::move(m_outcome);
}

M3uPlaylistStreamStats M3uPlaylistStream::stats() const {
    std::lock_guard lock(m_mutex);
    M3uPlaylistStreamStats stats = m_stats;
    // The live count is in the atomic; the field in m_stats is not updated.
    stats.rows = m_rows.load(std::memory_order_relaxed);
    return stats;
}

}  // namespace tavix
