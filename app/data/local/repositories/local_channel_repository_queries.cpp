// Lookups and browse queries of LocalChannelRepository.
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include "data/local/repositories/browse_groups.h"
#include "data/local/repositories/channel_query_support.h"
#include "data/local/repositories/channel_read_memos.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/sql/sqlite_connection.h"
#include "models/kids_filter.h"

namespace tavix {

using namespace channel_queries;

namespace {

// SQL NULL stays distinct from 0, so an unknown TMDB id or year is not shown as the number 0.
std::optional<qint64> optionalInt(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

std::optional<double> optionalReal(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// Reads by column alias, so each browse statement must name its output columns alike (rep_id,
// poster_url, title). Extra columns they select, such as the variant counts, are ignored here.
BrowseChannelRow toBrowseRow(const SqlRow& row) {
    BrowseChannelRow entry;
    entry.tmdbId = optionalInt(row.value(QStringLiteral("tmdb_id")));
    entry.type = row.value(QStringLiteral("type")).toString();
    entry.title = row.value(QStringLiteral("title")).toString();
    const QVariant poster = row.value(QStringLiteral("poster_url"));
    if (!poster.isNull())
        entry.posterUrl = poster.toString();
    entry.year = optionalInt(row.value(QStringLiteral("year")));
    entry.rating = optionalReal(row.value(QStringLiteral("rating")));
    entry.representativeChannelId = row.value(QStringLiteral("rep_id")).toString();
    return entry;
}

// The source filter of the deduplicating statements: numbered from ?4.
QString sourceInClause(const QStringList& sourceIds) {
    return QStringLiteral(" AND source_id IN (") + numberedPlaceholders(sourceIds.size(), 4) +
           QStringLiteral(")");
}

// The two deduplicating browse statements; `groupKey` empty groups by TMDB
// id. `candidates` is a further condition on the rows (see groupedBrowse).
QString groupedBrowseSql(const QString& groupKey, const QStringList& sourceIds, std::optional<qint64> maxAge,
                         const QString& candidates) {
    const bool byName = !groupKey.isEmpty();
    const QString partition = byName ? QStringLiteral("grp_key") : QStringLiteral("tmdb_id");
    // A select cannot use its own alias inside its window, so the first stage spells out the key
    // expression and the second can use the name grp_key.
    const QString taggedPartition = byName ? groupKey : QStringLiteral("tmdb_id");
    QString where = QStringLiteral("type = ?1");
    // Without this, all rows lacking a TMDB id would fall into one NULL group and show as a single
    // title.
    if (!byName)
        where += QStringLiteral(" AND tmdb_id IS NOT NULL");
    where += sourceInClause(sourceIds);
    const QString kids = kidsFilterSql(maxAge);
    if (!kids.isEmpty())
        where += QStringLiteral(" AND ") + kids;
    where += candidates;
    // Rows are tagged, then ranked within their group, and rn = 1 keeps the best one: highest
    // quality rank, then lowest source order, then lowest id. Title and poster come from that row,
    // while year, rating and last_added_at are maxima over the group. source_seq restarts at 1 per
    // source inside a group, so summing its ones counts sources: rows from A, A and B give
    // source_count 2 and variant_count 3. SQLite has no COUNT(DISTINCT) as a window function.
    return QStringLiteral(
               "WITH tagged AS (SELECT type, tmdb_id, id, source_poster_url, cleaned_name, year, "
               "source_rating, "
               "source_order, added_at, %1 AS quality_rank%2, "
               "ROW_NUMBER() OVER (PARTITION BY %3, source_id) AS source_seq "
               "FROM local_channels WHERE %4), "
               "ranked AS (SELECT *, "
               "ROW_NUMBER() OVER (PARTITION BY %5 ORDER BY quality_rank DESC, source_order ASC, id ASC) AS "
               "rn, "
               "MAX(quality_rank) OVER w AS best_quality_rank, MAX(year) OVER w AS grp_year, "
               "MAX(source_rating) OVER w AS grp_rating, COUNT(*) OVER w AS variant_count, "
               "SUM(CASE WHEN source_seq = 1 THEN 1 ELSE 0 END) OVER w AS source_count, "
               "MAX(added_at) OVER w AS last_added_at "
               "FROM tagged WINDOW w AS (PARTITION BY %5)) "
               "SELECT type, tmdb_id, best_quality_rank, id AS rep_id, source_poster_url AS poster_url, "
               "cleaned_name AS title, grp_year AS year, grp_rating AS rating, variant_count, source_count, "
               "last_added_at FROM ranked WHERE rn = 1 "
               "ORDER BY best_quality_rank DESC, last_added_at DESC, id ASC LIMIT ?2 OFFSET ?3")
        .arg(qualityRankSql(),
             byName ? QStringLiteral(", ") + groupKey + QStringLiteral(" AS grp_key") : QString(),
             taggedPartition, where, partition);
}

// The JSON writer escapes quotes and backslashes in names, so such titles reach json_each
// unchanged.
QString jsonTexts(const QStringList& texts) {
    QJsonArray array;
    for (const QString& text : texts)
        array.append(text);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Writes each id as plain digits, so 64-bit values keep their precision; 3 and 17 become [3,17].
// An empty list becomes [], which matches no row in an IN test.
QString jsonIntegers(const QList<qint64>& values) {
    QStringList numbers;
    numbers.reserve(values.size());
    for (const qint64 value : values)
        numbers += QString::number(value);
    return QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
}

// One grouped browse page: the groups that can stand on it from the measured
// groups of the scope (kept in ChannelReadMemos), then the windows over those
// groups' rows only, in one read so both see the same data.
QCoro::Task<std::vector<BrowseChannelRow>> groupedBrowse(const AppDatabase& database,
                                                         std::shared_ptr<ChannelReadMemos> memos,
                                                         QString groupKey, QString type, int limit,
                                                         int offset, QStringList sourceIds,
                                                         std::optional<qint64> maxAge) {
    const bool byName = !groupKey.isEmpty();
    // Everything that decides which rows count is part of the memo's key: type, grouping, sources
    // and kids age. Limit and offset stay out, so all pages of a listing use the same measured
    // groups.
    const BrowseGroupScope scope{type, byName, sourceIds, maxAge};
    SqlArgs args{type, limit, 0};
    appendAll(args, sourceIds);
    // With two sources the list holds five values, so the ids go in ?6, the names in ?7 and the
    // keys in ?8.
    const int next = static_cast<int>(args.size()) + 1;
    // One JSON array per placeholder carries any number of values, so the statement text can be
    // fixed before the groups are known.
    QString restriction = QStringLiteral(" AND (tmdb_id IN (SELECT value FROM json_each(?%1))").arg(next);
    // Rows without a TMDB id pass by name and by key. The name alone would also let in a film of
    // the same name from another year, whose group may not be among the candidates.
    if (byName) {
        restriction += QStringLiteral(
                           " OR (tmdb_id IS NULL AND cleaned_name IN (SELECT value FROM json_each(?%1)) "
                           "AND %2 IN (SELECT value FROM json_each(?%3)))")
                           .arg(next + 1)
                           .arg(groupKey)
                           .arg(next + 2);
    }
    restriction += QLatin1Char(')');
    const QString pageSql = groupedBrowseSql(groupKey, sourceIds, maxAge, restriction);

    std::function<SqlRows(SqliteConnection&)> work = [=](SqliteConnection& connection) {
        SqlRows page;
        // The savepoint gives both steps one view of the data; otherwise a write between them
        // could leave the page statement with groups that have since changed.
        connection.inSavepoint(QStringLiteral("tavix_browse"), [&] {
            const auto groups = memos->browseGroups.get(
                connection, scope, [&] { return measureBrowseGroups(connection, scope); });
            const BrowsePageGroups onPage = browsePageGroups(groups->groups, offset, limit);
            // An offset past the last group ends here with an empty page, before the page
            // statement runs.
            if (onPage.first == onPage.end)
                return;
            QList<qint64> tmdbIds;
            QStringList names;
            QStringList keys;
            // A group is passed on by its TMDB id or by name and key, never by both. When grouping
            // by TMDB id, names and keys are not bound, as the statement has no placeholders for
            // them.
            for (qsizetype i = onPage.first; i < onPage.end; ++i) {
                const BrowseGroup& group = groups->groups[size_t(i)];
                if (group.tmdbId) {
                    tmdbIds += *group.tmdbId;
                } else {
                    names += groups->name(group);
                    keys += groups->key(group);
                }
            }
            SqlArgs pageArgs = args;
            // The statement sees only the candidate groups, so the offset counts from the first of
            // them, not from the start of the listing.
            pageArgs[2] = onPage.offsetWithin;
            pageArgs += jsonIntegers(tmdbIds);
            if (byName) {
                // Two groups can share a name with different years; the name is needed once, while
                // each key stays in the list.
                names.removeDuplicates();
                pageArgs += jsonTexts(names);
                pageArgs += jsonTexts(keys);
            }
            page = connection.select(pageSql, pageArgs);
        });
        return page;
    };
    auto task = database.runOnReader<SqlRows>(work);
    const SqlRows rows = co_await task;
    std::vector<BrowseChannelRow> entries;
    entries.reserve(rows.size());
    for (const SqlRow& row : rows)
        entries.push_back(toBrowseRow(row));
    co_return entries;
}

// The two kids clauses of the typed category and recently-added selects.
QString kidsClauses(const QString& prefix) {
    // NULL passes both tests, so rows without TMDB data stay in until passesKids looks at them.
    // The single placeholder takes the kids age, which the caller must append at the matching
    // place in its arguments.
    return QStringLiteral(
               " AND (%1tmdb_is_kids_safe IS NULL OR %1tmdb_is_kids_safe = 1)"
               " AND (%1tmdb_certification_age IS NULL OR %1tmdb_certification_age <= ?)")
        .arg(prefix);
}

// A free function holding its own share of the database, so a reload does not depend on the
// repository still existing.
QCoro::Task<std::vector<LocalChannel>> recentlyAdded(std::shared_ptr<AppDatabase> database, QString clause,
                                                     SqlArgs args, std::optional<qint64> maxAge, int count) {
    auto task = database->selectRows(database->localChannels(), clause, args);
    std::vector<LocalChannel> rows = co_await task;
    if (!filtersKids(maxAge))
        co_return rows;
    std::vector<LocalChannel> kept;
    for (LocalChannel& row : rows) {
        // The statement fetched more than count rows to make up for rejected ones, so the list is
        // cut back here. If too many are rejected, fewer than count come back.
        if (static_cast<int>(kept.size()) >= count)
            break;
        if (passesKids(row, *maxAge))
            kept.push_back(std::move(row));
    }
    co_return kept;
}

}  // namespace

QCoro::Task<std::optional<LocalChannel>> LocalChannelRepository::findById(QString id) const {
    auto task = m_database->selectSingle(m_database->localChannels(), QStringLiteral("WHERE id = ? LIMIT 1"),
                                         SqlArgs{id});
    co_return co_await task;
}

QCoro::Task<std::optional<LocalChannel>> LocalChannelRepository::findByLocalRef(QString sourceId,
                                                                                QString sourceLocalRef,
                                                                                QString type) const {
    QString clause = QStringLiteral("WHERE source_id = ? AND source_local_ref = ?");
    SqlArgs args{sourceId, sourceLocalRef};
    // Without a type, a reference used by both a film and a live channel matches two rows, and
    // LIMIT 1 without an ORDER BY gives no promise which one comes back. Callers that need a
    // certain one pass the type.
    if (!type.isEmpty()) {
        clause += QStringLiteral(" AND type = ?");
        args += type;
    }
    clause += QStringLiteral(" LIMIT 1");
    auto task = m_database->selectSingle(m_database->localChannels(), clause, args);
    co_return co_await task;
}

QCoro::Task<std::vector<LocalChannel>> LocalChannelRepository::findByTmdbId(qint64 tmdbId, QString type,
                                                                            SourceScope sources) const {
    const std::optional<QStringList>& sourceIds = sources.ids();
    if (sourceIds && sourceIds->isEmpty())
        co_return {};
    QString clause = QStringLiteral("WHERE type = ? AND tmdb_id = ?");
    SqlArgs args{type, tmdbId};
    if (sourceIds) {
        clause +=
            QStringLiteral(" AND source_id IN (") + placeholders(sourceIds->size()) + QStringLiteral(")");
        appendAll(args, *sourceIds);
    }
    auto task = m_database->selectRows(m_database->localChannels(), clause, args);
    co_return co_await task;
}

QCoro::Task<std::vector<LocalChannel>> LocalChannelRepository::findByCleanedName(
    QString cleanedName, QString type, std::optional<qint64> year) const {
    // For Solaris and 1972 the list is "Solaris" and "Solaris (1972)". The year column is not
    // compared, so a plain "Solaris" of another year matches too.
    QStringList names{cleanedName};
    if (year)
        names += QStringLiteral("%1 (%2)").arg(cleanedName).arg(*year);
    SqlArgs args{type};
    appendAll(args, names);
    const QString clause = QStringLiteral("WHERE type = ? AND cleaned_name IN (") +
                           placeholders(names.size()) + QStringLiteral(")");
    auto task = m_database->selectRows(m_database->localChannels(), clause, args);
    co_return co_await task;
}

QCoro::Task<std::vector<BrowseChannelRow>> LocalChannelRepository::browseByTmdbIds(
    QList<qint64> tmdbIds, QString type, SourceScope sources, std::optional<qint64> maxAge) const {
    const std::optional<QStringList>& sourceIds = sources.ids();
    if (tmdbIds.isEmpty() || (sourceIds && sourceIds->isEmpty()))
        co_return {};
    QString scope;
    if (sourceIds)
        scope +=
            QStringLiteral(" AND source_id IN (") + placeholders(sourceIds->size()) + QStringLiteral(")");
    // The kids condition binds no value of its own, so the argument order below holds with and
    // without a kids filter.
    const QString kids = kidsFilterSql(maxAge);
    if (!kids.isEmpty())
        scope += QStringLiteral(" AND ") + kids;
    // Ties on rank and source order fall to the lowest id, so the three
    // representative columns always come from one row.
    const QString pick = QStringLiteral(
        "(SELECT r2.%1 FROM ranked r2 WHERE r2.type = r.type AND r2.tmdb_id = r.tmdb_id "
        "ORDER BY r2.quality_rank DESC, r2.source_order ASC, r2.id ASC LIMIT 1)");
    QHash<qint64, BrowseChannelRow> byId;
    // Splitting limits the bound values per statement: 1,200 ids run as 500, 500 and 200. One
    // statement reads all rows of an id, so its counts and maxima are complete, and an id repeated
    // in a later slice just replaces its entry.
    for (qsizetype start = 0; start < tmdbIds.size(); start += kTmdbIdsPerStatement) {
        const QList<qint64> chunk = tmdbIds.mid(start, kTmdbIdsPerStatement);
        const QString sql =
            QStringLiteral(
                "WITH ranked AS (SELECT type, tmdb_id, id, source_poster_url, cleaned_name, year, "
                "source_rating, source_order, source_id, %1 AS quality_rank FROM local_channels "
                "WHERE type = ?1 AND tmdb_id IN (%2)%3) "
                "SELECT r.type AS type, r.tmdb_id AS tmdb_id, MAX(r.quality_rank) AS best_quality_rank, "
                "%4 AS rep_id, %5 AS poster_url, %6 AS title, MAX(r.year) AS year, "
                "MAX(r.source_rating) AS rating, COUNT(*) AS variant_count, "
                "COUNT(DISTINCT r.source_id) AS source_count FROM ranked r GROUP BY r.type, r.tmdb_id")
                .arg(qualityRankSql(), placeholders(chunk.size()), scope, pick.arg(QStringLiteral("id")),
                     pick.arg(QStringLiteral("source_poster_url")), pick.arg(QStringLiteral("cleaned_name")));
        SqlArgs args{type};
        for (const qint64 id : chunk)
            args += id;
        if (sourceIds)
            appendAll(args, *sourceIds);
        auto task = m_database->select(sql, args);
        const SqlRows rows = co_await task;
        for (const SqlRow& row : rows) {
            BrowseChannelRow entry = toBrowseRow(row);
            if (entry.tmdbId)
                byId.insert(*entry.tmdbId, std::move(entry));
        }
    }
    std::vector<BrowseChannelRow> ordered;
    for (const qint64 id : tmdbIds) {
        const auto it = byId.constFind(id);
        if (it != byId.constEnd())
            ordered.push_back(*it);
    }
    co_return ordered;
}

QCoro::Task<std::vector<BrowseChannelRow>> LocalChannelRepository::browseDedupedByTmdb(
    std::optional<qint64> maxAge, QStringList sourceIds, QString type) const {
    if (sourceIds.isEmpty())
        co_return {};
    // An empty key expression selects grouping by TMDB id, so rows without one are left out; only
    // the first 50 groups are returned, with no further pages.
    auto task = groupedBrowse(*m_database, m_memos, QString(), type, kDedupedLimit, 0, sourceIds, maxAge);
    co_return co_await task;
}

QCoro::Task<std::vector<BrowseChannelRow>> LocalChannelRepository::browseLocalCatalogue(
    std::optional<qint64> maxAge, int offset, QStringList sourceIds, QString type) const {
    if (sourceIds.isEmpty())
        co_return {};
    // The name key lets rows without a TMDB id form groups too. Page 3 arrives as offset 120,
    // counted in groups, not in rows.
    auto task = groupedBrowse(*m_database, m_memos, browseNameGroupKeySql(), type, kPageSize, offset,
                              sourceIds, maxAge);
    co_return co_await task;
}

std::unique_ptr<ChannelListWatch> LocalChannelRepository::watchRecentlyAdded(
    std::optional<qint64> maxAge, int count, QStringList sourceIds, std::chrono::seconds window,
    std::shared_ptr<Clock> clock) const {
    if (sourceIds.isEmpty() || count <= 0) {
        // No database and a loader that yields an empty list: nothing is read when no row could
        // qualify.
        return std::make_unique<ChannelListWatch>(nullptr, []() -> QCoro::Task<std::vector<LocalChannel>> {
            co_return std::vector<LocalChannel>{};
        });
    }
    // With the default window of 2,592,000 seconds and a clock at 10,000,000, rows added at
    // 7,408,000 or later qualify. Later reloads keep this cut-off.
    const qint64 cutOff = clock->nowSeconds() - window.count();
    QString clause = QStringLiteral("WHERE added_at >= ? AND source_id IN (") +
                     placeholders(sourceIds.size()) + QStringLiteral(")");
    SqlArgs args{cutOff};
    appendAll(args, sourceIds);
    int limit = count;
    // passesKids can reject rows after the SQL, so more are fetched than asked for: for a count of
    // 20, age 7 fetches 200 and age 12 fetches 60. The age is appended right after the source ids
    // because its placeholder follows theirs.
    if (filtersKids(maxAge)) {
        clause += kidsClauses(QString());
        args += *maxAge;
        limit = count * (*maxAge < 10 ? 10 : 3);
    }
    clause += QStringLiteral(" ORDER BY added_at DESC, id ASC LIMIT ?");
    args += limit;
    // The loader's own share keeps the database alive for as long as the loader exists, which the
    // raw pointer beside it does not.
    std::shared_ptr<AppDatabase> database = m_database;
    return std::make_unique<ChannelListWatch>(database.get(), [database, clause, args, maxAge, count]() {
        return recentlyAdded(database, clause, args, maxAge, count);
    });
}

// Two statements serve the two cases: without a limit every category with matching rows is ranked,
// with a limit the categories are chosen first. Both over-fetch for kids profiles, and the loop at
// the end trims each list.
QCoro::Task<QMap<QString, std::vector<LocalChannel>>> LocalChannelRepository::findGroupedByCategory(
    int categoryLimit, QStringList excludedCategoryIds, std::optional<qint64> maxAge, QString sourceId,
    QString type) const {
    const bool kidsFilter = filtersKids(maxAge);
    // 45 rows per category for kids profiles, so up to 30 can be rejected without a gap in the 15
    // shown.
    const int rowsPerCategory = kidsFilter ? kRowsPerCategory * 3 : kRowsPerCategory;
    QString sql;
    SqlArgs args;
    if (categoryLimit <= 0) {
        // The window ranks the narrow columns of every link of the
        // categories; only the rows that make the cut are read whole, by
        // rowid. Ranking whole rows made the sorter carry every column of
        // thousands of rows per category.
        QString categories;
        if (!excludedCategoryIds.isEmpty()) {
            categories = QStringLiteral(" AND lcc.category_id NOT IN (") +
                         placeholders(excludedCategoryIds.size(), QStringLiteral(", ")) + QStringLiteral(")");
        }
        const QString kids = kidsFilterSql(maxAge, QStringLiteral("c."));
        if (!kids.isEmpty())
            categories += QStringLiteral(" AND ") + kids;
        // Bound in text order: source, type, excluded categories, rows per category. The kids
        // condition adds no value.
        args += sourceId;
        args += type;
        appendAll(args, excludedCategoryIds);
        args += rowsPerCategory;
        sql = QStringLiteral(
                  "WITH ranked AS (SELECT c.rowid AS _row, lcc.category_id AS _cat_id, ROW_NUMBER() OVER "
                  "(PARTITION BY lcc.category_id ORDER BY c.source_order ASC, c.id ASC) AS rn FROM "
                  "local_channel_categories lcc CROSS JOIN local_channels c ON c.id = lcc.channel_id WHERE "
                  "c.source_id = ? AND c.type = ?%1) SELECT c.*, ranked._cat_id AS _cat_id, ranked.rn AS rn "
                  "FROM ranked CROSS JOIN local_channels c ON c.rowid = ranked._row WHERE ranked.rn <= ? "
                  "ORDER BY ranked._cat_id, ranked.rn")
                  .arg(categories);
    } else {
        // Each chosen category's first rows come straight from the link
        // index, which holds the channels' listing positions: a category is
        // never ranked whole.
        QString chosen = QStringLiteral("SELECT id FROM local_categories WHERE source_id = ? AND type = ?");
        // Source and type are bound twice in this branch, first for the categories and later for
        // their channels, with the exclusions and the category limit between them.
        args += sourceId;
        args += type;
        if (!excludedCategoryIds.isEmpty()) {
            chosen += QStringLiteral(" AND id NOT IN (") +
                      placeholders(excludedCategoryIds.size(), QStringLiteral(", ")) + QStringLiteral(")");
            appendAll(args, excludedCategoryIds);
        }
        chosen += QStringLiteral(" ORDER BY display_order ASC, name ASC LIMIT ?");
        args += categoryLimit;
        QString rowFilter;
        const QString kids = kidsFilterSql(maxAge, QStringLiteral("lc."));
        if (!kids.isEmpty())
            rowFilter = QStringLiteral(" AND ") + kids;
        args += sourceId;
        args += type;
        args += rowsPerCategory;
        // The inner LIMIT applies per chosen category, because the subquery refers to chosen.id.
        // With a categoryLimit of 8, at most 8 times 15, or 120, rows are read whole (360 for kids
        // profiles).
        sql =
            QStringLiteral(
                "SELECT c.*, chosen.id AS _cat_id FROM (%1) chosen CROSS JOIN local_channels c WHERE c.rowid "
                "IN (SELECT lc.rowid FROM local_channel_categories ll CROSS JOIN local_channels lc ON lc.id "
                "= "
                "ll.channel_id WHERE ll.category_id = chosen.id AND lc.source_id = ? AND lc.type = ?%2 "
                "ORDER BY ll.source_order ASC, ll.channel_id ASC LIMIT ?) ORDER BY chosen.id, "
                "c.source_order ASC, c.id ASC")
                .arg(chosen, rowFilter);
    }
    auto task = m_database->select(sql, args);
    const SqlRows rows = co_await task;
    // The map sorts by category id, so the display order used to choose categories is not kept; a
    // caller that needs it must apply it again.
    QMap<QString, std::vector<LocalChannel>> byCategory;
    for (const SqlRow& row : rows) {
        const QString categoryId = row.value(QStringLiteral("_cat_id")).toString();
        LocalChannel channel = LocalChannel::fromRow(row);
        // Rejected rows are dropped before the map is touched, so a category with no passing row
        // gets no empty entry.
        if (kidsFilter && !passesKids(channel, *maxAge))
            continue;
        std::vector<LocalChannel>& list = byCategory[categoryId];
        if (static_cast<int>(list.size()) < kRowsPerCategory)
            list.push_back(std::move(channel));
    }
    co_return byCategory;
}

QCoro::Task<std::vector<LocalChannel>> LocalChannelRepository::findByCategory(QString categoryId,
                                                                              std::optional<qint64> maxAge,
                                                                              int offset,
                                                                              std::optional<QString> type,
                                                                              SourceScope sources) const {
    const std::optional<QStringList>& sourceIds = sources.ids();
    if (sourceIds && sourceIds->isEmpty())
        co_return {};
    QString sql = QStringLiteral(
        "SELECT c.* FROM local_channels c INNER JOIN local_channel_categories lcc ON lcc.channel_id = c.id "
        "WHERE lcc.category_id = ?");
    SqlArgs args{categoryId};
    if (type) {
        sql += QStringLiteral(" AND c.type = ?");
        args += *type;
    }
    sql += sourceScope(sourceIds, args, 0);
    const bool kidsFilter = filtersKids(maxAge);
    if (kidsFilter) {
        sql += kidsClauses(QStringLiteral("c."));
        args += *maxAge;
    }
    // The link index holds each channel's listing position (triggers keep it
    // equal to the channel's), so a page walks the index and stops instead of
    // sorting every row of the category first.
    sql += QStringLiteral(" ORDER BY lcc.source_order ASC, lcc.channel_id ASC LIMIT ? OFFSET ?");
    offset = std::max(0, offset);
    // Without a kids age each row the SQL returns is shown, so the SQL offset is already the right
    // one.
    if (!kidsFilter) {
        auto task = m_database->select(sql, args + SqlArgs{kPageSize, offset});
        const SqlRows rows = co_await task;
        co_return toChannels(rows);
    }
    // The in-memory test drops rows the SQL lets through, so the offset counts
    // shown rows: read the category in over-fetched slices from its start and
    // skip `offset` passing rows. A page then neither repeats rows of the page
    // before nor skips any.
    const int slice = kPageSize * (*maxAge < 10 ? 10 : 3);
    std::vector<LocalChannel> page;
    // For age 7 the slice is 600 rows, for age 12 it is 180. With an offset of 60 the first 60
    // passing rows are skipped, however many rejected ones lie between, and the next 60 fill the
    // page.
    int toSkip = offset;
    // sqlOffset counts rows read and toSkip counts passing rows, so they move independently. Deep
    // pages cost more, as each call starts from the category's beginning.
    for (qint64 sqlOffset = 0;; sqlOffset += slice) {
        auto task = m_database->select(sql, args + SqlArgs{slice, sqlOffset});
        const SqlRows rows = co_await task;
        for (const SqlRow& row : rows) {
            LocalChannel channel = LocalChannel::fromRow(row);
            if (!passesKids(channel, *maxAge))
                continue;
            if (toSkip > 0) {
                --toSkip;
                continue;
            }
            page.push_back(std::move(channel));
            if (static_cast<int>(page.size()) == kPageSize)
                co_return page;
        }
        // A short slice means the category has ended; the page returned may be partly filled or
        // empty. A category whose size is an exact multiple of the slice can need one more, empty,
        // read.
        if (static_cast<int>(rows.size()) < slice)
            co_return page;
    }
}

// Applies the kids clauses in SQL only and does not run passesKids, so with a kids age it gives an
// upper bound for the rows findByCategory shows.
QCoro::Task<qint64> LocalChannelRepository::countByCategory(QString categoryId, std::optional<qint64> maxAge,
                                                            std::optional<QString> type,
                                                            SourceScope sources) const {
    const std::optional<QStringList>& sourceIds = sources.ids();
    if (sourceIds && sourceIds->isEmpty())
        co_return 0;
    QString sql = QStringLiteral(
        "SELECT COUNT(*) AS cnt FROM local_channels c INNER JOIN local_channel_categories lcc "
        "ON lcc.channel_id = c.id WHERE lcc.category_id = ?1");
    SqlArgs args{categoryId};
    if (type) {
        sql += QStringLiteral(" AND c.type = ?2");
        args += *type;
    }
    if (filtersKids(maxAge)) {
        // Placeholder numbers depend on what is present: with a type, the age is ?3 and the
        // sources start at ?4; without one, they are ?2 and ?3. Each number comes from the size of
        // the list just before its value is appended.
        sql += QStringLiteral(
                   " AND (c.tmdb_is_kids_safe IS NULL OR c.tmdb_is_kids_safe = 1)"
                   " AND (c.tmdb_certification_age IS NULL OR c.tmdb_certification_age <= ?%1)")
                   .arg(args.size() + 1);
        args += *maxAge;
    }
    sql += sourceScope(sourceIds, args, static_cast<int>(args.size()) + 1);
    auto task = m_database->select(sql, args);
    const SqlRows rows = co_await task;
    co_return rows.empty() ? 0 : rows.front().value(QStringLiteral("cnt")).toLongLong();
}

QCoro::Task<std::vector<LocalChannel>> LocalChannelRepository::liveChannels(int offset,
                                                                            QStringList sourceIds) const {
    if (sourceIds.isEmpty())
        co_return {};
    SqlArgs args;
    appendAll(args, sourceIds);
    args += kPageSize;
    args += std::max(0, offset);
    // The id breaks ties in source order, so pages over rows with equal orders do not overlap or
    // lose rows.
    const QString clause = QStringLiteral("WHERE type = 'live' AND source_id IN (") +
                           placeholders(sourceIds.size()) +
                           QStringLiteral(") ORDER BY source_order ASC, id ASC LIMIT ? OFFSET ?");
    auto task = m_database->selectRows(m_database->localChannels(), clause, args);
    co_return co_await task;
}

QCoro::Task<std::vector<LocalChannel>> LocalChannelRepository::catchupChannels(QStringList sourceIds) const {
    if (sourceIds.isEmpty())
        co_return {};
    SqlArgs args;
    appendAll(args, sourceIds);
    // A single list without pages, capped at the first 1,000 channels by source order.
    args += kCatchupLimit;
    const QString clause = QStringLiteral("WHERE type = 'live' AND tv_archive = 1 AND source_id IN (") +
                           placeholders(sourceIds.size()) +
                           QStringLiteral(") ORDER BY source_order ASC, id ASC LIMIT ?");
    auto task = m_database->selectRows(m_database->localChannels(), clause, args);
    co_return co_await task;
}

QCoro::Task<QList<std::pair<QString, qint64>>> LocalChannelRepository::typeBreakdown(QString sourceId) const {
    auto task = m_database->select(
        QStringLiteral(
            "SELECT type, COUNT(*) AS cnt, SUM(CASE WHEN tmdb_id IS NOT NULL THEN 1 ELSE 0 END) AS "
            "with_tmdb FROM local_channels WHERE source_id = ?1 GROUP BY type"),
        SqlArgs{sourceId});
    const SqlRows rows = co_await task;
    QList<std::pair<QString, qint64>> counts;
    for (const char* key :
         {"movie", "series", "live", "movie_with_tmdb", "series_with_tmdb", "live_with_tmdb"})
        counts.append({QString::fromLatin1(key), 0});
    // Overwrites the entry of a known key and appends an unknown one. A type radio with 4 rows and
    // no TMDB ids adds radio 4 and radio_with_tmdb 0 at the end.
    const auto set = [&counts](const QString& key, qint64 value) {
        for (auto& entry : counts) {
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        }
        counts.append({key, value});
    };
    for (const SqlRow& row : rows) {
        const QString type = row.value(QStringLiteral("type")).toString();
        set(type, row.value(QStringLiteral("cnt")).toLongLong());
        set(type + QStringLiteral("_with_tmdb"), row.value(QStringLiteral("with_tmdb")).toLongLong());
    }
    co_return counts;
}

QCoro::Task<qint64> LocalChannelRepository::countBySource(QString sourceId) const {
    auto task = m_database->select(
        QStringLiteral("SELECT COUNT(id) AS cnt FROM local_channels WHERE source_id = ?"), SqlArgs{sourceId});
    const SqlRows rows = co_await task;
    co_return rows.empty() ? 0 : rows.front().value(QStringLiteral("cnt")).toLongLong();
}

}  // namespace tavix
