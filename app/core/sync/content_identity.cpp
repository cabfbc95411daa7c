/*
 * Copies a local channel row into an identity and renders that as JSON. The body carries either
 * the TMDB id or the name, never both, and the source reference is added independently of that
 * choice.
 */
#include "core/sync/content_identity.h"

#include "data/local/tables/local_channel.h"

namespace tavix {

ContentIdentity ContentIdentity::fromLocalChannel(const LocalChannel& row) {
    ContentIdentity identity;
    // Both parts are copied or neither, so an identity built here never holds half a reference.
    if (!row.sourceId.isEmpty() && !row.sourceLocalRef.isEmpty()) {
        identity.sourceId = row.sourceId;
        identity.sourceLocalRef = row.sourceLocalRef;
    }
    // A live row's TMDB id is dropped, so it goes out by name.
    if (row.type != QLatin1String("live")) {
        identity.tmdbId = row.tmdbId;
    }
    identity.channelName = row.cleanedName;
    identity.contentType = row.type;
    return identity;
}

bool ContentIdentity::hasTmdb() const {
    // An id below 1 counts as unknown: a movie with id 0 is sent by its name.
    return tmdbId && *tmdbId >= 1 && contentType &&
           (*contentType == QLatin1String("movie") || *contentType == QLatin1String("series"));
}

bool ContentIdentity::hasSourceRef() const {
    return sourceId && !sourceId->isEmpty() && sourceLocalRef && !sourceLocalRef->isEmpty();
}

QJsonObject ContentIdentity::toIdentityBody() const {
    QJsonObject body;
    if (hasTmdb()) {
        body.insert(QStringLiteral("tmdb_id"), *tmdbId);
        body.insert(QStringLiteral("content_type"), *contentType);
    } else if (channelName && !channelName->isEmpty()) {
        body.insert(QStringLiteral("channel_name"), *channelName);
    }
    if (hasSourceRef()) {
        body.insert(QStringLiteral("source_id"), *sourceId);
        body.insert(QStringLiteral("source_local_ref"), *sourceLocalRef);
    }
    return body;
}

}  // namespace tavix
