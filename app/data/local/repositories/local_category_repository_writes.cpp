#include "data/local/repositories/channel_query_support.h"
#include "data/local/repositories/local_category_repository.h"

namespace tavix {

namespace {

using channel_queries::placeholders;

constexpr qsizetype kIdChunk = 500;

}  // namespace

QCoro::Task<void> LocalCategoryRepository::bulkUpsert(std::vector<LocalCategoriesCompanion> categories,
                                                      const DbExecutor* executor) const {
    if (categories.empty())
        co_return;
    SqlBatch batch;
    for (const LocalCategoriesCompanion& category : categories)
        batch.upsert(m_database->localCategories(), category, category);
    const DbExecutor& db = executor ? *executor : static_cast<const DbExecutor&>(*m_database);
    auto task = db.batch(std::move(batch));
    co_await task;
}

QCoro::Task<qint64> LocalCategoryRepository::deleteBySourceWhereNotIn(QString sourceId, QSet<QString> keepIds,
                                                                      const DbExecutor* executor) const {
    const DbExecutor& db = executor ? *executor : static_cast<const DbExecutor&>(*m_database);
    if (keepIds.isEmpty()) {
        auto task =
            db.deleteWhere(m_database->localCategories(), QStringLiteral("source_id = ?"), {sourceId});
        co_return co_await task;
    }
    auto select =
        db.select(QStringLiteral("SELECT id FROM local_categories WHERE source_id = ?"), {sourceId});
    const SqlRows rows = co_await select;
    QStringList doomed;
    for (const SqlRow& row : rows) {
        const QString id = row.at(0).toString();
        if (!keepIds.contains(id))
            doomed << id;
    }
    qint64 deleted = 0;
    for (qsizetype start = 0; start < doomed.size(); start += kIdChunk) {
        const QStringList chunk = doomed.mid(start, kIdChunk);
        SqlArgs args;
        for (const QString& id : chunk)
            args << id;
        auto task = db.deleteWhere(m_database->localCategories(),
                                   QStringLiteral("id IN (%1)").arg(placeholders(chunk.size())), args);
        deleted += co_await task;
    }
    co_return deleted;
}

QCoro::Task<void> LocalCategoryRepository::replaceCategoryLinks(
    QString sourceId, std::vector<LocalChannelCategoriesCompanion> links, const DbExecutor* executor) const {
    // One batch: the delete and the inserts apply together or not at all.
    SqlBatch batch;
    batch.customStatement(
        QStringLiteral("DELETE FROM local_channel_categories WHERE channel_id IN (SELECT id FROM "
                       "local_channels WHERE source_id = ?)"),
        {sourceId}, {m_database->localChannelCategories().name()});
    batch.insertAll(m_database->localChannelCategories(), links);
    const DbExecutor& db = executor ? *executor : static_cast<const DbExecutor&>(*m_database);
    auto task = db.batch(std::move(batch));
    co_await task;
}

QCoro::Task<void> LocalCategoryRepository::addCategoryLinks(
    std::vector<LocalChannelCategoriesCompanion> links, const DbExecutor* executor) const {
    if (links.empty())
        co_return;
    SqlBatch batch;
    batch.insertAll(m_database->localChannelCategories(), links, InsertMode::InsertOrIgnore);
    const DbExecutor& db = executor ? *executor : static_cast<const DbExecutor&>(*m_database);
    auto task = db.batch(std::move(batch));
    co_await task;
}

}  // namespace tavix
