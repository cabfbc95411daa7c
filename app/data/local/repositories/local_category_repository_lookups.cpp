/*
 * Reads categories and their channel links, building each statement with as many placeholders as
 * it has values to bind. The two lookups by id list split the ids into chunks, run one statement
 * per chunk and merge the rows into a single result, so nothing may depend on an order or a
 * uniqueness that holds within one statement only.
 */
#include "data/local/repositories/channel_query_support.h"
#include "data/local/repositories/local_category_repository.h"

namespace tavix {

namespace {

using channel_queries::kIdChunk;
using channel_queries::placeholders;

}  // namespace

QCoro::Task<std::vector<LocalCategory>> LocalCategoryRepository::listBySource(
    QString sourceId, std::optional<QString> type, std::optional<int> limit,
    std::optional<QSet<QString>> excludeIds) const {
    QString clause = QStringLiteral("WHERE source_id = ?");
    // Values are appended in the order their "?" marks enter the clause; a new condition has to
    // add both at the same point.
    SqlArgs args{sourceId};
    if (type) {
        clause += QStringLiteral(" AND type = ?");
        args << *type;
    }
    if (excludeIds && !excludeIds->isEmpty()) {
        clause += QStringLiteral(" AND id NOT IN (%1)").arg(placeholders(excludeIds->size()));
        for (const QString& id : std::as_const(*excludeIds))
            args << id;
    }
    clause += QStringLiteral(" ORDER BY display_order ASC, name ASC");
    // Applied after the ordering, so a limit of 10 keeps the first ten categories by display order
    // and name.
    if (limit) {
        clause += QStringLiteral(" LIMIT ?");
        args << *limit;
    }
    auto task = m_database->selectRows(m_database->localCategories(), clause, args);
    co_return co_await task;
}

QCoro::Task<std::optional<LocalCategory>> LocalCategoryRepository::getById(QString id) const {
    auto task = m_database->selectSingle(m_database->localCategories(), QStringLiteral("WHERE id = ?"), {id});
    co_return co_await task;
}

QCoro::Task<QHash<QString, QStringList>> LocalCategoryRepository::getCategoryNamesByChannelIds(
    QStringList channelIds) const {
    QHash<QString, QStringList> names;
    // An id present at positions 0 and 500 would fall into two chunks, and its names would be
    // appended twice.
    channelIds.removeDuplicates();
    // 1200 ids make chunks of 500, 500 and 200; an empty list runs no statement.
    for (qsizetype start = 0; start < channelIds.size(); start += kIdChunk) {
        const QStringList chunk = channelIds.mid(start, kIdChunk);
        SqlArgs args;
        for (const QString& id : chunk)
            args << id;
        auto task = m_database->select(
            QStringLiteral(
                "SELECT local_channel_categories.channel_id, local_categories.name FROM "
                "local_channel_categories INNER JOIN local_categories ON local_categories.id = "
                "local_channel_categories.category_id WHERE local_channel_categories.channel_id IN (%1) "
                "ORDER BY local_categories.display_order ASC, local_categories.name ASC")
                .arg(placeholders(chunk.size())),
            args);
        const SqlRows rows = co_await task;
        // Each channel's rows come from a single chunk, so appending them keeps the order of the
        // ORDER BY.
        for (const SqlRow& row : rows)
            names[row.at(0).toString()] << row.at(1).toString();
    }
    co_return names;
}

QCoro::Task<QSet<QString>> LocalCategoryRepository::getChannelIdsByCategoryIds(
    QSet<QString> categoryIds) const {
    // DISTINCT works within one chunk; the set also merges a channel linked to categories in
    // different chunks.
    QSet<QString> channels;
    const QStringList ids(categoryIds.cbegin(), categoryIds.cend());
    for (qsizetype start = 0; start < ids.size(); start += kIdChunk) {
        const QStringList chunk = ids.mid(start, kIdChunk);
        SqlArgs args;
        for (const QString& id : chunk)
            args << id;
        auto task = m_database->select(
            QStringLiteral(
                "SELECT DISTINCT channel_id FROM local_channel_categories WHERE category_id IN (%1)")
                .arg(placeholders(chunk.size())),
            args);
        const SqlRows rows = co_await task;
        for (const SqlRow& row : rows)
            channels.insert(row.at(0).toString());
    }
    co_return channels;
}

}  // namespace tavix
