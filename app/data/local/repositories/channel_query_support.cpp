#include "data/local/repositories/channel_query_support.h"

#include "models/kids_filter.h"

namespace tavix::channel_queries {

QString qualityRankSql(const QString& prefix) {
    const QString q = prefix + QStringLiteral("quality");
    return QStringLiteral(
               "(CASE WHEN %1 = '4K' THEN 4 WHEN %1 IN ('FHD', '1080p') THEN 3 "
               "WHEN %1 IN ('HD', '720p') THEN 2 WHEN %1 = 'SD' THEN 1 ELSE 0 END)")
        .arg(q);
}

QString liveGroupKeySql(const QString& prefix) {
    return QStringLiteral("COALESCE(NULLIF(%1live_group_key, ''), %1id)").arg(prefix);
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
    for (qsizetype i = 0; i < count; ++i)
        marks += QStringLiteral("?%1").arg(first + i);
    return marks.join(QLatin1Char(','));
}

void appendAll(SqlArgs& args, const QStringList& values) {
    for (const QString& value : values)
        args += value;
}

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

}  // namespace tavix::channel_queries
