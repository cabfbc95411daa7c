#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace tavix {

// The panel account of one Xtream source as the backend keeps it. The
// password is a secret: this record has no text form, and nothing prints it.
struct XtreamPanelCredentials {
    QString xtreamHost;  // scheme and optional port, maybe with a trailing "/"
    QString xtreamUsername;
    QString xtreamPassword;

    // Reads "xtream_host", "xtream_username" and "xtream_password"; an absent
    // or null key gives the empty text, any other non-text value no record.
    static std::optional<XtreamPanelCredentials> fromJson(const QJsonObject& json);

    bool operator==(const XtreamPanelCredentials&) const = default;
};

}  // namespace tavix
