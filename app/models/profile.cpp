/*
 * Reads a viewer profile from JSON and writes it back under the same keys. The output can be read
 * again, since null counts as absent and the UTC time text parses.
 */
#include "models/profile.h"

#include "models/iso_date_time.h"
#include "models/json_reader.h"

namespace tavix {

Profile Profile::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    // The reads run in member order, so the first bad key in this order is the one reported.
    // Nothing ties "kids_age" to "is_kids"; either may come without the other.
    return Profile(Fields{
        .id = r.requiredString("id"),
        .name = r.requiredString("name"),
        .avatarUrl = r.optionalString("avatar_url"),
        .isKids = r.boolOr("is_kids", false),
        .kidsAge = r.optionalInteger("kids_age"),
        .hasPin = r.boolOr("has_pin", false),
        .sortOrder = r.optionalInteger("sort_order").value_or(0),
        .createdAt = r.requiredDateTime("created_at"),
    });
}

QJsonObject Profile::toJson() const {
    // A time that was read without a zone is local, so it is written converted to UTC: the same
    // instant in another text.
    return QJsonObject{
        {QStringLiteral("id"), m_f.id},
        {QStringLiteral("name"), m_f.name},
        {QStringLiteral("avatar_url"),
         m_f.avatarUrl ? QJsonValue(*m_f.avatarUrl) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("is_kids"), m_f.isKids},
        {QStringLiteral("kids_age"), m_f.kidsAge ? QJsonValue(*m_f.kidsAge) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("has_pin"), m_f.hasPin},
        {QStringLiteral("sort_order"), m_f.sortOrder},
        {QStringLiteral("created_at"), toIsoDateTime(m_f.createdAt)},
    };
}

}  // namespace tavix
