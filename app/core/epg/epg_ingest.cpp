#include "core/epg/epg_ingest.h"

#include <exception>
#include <functional>

#include "core/epg/epg_decompressor.h"
#include "core/epg/epg_format_error.h"
#include "core/epg/xmltv_parser.h"

namespace tavix {

namespace {

using Unpack = std::function<qint64(const EpgDecompressor::Sink& sink)>;

EpgIngestResult ingest(const Unpack& unpack, const QString& sourceId) {
    EpgIngestResult result;
    auto spool = std::make_shared<EpgProgramSpool>(sourceId);
    // Set once the reader fails, so that its error is not taken for the
    // decompressor's when it passes through the decompressor's loop.
    bool parserFailed = false;
    try {
        XmltvParser parser(sourceId, [&spool](LocalEpgProgramsCompanion&& row) { spool->append(row); });
        result.unpackedBytes = unpack([&parser, &parserFailed](const char* data, qsizetype size) {
            try {
                parser.feed(QByteArrayView(data, size));
            } catch (...) {
                parserFailed = true;
                throw;
            }
        });
        parserFailed = true;
        parser.finish();
        result.channelCount = parser.channelCount();
        result.programmeCount = parser.programmeCount();
        spool->rewind();
    } catch (const std::exception& error) {
        result.failure = parserFailed ? EpgIngestResult::Failure::Parse : EpgIngestResult::Failure::Unpack;
        result.error = QString::fromUtf8(error.what());
        return result;
    }
    result.programs = std::move(spool);
    return result;
}

}  // namespace

EpgIngestResult EpgIngest::run(const QByteArray& file, const QString& sourceId, qint64 maxUnpackedBytes) {
    return ingest(
        [&file, maxUnpackedBytes](const EpgDecompressor::Sink& sink) {
            return EpgDecompressor::stream(file, maxUnpackedBytes, sink);
        },
        sourceId);
}

EpgIngestResult EpgIngest::runFile(const QString& path, const QString& sourceId, qint64 maxUnpackedBytes) {
    return ingest(
        [&path, maxUnpackedBytes](const EpgDecompressor::Sink& sink) {
            return EpgDecompressor::streamFile(path, maxUnpackedBytes, sink);
        },
        sourceId);
}

}  // namespace tavix
