/*
 * Finds an entry's id by first checking which type the variant carries: a channel value, a script
 * object or a plain map.
 */
#include "list_item_keys.h"

#include <QJSValue>

#include "core/widgets/channel_value.h"

namespace tavix {

QString ListItemKeys::keyOf(const QVariant& item) {
    if (item.metaType() == QMetaType::fromType<ChannelValue>()) {
        const ChannelValue value = item.value<ChannelValue>();
        // A value without a channel gives an empty key.
        return value.channel ? value.channel->id() : QString();
    }
    if (item.metaType() == QMetaType::fromType<QJSValue>())
        return item.value<QJSValue>().property(QStringLiteral("id")).toString();
    return item.toMap().value(QStringLiteral("id")).toString();
}

}  // namespace tavix
