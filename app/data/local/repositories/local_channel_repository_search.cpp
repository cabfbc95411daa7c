// Name search of LocalChannelRepository: full-text stage, then LIKE fill-up.
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

#include "base/text/search_fold.h"
#include "data/local/repositories/channel_query_support.h"
#include "data/local/repositories/local_channel_repository.h"
#include "models/kids_filter.h"

namespace tavix {

using namespace channel_queries;

namespace {

constexpr int kMinimumQueryLength = 2;

const QString kLikeOrder = QStringLiteral(
    " ORDER BY CASE WHEN cleaned_name LIKE ? ESCAPE '\\' THEN 0 WHEN raw_name LIKE ? ESCAPE '\\' THEN 1 ELSE "
    "2 END, "
    "source_order ASC");

// The LIKE pattern text: the query lower-cased with \, % and _ escaped.
QString likeText(const QString& trimmedQuery) {
    return escapeLikePattern(trimmedQuery.toLower());
}

constexpr int kSearchCandidates = 500;

QCoro::Task<std::vector<LocalChannel>> searchByNameFts(const AppDatabase& database, QString ftsQuery,
                                                       std::optional<qint64> maxAge, QStringList sourceIds,
                                                       std::optional<QString> type,
                                                       std::optional<CancelToken> cancel) {
    // Ranking every match of a short prefix (tens of thousands of rows for
    // one or two letters) is what made typing slow, so only a bounded set of
    // candidates is ranked: the first kSearchCandidates matches that pass the
    // filters, in the full-text table's own order (rowid, i.e. the order rows
    // were written). Up to that many matches, every match is ranked and the
    // answer is the same as ranking them all: best first by rank (bm25 with
    // the default weights), ties in rowid order. Beyond it, the answer is the
    // best-ranked hundred of those candidates, so a better-ranked match
    // written later can be missing until the query narrows.
    // Only the candidates' keys are sorted; the rows shown are read
    // afterwards by rowid.
    QString sql = QStringLiteral("SELECT c.*, w._rank, w._row FROM (SELECT * FROM (SELECT ") +
                  searchRankSql(ftsQuery, QStringLiteral("fts")) +
                  QStringLiteral(
                      " AS _rank, c.rowid AS _row FROM local_channels_fts fts CROSS JOIN local_channels c ON "
                      "c.rowid = fts.rowid WHERE local_channels_fts MATCH ?");
    SqlArgs args{searchMatchText(ftsQuery, type)};
    if (type) {
        sql += QStringLiteral(" AND c.type = ?");
        args += *type;
    }
    sql += QStringLiteral(" AND c.source_id IN (") + placeholders(sourceIds.size()) + QStringLiteral(")");
    appendAll(args, sourceIds);
    const QString kids = kidsFilterSql(maxAge, QStringLiteral("c."));
    if (!kids.isEmpty())
        sql += QStringLiteral(" AND ") + kids;
    sql += QStringLiteral(
        " LIMIT ?) ORDER BY _rank, _row LIMIT ?) w CROSS JOIN local_channels c ON c.rowid = w._row ORDER BY "
        "w._rank, w._row");
    args += kSearchCandidates;
    args += LocalChannelRepository::kSearchLimit;
    auto task = database.select(sql, args, cancel);
    const SqlRows rows = co_await task;
    co_return toChannels(rows);
}

QCoro::Task<std::vector<LocalChannel>> searchByNameLike(const AppDatabase& database,
                                                        std::optional<qint64> maxAge, int limit,
                                                        QString trimmedQuery, QStringList sourceIds,
                                                        std::optional<QString> type,
                                                        std::optional<CancelToken> cancel) {
    const QString p = likeText(trimmedQuery);
    QString sql = QStringLiteral(
        "SELECT * FROM local_channels WHERE search_name IS NULL AND (cleaned_name LIKE ? ESCAPE '\\' "
        "OR raw_name LIKE ? ESCAPE '\\')");
    SqlArgs args{QStringLiteral("%") + p + QStringLiteral("%"),
                 QStringLiteral("%") + p + QStringLiteral("%")};
    if (type) {
        sql += QStringLiteral(" AND type = ?");
        args += *type;
    }
    sql += QStringLiteral(" AND source_id IN (") + placeholders(sourceIds.size()) + QStringLiteral(")");
    appendAll(args, sourceIds);
    const QString kids = kidsFilterSql(maxAge);
    if (!kids.isEmpty())
        sql += QStringLiteral(" AND ") + kids;
    sql += kLikeOrder + QStringLiteral(" LIMIT ?");
    args += p + QStringLiteral("%");
    args += p + QStringLiteral("%");
    args += limit;
    auto task = database.select(sql, args, cancel);
    const SqlRows rows = co_await task;
    co_return toChannels(rows);
}

// One live group as the search shows it: its first row by source order
// (then id), how many of its rows match, and where it stands (the rank and
// row of that first row).
struct ShownLiveGroup {
    QString key;
    bool keyed = false;  // a group key of its own, not the row's id
    qint64 firstRow = 0;
    qint64 firstOrder = 0;
    QString firstId;
    qint64 count = 0;
    double rank = 0;

    // Takes a row of the group: the first by source order, then id, leads.
    // True when this row now leads.
    bool add(qint64 row, qint64 order, const QString& id) {
        if (count++ > 0 && (order > firstOrder || (order == firstOrder && id >= firstId)))
            return false;
        firstRow = row;
        firstOrder = order;
        firstId = id;
        return true;
    }
    bool before(const ShownLiveGroup& other) const {
        return rank != other.rank ? rank < other.rank : firstRow < other.firstRow;
    }
};

// The groups of `shown` counted again over every matching row of the
// sources: a group's rows share one search key (its name folded, the same
// text as their full-text entry), so when one of them matches, all of them
// do, with the same rank. Each group gets its first row and its full count;
// the order stays by rank, ties by the first row.
void completeLiveGroups(SqliteConnection& connection, std::vector<ShownLiveGroup>& shown,
                        const QStringList& sourceIds) {
    QJsonArray keys;
    for (const ShownLiveGroup& group : shown) {
        if (group.keyed)
            keys.append(group.key);
    }
    if (keys.isEmpty())
        return;
    QString sql = QStringLiteral(
        "SELECT lc.rowid, lc.live_group_key, lc.source_order, lc.id FROM local_channels lc WHERE lc.type = "
        "'live' AND lc.source_id IN (");
    sql += placeholders(sourceIds.size());
    sql += QStringLiteral(
        ") AND lc.live_group_key IN (SELECT value FROM json_each(?)) AND lc.search_name = lc.live_group_key");
    SqlArgs args;
    appendAll(args, sourceIds);
    args += QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact));
    QHash<QString, ShownLiveGroup> wholes;
    for (const SqlRow& row : connection.select(sql, args)) {
        wholes[row.at(1).toString()].add(row.at(0).toLongLong(), row.at(2).toLongLong(),
                                         row.at(3).toString());
    }
    for (ShownLiveGroup& group : shown) {
        const auto whole = group.keyed ? wholes.constFind(group.key) : wholes.constEnd();
        if (whole == wholes.constEnd())
            continue;
        group.firstRow = whole->firstRow;
        group.firstOrder = whole->firstOrder;
        group.firstId = whole->firstId;
        group.count = whole->count;
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const ShownLiveGroup& a, const ShownLiveGroup& b) { return a.before(b); });
}

// The live full-text search as one read: the candidates, their groups, the
// groups completed when the candidates were cut, then the rows shown.
// Result: each shown group's first row with its count, in order.
std::vector<std::pair<SqlRow, qint64>> readLiveGroups(SqliteConnection& connection, const QString& ftsQuery,
                                                      const QStringList& sourceIds) {
    // As with the name search, ranking and grouping every live match of a
    // short prefix is what made typing slow, so the groups are formed over
    // the first kSearchCandidates matching live rows in the full-text
    // table's order. Up to that many matches the answer is the same as
    // grouping them all: one entry per group (its first matching row by
    // source order, then id), its matching rows counted, best rank first.
    // Beyond it, the groups shown are the best-ranked of those candidates,
    // each completed with all its matching rows, so a group's first row and
    // count are always right; a better-ranked group written later can be
    // missing until the query narrows.
    const QString candidates =
        QStringLiteral("SELECT lc.rowid, lc.live_group_key, lc.source_order, lc.id, ") +
        searchRankSql(ftsQuery, QStringLiteral("fts")) +
        QStringLiteral(
            " FROM local_channels_fts fts CROSS JOIN local_channels lc ON lc.rowid = fts.rowid "
            "WHERE local_channels_fts MATCH ? AND lc.type = 'live' AND lc.source_id IN (") +
        placeholders(sourceIds.size()) + QStringLiteral(") LIMIT ?");
    SqlArgs args{searchMatchText(ftsQuery, QStringLiteral("live"))};
    appendAll(args, sourceIds);
    args += kSearchCandidates;

    std::vector<std::pair<SqlRow, qint64>> result;
    connection.inSavepoint(QStringLiteral("tavix_live_search"), [&] {
        const SqlRows rows = connection.select(candidates, args);
        QHash<QString, qsizetype> indexOfKey;
        std::vector<ShownLiveGroup> groups;
        for (const SqlRow& row : rows) {
            const QString groupKey = row.at(1).toString();
            const QString id = row.at(3).toString();
            const QString key = groupKey.isEmpty() ? id : groupKey;
            auto found = indexOfKey.constFind(key);
            if (found == indexOfKey.constEnd()) {
                found = indexOfKey.insert(key, qsizetype(groups.size()));
                ShownLiveGroup group;
                group.key = key;
                group.keyed = !groupKey.isEmpty();
                groups.push_back(std::move(group));
            }
            ShownLiveGroup& group = groups[*found];
            if (group.add(row.at(0).toLongLong(), row.at(2).toLongLong(), id))
                group.rank = row.at(4).toDouble();
        }
        const auto shownEnd =
            groups.begin() + std::min<qsizetype>(groups.size(), LocalChannelRepository::kSearchLimit);
        std::partial_sort(groups.begin(), shownEnd, groups.end(),
                          [](const ShownLiveGroup& a, const ShownLiveGroup& b) { return a.before(b); });
        groups.erase(shownEnd, groups.end());
        if (qsizetype(rows.size()) >= kSearchCandidates)
            completeLiveGroups(connection, groups, sourceIds);
        if (groups.empty())
            return;

        QJsonArray firstRows;
        for (const ShownLiveGroup& group : groups)
            firstRows.append(group.firstRow);
        QHash<qint64, SqlRow> rowsById;
        for (SqlRow& row : connection.select(
                 QStringLiteral(
                     "SELECT lc.*, lc.rowid AS _row FROM local_channels lc WHERE lc.rowid IN (SELECT "
                     "value FROM json_each(?))"),
                 {QString::fromUtf8(QJsonDocument(firstRows).toJson(QJsonDocument::Compact))})) {
            rowsById.insert(row.value(QStringLiteral("_row")).toLongLong(), std::move(row));
        }
        result.reserve(groups.size());
        for (const ShownLiveGroup& group : groups) {
            const auto row = rowsById.constFind(group.firstRow);
            if (row != rowsById.constEnd())
                result.emplace_back(*row, group.count);
        }
    });
    return result;
}

QCoro::Task<std::vector<LiveCategoryGroup>> searchLiveGroupedFts(const AppDatabase& database,
                                                                 QString ftsQuery, QStringList sourceIds,
                                                                 std::optional<CancelToken> cancel) {
    auto reading = database.runOnReader<std::vector<std::pair<SqlRow, qint64>>>(
        [ftsQuery, sourceIds](SqliteConnection& connection) {
            return readLiveGroups(connection, ftsQuery, sourceIds);
        },
        cancel);
    const std::vector<std::pair<SqlRow, qint64>> rows = co_await reading;
    std::vector<LiveCategoryGroup> groups;
    groups.reserve(rows.size());
    for (const auto& [row, count] : rows)
        groups.push_back(LiveCategoryGroup{LocalChannel::fromRow(row), count});
    co_return groups;
}

QCoro::Task<std::vector<LiveCategoryGroup>> searchLiveGroupedLike(const AppDatabase& database, int limit,
                                                                  QString trimmedQuery, QStringList sourceIds,
                                                                  std::optional<CancelToken> cancel) {
    const QString p = likeText(trimmedQuery);
    const QString key = liveGroupKeySql(QStringLiteral("c."));
    const QString sql =
        QStringLiteral("SELECT * FROM (SELECT c.*, ROW_NUMBER() OVER (PARTITION BY ") + key +
        QStringLiteral(" ORDER BY c.source_order ASC, c.id ASC) AS _rn, COUNT(*) OVER (PARTITION BY ") + key +
        QStringLiteral(
            ") AS _vcount FROM local_channels c WHERE c.type = 'live' AND c.search_name IS NULL "
            "AND (c.cleaned_name LIKE ? ESCAPE '\\' OR c.raw_name LIKE ? ESCAPE '\\') "
            "AND c.source_id IN (") +
        placeholders(sourceIds.size()) + QStringLiteral(")) WHERE _rn = 1") + kLikeOrder +
        QStringLiteral(" LIMIT ?");
    SqlArgs args{QStringLiteral("%") + p + QStringLiteral("%"),
                 QStringLiteral("%") + p + QStringLiteral("%")};
    appendAll(args, sourceIds);
    args += p + QStringLiteral("%");
    args += p + QStringLiteral("%");
    args += limit;
    auto task = database.select(sql, args, cancel);
    const SqlRows rows = co_await task;
    co_return toGroups(rows);
}

}  // namespace

QCoro::Task<std::vector<LocalChannel>> LocalChannelRepository::searchByName(
    std::optional<qint64> maxAge, QString query, QStringList sourceIds, std::optional<QString> type,
    std::optional<CancelToken> cancel) const {
    const QString trimmed = query.trimmed();
    if (trimmed.size() < kMinimumQueryLength || sourceIds.isEmpty())
        co_return {};
    std::vector<LocalChannel> results;
    const QString ftsQuery = buildFts5Query(trimmed);
    if (!ftsQuery.isEmpty()) {
        auto task = searchByNameFts(*m_database, ftsQuery, maxAge, sourceIds, type, cancel);
        results = co_await task;
    }
    if (static_cast<int>(results.size()) < kSearchLimit) {
        const int remaining = kSearchLimit - static_cast<int>(results.size());
        auto task = searchByNameLike(*m_database, maxAge, remaining, trimmed, sourceIds, type, cancel);
        std::vector<LocalChannel> more = co_await task;
        QSet<QString> seen;
        for (const LocalChannel& row : results)
            seen.insert(row.id);
        for (LocalChannel& row : more) {
            if (!seen.contains(row.id))
                results.push_back(std::move(row));
        }
    }
    co_return results;
}

QCoro::Task<std::vector<LiveCategoryGroup>> LocalChannelRepository::searchLiveGroupedByName(
    QString query, QStringList sourceIds, std::optional<CancelToken> cancel) const {
    const QString trimmed = query.trimmed();
    if (trimmed.size() < kMinimumQueryLength || sourceIds.isEmpty())
        co_return {};
    std::vector<LiveCategoryGroup> results;
    const QString ftsQuery = buildFts5Query(trimmed);
    if (!ftsQuery.isEmpty()) {
        auto task = searchLiveGroupedFts(*m_database, ftsQuery, sourceIds, cancel);
        results = co_await task;
    }
    if (static_cast<int>(results.size()) < kSearchLimit) {
        const int remaining = kSearchLimit - static_cast<int>(results.size());
        auto task = searchLiveGroupedLike(*m_database, remaining, trimmed, sourceIds, cancel);
        std::vector<LiveCategoryGroup> more = co_await task;
        QSet<QString> seen;
        for (const LiveCategoryGroup& group : results)
            seen.insert(group.channel.id);
        for (LiveCategoryGroup& group : more) {
            if (!seen.contains(group.channel.id))
                results.push_back(std::move(group));
        }
    }
    co_return results;
}

QCoro::Task<std::vector<LocalChannel>> LocalChannelRepository::findByTmdbIds(QList<qint64> tmdbIds,
                                                                             QStringList sourceIds) const {
    if (tmdbIds.isEmpty() || sourceIds.isEmpty())
        co_return {};
    QJsonArray ids;
    for (const qint64 id : tmdbIds)
        ids.append(id);
    QString clause = QStringLiteral("WHERE tmdb_id IN (SELECT value FROM json_each(?)) AND source_id IN (") +
                     placeholders(sourceIds.size()) + QStringLiteral(")");
    SqlArgs args{QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))};
    appendAll(args, sourceIds);
    auto task = m_database->selectRows(m_database->localChannels(), clause, args);
    co_return co_await task;
}

}  // namespace tavix
