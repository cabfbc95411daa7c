/*
 * Turns the backend's list objects into records, with one JsonReader for each object. A throw
 * discards the half-filled local, so a caller gets complete results or an error.
 */
#include "models/custom_list.h"

#include <QJsonArray>

#include "models/json_reader.h"

namespace tavix {

CustomList CustomList::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader reader(json, path);
    CustomList list;
    list.m_id = reader.requiredString("id");
    list.m_name = reader.requiredString("name");
    list.m_description = reader.stringOrEmpty("description");
    // Only absence gives "list"; an empty icon text stays empty.
    list.m_icon = reader.optionalString("icon").value_or(QStringLiteral("list"));
    list.m_itemCount = reader.optionalInteger("item_count").value_or(0);
    list.m_previewImageUrl = reader.optionalString("preview_image_url");
    list.m_readOnly = reader.boolOr("read_only", false);
    list.m_shareToken = reader.optionalString("share_token");
    // Read for their types only; the record does not keep them.
    reader.optionalInteger("display_order");
    // The result is dropped, yet a missing or unparsable time still rejects the object.
    reader.requiredDateTime("created_at");
    reader.optionalNumber("trakt_list_id");
    reader.optionalString("trakt_list_source");
    // requiredDateTime() throws on a missing key or null, so absence has to be ruled out first.
    if (json.contains(QStringLiteral("shared_at")) && !json.value(QStringLiteral("shared_at")).isNull())
        reader.requiredDateTime("shared_at");
    return list;
}

QList<CustomList> CustomList::listFromJson(const QJsonValue& array, const QString& path) {
    if (!array.isArray())
        throw JsonReadError(JsonReadError::Kind::Type, path, QStringLiteral("expected a list"));
    QList<CustomList> lists;
    int index = 0;
    for (const QJsonValue& element : array.toArray()) {
        // Gives each element its own error path: under "lists", a bad name in the third element is
        // reported at "lists[2].name".
        const QString elementPath = QStringLiteral("%1[%2]").arg(path).arg(index++);
        if (!element.isObject())
            throw JsonReadError(JsonReadError::Kind::Type, elementPath, QStringLiteral("expected an object"));
        lists.append(fromJson(element.toObject(), elementPath));
    }
    return lists;
}

}  // namespace tavix
