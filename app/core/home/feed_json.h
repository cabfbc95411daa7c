#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace tavix {

// Lenient readers of the feed answers: a key that is absent, null or of
// another kind reads as nothing.

// A number, taken as an integer (fractions are cut).
std::optional<qint64> feedInteger(const QJsonObject& json, const QString& key);
std::optional<double> feedDecimal(const QJsonObject& json, const QString& key);
std::optional<QString> feedString(const QJsonObject& json, const QString& key);
// Text, or a whole number written as text (ids the backend sends as numbers).
std::optional<QString> feedText(const QJsonObject& json, const QString& key);
// The JSON objects of `key`'s array in order; other elements are skipped and
// a missing array reads as empty.
QList<QJsonObject> feedObjects(const QJsonObject& json, const QString& key);
QList<QJsonObject> feedObjects(const QJsonArray& array);

}  // namespace tavix
