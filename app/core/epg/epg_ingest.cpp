#include "core/epg/epg_ingest.h"

#include <exception>

#include "core/epg/epg_decompressor.h"
#include "core/epg/epg_format_error.h"
#include "core/epg/xmltv_parser.h"

namespace tavix {

EpgIngestResult EpgIngest::run(const QByteArray& file, const QString& sourceId, qint64 maxUnpackedBytes) {
    EpgIngestResult result;
    auto spool = std::make_shared<EpgProgramSpool>(sourceId);
    // Set once the reader fails, so that its error is not taken for the
    // decompressor's when it passes through the decompressor's loop.
    bool parserFailed = false;
    try {
        XmltvParser parser(sourceId, [&spool](LocalEpgProgramsCompanion&& row) { spool->append(row); });
        result.unpackedBytes = EpgDecompressor::stream(
            file, maxUnpackedBytes, [&parser, &parserFailed](const char* data, qsizetype size) {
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

}  // namespace tavix
