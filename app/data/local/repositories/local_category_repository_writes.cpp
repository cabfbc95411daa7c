#include <sqlite3.h>
#include <algorithm>
#include <iterator>

#include "data/local/repositories/channel_query_support.h"
#include "data/local/repositories/local_category_repository.h"
#include "data/local/sql/bulk_index_pause.h"
#include "data/local/sql/db_error.h"
#include "data/local/sql/multi_row_statement.h"
#include "data/local/sql/sqlite_connection.h"

namespace tavix {

namespace {

using channel_queries::kIdChunk;
using channel_queries::placeholders;

constexpr int kLinkChunk = 400;

using LinkPairs = std::vector<std::pair<QString, QString>>;

// Writes (channel, category) pairs 400 to a statement of `statement`.
void writeLinks(SqliteConnection& connection, MultiRowStatement statement, const LinkPairs& pairs) {
    statement.write(connection, qsizetype(pairs.size()), kLinkChunk,
                    [&pairs](SqlBinder& bind, qsizetype row) {
                        bind.text(pairs[size_t(row)].first);
                        bind.text(pairs[size_t(row)].second);
                    });
}

void deleteLinks(SqliteConnection& connection, const LinkPairs& pairs) {
    writeLinks(connection,
               MultiRowStatement(QStringLiteral("DELETE FROM local_channel_categories WHERE (channel_id, "
                                                "category_id) IN (VALUES "),
                                 2, QStringLiteral(")")),
               pairs);
}

// Callers pass the pairs in key order, so the table and its indexes grow at
// a few places instead of at random ones. Each link is written with its
// channel's listing position at once (a trigger fills it in otherwise, at
// several times the cost): given by the caller where it knows it, else read
// from the channel.
void insertLinks(SqliteConnection& connection, const LinkPairs& pairs,
                 const QHash<QString, qint64>& channelOrders) {
    LinkPairs unknown;
    std::vector<std::pair<const std::pair<QString, QString>*, qint64>> known;
    known.reserve(pairs.size());
    for (const auto& pair : pairs) {
        const auto order = channelOrders.constFind(pair.first);
        if (order != channelOrders.constEnd())
            known.emplace_back(&pair, *order);
        else
            unknown.push_back(pair);
    }
    // A channel's row looked up per link was most of a first sync's link
    // writing: the ids are random, so each lookup lands on another page.
    MultiRowStatement(QStringLiteral("INSERT INTO local_channel_categories (channel_id, category_id, "
                                     "source_order) VALUES "),
                      3)
        .write(connection, qsizetype(known.size()), kLinkChunk, [&known](SqlBinder& bind, qsizetype row) {
            const auto& [pair, order] = known[size_t(row)];
            bind.text(pair->first);
            bind.text(pair->second);
            bind.integer(order);
        });
    writeLinks(
        connection,
        MultiRowStatement(QStringLiteral("INSERT INTO local_channel_categories (channel_id, category_id, "
                                         "source_order) SELECT v.column1, v.column2, c.source_order FROM "
                                         "(VALUES "),
                          2, QStringLiteral(") AS v LEFT JOIN local_channels AS c ON c.id = v.column1")),
        unknown);
}

void replaceLinks(SqliteConnection& connection, const QString& sourceId,
                  const std::vector<LocalChannelCategoriesCompanion>& links,
                  const QHash<QString, qint64>& channelOrders) {
    using Pair = std::pair<QString, QString>;
    std::vector<Pair> wanted;
    wanted.reserve(links.size());
    for (const LocalChannelCategoriesCompanion& link : links) {
        if (!link.channelId.isPresent() || !link.categoryId.isPresent())
            throw DbError(
                QStringLiteral("LocalChannelCategoriesCompanion without channel_id or category_id"));
        wanted.emplace_back(link.channelId.value(), link.categoryId.value());
    }
    std::sort(wanted.begin(), wanted.end());
    // The same pair twice is a caller's fault, refused as the table's key
    // would refuse it.
    if (std::adjacent_find(wanted.begin(), wanted.end()) != wanted.end())
        throw DbError(QStringLiteral("UNIQUE constraint failed: local_channel_categories.channel_id, "
                                     "local_channel_categories.category_id"),
                      SQLITE_CONSTRAINT_PRIMARYKEY);

    std::vector<Pair> stored;
    connection.forEachRow(
        // Links drive the join: an empty link table (a first sync) costs
        // nothing, where a list of the source's channel ids would be built
        // first.
        QStringLiteral("SELECT l.channel_id, l.category_id FROM local_channel_categories AS l CROSS JOIN "
                       "local_channels AS c ON c.id = l.channel_id WHERE c.source_id = ?"),
        {sourceId}, [&](const SqlCursor& row) { stored.emplace_back(row.text(0), row.text(1)); });
    // Links are stored in the order they were inserted, which is sorted.
    if (!std::is_sorted(stored.begin(), stored.end()))
        std::sort(stored.begin(), stored.end());

    std::vector<Pair> doomed;
    std::set_difference(stored.begin(), stored.end(), wanted.begin(), wanted.end(),
                        std::back_inserter(doomed));
    std::vector<Pair> added;
    std::set_difference(wanted.begin(), wanted.end(), stored.begin(), stored.end(),
                        std::back_inserter(added));
    stored = {};
    wanted = {};
    deleteLinks(connection, doomed);
    // Many new links (a first sync) go in faster with the secondary indexes
    // built afterwards from the sorted rows than kept up link by link.
    BulkIndexPause indexes(connection, QStringLiteral("local_channel_categories"), qint64(added.size()));
    insertLinks(connection, added, channelOrders);
    indexes.restore();
}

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
    QString sourceId, std::vector<LocalChannelCategoriesCompanion> links, const DbExecutor* executor,
    QHash<QString, qint64> channelOrders) const {
    // The stored links are compared with the incoming ones so that a re-sync
    // of an unchanged source writes nothing; the result is the same as
    // deleting the source's links and inserting `links`.
    auto incoming = std::make_shared<const std::vector<LocalChannelCategoriesCompanion>>(std::move(links));
    // Inside the caller's transaction it joins it; on its own it is all or
    // nothing.
    // A QHash is shared on copy: the lambda's copies cost nothing.
    std::function<void(SqliteConnection&)> work =
        [incoming, sourceId, orders = std::move(channelOrders)](SqliteConnection& connection) {
            connection.inSavepoint(QStringLiteral("replace_category_links"),
                                   [&] { replaceLinks(connection, sourceId, *incoming, orders); });
        };
    const DbExecutor& db = executor ? *executor : static_cast<const DbExecutor&>(*m_database);
    auto task = db.runOnWriter<void>(work, {m_database->localChannelCategories().name()});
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
