#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "data/local/app_database.h"
#include "data/local/repositories/epg_now_and_next.h"

namespace tavix {

// Reads and writes the programme guide in `local_epg_programs`.
// Built once per run over the one AppDatabase (see database_providers.h);
// its operations are added by the issue that builds them.
class LocalEpgRepository {
public:
    explicit LocalEpgRepository(std::shared_ptr<AppDatabase> database);

    AppDatabase& database() const { return *m_database; }

    // All of one call or none; a programme announced again overwrites its
    // title and times, and its description only when one is given. Runs
    // through `executor` when given (inside its transaction).
    QCoro::Task<void> bulkUpsert(std::vector<LocalEpgProgramsCompanion> programs,
                                 const DbExecutor* executor = nullptr) const;
    // Deletes the source's programmes starting before `earliestStart` or
    // after `latestStart`; result: rows deleted.
    QCoro::Task<qint64> deleteOutsideStartRange(QString sourceId, QDateTime earliestStart,
                                                QDateTime latestStart,
                                                const DbExecutor* executor = nullptr) const;
    // What changes whenever a programme of the source is added or deleted
    // ("count:sum of rowids"): a refresh that stored a guide keeps it, and a
    // later one compares it before it trusts that guide to be stored as left.
    QCoro::Task<QString> storedFingerprint(QString sourceId, const DbExecutor* executor = nullptr) const;
    // Programmes overlapping [from, to), earliest first.
    QCoro::Task<std::vector<LocalEpgProgram>> getProgramsForChannel(QString sourceId, QString tvgId,
                                                                    QDateTime from, QDateTime to) const;
    // One entry per distinct (source id, guide channel id) pair, under its
    // batchKey; a programme is current from its start (inclusive) to its end
    // (exclusive).
    QCoro::Task<QHash<QString, EpgNowAndNext>> getNowAndNextBatch(
        std::vector<std::pair<QString, QString>> pairs, QDateTime at) const;
    // Per distinct (source id, guide channel id) pair, under its batchKey,
    // the programmes overlapping [from, to), earliest first; pairs without
    // any are absent. One statement per source and batch of ids.
    QCoro::Task<QHash<QString, std::vector<LocalEpgProgram>>> getProgramsBatch(
        std::vector<std::pair<QString, QString>> pairs, QDateTime from, QDateTime to) const;
    static QString batchKey(const QString& sourceId, const QString& tvgId);

private:
    std::shared_ptr<AppDatabase> m_database;
};

}  // namespace tavix
