/*
 * Reads the three panel fields from JSON as a unit: one value of the wrong type makes the whole
 * result nullopt.
 */
#include "core/xtream/xtream_panel_credentials.h"

namespace tavix {

namespace {

bool readText(const QJsonObject& json, const char* key, QString& out) {
    const QJsonValue value = json.value(QLatin1String(key));
    // A missing or null field counts as read and gives an empty string, so callers can get
    // credentials with blank parts.
    if (value.isUndefined() || value.isNull()) {
        out.clear();
        return true;
    }
    if (!value.isString()) {
        return false;
    }
    out = value.toString();
    return true;
}

}  // namespace

std::optional<XtreamPanelCredentials> XtreamPanelCredentials::fromJson(const QJsonObject& json) {
    XtreamPanelCredentials credentials;
    if (!readText(json, "xtream_host", credentials.xtreamHost) ||
        !readText(json, "xtream_username", credentials.xtreamUsername) ||
        !readText(json, "xtream_password", credentials.xtreamPassword)) {
        return std::nullopt;
    }
    return credentials;
}

}  // namespace tavix
