#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace tavix {

// One stored custom position of a category.
struct CategoryOrderEntry {
    QString categoryId;
    qint64 customOrder = 0;
    QString name;
    QString type;

    // "category_id" and "custom_order" are required (JsonReadError without).
    static CategoryOrderEntry fromJson(const QJsonObject& json, const QString& path = QString());
    // Only "category_id" and "custom_order".
    QJsonObject toJson() const;
    bool operator==(const CategoryOrderEntry&) const = default;
};

// One category of a new order, as the management sheet hands it over.
struct CategoryOrderItem {
    QString id;
    QString name;
    QString sourceId;
};

// The "orders" list of a reply (absent or null: empty).
QList<CategoryOrderEntry> categoryOrdersFromReply(const QJsonValue& body);

// The key the catalogue sorts by: name + "|" + type.
QString categoryOrderKey(const QString& name, const QString& type);
// Name-and-type key to position, over entries with both; a later entry wins.
QHash<QString, qint64> categoryOrderByName(const QList<CategoryOrderEntry>& entries);
// Category id to position over all entries; a later entry wins.
QHash<QString, qint64> categoryOrderById(const QList<CategoryOrderEntry>& entries);

// The body of a saved order: {"orders": [{category_id, custom_order (the
// index), name, source_id}, …]} in list order.
QJsonObject categoryOrderSaveBody(const QList<CategoryOrderItem>& order);

}  // namespace tavix
