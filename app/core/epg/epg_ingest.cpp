/*
 * Runs a guide file through unpacking and parsing in one pass and groups the rows into batches.
 * The decompressor drives the work: each piece it unpacks is fed to the parser, which calls back
 * for each row, which in turn may hand a full batch to the caller's sink before the next piece is
 * read. Standard exceptions end up as a failure in the result. Batches handed on before a failure
 * are not taken back, so the caller has to discard them itself.
 */
#include "core/epg/epg_ingest.h"

#include <exception>
#include <functional>

#include "core/epg/epg_decompressor.h"
#include "core/epg/epg_format_error.h"
#include "core/epg/xmltv_parser.h"

namespace tavix {

namespace {

using Unpack = std::function<qint64(const EpgDecompressor::Sink& sink)>;
using RowSink = std::function<void(LocalEpgProgramsCompanion&& row)>;

// Unpacks and parses, handing every row to `sink`; fills in everything of
// the result but the rows themselves.
EpgIngestResult ingest(const Unpack& unpack, const QString& sourceId, const RowSink& sink,
                       const std::function<void()>& afterParse = {}) {
    EpgIngestResult result;
    // Set once the reader fails, so that its error is not taken for the
    // decompressor's when it passes through the decompressor's loop.
    bool parserFailed = false;
    try {
        XmltvParser parser(sourceId, [&sink, &result](LocalEpgProgramsCompanion&& row) {
            // Each row must carry a start time. Rows may come in any order: starts of 300, 100 and
            // 200 leave 100 as the earliest and 300 as the latest.
            const qint64 start = row.startTime.value().toSecsSinceEpoch();
            if (!result.earliestStart) {
                result.earliestStart = start;
                result.latestStart = start;
            } else {
                result.earliestStart = qMin(*result.earliestStart, start);
                result.latestStart = qMax(*result.latestStart, start);
            }
            sink(std::move(row));
        });
        result.unpackedBytes = unpack([&parser, &parserFailed](const char* data, qsizetype size) {
            try {
                parser.feed(QByteArrayView(data, size));
            } catch (...) {
                // Exceptions from the row sink also pass through feed(), so they are reported as
                // Parse failures too.
                parserFailed = true;
                throw;
            }
        });
        // Unpacking is over at this point, so whatever finish() or `afterParse` throws belongs to
        // the parse side.
        parserFailed = true;
        parser.finish();
        if (afterParse)
            afterParse();
        result.channelCount = parser.channelCount();
        result.programmeCount = parser.programmeCount();
    } catch (const std::exception& error) {
        result.failure = parserFailed ? EpgIngestResult::Failure::Parse : EpgIngestResult::Failure::Unpack;
        result.error = QString::fromUtf8(error.what());
        // The range would cover only the rows seen before the error. The counts are not filled in
        // either, as they are set after the last step that can fail.
        result.earliestStart.reset();
        result.latestStart.reset();
    }
    return result;
}

Unpack fromFile(const QString& path, qint64 maxUnpackedBytes) {
    // The path is captured by reference, so the returned function must not outlive the caller's
    // string; streamFile() uses it only within its own call.
    return [&path, maxUnpackedBytes](const EpgDecompressor::Sink& sink) {
        return EpgDecompressor::streamFile(path, maxUnpackedBytes, sink);
    };
}

}  // namespace

EpgIngestResult EpgIngest::streamFile(const QString& path, const QString& sourceId, qint64 maxUnpackedBytes,
                                      qsizetype batchSize, const BatchSink& sink) {
    // A batch size below 1 is raised to 1, which hands on every row by itself.
    const qsizetype size = qMax<qsizetype>(1, batchSize);
    std::vector<LocalEpgProgramsCompanion> batch;
    batch.reserve(size_t(size));
    auto handOn = [&batch, &sink, size] {
        std::vector<LocalEpgProgramsCompanion> full;
        // The swap empties `batch` before the sink runs, so the sink owns its rows outright and
        // collecting continues in fresh storage.
        full.swap(batch);
        batch.reserve(size_t(size));
        sink(std::move(full));
    };
    // With a size of 500, 1200 rows go out as 500, 500 and, after the parse, 200. After a failure
    // the rows still waiting in `batch` are dropped.
    return ingest(
        fromFile(path, maxUnpackedBytes), sourceId,
        [&batch, &handOn, size](LocalEpgProgramsCompanion&& row) {
            batch.push_back(std::move(row));
            if (qsizetype(batch.size()) >= size)
                handOn();
        },
        // The last, shorter batch goes only once the whole document has
        // been read without error.
        [&batch, &handOn] {
            if (!batch.empty())
                handOn();
        });
}

}  // namespace tavix
