#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/async_mutex.h"
#include "data/local/sql/db_executor.h"
#include "data/local/sql/db_table.h"
#include "data/local/tables/local_account.h"
#include "data/local/tables/local_account_state_companion.h"
#include "data/local/tables/local_categories_companion.h"
#include "data/local/tables/local_category.h"
#include "data/local/tables/local_channel.h"
#include "data/local/tables/local_channel_categories_companion.h"
#include "data/local/tables/local_channel_category.h"
#include "data/local/tables/local_channels_companion.h"
#include "data/local/tables/local_detail_cache_companion.h"
#include "data/local/tables/local_detail_cache_entry.h"
#include "data/local/tables/local_epg_program.h"
#include "data/local/tables/local_epg_programs_companion.h"
#include "data/local/tables/local_source_sync_state.h"
#include "data/local/tables/local_source_sync_states_companion.h"

namespace tavix {

using LocalChannelsTable = DbTable<LocalChannel, LocalChannelsCompanion>;
using LocalCategoriesTable = DbTable<LocalCategory, LocalCategoriesCompanion>;
using LocalChannelCategoriesTable = DbTable<LocalChannelCategory, LocalChannelCategoriesCompanion>;
using LocalEpgProgramsTable = DbTable<LocalEpgProgram, LocalEpgProgramsCompanion>;
using LocalDetailCacheTable = DbTable<LocalDetailCacheEntry, LocalDetailCacheCompanion>;
using LocalSourceSyncStatesTable = DbTable<LocalSourceSyncState, LocalSourceSyncStatesCompanion>;
using LocalAccountStateTable = DbTable<LocalAccount, LocalAccountStateCompanion>;

// The one catalogue database of the run: the file "tavix_local.sqlite" in
// `folder`, its seven tables, the full-text index over channel names and the
// write lock of the bulk writers.
//
// Construction does no input or output. The file is opened, configured and
// migrated to schema version 23 at the first statement; that statement and all
// later ones wait for it. When opening fails (including a file written by a
// newer app, which is left untouched) every statement of the rest of the run
// fails with that same error. Statements run on the database's own threads
// and are awaited here (see DbExecutor).
class AppDatabase : public QObject, public DbExecutor {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 23;
    static constexpr auto kFileName = "tavix_local.sqlite";
    // Next to the file: what the sync keeps per source to recognise an
    // unchanged re-sync. It describes the catalogue, so it goes with it.
    static constexpr auto kSyncDigestFolder = "sync_digests";

    explicit AppDatabase(const QString& folder, QObject* parent = nullptr);
    ~AppDatabase() override;

    QString path() const;
    QString syncDigestFolder() const;

    const LocalChannelsTable& localChannels() const;
    const LocalCategoriesTable& localCategories() const;
    const LocalChannelCategoriesTable& localChannelCategories() const;
    const LocalEpgProgramsTable& localEpgPrograms() const;
    const LocalDetailCacheTable& localDetailCache() const;
    const LocalSourceSyncStatesTable& localSourceSyncStates() const;
    const LocalAccountStateTable& localAccountState() const;

    // Serialises the bulk writers' statement sequences (always through
    // protect); readers and single statements do not take it.
    AsyncMutex& writeLock() { return m_writeLock; }

    QCoro::Task<void> analyzeTables();
    QCoro::Task<void> vacuum();
    // Returns at most 1000 free pages to the file system.
    QCoro::Task<void> incrementalVacuum();
    // Removes the full-text index and its triggers.
    QCoro::Task<void> dropFts5();
    // Creates the full-text index again and fills it from local_channels.
    QCoro::Task<void> recreateFts5();

    // Runs `body` inside one transaction: committed when it returns, rolled
    // back when it throws (the error passes on). Statements issued through
    // the body's executor run inside it; all others wait until it ends, so
    // the body must not await a statement of the database itself. No nesting.
    template <typename T>
    QCoro::Task<T> transaction(std::function<QCoro::Task<T>(DbExecutor&)> body) {
        const quint64 id = ++m_lastTransaction;
        QStringList updated;
        DbExecutor inside(connection(), id, [&updated](const QStringList& tables) { updated += tables; });
        co_await beginTransaction(id);
        std::exception_ptr error;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await body(inside);
                result.emplace(true);
            } else {
                result.emplace(co_await body(inside));
            }
        } catch (...) {
            error = std::current_exception();
        }
        co_await endTransaction(id, !error);
        if (error)
            std::rethrow_exception(error);
        reportUpdates(updated);
        if constexpr (!std::is_void_v<T>)
            co_return std::move(*result);
    }

    // Closes the database for the rest of the run; later statements fail.
    QCoro::Task<void> close();

Q_SIGNALS:
    // After a write outside a transaction, or after a commit: the tables the
    // write changed (each name once).
    void tablesUpdated(const QStringList& tables);

private:
    QCoro::Task<void> beginTransaction(quint64 id);
    // Commits (or rolls back) and gives the connection free again.
    QCoro::Task<void> endTransaction(quint64 id, bool commit);

    quint64 m_lastTransaction = 0;
    AsyncMutex m_writeLock;
};

}  // namespace tavix
