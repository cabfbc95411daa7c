/*
 * Wraps one JSON object and turns its loosely typed values into checked C++ types. The optional
 * reads settle absence first and only then test the type; a failed read throws with the key path.
 * Integer reads share integralValue(), and the text, date-time and integer list reads build on one
 * another. Reading changes no state, so the order of calls only decides which error comes first.
 */
#include "models/json_reader.h"

#include <QVariant>
#include <cmath>

#include "models/iso_date_time.h"

namespace tavix {

namespace {

// QJsonObject::value() gives Undefined for a missing key, so the two tests cover a missing key and
// an explicit null.
bool isAbsent(const QJsonValue& value) {
    return value.isUndefined() || value.isNull();
}

// The exact integer a JSON number stands for, when it is whole and fits in 64 bits.
std::optional<qint64> integralValue(const QJsonValue& value) {
    // A text such as "5" is not converted. Undefined and null also end here, which is how
    // requiredInteger() refuses an absent key.
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong) {
        return variant.toLongLong();
    }
    const double number = value.toDouble();
    // 2^63 is exactly representable; every double below it in magnitude that is
    // whole converts without loss.
    constexpr double kTwoPow63 = 9223372036854775808.0;
    // The upper bound is exclusive because 2^63 does not fit in qint64, while -2^63 does. The test
    // has to precede the cast, which is undefined for NaN and out-of-range values.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -kTwoPow63 ||
        number >= kTwoPow63) {
        return std::nullopt;
    }
    return static_cast<qint64>(number);
}

}  // namespace

JsonReader::JsonReader(const QJsonObject& object, QString path) : m_object(object), m_path(std::move(path)) {}

// Under path "epg" the key "title" gives "epg.title"; with an empty path it is just "title".
QString JsonReader::pathOf(const char* key) const {
    const QString name = QString::fromLatin1(key);
    return m_path.isEmpty() ? name : m_path + QLatin1Char('.') + name;
}

QJsonValue JsonReader::value(const char* key) const {
    return m_object.value(QLatin1String(key));
}

void JsonReader::throwTypeError(const char* key, const QString& expected) const {
    throw JsonReadError(JsonReadError::Kind::Type, pathOf(key), QStringLiteral("expected ") + expected);
}

// Missing and null fail like any other non-text value, but an empty text passes.
QString JsonReader::requiredString(const char* key) const {
    const QJsonValue v = value(key);
    if (!v.isString()) {
        throwTypeError(key, QStringLiteral("a text"));
    }
    return v.toString();
}

// Only absence gives the empty text; a number or a list under the key still throws.
QString JsonReader::stringOrEmpty(const char* key) const {
    return optionalString(key).value_or(QString());
}

std::optional<QString> JsonReader::optionalString(const char* key) const {
    const QJsonValue v = value(key);
    if (isAbsent(v)) {
        return std::nullopt;
    }
    if (!v.isString()) {
        throwTypeError(key, QStringLiteral("a text or null"));
    }
    return v.toString();
}

qint64 JsonReader::requiredInteger(const char* key) const {
    const std::optional<qint64> result = integralValue(value(key));
    if (!result) {
        throwTypeError(key, QStringLiteral("an integer"));
    }
    // throwTypeError() does not return, so the optional holds a value here.
    return *result;
}

std::optional<qint64> JsonReader::optionalInteger(const char* key) const {
    const QJsonValue v = value(key);
    if (isAbsent(v)) {
        return std::nullopt;
    }
    const std::optional<qint64> result = integralValue(v);
    if (!result) {
        throwTypeError(key, QStringLiteral("an integer or null"));
    }
    return result;
}

std::optional<qint64> JsonReader::optionalTruncatedInteger(const char* key) const {
    const QJsonValue v = value(key);
    if (isAbsent(v)) {
        return std::nullopt;
    }
    if (!v.isDouble()) {
        throwTypeError(key, QStringLiteral("a number or null"));
    }
    // Whole numbers take the exact path first, so large ones keep all their digits. Only the rest
    // are truncated: 7.9 gives 7 and -7.9 gives -7.
    if (const std::optional<qint64> exact = integralValue(v)) {
        return exact;
    }
    const double truncated = std::trunc(v.toDouble());
    constexpr double kTwoPow63 = 9223372036854775808.0;
    // Truncation leaves infinity and NaN as they are, so they are refused here, before the cast.
    if (!std::isfinite(truncated) || truncated < -kTwoPow63 || truncated >= kTwoPow63) {
        throwTypeError(key, QStringLiteral("a number with an integer value"));
    }
    return static_cast<qint64>(truncated);
}

std::optional<double> JsonReader::optionalNumber(const char* key) const {
    const QJsonValue v = value(key);
    if (isAbsent(v)) {
        return std::nullopt;
    }
    if (!v.isDouble()) {
        throwTypeError(key, QStringLiteral("a number or null"));
    }
    return v.toDouble();
}

// The numbers 0 and 1 are not taken as booleans; they throw.
bool JsonReader::boolOr(const char* key, bool fallback) const {
    const QJsonValue v = value(key);
    if (isAbsent(v)) {
        return fallback;
    }
    if (!v.isBool()) {
        throwTypeError(key, QStringLiteral("a boolean or null"));
    }
    return v.toBool();
}

// A missing key or a non-text value throws a Type error from requiredString(); a text that does
// not parse, even an empty one, throws a Format error.
QDateTime JsonReader::requiredDateTime(const char* key) const {
    const QString text = requiredString(key);
    const std::optional<QDateTime> parsed = parseIsoDateTime(text);
    if (!parsed) {
        throw JsonReadError(JsonReadError::Kind::Format, pathOf(key),
                            QStringLiteral("not an ISO-8601 date-time"));
    }
    return *parsed;
}

// An empty list comes back as an empty list, not as nothing. One bad element fails the whole read,
// and a null inside the list counts as bad.
std::optional<QList<qint64>> JsonReader::optionalIntegerList(const char* key) const {
    const std::optional<QJsonArray> array = optionalArray(key);
    if (!array) {
        return std::nullopt;
    }
    QList<qint64> result;
    result.reserve(array->size());
    for (qsizetype i = 0; i < array->size(); ++i) {
        const std::optional<qint64> element = integralValue(array->at(i));
        if (!element) {
            // Thrown directly because the path needs the index, as in "ids[2]", which
            // throwTypeError() cannot add.
            throw JsonReadError(JsonReadError::Kind::Type,
                                pathOf(key) + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'),
                                QStringLiteral("expected an integer"));
        }
        result.append(*element);
    }
    return result;
}

std::optional<QJsonArray> JsonReader::optionalArray(const char* key) const {
    const QJsonValue v = value(key);
    if (isAbsent(v)) {
        return std::nullopt;
    }
    if (!v.isArray()) {
        throwTypeError(key, QStringLiteral("a list or null"));
    }
    return v.toArray();
}

// Unlike optionalArray(), a value of another type looks the same as an absent one to the caller.
std::optional<QJsonObject> JsonReader::objectIfPresent(const char* key) const {
    const QJsonValue v = value(key);
    if (!v.isObject()) {
        return std::nullopt;
    }
    return v.toObject();
}

}  // namespace tavix
