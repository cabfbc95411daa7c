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
    SqlArgs args{ftsQuery};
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

// The live groups of `chosen` counted again over every matching row of the
// sources: a group's rows share one search key (its name folded, the same
// text as their full-text entry), so when one of them matches, all of them
// do, with the same rank. Each group gets its first row by source order and
// its full count; the order stays by rank, ties by the representative's row.
// Only the groups' keys and orders are read for that; whole rows only for
// the groups whose first row is not the candidate already read.
QCoro::Task<std::vector<LiveCategoryGroup>> completeLiveGroups(
    const AppDatabase& database, std::vector<LiveCategoryGroup> chosen,
    QHash<QString, std::pair<double, qint64>> placeOfKey, QStringList sourceIds,
    std::optional<CancelToken> cancel) {
    QJsonArray keys;
    for (const LiveCategoryGroup& group : chosen) {
        if (group.channel.liveGroupKey && !group.channel.liveGroupKey->isEmpty())
            keys.append(*group.channel.liveGroupKey);
    }
    if (keys.isEmpty())
        co_return chosen;
    const QString rowsOfKeys =
        QStringLiteral("FROM local_channels lc WHERE lc.type = 'live' AND lc.source_id IN (") +
        placeholders(sourceIds.size()) +
        QStringLiteral(
            ") AND lc.live_group_key IN (SELECT value FROM json_each(?)) AND lc.search_name = "
            "lc.live_group_key");
    SqlArgs args;
    appendAll(args, sourceIds);
    args += QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact));
    auto task = database.select(
        QStringLiteral("SELECT lc.rowid AS _row, lc.live_group_key, lc.source_order, lc.id ") + rowsOfKeys,
        args, cancel);
    const SqlRows rows = co_await task;

    struct Whole {
        qint64 firstRow = 0;
        qint64 firstOrder = 0;
        QString firstId;
        qint64 count = 0;
    };
    QHash<QString, Whole> wholes;
    for (const SqlRow& row : rows) {
        const qint64 order = row.value(QStringLiteral("source_order")).toLongLong();
        const QString id = row.value(QStringLiteral("id")).toString();
        Whole& whole = wholes[row.value(QStringLiteral("live_group_key")).toString()];
        const bool earlier =
            whole.count == 0 || order < whole.firstOrder || (order == whole.firstOrder && id < whole.firstId);
        ++whole.count;
        if (earlier) {
            whole.firstRow = row.value(QStringLiteral("_row")).toLongLong();
            whole.firstOrder = order;
            whole.firstId = id;
        }
    }

    // Groups whose first row is another than their candidate: read whole.
    QJsonArray otherFirstRows;
    for (const LiveCategoryGroup& group : chosen) {
        const QString key = group.channel.liveGroupKey.value_or(QString());
        const auto whole = key.isEmpty() ? wholes.constEnd() : wholes.constFind(key);
        if (whole != wholes.constEnd() && whole->firstId != group.channel.id)
            otherFirstRows.append(whole->firstRow);
    }
    QHash<qint64, LocalChannel> firstRows;
    if (!otherFirstRows.isEmpty()) {
        auto reading = database.select(
            QStringLiteral("SELECT lc.*, lc.rowid AS _row FROM local_channels lc WHERE lc.rowid IN (SELECT "
                           "value FROM json_each(?))"),
            {QString::fromUtf8(QJsonDocument(otherFirstRows).toJson(QJsonDocument::Compact))}, cancel);
        const SqlRows read = co_await reading;
        for (const SqlRow& row : read)
            firstRows.insert(row.value(QStringLiteral("_row")).toLongLong(), LocalChannel::fromRow(row));
    }

    struct Ordered {
        LiveCategoryGroup group;
        double rank = 0;
        qint64 row = 0;
    };
    std::vector<Ordered> ordered;
    ordered.reserve(chosen.size());
    for (LiveCategoryGroup& group : chosen) {
        const QString key = group.channel.liveGroupKey.value_or(QString());
        const auto [rank, row] = placeOfKey.value(key.isEmpty() ? group.channel.id : key);
        Ordered entry{std::move(group), rank, row};
        const auto whole = key.isEmpty() ? wholes.constEnd() : wholes.constFind(key);
        if (whole != wholes.constEnd()) {
            const auto first = firstRows.constFind(whole->firstRow);
            if (first != firstRows.constEnd())
                entry.group.channel = *first;
            entry.group.variantCount = whole->count;
            entry.row = whole->firstRow;
        }
        ordered.push_back(std::move(entry));
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.row < b.row;
    });
    std::vector<LiveCategoryGroup> complete;
    complete.reserve(ordered.size());
    for (Ordered& entry : ordered)
        complete.push_back(std::move(entry.group));
    co_return complete;
}

QCoro::Task<std::vector<LiveCategoryGroup>> searchLiveGroupedFts(const AppDatabase& database,
                                                                 QString ftsQuery, QStringList sourceIds,
                                                                 std::optional<CancelToken> cancel) {
    // As with the name search, ranking and grouping every live match of a
    // short prefix is what made typing slow, so the groups are formed over
    // the first kSearchCandidates matching live rows in the full-text
    // table's order. Up to that many matches the answer is the same as
    // grouping them all: one entry per group (its first matching row by
    // source order, then id), its matching rows counted, best rank first.
    // Beyond it, the groups shown are the best-ranked of those candidates,
    // each completed with all its matching rows (completeLiveGroups), so a
    // group's representative and count are always right; a better-ranked
    // group written later can be missing until the query narrows.
    // The windows sort the candidates' keys only; the rows of the groups
    // shown are read afterwards by rowid.
    const QString sql =
        QStringLiteral(
            "SELECT lc.*, w._vcount, w._candidates, w._rank, w._row FROM (SELECT * FROM (SELECT _row, _rank, "
            "ROW_NUMBER() OVER (PARTITION BY _key ORDER BY source_order ASC, id ASC) AS _rn, "
            "COUNT(*) OVER (PARTITION BY _key) AS _vcount, COUNT(*) OVER () AS _candidates FROM (SELECT "
            "lc.rowid AS _row, ") +
        liveGroupKeySql(QStringLiteral("lc.")) + QStringLiteral(" AS _key, lc.source_order, lc.id, ") +
        searchRankSql(ftsQuery, QStringLiteral("fts")) +
        QStringLiteral(
            " AS _rank FROM local_channels_fts fts CROSS JOIN local_channels lc ON lc.rowid = fts.rowid "
            "WHERE local_channels_fts MATCH ? AND lc.type = 'live' AND lc.source_id IN (") +
        placeholders(sourceIds.size()) +
        QStringLiteral(
            ") LIMIT ?)) WHERE _rn = 1 ORDER BY _rank, _row LIMIT ?) w CROSS JOIN local_channels lc ON "
            "lc.rowid = w._row ORDER BY w._rank, w._row");
    SqlArgs args{ftsQuery};
    appendAll(args, sourceIds);
    args += kSearchCandidates;
    args += LocalChannelRepository::kSearchLimit;
    auto task = database.select(sql, args, cancel);
    const SqlRows rows = co_await task;
    std::vector<LiveCategoryGroup> groups = toGroups(rows);
    if (rows.empty() || rows.front().value(QStringLiteral("_candidates")).toInt() < kSearchCandidates)
        co_return groups;
    // Rank and row of each group's candidate, by group key.
    QHash<QString, std::pair<double, qint64>> placeOfKey;
    for (const SqlRow& row : rows) {
        const QString groupKey = row.value(QStringLiteral("live_group_key")).toString();
        placeOfKey.insert(
            groupKey.isEmpty() ? row.value(QStringLiteral("id")).toString() : groupKey,
            {row.value(QStringLiteral("_rank")).toDouble(), row.value(QStringLiteral("_row")).toLongLong()});
    }
    auto completing =
        completeLiveGroups(database, std::move(groups), std::move(placeOfKey), sourceIds, cancel);
    co_return co_await completing;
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
