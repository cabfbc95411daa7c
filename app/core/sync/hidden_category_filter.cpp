/*
 * Reads hidden category ids from a reply and uses them to remove channels from a parse result.
 * apply() first works out for each linked channel whether any of its categories is still shown,
 * then erases the channels with none. Channels and links are filtered by the same set, since
 * otherwise links would point to removed channels.
 */
#include "core/sync/hidden_category_filter.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

namespace tavix {

namespace {

QString nonEmptyText(const QJsonObject& entry, const char* key) {
    const QJsonValue value = entry.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    // Ids sent as JSON numbers count too: 12 becomes "12". Other kinds give empty text, which
    // makes idsFromReply skip the entry.
    if (value.isDouble())
        return QString::number(value.toInteger());
    return {};
}

}  // namespace

QSet<QString> HiddenCategoryFilter::idsFromReply(const QJsonValue& reply) {
    QSet<QString> ids;
    const QJsonArray hidden = reply.toObject().value(QLatin1String("hidden")).toArray();
    for (const QJsonValue& item : hidden) {
        const QJsonObject entry = item.toObject();
        const QString category = nonEmptyText(entry, "local_category_id");
        const QString source = nonEmptyText(entry, "source_id");
        if (!category.isEmpty() && !source.isEmpty())
            ids.insert(category);
    }
    return ids;
}

qsizetype HiddenCategoryFilter::apply(XtreamV3ParseResult& parsed, const QSet<QString>& hidden) {
    if (hidden.isEmpty())
        return 0;
    // A channel stays visible as soon as one of its categories is not hidden.
    QHash<QString, bool> visible;
    visible.reserve(qsizetype(parsed.links.size()));
    for (const auto& link : parsed.links) {
        // A new channel starts as false. With only A hidden, links to A and B give false, then
        // true, so the channel stays; a link to A alone leaves it false.
        bool& shown = visible[link.channelId.value()];
        shown = shown || !hidden.contains(link.categoryId.value());
    }
    QSet<QString> hiddenOnly;
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        if (!it.value())
            hiddenOnly.insert(it.key());
    }
    if (hiddenOnly.isEmpty())
        return 0;

    const auto before = parsed.channels.size();
    std::erase_if(parsed.channels, [&](const LocalChannelsCompanion& channel) {
        return hiddenOnly.contains(channel.id.value());
    });
    std::erase_if(parsed.links, [&](const LocalChannelCategoriesCompanion& link) {
        return hiddenOnly.contains(link.channelId.value());
    });
    return qsizetype(before - parsed.channels.size());
}

}  // namespace tavix
