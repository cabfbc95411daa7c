#pragma once

#include <QJsonObject>
#include <QString>

namespace tavix {

// The signed-in account as the backend reports it.
class User {
public:
    User(QString id, QString email) : m_id(std::move(id)), m_email(std::move(email)) {}

    // "id" and "email" required texts. Throws JsonReadError.
    static User fromJson(const QJsonObject& json, const QString& path = QString());

    const QString& id() const { return m_id; }
    const QString& email() const { return m_email; }

private:
    QString m_id;
    QString m_email;
};

}  // namespace tavix
