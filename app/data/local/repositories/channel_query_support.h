#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>
#include <vector>

#include "data/local/repositories/live_category_group.h"
#include "data/local/sql/sql_row.h"
#include "data/local/tables/local_channel.h"

// Pieces shared by the read statements of LocalChannelRepository.
namespace tavix::channel_queries {

// Ids bound per IN list: far below SQLite's parameter limit whatever the
// caller passes.
inline constexpr qsizetype kIdChunk = 500;

// The rank of the `quality` column (4K 4, FHD/1080p 3, HD/720p 2, SD 1, else 0).
QString qualityRankSql(const QString& prefix = {});
// The same rank of one stored `quality` value, for readers that rank rows
// as they step them.
int qualityRank(std::string_view quality);
// The live group key: live_group_key, or the row's id when that is null or empty.
QString liveGroupKeySql(const QString& prefix);
// The live rows of `sourceCondition` whose live group key (as above) is the
// parameter `key` (e.g. "?2"), written so that each half can use an index: the
// live-group index for grouped rows, the id key for a row standing alone.
// Comparing the expression above walks every live row of the sources.
QString liveGroupMatchSql(const QString& prefix, const QString& key, const QString& sourceCondition);
// `count` unnumbered placeholders joined by `separator`.
QString placeholders(qsizetype count, const QString& separator = QStringLiteral(","));
// `count` numbered placeholders from ?first, joined by ",".
QString numberedPlaceholders(qsizetype count, int first);
void appendAll(SqlArgs& args, const QStringList& values);
// " AND <prefix>source_id IN (...)" for a profile's sources, their values
// appended to `args`; empty when `sourceIds` is absent (every source).
// `firstNumber` above 0 numbers the placeholders from it (for statements
// with numbered parameters), else they are plain "?".
QString sourceScope(const std::optional<QStringList>& sourceIds, SqlArgs& args, int firstNumber,
                    const QString& prefix = QStringLiteral("c."));
std::vector<LocalChannel> toChannels(const SqlRows& rows);
// Rows of a grouped live read: the group's first channel and its `_vcount`.
std::vector<LiveCategoryGroup> toGroups(const SqlRows& rows);
// A kids age that filters (above 0).
bool filtersKids(std::optional<qint64> maxAge);
bool passesKids(const LocalChannel& row, qint64 maxAge);

// The full-text rank of a name search: bm25 over the name column alone.
//
// bm25 weighs each term by how rare it is, and learns that by visiting every
// row that holds the term: for a short prefix, or one longer than the
// prefix indexes, that is tens of thousands of rows per statement, most of
// the cost of a keystroke. With one term, that weight is the same positive
// factor for every row, so the rows sort in the order of the rest of the
// formula alone, which needs only the row itself: a one-term search ranks
// with that rest. Searches of several terms keep the weights. Either way the
// rows sort exactly as bm25 sorts them over the names (k1 1.2, b 0.75,
// weights 1); the type column and a type filter change no rank.
//
// Makes the term rank known to every SQLite connection opened from now on
// (the catalogue's reader opens after its schema is open); once per process.
void registerSearchTermRank();
// The rank expression of a search whose full-text query (buildFts5Query) is
// `ftsQuery`, over local_channels_fts aliased `alias`.
QString searchRankSql(const QString& ftsQuery, const QString& alias);
// The MATCH text of that search: its terms in the name column only, and with
// `type` only entries of that type, which the index skips to without reading
// a channel's row.
QString searchMatchText(const QString& ftsQuery, const std::optional<QString>& type);

}  // namespace tavix::channel_queries
