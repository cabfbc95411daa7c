/*
 * Builds a User from JSON, reading id first, so that key's error wins when both are missing.
 */
#include "models/user.h"

#include "models/json_reader.h"

namespace tavix {

User User::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    QString id = r.requiredString("id");
    QString email = r.requiredString("email");
    return User(std::move(id), std::move(email));
}

}  // namespace tavix
