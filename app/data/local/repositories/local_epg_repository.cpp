#include "data/local/repositories/local_epg_repository.h"

#include <QSet>

#include "data/local/sql/db_error.h"
#include "data/local/sql/sqlite_connection.h"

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

// The upsert of one programme, with and without its description: the same
// statement the generic writer builds from a companion's present fields, in
// two fixed texts so that each is prepared once per run.
const QString kUpsertWithDescription = QStringLiteral(
    "INSERT INTO local_epg_programs (id, source_id, tvg_id, title, description, start_time, end_time) "
    "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET id = excluded.id, "
    "source_id = excluded.source_id, tvg_id = excluded.tvg_id, title = excluded.title, "
    "description = excluded.description, start_time = excluded.start_time, end_time = excluded.end_time");
const QString kUpsertWithoutDescription = QStringLiteral(
    "INSERT INTO local_epg_programs (id, source_id, tvg_id, title, start_time, end_time) "
    "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET id = excluded.id, "
    "source_id = excluded.source_id, tvg_id = excluded.tvg_id, title = excluded.title, "
    "start_time = excluded.start_time, end_time = excluded.end_time");

void requirePresent(bool present, const char* field) {
    if (!present)
        throw DbError(QStringLiteral("LocalEpgProgramsCompanion: required field %1 is missing")
                          .arg(QString::fromLatin1(field)));
}

// Checked before anything is written, like the generic writer does.
void validate(const LocalEpgProgramsCompanion& program) {
    requirePresent(program.id.isPresent(), "id");
    requirePresent(program.sourceId.isPresent(), "sourceId");
    requirePresent(program.tvgId.isPresent(), "tvgId");
    requirePresent(program.title.isPresent(), "title");
    requirePresent(program.startTime.isPresent(), "startTime");
    requirePresent(program.endTime.isPresent(), "endTime");
}

void upsertPrograms(SqliteConnection& connection, const std::vector<LocalEpgProgramsCompanion>& programs) {
    SqlArgs args;
    args.reserve(7);
    for (const LocalEpgProgramsCompanion& program : programs) {
        args.clear();
        args << program.id.value() << program.sourceId.value() << program.tvgId.value()
             << program.title.value();
        const bool withDescription = program.description.isPresent();
        if (withDescription) {
            const std::optional<QString>& description = program.description.value();
            args << (description ? QVariant(*description) : QVariant());
        }
        args << program.startTime.value().toSecsSinceEpoch() << program.endTime.value().toSecsSinceEpoch();
        connection.execute(withDescription ? kUpsertWithDescription : kUpsertWithoutDescription, args);
    }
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
    for (const LocalEpgProgramsCompanion& program : programs)
        validate(program);
    auto rows = std::make_shared<const std::vector<LocalEpgProgramsCompanion>>(std::move(programs));
    // One savepoint: all of the call or none, alone or inside a transaction.
    std::function<void(SqliteConnection&)> work = [rows](SqliteConnection& connection) {
        connection.execute(QStringLiteral("SAVEPOINT tavix_epg_upsert"));
        try {
            upsertPrograms(connection, *rows);
        } catch (...) {
            try {
                connection.execute(QStringLiteral("ROLLBACK TO tavix_epg_upsert"));
                connection.execute(QStringLiteral("RELEASE tavix_epg_upsert"));
            } catch (...) {
                // The failure above may have ended the transaction already.
            }
            throw;
        }
        connection.execute(QStringLiteral("RELEASE tavix_epg_upsert"));
    };
    auto task = m_database->runOnWriter<void>(work, {m_database->localEpgPrograms().name()});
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
