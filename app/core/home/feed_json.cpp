/*
 * Reads single values and object lists out of feed JSON without throwing. A value of the wrong
 * kind becomes nullopt or is left out of the list, so callers handle one missing case instead of
 * several.
 */
#include "core/home/feed_json.h"

#include <cmath>

namespace tavix {

// The fraction is cut towards zero: 3.9 gives 3 and -3.9 gives -3. Infinity and NaN are refused
// because they have no integer value to convert to.
std::optional<qint64> feedInteger(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return static_cast<qint64>(value.toDouble());
}

std::optional<double> feedDecimal(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

// An empty string counts as present and is returned, not turned into nullopt.
std::optional<QString> feedString(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> feedText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // 42 gives "42", while 4.5 gives nothing. Going through an integer keeps long ids whole;
        // as a double, 1234567 would be written "1.23457e+06".
        if (std::isfinite(number) && number == std::floor(number))
            return QString::number(static_cast<qint64>(number));
    }
    return std::nullopt;
}

QList<QJsonObject> feedObjects(const QJsonArray& array) {
    QList<QJsonObject> objects;
    for (const QJsonValue& element : array) {
        if (element.isObject())
            objects.append(element.toObject());
    }
    return objects;
}

QList<QJsonObject> feedObjects(const QJsonObject& json, const QString& key) {
    return feedObjects(json.value(key).toArray());
}

}  // namespace tavix
