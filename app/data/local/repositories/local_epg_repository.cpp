#include "data/local/repositories/local_epg_repository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <array>

#include "data/local/repositories/channel_query_support.h"
#include "data/local/sql/db_error.h"
#include "data/local/sql/multi_row_statement.h"
#include "data/local/sql/sql_binder.h"
#include "data/local/sql/sqlite_connection.h"

namespace tavix {

namespace {

using channel_queries::kIdChunk;
using channel_queries::placeholders;

// The distinct guide ids of `pairs` per source, sources and ids in the order
// first given, cut into chunks of at most kIdChunk ids (one statement each).
std::vector<std::pair<QString, QStringList>> guideIdChunksBySource(
    const std::vector<std::pair<QString, QString>>& pairs) {
    QStringList sources;
    QHash<QString, QStringList> idsBySource;
    QSet<QString> seen;
    for (const auto& [sourceId, tvgId] : pairs) {
        const QString key = LocalEpgRepository::batchKey(sourceId, tvgId);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (!idsBySource.contains(sourceId))
            sources << sourceId;
        idsBySource[sourceId] << tvgId;
    }
    std::vector<std::pair<QString, QStringList>> chunks;
    for (const QString& sourceId : std::as_const(sources)) {
        const QStringList ids = idsBySource.value(sourceId);
        for (qsizetype start = 0; start < ids.size(); start += kIdChunk)
            chunks.emplace_back(sourceId, ids.mid(start, kIdChunk));
    }
    return chunks;
}

// Rows per upsert statement are powers of two up to 32: one statement per
// row costs more in statement overhead than the insert itself, and a run of
// any length is written with at most six statement texts per kind, so the
// connection's statement cache prepares each once.
constexpr int kSizeSteps = 6;
constexpr int kRowsPerStatement = 1 << (kSizeSteps - 1);

// The upsert of programmes, with and without their description: the same
// statement the generic writer builds from a companion's present fields,
// for several rows at once. A conflict on the id updates the row in place;
// a second row with the same id in one statement updates the first.
MultiRowStatement upsertStatement(bool withDescription) {
    const QString columns =
        withDescription ? QStringLiteral("id, source_id, tvg_id, title, description, start_time, end_time")
                        : QStringLiteral("id, source_id, tvg_id, title, start_time, end_time");
    const QString update =
        withDescription ? QStringLiteral(
                              "id = excluded.id, source_id = excluded.source_id, tvg_id = excluded.tvg_id, "
                              "title = excluded.title, description = excluded.description, "
                              "start_time = excluded.start_time, end_time = excluded.end_time")
                        : QStringLiteral(
                              "id = excluded.id, source_id = excluded.source_id, tvg_id = excluded.tvg_id, "
                              "title = excluded.title, start_time = excluded.start_time, "
                              "end_time = excluded.end_time");
    return MultiRowStatement(QStringLiteral("INSERT INTO local_epg_programs (%1) VALUES ").arg(columns),
                             withDescription ? 7 : 6,
                             QStringLiteral(" ON CONFLICT (id) DO UPDATE SET ") + update);
}

using SizedSql = std::array<QString, kSizeSteps>;

SizedSql sizedSql(bool withDescription) {
    MultiRowStatement statement = upsertStatement(withDescription);
    SizedSql texts;
    for (int step = 0; step < kSizeSteps; ++step)
        texts[size_t(step)] = statement.text(1 << step);
    return texts;
}

// The statement for the largest power of two of rows not above `rows`;
// answers that row count.
const QString& statementFor(bool withDescription, int rows, int& taken) {
    static const SizedSql with = sizedSql(true);
    static const SizedSql without = sizedSql(false);
    int step = kSizeSteps - 1;
    while ((1 << step) > rows)
        --step;
    taken = 1 << step;
    return (withDescription ? with : without)[size_t(step)];
}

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

void bindProgram(SqlBinder& bind, const LocalEpgProgramsCompanion& program, bool withDescription) {
    bind.text(program.id.value());
    bind.text(program.sourceId.value());
    bind.text(program.tvgId.value());
    bind.text(program.title.value());
    if (withDescription)
        bind.text(program.description.value());
    bind.integer(program.startTime.value().toSecsSinceEpoch());
    bind.integer(program.endTime.value().toSecsSinceEpoch());
}

// In list order: rows with and without a description go in separate
// statements, each run of one kind in statements of up to
// kRowsPerStatement rows.
void upsertPrograms(SqliteConnection& connection, const std::vector<LocalEpgProgramsCompanion>& programs) {
    auto from = programs.begin();
    while (from != programs.end()) {
        const bool withDescription = from->description.isPresent();
        auto runEnd = from;
        while (runEnd != programs.end() && runEnd->description.isPresent() == withDescription &&
               runEnd - from < kRowsPerStatement)
            ++runEnd;
        int rows = 0;
        const QString& sql = statementFor(withDescription, int(runEnd - from), rows);
        const auto to = from + rows;
        connection.executeBound(sql, [from, to, withDescription](SqlBinder& bind) {
            for (auto row = from; row != to; ++row)
                bindProgram(bind, *row, withDescription);
        });
        from = to;
    }
}

}  // namespace

LocalEpgRepository::LocalEpgRepository(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)) {}

QString LocalEpgRepository::batchKey(const QString& sourceId, const QString& tvgId) {
    return sourceId + QChar(0) + tvgId;
}

QCoro::Task<void> LocalEpgRepository::bulkUpsert(std::vector<LocalEpgProgramsCompanion> programs,
                                                 const DbExecutor* executor) const {
    if (programs.empty())
        co_return;
    for (const LocalEpgProgramsCompanion& program : programs)
        validate(program);
    auto rows = std::make_shared<const std::vector<LocalEpgProgramsCompanion>>(std::move(programs));
    // One savepoint: all of the call or none, alone or inside a transaction.
    std::function<void(SqliteConnection&)> work = [rows](SqliteConnection& connection) {
        connection.inSavepoint(QStringLiteral("tavix_epg_upsert"),
                               [&] { upsertPrograms(connection, *rows); });
    };
    const DbExecutor& db = executor ? *executor : static_cast<const DbExecutor&>(*m_database);
    auto task = db.runOnWriter<void>(work, {m_database->localEpgPrograms().name()});
    co_await task;
}

QCoro::Task<qint64> LocalEpgRepository::deleteOutsideStartRange(QString sourceId, QDateTime earliestStart,
                                                                QDateTime latestStart,
                                                                const DbExecutor* executor) const {
    const DbExecutor& db = executor ? *executor : static_cast<const DbExecutor&>(*m_database);
    auto task = db.deleteWhere(m_database->localEpgPrograms(),
                               QStringLiteral("source_id = ? AND (start_time < ? OR start_time > ?)"),
                               {sourceId, earliestStart.toSecsSinceEpoch(), latestStart.toSecsSinceEpoch()});
    co_return co_await task;
}

QCoro::Task<QString> LocalEpgRepository::storedFingerprint(QString sourceId,
                                                           const DbExecutor* executor) const {
    const DbExecutor& db = executor ? *executor : static_cast<const DbExecutor&>(*m_database);
    auto task = db.select(QStringLiteral("SELECT count(*), coalesce(sum(rowid), 0) FROM local_epg_programs "
                                         "WHERE source_id = ?"),
                          {sourceId});
    const SqlRows rows = co_await task;
    co_return rows.front().at(0).toString() + QLatin1Char(':') + rows.front().at(1).toString();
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

    for (const auto& [sourceId, tvgId] : pairs)
        result.insert(batchKey(sourceId, tvgId), EpgNowAndNext{});

    // One read for every source: each statement is a hop to the reader and
    // back, and a live list asks this for every page it shows.
    auto reading = m_database->runOnReader<QHash<QString, EpgNowAndNext>>(
        [result = std::move(result), chunks = guideIdChunksBySource(pairs),
         instant](SqliteConnection& connection) mutable {
            for (const auto& [sourceId, chunk] : chunks) {
                SqlArgs nowArgs{sourceId};
                for (const QString& id : chunk)
                    nowArgs << id;
                nowArgs << instant << instant;
                for (const SqlRow& row : connection.select(
                         QStringLiteral("SELECT * FROM local_epg_programs WHERE source_id = ? AND tvg_id IN "
                                        "(%1) AND start_time <= ? AND end_time > ?")
                             .arg(placeholders(chunk.size())),
                         nowArgs)) {
                    LocalEpgProgram program = LocalEpgProgram::fromRow(row);
                    EpgNowAndNext& entry = result[batchKey(sourceId, program.tvgId)];
                    if (!entry.now)
                        entry.now = std::move(program);
                }
                // Each channel's next programme is one step along the
                // (source, channel, start) index, however long its guide.
                QJsonArray chunkIds;
                for (const QString& id : chunk)
                    chunkIds.append(id);
                const SqlArgs nextArgs{
                    QString::fromUtf8(QJsonDocument(chunkIds).toJson(QJsonDocument::Compact)), sourceId,
                    instant};
                for (const SqlRow& row : connection.select(
                         QStringLiteral(
                             "SELECT p.* FROM json_each(?1) j CROSS JOIN local_epg_programs p ON "
                             "p.rowid = (SELECT n.rowid FROM local_epg_programs n WHERE n.source_id = "
                             "?2 AND n.tvg_id = j.value AND n.start_time > ?3 ORDER BY n.start_time "
                             "LIMIT 1)"),
                         nextArgs)) {
                    LocalEpgProgram program = LocalEpgProgram::fromRow(row);
                    result[batchKey(sourceId, program.tvgId)].next = std::move(program);
                }
            }
            return result;
        });
    co_return co_await reading;
}

QCoro::Task<QHash<QString, std::vector<LocalEpgProgram>>> LocalEpgRepository::getProgramsBatch(
    std::vector<std::pair<QString, QString>> pairs, QDateTime from, QDateTime to) const {
    QHash<QString, std::vector<LocalEpgProgram>> result;
    for (const auto& [sourceId, chunk] : guideIdChunksBySource(pairs)) {
        SqlArgs args{sourceId};
        for (const QString& id : chunk)
            args << id;
        args << to.toSecsSinceEpoch() << from.toSecsSinceEpoch();
        // Ordered as the (source, guide id, start) index runs, so the
        // rows come straight off it.
        auto task = m_database->selectRows(
            m_database->localEpgPrograms(),
            QStringLiteral("WHERE source_id = ? AND tvg_id IN (%1) AND start_time < ? AND end_time > ? "
                           "ORDER BY tvg_id ASC, start_time ASC")
                .arg(placeholders(chunk.size())),
            args);
        std::vector<LocalEpgProgram> rows = co_await task;
        for (LocalEpgProgram& program : rows)
            result[batchKey(sourceId, program.tvgId)].push_back(std::move(program));
    }
    co_return result;
}

}  // namespace tavix
