/*
 * Builds the values that identify a channel when it is added to a custom list or looked up in the
 * lists. There are two independent identities: a tmdb id with its content type, and a source id
 * with a reference inside that source. Either is left out when a part is missing.
 */
#include "core/lists/custom_list_identity.h"

#include "core/api/query_values.h"

namespace tavix {

// The first value present wins, and an empty tvg id counts as absent: with xtream id 42 the result
// is then "42". Both builders below use this order, so equal fields give equal references.
std::optional<QString> customListSourceRef(const std::optional<QString>& tvgId,
                                           const std::optional<qint64>& xtreamId, const QString& streamUrl) {
    if (tvgId && !tvgId->isEmpty())
        return *tvgId;
    if (xtreamId)
        return QString::number(*xtreamId);
    if (!streamUrl.isEmpty())
        return streamUrl;
    return std::nullopt;
}

QJsonObject customListItemBody(const Channel& channel) {
    QJsonObject body;
    const bool titled = channel.type() == QLatin1String("movie") || channel.type() == QLatin1String("series");
    // A missing id becomes 0 and fails the test like any id below 1, so the item falls back to its
    // name.
    if (titled && channel.tmdbId().value_or(0) >= 1) {
        body.insert(QStringLiteral("tmdb_id"), *channel.tmdbId());
        body.insert(QStringLiteral("content_type"), channel.type());
    } else if (!channel.name().isEmpty()) {
        body.insert(QStringLiteral("channel_name"), channel.name());
    }
    const std::optional<QString> ref =
        customListSourceRef(channel.tvgId(), channel.xtreamId(), channel.streamUrl());
    // The reference is sent only together with its source id.
    if (!channel.sourceId().isEmpty() && ref) {
        body.insert(QStringLiteral("source_id"), channel.sourceId());
        body.insert(QStringLiteral("source_local_ref"), *ref);
    }
    return body;
}

QUrlQuery listsForChannelQuery(const LocalChannel& row) {
    QUrlQuery query;
    if (row.tmdbId && row.type != QLatin1String("live")) {
        addQueryValue(query, QStringLiteral("tmdb_id"), QString::number(*row.tmdbId));
        addQueryValue(query, QStringLiteral("content_type"), row.type);
    }
    const std::optional<QString> ref =
        customListSourceRef(row.tvgId, row.xtreamId, row.streamUrl.value_or(QString()));
    if (!row.sourceId.isEmpty() && ref) {
        // Outside text (a stream address may carry "&" or "="): one value each.
        addQueryValue(query, QStringLiteral("source_id"), row.sourceId);
        addQueryValue(query, QStringLiteral("source_local_ref"), *ref);
    }
    return query;
}

}  // namespace tavix
