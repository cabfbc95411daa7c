// Name search of LocalChannelRepository: full-text stage, then LIKE fill-up.
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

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
                                                       std::optional<QString> type) {
    // Ranking every match of a short prefix (tens of thousands of rows for
    // one or two letters) is what made typing slow, so only a bounded set of
    // candidates is ranked: the first kSearchCandidates matches that pass the
    // filters, in the full-text table's own order (rowid, i.e. the order rows
    // were written). Up to that many matches, every match is ranked and the
    // answer is the same as ranking them all: best first by rank (bm25 with
    // the default weights), ties in rowid order. Beyond it, the answer is the
    // best-ranked hundred of those candidates, so a better-ranked match
    // written later can be missing until the query narrows.
    QString sql = QStringLiteral(
        "SELECT * FROM (SELECT c.*, fts.rank AS _rank, c.rowid AS _row FROM local_channels_fts fts "
        "CROSS JOIN local_channels c ON c.rowid = fts.rowid WHERE local_channels_fts MATCH ?");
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
    sql += QStringLiteral(" LIMIT ?) ORDER BY _rank, _row LIMIT ?");
    args += kSearchCandidates;
    args += LocalChannelRepository::kSearchLimit;
    auto task = database.select(sql, args);
    const SqlRows rows = co_await task;
    co_return toChannels(rows);
}

QCoro::Task<std::vector<LocalChannel>> searchByNameLike(const AppDatabase& database,
                                                        std::optional<qint64> maxAge, int limit,
                                                        QString trimmedQuery, QStringList sourceIds,
                                                        std::optional<QString> type) {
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
    auto task = database.select(sql, args);
    const SqlRows rows = co_await task;
    co_return toChannels(rows);
}

QCoro::Task<std::vector<LiveCategoryGroup>> searchLiveGroupedFts(const AppDatabase& database,
                                                                 QString ftsQuery, QStringList sourceIds) {
    const QString key = liveGroupKeySql(QStringLiteral("c."));
    const QString sql =
        QStringLiteral("SELECT * FROM (SELECT c.*, ROW_NUMBER() OVER (PARTITION BY ") + key +
        QStringLiteral(" ORDER BY c.source_order ASC, c.id ASC) AS _rn, COUNT(*) OVER (PARTITION BY ") + key +
        QStringLiteral(
            ") AS _vcount FROM (SELECT lc.*, bm25(local_channels_fts) AS _rank FROM local_channels lc "
            "INNER JOIN local_channels_fts fts ON lc.rowid = fts.rowid WHERE local_channels_fts MATCH ? "
            "AND lc.type = 'live' AND lc.source_id IN (") +
        placeholders(sourceIds.size()) + QStringLiteral(")  ) c) WHERE _rn = 1 ORDER BY _rank LIMIT ?");
    SqlArgs args{ftsQuery};
    appendAll(args, sourceIds);
    args += LocalChannelRepository::kSearchLimit;
    auto task = database.select(sql, args);
    const SqlRows rows = co_await task;
    co_return toGroups(rows);
}

QCoro::Task<std::vector<LiveCategoryGroup>> searchLiveGroupedLike(const AppDatabase& database, int limit,
                                                                  QString trimmedQuery,
                                                                  QStringList sourceIds) {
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
    auto task = database.select(sql, args);
    const SqlRows rows = co_await task;
    co_return toGroups(rows);
}

}  // namespace

QCoro::Task<std::vector<LocalChannel>> LocalChannelRepository::searchByName(
    std::optional<qint64> maxAge, QString query, QStringList sourceIds, std::optional<QString> type) const {
    const QString trimmed = query.trimmed();
    if (trimmed.size() < kMinimumQueryLength || sourceIds.isEmpty())
        co_return {};
    std::vector<LocalChannel> results;
    const QString ftsQuery = buildFts5Query(trimmed);
    if (!ftsQuery.isEmpty()) {
        auto task = searchByNameFts(*m_database, ftsQuery, maxAge, sourceIds, type);
        results = co_await task;
    }
    if (static_cast<int>(results.size()) < kSearchLimit) {
        const int remaining = kSearchLimit - static_cast<int>(results.size());
        auto task = searchByNameLike(*m_database, maxAge, remaining, trimmed, sourceIds, type);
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
    QString query, QStringList sourceIds) const {
    const QString trimmed = query.trimmed();
    if (trimmed.size() < kMinimumQueryLength || sourceIds.isEmpty())
        co_return {};
    std::vector<LiveCategoryGroup> results;
    const QString ftsQuery = buildFts5Query(trimmed);
    if (!ftsQuery.isEmpty()) {
        auto task = searchLiveGroupedFts(*m_database, ftsQuery, sourceIds);
        results = co_await task;
    }
    if (static_cast<int>(results.size()) < kSearchLimit) {
        const int remaining = kSearchLimit - static_cast<int>(results.size());
        auto task = searchLiveGroupedLike(*m_database, remaining, trimmed, sourceIds);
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
