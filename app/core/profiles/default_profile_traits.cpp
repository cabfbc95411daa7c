/*
 * Turns the remembered traits of the default profile into compact JSON text and back, and reads
 * them from the preferences. Reading is all or nothing: one field of the wrong type discards the
 * whole text, so callers never get half-filled traits.
 */
#include "core/profiles/default_profile_traits.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "base/storage/preference_store.h"

namespace tavix {

// An absent age is written as an explicit null, which fromText requires. Example:
// {"has_pin":true,"id":"a","is_kids":true,"kids_age":7}.
QString DefaultProfileTraits::toText() const {
    const QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("is_kids"), isKids},
        {QStringLiteral("kids_age"), kidsAge ? QJsonValue(*kidsAge) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("has_pin"), hasPin},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<DefaultProfileTraits> DefaultProfileTraits::fromText(const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue isKids = object.value(QLatin1String("is_kids"));
    const QJsonValue kidsAge = object.value(QLatin1String("kids_age"));
    const QJsonValue hasPin = object.value(QLatin1String("has_pin"));
    // A missing key yields an undefined value, which is neither null nor a number, so text without
    // kids_age is refused as well.
    if (!id.isString() || !isKids.isBool() || !hasPin.isBool() || !(kidsAge.isNull() || kidsAge.isDouble()))
        return std::nullopt;
    DefaultProfileTraits traits;
    traits.id = id.toString();
    traits.isKids = isKids.toBool();
    if (kidsAge.isDouble())
        traits.kidsAge = kidsAge.toInteger();
    traits.hasPin = hasPin.toBool();
    return traits;
}

// An absent entry and an unreadable one both give none; the caller cannot tell them apart.
std::optional<DefaultProfileTraits> DefaultProfileTraits::read(const PreferenceStore& preferences) {
    const auto text = preferences.getString(QLatin1String(kKey));
    return text ? fromText(*text) : std::nullopt;
}

}  // namespace tavix
