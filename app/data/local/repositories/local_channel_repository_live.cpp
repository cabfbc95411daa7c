// Live groups and quality variants of LocalChannelRepository.
#include "data/local/repositories/channel_query_support.h"
#include "data/local/repositories/channel_read_memos.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

using namespace channel_queries;

namespace {

const QString kVariantOrder = QStringLiteral(" ORDER BY c.source_order ASC, c.id ASC");

qint64 firstCount(const SqlRows& rows) {
    return rows.empty() ? 0 : rows.front().value(QStringLiteral("cnt")).toLongLong();
}

}  // namespace

// Counts distinct keys, not rows: two rows with key a and one without a key, which counts under
// its own id, give 2. That is the number of entries findLiveCategoryGrouped spreads over its
// pages, so both must use the same key expression and the same row conditions.
QCoro::Task<qint64> LocalChannelRepository::countLiveCategoryGroups(QString categoryId,
                                                                    SourceScope sources) const {
    const std::optional<QStringList>& sourceIds = sources.ids();
    // No list means no source filter, while an empty list means no source is allowed. The two must
    // stay apart, and returning here also avoids building an IN clause without values.
    if (sourceIds && sourceIds->isEmpty())
        co_return 0;
    SqlArgs args{categoryId};
    // ?1 is the category, so the source placeholders start at ?2.
    const QString scope = sourceScope(sourceIds, args, 2);
    const QString sql = QStringLiteral("SELECT COUNT(DISTINCT ") + liveGroupKeySql(QStringLiteral("c.")) +
                        QStringLiteral(
                            ") AS cnt FROM local_channels c INNER JOIN local_channel_categories lcc "
                            "ON lcc.channel_id = c.id WHERE lcc.category_id = ?1 AND c.type = 'live'") +
                        scope;
    // Every page of a category screen asks again; the count reads every
    // link of the category, so it is kept until the catalogue changes.
    const LiveCategoryCountKey key{categoryId, sourceIds};
    // The work runs on the reader, so it captures copies; the copied shared pointer keeps the
    // memos alive. The key holds the source list beside the category, so two profiles with
    // different sources do not share a count.
    std::function<qint64(SqliteConnection&)> work = [memos = m_memos, key, sql,
                                                     args](SqliteConnection& connection) {
        qint64 count = 0;
        // The savepoint keeps the memo lookup and the count in one read transaction, so a write in
        // between cannot pair a count with another state of the catalogue.
        connection.inSavepoint(QStringLiteral("tavix_live_count"), [&] {
            count = *memos->liveCategoryCounts.get(connection, key,
                                                   [&] { return firstCount(connection.select(sql, args)); });
        });
        return count;
    };
    auto task = m_database->runOnReader<qint64>(work);
    co_return co_await task;
}

QCoro::Task<std::vector<LiveCategoryGroup>> LocalChannelRepository::findLiveCategoryGrouped(
    QString categoryId, int offset, SourceScope sources) const {
    const std::optional<QStringList>& sourceIds = sources.ids();
    if (sourceIds && sourceIds->isEmpty())
        co_return {};
    // ?1 to ?3 are taken here, so source ids start at ?4. The page's scope and the members' scope
    // name those same numbers, and each value is bound once however often its placeholder occurs.
    // A negative offset becomes 0.
    SqlArgs args{categoryId, kPageSize, std::max(0, offset)};
    const QString scope = sourceScope(sourceIds, args, 4);
    // The page walks the category's link index in listing order and keeps
    // a channel when no earlier channel of the category shares its group:
    // the two probes per channel (its group key, its own id) are index
    // lookups, so a page reads about offset + 60 rows instead of ranking a
    // category of thousands. A member of the group is a live row of the
    // category and the scope whose key is the channel's key.
    const QString memberScope = sourceIds
                                    ? QStringLiteral(" AND m.source_id IN (") +
                                          numberedPlaceholders(sourceIds->size(), 4) + QStringLiteral(")")
                                    : QString();
    const QString key = liveGroupKeySql(QStringLiteral("c."));
    const QString inCategory = QStringLiteral(
        "EXISTS (SELECT 1 FROM local_channel_categories ml WHERE ml.channel_id = m.id AND ml.category_id = "
        "?1)");
    // Members that have a group key. The test for a non-empty key keeps this set apart from the
    // one below, so adding the two counts does not count a row twice.
    const QString byKey = QStringLiteral(
                              "FROM local_channels m WHERE m.type = 'live' AND m.live_group_key = %1 AND "
                              "m.live_group_key <> ''%2 AND %3")
                              .arg(key, memberScope, inCategory);
    // Members without a group key stand under their own id. Checking both sets matters when one
    // row's group key equals another row's id: the two then share a key and make one group.
    const QString byId = QStringLiteral(
                             "FROM local_channels m WHERE m.id = %1 AND m.type = 'live' AND "
                             "COALESCE(m.live_group_key, '') = ''%2 AND %3")
                             .arg(key, memberScope, inCategory);
    // Strictly earlier by source order, then id. With members (5, b), (5, a) and (9, c), only (5,
    // a) has none before it, so the group appears once, represented by (5, a).
    const QString earlier = QStringLiteral(
        " AND (m.source_order < c.source_order OR (m.source_order = c.source_order AND m.id < c.id))");
    // The inner page query and the outer select both call the channel c, so the same member
    // fragments fit in either place. The member counts sit outside the LIMIT and are worked out
    // for at most 60 rows. The outer ORDER BY is needed because a join does not promise to keep
    // the inner order.
    const QString sql =
        QStringLiteral(
            "WITH page AS (SELECT c.rowid AS _row, c.id AS _id, c.source_order AS _order FROM "
            "local_channel_categories lcc CROSS JOIN local_channels c ON c.id = lcc.channel_id "
            "WHERE lcc.category_id = ?1 AND c.type = 'live'") +
        scope + QStringLiteral(" AND NOT EXISTS (SELECT 1 ") + byKey + earlier +
        QStringLiteral(") AND NOT EXISTS (SELECT 1 ") + byId + earlier +
        QStringLiteral(
            ") ORDER BY lcc.source_order ASC, lcc.channel_id ASC LIMIT ?2 OFFSET ?3) "
            "SELECT c.*, (SELECT COUNT(*) ") +
        byKey + QStringLiteral(") + (SELECT COUNT(*) ") + byId +
        QStringLiteral(
            ") AS _vcount FROM page CROSS JOIN local_channels c ON c.rowid = page._row "
            "ORDER BY page._order ASC, page._id ASC");
    auto task = m_database->select(sql, args);
    const SqlRows rows = co_await task;
    co_return toGroups(rows);
}

// A group with rows in several of the categories counts once, since the keys are compared over all
// of them together; adding up countLiveCategoryGroups per category could count it more than once.
QCoro::Task<qint64> LocalChannelRepository::countLiveGroupsAcrossCategories(QStringList categoryIds,
                                                                            SourceScope sources) const {
    const std::optional<QStringList>& sourceIds = sources.ids();
    if (categoryIds.isEmpty() || (sourceIds && sourceIds->isEmpty()))
        co_return 0;
    SqlArgs args;
    appendAll(args, categoryIds);
    const QString scope = sourceScope(sourceIds, args, 0, QStringLiteral("lc."));
    auto task = m_database->select(
        QStringLiteral("SELECT COUNT(DISTINCT ") + liveGroupKeySql(QStringLiteral("lc.")) +
            QStringLiteral(") AS cnt FROM local_channels lc INNER JOIN local_channel_categories lcc "
                           "ON lcc.channel_id = lc.id WHERE lcc.category_id IN (") +
            placeholders(categoryIds.size()) + QStringLiteral(") AND lc.type = 'live'") + scope,
        args);
    const SqlRows rows = co_await task;
    co_return firstCount(rows);
}

QCoro::Task<std::vector<LiveCategoryGroup>> LocalChannelRepository::findLiveGroupedAcrossCategories(
    QStringList categoryIds, int limit, int offset, SourceScope sources) const {
    const std::optional<QStringList>& sourceIds = sources.ids();
    if (categoryIds.isEmpty() || (sourceIds && sourceIds->isEmpty()))
        co_return {};
    SqlArgs args;
    appendAll(args, categoryIds);
    const QString scope = sourceScope(sourceIds, args, 0, QStringLiteral("lc."));
    // DISTINCT: a row linked to two of the categories counts once. As on the
    // page of one category, the windows run over narrow columns and only the
    // page's rows are read whole.
    const QString key = liveGroupKeySql(QStringLiteral("lc."));
    // The group's first row gets _rn 1, and _vcount holds the whole group's size. Members at
    // source orders 4, 7 and 9 get _rn 1, 2 and 3 and a _vcount of 3 each; only the one at 4
    // reaches the page. LIMIT therefore counts groups, not rows.
    const QString sql =
        QStringLiteral(
            "WITH members AS (SELECT DISTINCT lc.rowid AS _row, lc.id AS _id, lc.source_order AS _order, ") +
        key +
        QStringLiteral(
            " AS _key FROM local_channel_categories lcc CROSS JOIN local_channels lc ON lc.id = "
            "lcc.channel_id "
            "WHERE lcc.category_id IN (") +
        placeholders(categoryIds.size()) + QStringLiteral(") AND lc.type = 'live'") + scope +
        QStringLiteral(
            "), grouped AS (SELECT _row, _id, _order, ROW_NUMBER() OVER (PARTITION BY _key ORDER BY _order "
            "ASC, "
            "_id ASC) AS _rn, COUNT(*) OVER (PARTITION BY _key) AS _vcount FROM members), page AS (SELECT * "
            "FROM grouped WHERE _rn = 1 ORDER BY _order ASC, _id ASC LIMIT ? OFFSET ?) "
            "SELECT c.*, page._rn AS _rn, page._vcount AS _vcount FROM page CROSS JOIN local_channels c "
            "ON c.rowid = page._row ORDER BY page._order ASC, page._id ASC");
    // SQLite reads a negative LIMIT as no limit, so a negative value is turned into 0 and yields
    // no groups. These two come last because their placeholders do.
    args += std::max(0, limit);
    args += std::max(0, offset);
    auto task = m_database->select(sql, args);
    const SqlRows rows = co_await task;
    co_return toGroups(rows);
}

QCoro::Task<std::optional<LocalChannel>> LocalChannelRepository::findByLiveGroupKey(
    QString key, SourceScope sources) const {
    const std::optional<QStringList>& sourceIds = sources.ids();
    // An empty key would equal the empty live_group_key of ungrouped rows and return an unrelated
    // channel.
    if (key.isEmpty() || (sourceIds && sourceIds->isEmpty()))
        co_return std::nullopt;
    QString clause = QStringLiteral(
        "WHERE type = 'live' AND (live_group_key = ? OR search_name = ? OR lower(cleaned_name) = ?)");
    SqlArgs args{key, key, key};
    if (sourceIds) {
        clause +=
            QStringLiteral(" AND source_id IN (") + placeholders(sourceIds->size()) + QStringLiteral(")");
        appendAll(args, *sourceIds);
    }
    // The three tests have no rank among themselves: a name match with source order 2 is chosen
    // over a group key match with source order 8.
    clause += QStringLiteral(" ORDER BY source_order ASC, id ASC LIMIT 1");
    auto task = m_database->selectSingle(m_database->localChannels(), clause, args);
    co_return co_await task;
}

QCoro::Task<std::vector<LocalChannel>> LocalChannelRepository::liveQualityVariants(
    QString categoryId, QString liveGroupKey, SourceScope sources) const {
    const std::optional<QStringList>& sourceIds = sources.ids();
    if (sourceIds && sourceIds->isEmpty())
        co_return {};
    SqlArgs args{categoryId, liveGroupKey};
    const QString scope = sourceScope(sourceIds, args, 3);
    auto task = m_database->select(
        QStringLiteral(
            "SELECT c.* FROM local_channels c INNER JOIN local_channel_categories lcc ON lcc.channel_id = "
            "c.id WHERE lcc.category_id = ?1 AND c.type = 'live' AND ") +
            liveGroupKeySql(QStringLiteral("c.")) + QStringLiteral(" = ?2") + scope + kVariantOrder,
        args);
    const SqlRows rows = co_await task;
    co_return toChannels(rows);
}

QCoro::Task<std::vector<LocalChannel>> LocalChannelRepository::liveQualityVariantsByGroup(
    QString liveGroupKey, QString sourceId) const {
    if (liveGroupKey.isEmpty() || sourceId.isEmpty())
        co_return {};
    // Numbers tie each value to its placeholder wherever liveGroupMatchSql puts it in the text: ?1
    // is the source and ?2 the key.
    auto task = m_database->select(QStringLiteral("SELECT c.* FROM local_channels c WHERE ") +
                                       liveGroupMatchSql(QStringLiteral("c."), QStringLiteral("?2"),
                                                         QStringLiteral("c.source_id = ?1")) +
                                       kVariantOrder,
                                   SqlArgs{sourceId, liveGroupKey});
    const SqlRows rows = co_await task;
    co_return toChannels(rows);
}

QCoro::Task<std::vector<LocalChannel>> LocalChannelRepository::liveQualityVariantsAcrossSources(
    QString liveGroupKey, QStringList sourceIds) const {
    if (liveGroupKey.isEmpty() || sourceIds.isEmpty())
        co_return {};
    SqlArgs args{liveGroupKey};
    appendAll(args, sourceIds);
    const QString inSources =
        QStringLiteral("c.source_id IN (") + numberedPlaceholders(sourceIds.size(), 2) + QStringLiteral(")");
    auto task = m_database->select(
        QStringLiteral("SELECT c.* FROM local_channels c WHERE ") +
            liveGroupMatchSql(QStringLiteral("c."), QStringLiteral("?1"), inSources) + kVariantOrder,
        args);
    const SqlRows rows = co_await task;
    co_return toChannels(rows);
}

QCoro::Task<std::vector<LocalChannel>> LocalChannelRepository::findVariantsForContent(
    LocalChannel content, QStringList sourceIds) const {
    if (sourceIds.isEmpty())
        co_return {};
    QString clause = QStringLiteral("WHERE type = ? AND source_id IN (") + placeholders(sourceIds.size()) +
                     QStringLiteral(")");
    SqlArgs args{content.type};
    appendAll(args, sourceIds);
    // Kept apart with its own arguments because a TMDB id, when there is one, must be bound before
    // the name.
    QString nameAndYear = QStringLiteral("cleaned_name = ? AND ");
    SqlArgs nameArgs{content.cleanedName};
    if (content.year) {
        nameAndYear += QStringLiteral("year = ?");
        nameArgs += *content.year;
    } else {
        // In SQL year = NULL is never true, so a title without a year needs IS NULL to find copies
        // that lack one too.
        nameAndYear += QStringLiteral("year IS NULL");
    }
    // With a TMDB id, rows of that id match under any name, and the name and year only bring in
    // rows without an id. For id 42, a same-named row with id 77 stays out. Without an id, the
    // name and year decide alone, whatever id the copies carry.
    if (content.tmdbId) {
        clause +=
            QStringLiteral(" AND (tmdb_id = ? OR (tmdb_id IS NULL AND ") + nameAndYear + QStringLiteral("))");
        args += *content.tmdbId;
    } else {
        clause += QStringLiteral(" AND ") + nameAndYear;
    }
    args += nameArgs;
    auto task = m_database->selectRows(m_database->localChannels(), clause, args);
    co_return co_await task;
}

QCoro::Task<std::vector<QualityVariantRow>> LocalChannelRepository::getQualityVariants(
    QString channelId, SourceScope sources) const {
    auto lookup = findById(channelId);
    const std::optional<LocalChannel> row = co_await lookup;
    if (!row)
        co_return {};
    // Without a TMDB id the row is its own only variant; names are not compared here, unlike in
    // findVariantsForContent.
    if (!row->tmdbId)
        co_return std::vector<QualityVariantRow>{QualityVariantRow::fromLocal(*row)};
    // TMDB numbers films and series separately, so the row's type has to go along with the id.
    auto copies = findByTmdbId(*row->tmdbId, row->type, sources);
    const std::vector<LocalChannel> rows = co_await copies;
    std::vector<QualityVariantRow> variants;
    variants.reserve(rows.size());
    for (const LocalChannel& copy : rows)
        variants.push_back(QualityVariantRow::fromLocal(copy));
    co_return variants;
}

}  // namespace tavix
