#include "data/local/repositories/local_epg_repository.h"

#include <QSet>

namespace tavix {

namespace {

// Bound lists stay far below SQLite's parameter limit whatever the caller
// passes.
constexpr qsizetype kIdChunk = 500;

QString placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

}  // namespace

LocalEpgRepository::LocalEpgRepository(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)) {}

QString LocalEpgRepository::batchKey(const QString& sourceId, const QString& tvgId) {
    return sourceId + QChar(0) + tvgId;
}

QCoro::Task<void> LocalEpgRepository::bulkUpsert(std::vector<LocalEpgProgramsCompanion> programs) const {
    if (programs.empty())
        co_return;
    SqlBatch batch;
    for (const LocalEpgProgramsCompanion& program : programs)
        batch.upsert(m_database->localEpgPrograms(), program, program);
    auto task = m_database->batch(std::move(batch));
    co_await task;
}

QCoro::Task<qint64> LocalEpgRepository::deleteOutsideStartRange(QString sourceId, QDateTime earliestStart,
                                                                QDateTime latestStart) const {
    auto task =
        m_database->deleteWhere(m_database->localEpgPrograms(),
                                QStringLiteral("source_id = ? AND (start_time < ? OR start_time > ?)"),
                                {sourceId, earliestStart.toSecsSinceEpoch(), latestStart.toSecsSinceEpoch()});
    co_return co_await task;
}

QCoro::Task<std::vector<LocalEpgProgram>> LocalEpgRepository::getProgramsForChannel(QString sourceId,
                                                                                    QString tvgId,
                                                                                    QDateTime from,
                                                                                    QDateTime to) const {
    auto task = m_database->selectRows(
        m_database->localEpgPrograms(),
        QStringLiteral(
            "WHERE source_id = ? AND tvg_id = ? AND end_time > ? AND start_time < ? ORDER BY start_time ASC"),
        {sourceId, tvgId, from.toSecsSinceEpoch(), to.toSecsSinceEpoch()});
    co_return co_await task;
}

QCoro::Task<QHash<QString, EpgNowAndNext>> LocalEpgRepository::getNowAndNextBatch(
    std::vector<std::pair<QString, QString>> pairs, QDateTime at) const {
    QHash<QString, EpgNowAndNext> result;
    if (pairs.empty())
        co_return result;
    const qint64 instant = at.toSecsSinceEpoch();

    QStringList sources;
    QHash<QString, QStringList> idsBySource;
    QHash<QString, QSet<QString>> seen;
    for (const auto& [sourceId, tvgId] : pairs) {
        if (!idsBySource.contains(sourceId))
            sources << sourceId;
        if (!seen[sourceId].contains(tvgId)) {
            seen[sourceId].insert(tvgId);
            idsBySource[sourceId] << tvgId;
        }
        result.insert(batchKey(sourceId, tvgId), EpgNowAndNext{});
    }

    for (const QString& sourceId : std::as_const(sources)) {
        const QStringList ids = idsBySource.value(sourceId);
        for (qsizetype start = 0; start < ids.size(); start += kIdChunk) {
            const QStringList chunk = ids.mid(start, kIdChunk);
            const QString marks = placeholders(chunk.size());

            SqlArgs nowArgs{sourceId};
            for (const QString& id : chunk)
                nowArgs << id;
            nowArgs << instant << instant;
            auto nowTask = m_database->selectRows(
                m_database->localEpgPrograms(),
                QStringLiteral("WHERE source_id = ? AND tvg_id IN (%1) AND start_time <= ? AND end_time > ?")
                    .arg(marks),
                nowArgs);
            const std::vector<LocalEpgProgram> current = co_await nowTask;
            for (const LocalEpgProgram& program : current) {
                EpgNowAndNext& entry = result[batchKey(sourceId, program.tvgId)];
                if (!entry.now)
                    entry.now = program;
            }

            SqlArgs nextArgs{sourceId, instant};
            for (const QString& id : chunk)
                nextArgs << id;
            auto nextTask = m_database->select(
                QStringLiteral(
                    "SELECT * FROM (  SELECT *, ROW_NUMBER() OVER (    PARTITION BY tvg_id ORDER BY "
                    "start_time ASC) AS rn  FROM local_epg_programs  WHERE source_id = ? AND start_time "
                    "> ? AND tvg_id IN (%1)) WHERE rn = 1")
                    .arg(marks),
                nextArgs);
            const SqlRows upcoming = co_await nextTask;
            for (const SqlRow& row : upcoming) {
                LocalEpgProgram program = LocalEpgProgram::fromRow(row);
                EpgNowAndNext& entry = result[batchKey(sourceId, program.tvgId)];
                entry.next = std::move(program);
            }
        }
    }
    co_return result;
}

}  // namespace tavix
