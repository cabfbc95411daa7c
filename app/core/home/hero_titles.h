#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "base/state/async_value.h"
#include "models/channel.h"

namespace tavix {

inline constexpr int kHeroMaxTitles = 10;

// The hero's titles: popular films and series taken in turn, then the
// recommendations, keeping the first ten that have some picture for the
// language and skipping a title already picked.
QList<Channel> chooseHeroTitles(const QList<Channel>& popularMovies, const QList<Channel>& popularSeries,
                                const QList<Channel>& recommendations, const QString& languageCode);

// The placeholder shows while the popular films load for the first time and
// no title could be picked.
bool heroShowsPlaceholder(const QList<Channel>& picked, const AsyncValue<QList<Channel>>& popularMovies);

// What a slide shows: "channel" (ChannelValue), "id", "type", "title",
// "backdropUrl", "logoUrl", "description", "genres" (the first three) and
// "detailRoute".
QVariantMap heroSlide(const Channel& channel, const QString& languageCode);

}  // namespace tavix
