#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "models/json_read_error.h"

namespace tavix {

// Typed reads of one JSON object for the records' `fromJson`. Every read either
// returns a value of the stated type or throws JsonReadError naming the key path
// ("epg.future_programs[2].start_time"). "Absent" covers a missing key and null.
//
// Integers must be integral numbers (2019.5 is refused) that fit in 64 bits; the
// JSON parser cannot tell 2019 from 2019.0, so both are accepted.
class JsonReader {
public:
    explicit JsonReader(const QJsonObject& object, QString path = QString());

    // Path of a key of this object, for errors and for nested readers.
    QString pathOf(const char* key) const;

    // Must be present and a text.
    QString requiredString(const char* key) const;
    // A text; the empty text when absent.
    QString stringOrEmpty(const char* key) const;
    // A text, or nothing when absent.
    std::optional<QString> optionalString(const char* key) const;

    // Must be present and an integral number.
    qint64 requiredInteger(const char* key) const;
    // An integral number, or nothing when absent.
    std::optional<qint64> optionalInteger(const char* key) const;
    // Any finite number truncated toward zero, or nothing when absent.
    std::optional<qint64> optionalTruncatedInteger(const char* key) const;
    // Any number, or nothing when absent.
    std::optional<double> optionalNumber(const char* key) const;
    // A boolean, or `fallback` when absent.
    bool boolOr(const char* key, bool fallback) const;

    // Must be present and an ISO-8601 date-time text (type error when not a text,
    // format error when the text does not parse).
    QDateTime requiredDateTime(const char* key) const;

    // A list whose every element is an integral number, or nothing when absent.
    std::optional<QList<qint64>> optionalIntegerList(const char* key) const;
    // A list, or nothing when absent; any other value is a type error.
    std::optional<QJsonArray> optionalArray(const char* key) const;
    // The value when it is an object; nothing for any other value, without error.
    std::optional<QJsonObject> objectIfPresent(const char* key) const;

    [[noreturn]] void throwTypeError(const char* key, const QString& expected) const;

private:
    QJsonValue value(const char* key) const;

    QJsonObject m_object;
    QString m_path;
};

}  // namespace tavix
