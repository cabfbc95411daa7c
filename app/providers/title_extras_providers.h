#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "base/state/providers.h"
#include "core/detail/actor_profile.h"
#include "core/detail/detail_key.h"
#include "core/detail/title_extras.h"
#include "models/cast_member.h"
#include "models/channel.h"
#include "models/tmdb_video.h"

namespace tavix {

// The rows under a title's main block. Credits and videos never fail (an
// error gives an empty list); similar titles and the collection fail with
// the detail JSON they come from. The channel-id holders use the row's own
// TMDB id only; without one they are empty.
extern const Family<QString, Provider<QList<CastMember>>> creditsProvider;
extern const Family<DetailKey, Provider<QList<CastMember>>> detailCreditsProvider;
extern const Family<VideosParams, Provider<QList<TmdbVideo>>> videosProvider;
extern const Family<DetailVideosParams, Provider<QList<TmdbVideo>>> detailVideosProvider;
extern const Family<QString, Provider<QList<Channel>>> similarChannelsProvider;
extern const Family<DetailKey, Provider<QList<Channel>>> detailSimilarProvider;
extern const Family<DetailKey, Provider<std::optional<CollectionPayload>>> detailCollectionProvider;

// Casting to another screen: nothing casts on this platform, so its state
// stays empty; sign-out still resets it.
struct CastState {
    QStringList devices;
    std::optional<QString> connectedDevice;
    std::optional<QString> error;
    bool isScanning = false;
    bool isConnected = false;

    bool operator==(const CastState&) const = default;
};
extern const ValueProvider<CastState> castProvider;

// One person's page: facts and the filmography the profile can open.
extern const Family<ActorProfileParams, Provider<ActorProfile>> actorProfileProvider;

}  // namespace tavix
