#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "data/local/tables/local_epg_programs_companion.h"

class QDataStream;
class QTemporaryFile;

namespace tavix {

// The programmes of one parsed guide kept in a temporary file instead of in
// memory, so that a guide of any size costs a bounded amount of memory
// between parsing and writing. Rows of one source only; read back in the
// order appended. Written on one thread, then read on one thread (possibly
// another, never both at once). The file is removed with the spool.
class EpgProgramSpool {
public:
    explicit EpgProgramSpool(QString sourceId);
    ~EpgProgramSpool();
    EpgProgramSpool(const EpgProgramSpool&) = delete;
    EpgProgramSpool& operator=(const EpgProgramSpool&) = delete;

    // Throws std::runtime_error when the file cannot be written.
    void append(const LocalEpgProgramsCompanion& row);
    qint64 count() const { return m_count; }
    // Earliest and latest start (Unix seconds) over the rows; none when empty.
    std::optional<qint64> earliestStart() const { return m_count ? std::optional(m_earliest) : std::nullopt; }
    std::optional<qint64> latestStart() const { return m_count ? std::optional(m_latest) : std::nullopt; }

    // Ends writing and starts reading from the first row.
    void rewind();
    // Up to `max` further rows; empty at the end. Throws std::runtime_error
    // when the file cannot be read back.
    std::vector<LocalEpgProgramsCompanion> next(qsizetype max);

private:
    void open();

    QString m_sourceId;
    std::unique_ptr<QTemporaryFile> m_file;
    std::unique_ptr<QDataStream> m_stream;
    qint64 m_count = 0;
    qint64 m_read = 0;
    qint64 m_earliest = 0;
    qint64 m_latest = 0;
};

}  // namespace tavix
