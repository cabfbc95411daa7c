/*
 * Builds SQL fragments and their bound values for channel reads, turns result rows into channels
 * and live groups, and supplies the full-text rank function with the expressions that use it.
 * Fragments and values travel separately, so a caller has to keep the placeholders in a statement
 * in step with the order of its SqlArgs. For a search, registerSearchTermRank has to run before
 * the connection opens; searchMatchText and searchRankSql then take the same query text, because
 * termRank relies on the name terms being the first phrases of the match.
 */
#include "data/local/repositories/channel_query_support.h"

#include <sqlite3.h>

#include <mutex>

#include "models/kids_filter.h"

namespace tavix::channel_queries {

// The prefix carries its own dot: "c." gives "c.quality". A null quality fails each WHEN and lands
// on ELSE 0. Values and ranks have to stay in step with qualityRank, or rows ranked in SQL and
// rows ranked while stepping would sort differently.
QString qualityRankSql(const QString& prefix) {
    const QString q = prefix + QStringLiteral("quality");
    return QStringLiteral(
               "(CASE WHEN %1 = '4K' THEN 4 WHEN %1 IN ('FHD', '1080p') THEN 3 "
               "WHEN %1 IN ('HD', '720p') THEN 2 WHEN %1 = 'SD' THEN 1 ELSE 0 END)")
        .arg(q);
}

int qualityRank(std::string_view quality) {
    if (quality == "4K")
        return 4;
    if (quality == "FHD" || quality == "1080p")
        return 3;
    if (quality == "HD" || quality == "720p")
        return 2;
    if (quality == "SD")
        return 1;
    return 0;
}

QString liveGroupKeySql(const QString& prefix) {
    // NULLIF turns an empty key into null, so COALESCE falls through to the id in both cases.
    return QStringLiteral("COALESCE(NULLIF(%1live_group_key, ''), %1id)").arg(prefix);
}

QString liveGroupMatchSql(const QString& prefix, const QString& key, const QString& sourceCondition) {
    // The source condition and the key each appear twice in the text, so their placeholders need
    // numbers: plain "?" marks would ask for each value twice. The two halves exclude each other,
    // one needing a non-empty group key and the other an empty or null one.
    return QStringLiteral(
               "((%3 AND %1type = 'live' AND %1live_group_key = %2 AND %1live_group_key <> '') OR "
               "(%1id = %2 AND %3 AND %1type = 'live' AND COALESCE(%1live_group_key, '') = ''))")
        .arg(prefix, key, sourceCondition);
}

QString placeholders(qsizetype count, const QString& separator) {
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        marks += QStringLiteral("?");
    return marks.join(separator);
}

QString numberedPlaceholders(qsizetype count, int first) {
    QStringList marks;
    marks.reserve(count);
    // A count of 3 from first 4 gives "?4,?5,?6".
    for (qsizetype i = 0; i < count; ++i)
        marks += QStringLiteral("?%1").arg(first + i);
    return marks.join(QLatin1Char(','));
}

void appendAll(SqlArgs& args, const QStringList& values) {
    for (const QString& value : values)
        args += value;
}

// With two ids and firstNumber 3 the result is " AND c.source_id IN (?3,?4)", so firstNumber has
// to be the position the first id takes in `args`. A present but empty list gives "IN ()", which
// SQLite accepts and which matches no row, unlike an absent list, which adds no condition.
QString sourceScope(const std::optional<QStringList>& sourceIds, SqlArgs& args, int firstNumber,
                    const QString& prefix) {
    if (!sourceIds)
        return {};
    appendAll(args, *sourceIds);
    const QString marks = firstNumber > 0 ? numberedPlaceholders(sourceIds->size(), firstNumber)
                                          : placeholders(sourceIds->size());
    return QStringLiteral(" AND ") + prefix + QStringLiteral("source_id IN (") + marks + QStringLiteral(")");
}

std::vector<LocalChannel> toChannels(const SqlRows& rows) {
    std::vector<LocalChannel> channels;
    channels.reserve(rows.size());
    for (const SqlRow& row : rows)
        channels.push_back(LocalChannel::fromRow(row));
    return channels;
}

// An absent age, zero and a negative age all mean no filtering.
bool filtersKids(std::optional<qint64> maxAge) {
    return maxAge && *maxAge > 0;
}

bool passesKids(const LocalChannel& row, qint64 maxAge) {
    return passesKidsFilter(row.tmdbCertificationAge, row.tmdbIsKidsSafe, row.tmdbGenres, maxAge, row.type);
}

std::vector<LiveCategoryGroup> toGroups(const SqlRows& rows) {
    std::vector<LiveCategoryGroup> groups;
    groups.reserve(rows.size());
    for (const SqlRow& row : rows)
        groups.push_back(
            LiveCategoryGroup{LocalChannel::fromRow(row), row.value(QStringLiteral("_vcount")).toLongLong()});
    return groups;
}

namespace {

// Used both to register the function and to write the call in searchRankSql, so the two cannot
// drift apart.
constexpr const char* kTermRankName = "tavix_term_rank";

struct TermRankTotals {
    double averageLength = 0;
    // Per name term, filled at the first row of a query of several terms.
    std::vector<double> weights;
};

void freeTermRankTotals(void* totals) {
    delete static_cast<TermRankTotals*>(totals);
}

// Called by xQueryPhrase once for each row holding the phrase; SQLITE_OK lets the walk go on to
// the next row.
int countRow(const Fts5ExtensionApi*, Fts5Context*, void* count) {
    ++*static_cast<sqlite3_int64*>(count);
    return SQLITE_OK;
}

// bm25 of sqlite's fts5_aux.c (k1 1.2, b 0.75, weights 1) over the name
// column alone, for the query's first `terms` phrases: the name terms. A
// phrase after them (the type) only filters and scores nothing, and the
// type column's token counts in no length. With one term its weight is left
// out (see searchRankSql).
void termRank(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int argc,
              sqlite3_value** argv) {
    constexpr double k1 = 1.2;
    constexpr double b = 0.75;
    const int terms = argc > 0 ? std::max(1, sqlite3_value_int(argv[0])) : 1;
    // The totals hang on the running query as auxiliary data, so the table-wide figures are
    // computed at its first ranked row and reused for the rest. The 0 leaves the pointer in place
    // after reading.
    auto* totals = static_cast<TermRankTotals*>(api->xGetAuxdata(fts, 0));
    if (!totals) {
        sqlite3_int64 rows = 0;
        sqlite3_int64 tokens = 0;
        int rc = api->xRowCount(fts, &rows);
        if (rc == SQLITE_OK)
            rc = api->xColumnTotalSize(fts, channel_fts::kNameColumnIndex, &tokens);
        // Held by a unique_ptr until the handover below, so a failed count or phrase query frees
        // it.
        auto fresh = std::make_unique<TermRankTotals>();
        fresh->averageLength = rows > 0 ? static_cast<double>(tokens) / static_cast<double>(rows) : 0;
        for (int phrase = 0; rc == SQLITE_OK && terms > 1 && phrase < terms; ++phrase) {
            sqlite3_int64 hits = 0;
            rc = api->xQueryPhrase(fts, phrase, &hits, countRow);
            // With 1000 rows and 10 hits this is ln(990.5 / 10.5), about 4.55. A term in more than
            // half the rows gives a negative logarithm, which is replaced by a tiny positive
            // weight so that a match still cannot lower the score.
            const double weight =
                std::log((static_cast<double>(rows - hits) + 0.5) / (static_cast<double>(hits) + 0.5));
            fresh->weights.push_back(weight <= 0.0 ? 1e-6 : weight);
        }
        if (rc == SQLITE_OK) {
            // SQLite owns it from here, and frees it itself when it fails.
            totals = fresh.release();
            rc = api->xSetAuxdata(fts, totals, freeTermRankTotals);
        }
        if (rc != SQLITE_OK) {
            sqlite3_result_error_code(context, rc);
            return;
        }
    }
    std::vector<double> frequencies(static_cast<size_t>(terms), 0.0);
    int instances = 0;
    int rc = api->xInstCount(fts, &instances);
    for (int i = 0; rc == SQLITE_OK && i < instances; ++i) {
        int phrase = 0;
        int column = 0;
        int offset = 0;
        rc = api->xInst(fts, i, &phrase, &column, &offset);
        // Instances cover all phrases and columns of the row. Checking the phrase against `terms`
        // also keeps the index within `frequencies`.
        if (rc == SQLITE_OK && phrase < terms && column == channel_fts::kNameColumnIndex)
            frequencies[static_cast<size_t>(phrase)] += 1.0;
    }
    int length = 0;
    if (rc == SQLITE_OK)
        rc = api->xColumnSize(fts, channel_fts::kNameColumnIndex, &length);
    if (rc != SQLITE_OK) {
        sqlite3_result_error_code(context, rc);
        return;
    }
    // A name of average length gives 1.2 and one twice as long gives 2.1. A single term found once
    // then scores 2.2 / 2.2 = 1 in the first and 2.2 / 3.1, about 0.71, in the second, so shorter
    // names rank higher.
    const double lengthFactor = k1 * (1 - b + b * static_cast<double>(length) / totals->averageLength);
    double score = 0;
    for (size_t phrase = 0; phrase < frequencies.size(); ++phrase) {
        const double frequency = frequencies[phrase];
        const double weight = terms > 1 ? totals->weights[phrase] : 1.0;
        score += weight * (frequency * (k1 + 1.0)) / (frequency + lengthFactor);
    }
    // Negated as bm25 does it, so ascending order puts the best match first.
    sqlite3_result_double(context, -1.0 * score);
}

fts5_api* fts5Of(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK)
        return nullptr;
    // FTS5 hands out its API by writing the address through this bound pointer, and it checks the
    // type string, so the text has to match exactly. If nothing is written, `api` stays null and
    // the caller skips the registration.
    sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    return api;
}

// Runs for each connection as it opens. It returns SQLITE_OK even when there is no FTS5, because
// an error from an automatic extension makes the opening itself fail.
int addTermRank(sqlite3* db, char**, const sqlite3_api_routines*) {
    // A connection without full-text search has nothing to rank.
    if (fts5_api* api = fts5Of(db))
        api->xCreateFunction(api, kTermRankName, nullptr, termRank, nullptr);
    return SQLITE_OK;
}

}  // namespace

void registerSearchTermRank() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(addTermRank)); });
}

QString searchRankSql(const QString& ftsQuery, const QString& alias) {
    // Terms are separated by spaces (buildFts5Query).
    const qsizetype terms = ftsQuery.count(QLatin1Char(' ')) + 1;
    // An auxiliary function takes the table's own hidden column.
    return QString::fromLatin1(kTermRankName) + QLatin1Char('(') + alias +
           QStringLiteral(".local_channels_fts, %1)").arg(terms);
}

QString searchMatchText(const QString& ftsQuery, const std::optional<QString>& type) {
    // The name terms come first so that their phrases are numbered from 0, as termRank expects.
    // Both values go in through one arg call, so a "%1" inside the search text is not replaced.
    QString match = QStringLiteral("{%1} : (%2)").arg(QLatin1String(channel_fts::kNameColumn), ftsQuery);
    const QString key = type ? channel_fts::typeKey(*type) : QString();
    // A type whose key is empty adds no filter. Quotes in a key are doubled, which is how an FTS5
    // string holds them.
    if (!key.isEmpty()) {
        QString quoted = key;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        match += QStringLiteral(" AND {%1} : \"%2\"").arg(QLatin1String(channel_fts::kTypeColumn), quoted);
    }
    return match;
}

}  // namespace tavix::channel_queries
