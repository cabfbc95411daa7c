#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace tavix {

// One streaming platform of the platform list: the backend's id (the identity
// preferences, selection and filters use), its name, the logo path on the
// TMDB image service, an optional backdrop address and the count of titles.
struct PlatformProvider {
    qint64 id = 0;
    QString name;
    // Empty when the backend sends none.
    QString logoPath;
    std::optional<QString> backdropUrl;
    qint64 count = 0;

    // `imageBase` (the image service setting) + "/t/p/w92" + the logo path;
    // empty without a logo path, and also when the path would lead anywhere
    // but below the configured address (another host, "..", a query).
    QString logoUrl(const QString& imageBase) const;

    // "id" (integer) and "name" (text) are required: any other type throws
    // JsonReadError, which fails the whole list. Absent or null optional
    // keys take their defaults; another type there counts as absent.
    static PlatformProvider fromJson(const QJsonValue& json);

    bool operator==(const PlatformProvider&) const = default;
};

// The "providers" list of a platform answer, in the backend's order; throws
// JsonReadError when the list is missing or any element is malformed.
QList<PlatformProvider> platformProvidersFromReply(const QJsonValue& body);

}  // namespace tavix
