/*
 * Turns what a view hands over into an optional Channel, trying the typed ChannelValue first and
 * the JSON map second.
 */
#include "core/widgets/channel_variant.h"

#include <QJsonObject>

#include "core/widgets/channel_value.h"

namespace tavix {

std::optional<Channel> channelFromVariant(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<ChannelValue>()) {
        const ChannelValue held = value.value<ChannelValue>();
        if (held.channel)
            return *held.channel;
        return std::nullopt;
    }
    const QVariantMap map = value.toMap();
    if (map.isEmpty())
        return std::nullopt;
    // Parse failures that throw a std::exception become an empty result here.
    try {
        return Channel::fromJson(QJsonObject::fromVariantMap(map));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace tavix
