#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

namespace tavix {

// What the backend reveals about one source for a sync: the panel account of
// an Xtream source or the playlist address of an M3U source. Holds secrets:
// never log it or put it in an error text.
struct SyncCredentials {
    QString xtreamHost;
    QString xtreamUsername;
    QString xtreamPassword;
    QString sourceType = QStringLiteral("xtream");
    QString url;
    std::optional<QString> catchupUrlMode;

    // Missing or null keys take their defaults; a reply that is no object, or
    // a key holding something other than text, throws SyncFailure.
    static SyncCredentials fromJson(const QJsonValue& reply);

    // Every other source type, including unknown ones, syncs as Xtream.
    bool isM3u() const { return sourceType == QLatin1String("m3u"); }
};

}  // namespace tavix
