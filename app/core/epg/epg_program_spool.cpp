/*
 * Serialises programme rows through one QDataStream over a temporary file and rebuilds them from
 * it. The first append() creates the file, so a spool without rows never touches the disk. Writing
 * and reading share one file position, so rewind() has to come between the last append() and the
 * first next(). The end of the data is known from the row count, not from the end of the file.
 */
#include "core/epg/epg_program_spool.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryFile>
#include <stdexcept>

namespace tavix {

EpgProgramSpool::EpgProgramSpool(QString sourceId) : m_sourceId(std::move(sourceId)) {}

// Defined here because the header only forward-declares the stream and file types, which
// unique_ptr must see whole to delete. The stream is declared after the file and so is destroyed
// before it.
EpgProgramSpool::~EpgProgramSpool() = default;

void EpgProgramSpool::open() {
    m_file =
        std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("tavix-epg-XXXXXX")));
    if (!m_file->open())
        throw std::runtime_error("cannot create the guide spool file: " +
                                 m_file->errorString().toStdString());
    m_stream = std::make_unique<QDataStream>(m_file.get());
}

void EpgProgramSpool::append(const LocalEpgProgramsCompanion& row) {
    if (!m_file)
        open();
    const qint64 start = row.startTime.value().toSecsSinceEpoch();
    const qint64 end = row.endTime.value().toSecsSinceEpoch();
    // An unset description and one set to null are both stored as false, so next() cannot tell
    // them apart.
    const bool hasDescription = row.description.isPresent() && row.description.value().has_value();
    *m_stream << row.id.value() << row.tvgId.value() << row.title.value() << start << end << hasDescription;
    if (hasDescription)
        *m_stream << *row.description.value();
    if (m_stream->status() != QDataStream::Ok)
        throw std::runtime_error("cannot write the guide spool file: " + m_file->errorString().toStdString());
    // The first row seeds both bounds; the initial zero would otherwise stay the earliest for any
    // start after 1970.
    if (m_count == 0) {
        m_earliest = start;
        m_latest = start;
    } else {
        m_earliest = qMin(m_earliest, start);
        m_latest = qMax(m_latest, start);
    }
    ++m_count;
}

void EpgProgramSpool::rewind() {
    m_read = 0;
    if (!m_file)
        return;
    if (!m_file->flush() || !m_file->seek(0))
        throw std::runtime_error("cannot read the guide spool file: " + m_file->errorString().toStdString());
    // A stream keeps its error status until reset, so an earlier failed read would make later ones
    // fail too.
    m_stream->resetStatus();
}

std::vector<LocalEpgProgramsCompanion> EpgProgramSpool::next(qsizetype max) {
    std::vector<LocalEpgProgramsCompanion> rows;
    const qint64 left = m_count - m_read;
    if (left <= 0 || max <= 0)
        return rows;
    // With 5 rows left and a max of 2, successive calls give 2, 2, 1 and then no rows.
    const qint64 take = qMin<qint64>(left, max);
    rows.reserve(size_t(take));
    // Fields are read in the order and types append() wrote; the source id is not in the file and
    // comes from m_sourceId.
    for (qint64 i = 0; i < take; ++i) {
        QString id;
        QString tvgId;
        QString title;
        qint64 start = 0;
        qint64 end = 0;
        bool hasDescription = false;
        *m_stream >> id >> tvgId >> title >> start >> end >> hasDescription;
        LocalEpgProgramsCompanion row = LocalEpgProgramsCompanion::insert(
            id, m_sourceId, tvgId, title, QDateTime::fromSecsSinceEpoch(start),
            QDateTime::fromSecsSinceEpoch(end));
        if (hasDescription) {
            QString description;
            *m_stream >> description;
            row.description = std::optional<QString>(description);
        }
        if (m_stream->status() != QDataStream::Ok)
            throw std::runtime_error("cannot read the guide spool file back");
        rows.push_back(std::move(row));
    }
    m_read += take;
    return rows;
}

}  // namespace tavix
