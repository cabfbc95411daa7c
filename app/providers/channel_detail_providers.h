#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "base/state/async_notifier_provider.h"
#include "base/state/providers.h"
#include "core/detail/channel_detail.h"
#include "core/detail/detail_key.h"
#include "core/detail/quality_variant_lists.h"
#include "core/detail/series_episodes.h"

namespace tavix {

// The page of a catalogue row ("/channel/:id"); fails as not found for an id
// without a row or outside the current profile (its sources and kids rule).
extern const Family<QString, Provider<ChannelDetail>> channelDetailProvider;
// The page of a TMDB title ("/detail/:type/:tmdbId").
extern const Family<DetailKey, Provider<ChannelDetail>> tmdbDetailProvider;
// The backend's detail JSON of a title, stored in the local detail cache.
extern const Family<DetailKey, Provider<QJsonObject>> detailProvider;

// The other copies of a row for the detail page (hidden ones left out).
extern const Family<QString, Provider<ChannelQualityVariants>> channelQualityVariantsProvider;
// Every copy of a row, itself included, for the player's quality switch.
extern const Family<QString, Provider<QList<QualityVariant>>> playerQualityVariantsProvider;

// The seasons of an Xtream series row, loaded from its panel.
extern const Family<QString, AsyncNotifierProvider<EpisodesNotifier>> episodesProvider;

}  // namespace tavix
