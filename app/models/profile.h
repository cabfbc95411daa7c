#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace tavix {

// One viewer profile of the account.
class Profile {
public:
    struct Fields {
        QString id{};
        QString name{};
        std::optional<QString> avatarUrl{};
        bool isKids = false;
        std::optional<qint64> kidsAge{};
        bool hasPin = false;
        qint64 sortOrder = 0;
        QDateTime createdAt{};
    };

    explicit Profile(Fields fields) : m_f(std::move(fields)) {}

    // "id", "name" and "created_at" required texts ("created_at" ISO-8601);
    // "avatar_url" optional text; "is_kids" and "has_pin" booleans, false when
    // absent; "kids_age" optional integer; "sort_order" integer, 0 when absent.
    // Throws JsonReadError.
    static Profile fromJson(const QJsonObject& json, const QString& path = QString());

    // The eight keys; "created_at" as ISO-8601 UTC text, absent optional values as null.
    QJsonObject toJson() const;

    const QString& id() const { return m_f.id; }
    const QString& name() const { return m_f.name; }
    const std::optional<QString>& avatarUrl() const { return m_f.avatarUrl; }
    bool isKids() const { return m_f.isKids; }
    const std::optional<qint64>& kidsAge() const { return m_f.kidsAge; }
    bool hasPin() const { return m_f.hasPin; }
    qint64 sortOrder() const { return m_f.sortOrder; }
    const QDateTime& createdAt() const { return m_f.createdAt; }

private:
    Fields m_f;
};

}  // namespace tavix
