#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "models/channel.h"

namespace tavix {

// The choices of the discovery wizard for one page of picks.
struct DiscoverQuery {
    // "movie", "series" or "any".
    QString type = QStringLiteral("any");
    // TMDB genre ids, ascending.
    QList<qint64> genres;
    QList<qint64> excludeGenres;
    // "any", "short", "standard" or "long".
    QString runtime = QStringLiteral("any");
    // "any", "recent" or "classic".
    QString year = QStringLiteral("any");
    bool goodOnly = false;
    // Empty for any language of origin.
    QString langOrigin;
    bool excludeWatched = false;
    bool recoBoost = false;
    int page = 1;

    // "series|18,35|ex16|any|any|false||false|false|1".
    QString cacheKey() const;
    // The request's query parameters, in the order they are sent.
    QList<std::pair<QString, QString>> parameters(int limit) const;

    bool operator==(const DiscoverQuery& other) const { return cacheKey() == other.cacheKey(); }
    bool operator<(const DiscoverQuery& other) const { return cacheKey() < other.cacheKey(); }
};

// One pick of the backend's answer.
struct DiscoverItem {
    qint64 tmdbId = 0;
    QString type;
    QString title;
    QString titleFr;
    QString posterUrl;
    QString posterUrlFr;
    std::optional<qint64> year;
    std::optional<double> rating;

    // Throws JsonReadError for a wrongly typed value ("runtime" not a number,
    // "genres" not a list, "tmdb_id", "year" or "rating" not numbers).
    static DiscoverItem fromJson(const QJsonObject& json);
    // A TMDB-only title ("tmdb:" + id) whose detail route is the TMDB page.
    Channel toChannel() const;
};

// The answer's "items" (absent: none), object entries only. Throws
// JsonReadError when the reply is not an object or "items" is not a list.
QList<DiscoverItem> discoverItemsOf(const QJsonValue& reply);

}  // namespace tavix
