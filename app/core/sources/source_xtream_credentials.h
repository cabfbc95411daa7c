#pragma once

#include <QJsonObject>
#include <QString>

namespace tavix {

// The panel sign-in of an Xtream source, as the backend reveals it. Holds a
// password: never log or show it.
struct SourceXtreamCredentials {
    QString xtreamHost;
    QString xtreamUsername;
    QString xtreamPassword;

    // An absent, null or non-text key gives the empty text.
    static SourceXtreamCredentials fromJson(const QJsonObject& json);
};

}  // namespace tavix
