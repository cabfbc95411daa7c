/*
 * Turns the backend's reply about hidden categories into records, and those records into sets for
 * lookup. Parsing is strict about the list and its entries but lenient about the fields inside an
 * entry, so one odd field does not lose the whole reply. The set builders then work on the parsed
 * list and collapse duplicates.
 */
#include "core/catalogue/hidden_category_info.h"

#include <QJsonArray>

#include "models/json_read_error.h"

namespace tavix {

namespace {

QString hiddenInfoText(const QJsonObject& json, const char* key) {
    // A value of another kind reads as empty text too: the number 42 does not become "42".
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

}  // namespace

HiddenCategoryInfo HiddenCategoryInfo::fromJson(const QJsonObject& json) {
    HiddenCategoryInfo info;
    info.categoryId = hiddenInfoText(json, "category_id");
    info.name = hiddenInfoText(json, "name");
    info.type = hiddenInfoText(json, "type");
    info.sourceId = hiddenInfoText(json, "source_id");
    info.localCategoryId = hiddenInfoText(json, "local_category_id");
    return info;
}

QList<HiddenCategoryInfo> hiddenCategoriesFromReply(const QJsonValue& body) {
    // A body that is no object turns into an empty one here, so it ends in the same error as a
    // missing key.
    const QJsonValue list = body.toObject().value(QLatin1String("hidden"));
    if (!list.isArray())
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("hidden"),
                            QStringLiteral("not a list"));
    QList<HiddenCategoryInfo> hidden;
    // Counted only for the error path: a bad third entry is reported as hidden[2].
    int index = 0;
    for (const QJsonValue& value : list.toArray()) {
        if (!value.isObject())
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("hidden[%1]").arg(index),
                                QStringLiteral("not an object"));
        hidden.append(HiddenCategoryInfo::fromJson(value.toObject()));
        ++index;
    }
    return hidden;
}

QSet<QString> hiddenCategoryIdsOf(const QList<HiddenCategoryInfo>& hidden) {
    QSet<QString> ids;
    for (const HiddenCategoryInfo& info : hidden)
        ids.insert(info.categoryId);
    return ids;
}

QSet<QString> hiddenCategoryNamesOf(const QList<HiddenCategoryInfo>& hidden) {
    QSet<QString> names;
    for (const HiddenCategoryInfo& info : hidden)
        names.insert(info.name);
    return names;
}

QSet<QString> hiddenCategoryLocalIdsOf(const QList<HiddenCategoryInfo>& hidden) {
    QSet<QString> ids;
    for (const HiddenCategoryInfo& info : hidden) {
        if (!info.localCategoryId.isEmpty() && !info.sourceId.isEmpty())
            ids.insert(info.localCategoryId);
    }
    return ids;
}

}  // namespace tavix
