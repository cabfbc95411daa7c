#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "data/local/app_database.h"

namespace tavix {

// Reads and writes `local_categories` and `local_channel_categories`.
// Built once per run over the one AppDatabase (see database_providers.h);
// its operations are added by the issue that builds them.
class LocalCategoryRepository {
public:
    explicit LocalCategoryRepository(std::shared_ptr<AppDatabase> database);

    AppDatabase& database() const { return *m_database; }

    // ---- Category writers and lookups (local_category_repository_writes.cpp,
    // local_category_repository_lookups.cpp) ----
    //
    // The writers take an optional executor: a transaction body passes its
    // own so the writes join that transaction; without one each call is
    // atomic on its own.

    QCoro::Task<std::vector<LocalCategory>> listBySource(QString sourceId, std::optional<QString> type = {},
                                                         std::optional<int> limit = {},
                                                         std::optional<QSet<QString>> excludeIds = {}) const;
    QCoro::Task<std::optional<LocalCategory>> getById(QString id) const;
    QCoro::Task<void> bulkUpsert(std::vector<LocalCategoriesCompanion> categories,
                                 const DbExecutor* executor = nullptr) const;
    // Result: categories deleted. Links of deleted categories stay.
    QCoro::Task<qint64> deleteBySourceWhereNotIn(QString sourceId, QSet<QString> keepIds,
                                                 const DbExecutor* executor = nullptr) const;
    // Drops the links of the source's current channels, then inserts `links`.
    // A link takes its channel's listing position from `channelOrders` (by
    // channel id) where the caller knows what it is now, else from the
    // channel's row.
    QCoro::Task<void> replaceCategoryLinks(QString sourceId,
                                           std::vector<LocalChannelCategoriesCompanion> links,
                                           const DbExecutor* executor = nullptr,
                                           QHash<QString, qint64> channelOrders = {}) const;
    // Inserts `links`, skipping pairs that exist.
    QCoro::Task<void> addCategoryLinks(std::vector<LocalChannelCategoriesCompanion> links,
                                       const DbExecutor* executor = nullptr) const;
    // Names per channel, in display order then by name; unlinked channels
    // have no entry.
    QCoro::Task<QHash<QString, QStringList>> getCategoryNamesByChannelIds(QStringList channelIds) const;
    QCoro::Task<QSet<QString>> getChannelIdsByCategoryIds(QSet<QString> categoryIds) const;

    // ---- end of category writers and lookups ----

private:
    std::shared_ptr<AppDatabase> m_database;
};

}  // namespace tavix
