#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "data/local/tables/local_epg_programs_companion.h"

namespace tavix {

// What one guide file gave: the unpacked size, the channel and programme
// counts and the span of the programme starts, or the step that failed and
// why.
struct EpgIngestResult {
    enum class Failure { None, Unpack, Parse };

    Failure failure = Failure::None;
    QString error;
    qint64 unpackedBytes = 0;
    qint64 channelCount = 0;
    qint64 programmeCount = 0;
    // Earliest and latest programme start (Unix seconds); none without rows.
    std::optional<qint64> earliestStart;
    std::optional<qint64> latestStart;
};

// Unpacks a guide file on disk and parses it in one pass: pieces of the
// document go from the decompressor straight into the XMLTV reader, and its
// rows on in batches, so neither the document nor all its rows are held in
// memory. Runs on any thread; never throws.
class EpgIngest {
public:
    // Hands the rows on in document order as they are parsed, in batches of
    // `batchSize` (the last one shorter); no batch follows a failure, but
    // batches handed on before it stay handed on. An exception thrown by
    // `sink` ends the parse as a parse failure.
    using BatchSink = std::function<void(std::vector<LocalEpgProgramsCompanion>&& batch)>;
    static EpgIngestResult streamFile(const QString& path, const QString& sourceId, qint64 maxUnpackedBytes,
                                      qsizetype batchSize, const BatchSink& sink);
};

}  // namespace tavix
