/*
 * Converts category orders between JSON and the forms used for sorting. Replies are read strictly
 * for the id and position and leniently for the name and type, and a bad entry throws an error
 * naming its place in the list. The entries can then be turned into lookups by name and type or by
 * id, while a new order is written out with positions taken from the list itself.
 */
#include "core/catalogue/category_order_entry.h"

#include <QJsonArray>

#include "models/json_read_error.h"

namespace tavix {

namespace {

// A missing or non-text value becomes an empty string, which categoryOrderByName() later treats as
// absent.
QString orderEntryText(const QJsonObject& json, const char* key) {
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

}  // namespace

CategoryOrderEntry CategoryOrderEntry::fromJson(const QJsonObject& json, const QString& path) {
    // The prefix makes errors point to the exact field: path "orders[2]" gives
    // "orders[2].category_id", while an empty path gives just "category_id".
    const QString prefix = path.isEmpty() ? QString() : path + QLatin1Char('.');
    const QJsonValue id = json.value(QLatin1String("category_id"));
    if (!id.isString())
        throw JsonReadError(JsonReadError::Kind::Type, prefix + QStringLiteral("category_id"),
                            QStringLiteral("not a text"));
    const QJsonValue order = json.value(QLatin1String("custom_order"));
    if (!order.isDouble())
        throw JsonReadError(JsonReadError::Kind::Type, prefix + QStringLiteral("custom_order"),
                            QStringLiteral("not a number"));
    CategoryOrderEntry entry;
    entry.categoryId = id.toString();
    entry.customOrder = order.toInteger();
    entry.name = orderEntryText(json, "name");
    entry.type = orderEntryText(json, "type");
    return entry;
}

QJsonObject CategoryOrderEntry::toJson() const {
    return QJsonObject{{QStringLiteral("category_id"), categoryId},
                       {QStringLiteral("custom_order"), customOrder}};
}

QList<CategoryOrderEntry> categoryOrdersFromReply(const QJsonValue& body) {
    // A body that is not an object converts to an empty one, so it ends as an empty list and not
    // as an error.
    const QJsonValue list = body.toObject().value(QLatin1String("orders"));
    QList<CategoryOrderEntry> entries;
    if (list.isUndefined() || list.isNull())
        return entries;
    if (!list.isArray())
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("orders"),
                            QStringLiteral("not a list"));
    int index = 0;
    // One malformed entry fails the whole reply; no partial list is returned.
    for (const QJsonValue& value : list.toArray()) {
        const QString path = QStringLiteral("orders[%1]").arg(index++);
        if (!value.isObject())
            throw JsonReadError(JsonReadError::Kind::Type, path, QStringLiteral("not an object"));
        entries.append(CategoryOrderEntry::fromJson(value.toObject(), path));
    }
    return entries;
}

// The type is part of the key so that equal names in different types stay apart: "News" with
// "live" gives "News|live".
QString categoryOrderKey(const QString& name, const QString& type) {
    return name + QLatin1Char('|') + type;
}

QHash<QString, qint64> categoryOrderByName(const QList<CategoryOrderEntry>& entries) {
    QHash<QString, qint64> positions;
    for (const CategoryOrderEntry& entry : entries) {
        // An entry lacking either part cannot form a full key and is left out here, but
        // categoryOrderById() still includes it.
        if (!entry.name.isEmpty() && !entry.type.isEmpty())
            positions.insert(categoryOrderKey(entry.name, entry.type), entry.customOrder);
    }
    return positions;
}

QHash<QString, qint64> categoryOrderById(const QList<CategoryOrderEntry>& entries) {
    QHash<QString, qint64> positions;
    for (const CategoryOrderEntry& entry : entries)
        positions.insert(entry.categoryId, entry.customOrder);
    return positions;
}

QJsonObject categoryOrderSaveBody(const QList<CategoryOrderItem>& order) {
    QJsonArray orders;
    // Positions are numbered afresh from 0 in list order: items B, A, C are saved as 0, 1, 2,
    // whatever positions they had before.
    qint64 index = 0;
    for (const CategoryOrderItem& item : order) {
        orders.append(QJsonObject{{QStringLiteral("category_id"), item.id},
                                  {QStringLiteral("custom_order"), index++},
                                  {QStringLiteral("name"), item.name},
                                  {QStringLiteral("source_id"), item.sourceId}});
    }
    return QJsonObject{{QStringLiteral("orders"), orders}};
}

}  // namespace tavix
