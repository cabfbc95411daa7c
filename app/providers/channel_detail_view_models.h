#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "base/state/providers.h"
#include "core/detail/channel_detail_screen_model.h"

namespace tavix {

// The detail page's model for a route's arguments ("channelId", or "type"
// and "tmdbId"), kept up to date with the page's holders while it lives.
ChannelDetailScreenModel* makeChannelDetailScreenModel(ProviderContainer& container,
                                                       const QVariantMap& arguments,
                                                       std::function<void(QString address)> push,
                                                       const QString& language, QObject* parent);

}  // namespace tavix
