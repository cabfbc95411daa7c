#pragma once

#include <QHash>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "base/time/clock.h"
#include "data/local/app_database.h"

namespace tavix {

// Reads and writes `local_source_sync_states`.
// Built once per run over the one AppDatabase (see database_providers.h);
// its operations are added by the issue that builds them.
class LocalSourceSyncStateRepository {
public:
    explicit LocalSourceSyncStateRepository(std::shared_ptr<AppDatabase> database);

    AppDatabase& database() const { return *m_database; }

    // The time source of the sync marks (the system clock unless set).
    void setClock(std::shared_ptr<Clock> clock) { m_clock = std::move(clock); }

    // Records a success: clears the last error, keeps the HLS flag. Inside
    // the caller's transaction when `executor` is one.
    QCoro::Task<void> markSynced(QString sourceId, std::chrono::nanoseconds duration, qint64 itemsCount,
                                 const DbExecutor* executor = nullptr) const;
    // Records a failure: the last success and the HLS flag stay.
    QCoro::Task<void> markError(QString sourceId, QString message) const;
    // A null flag stores nothing.
    QCoro::Task<void> updateSupportsHls(QString sourceId, std::optional<bool> supportsHls) const;
    QCoro::Task<std::optional<LocalSourceSyncState>> byId(QString sourceId) const;
    QCoro::Task<QHash<QString, LocalSourceSyncState>> getAllAsMap() const;

    // True for the error of a database that predates the `supports_hls`
    // column; such databases get the writes without it.
    static bool isMissingSupportsHls(const QString& errorText);

private:
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<Clock> m_clock = systemClock();
};

}  // namespace tavix
