/*
 * Reads the announced titles out of a backend answer and drops those that the device's catalogue
 * already holds. Reading is strict: one bad element fails the whole answer. The filter gathers the
 * distinct ids of each type, looks them up, then walks the given list again, so the titles it
 * keeps stay in their order.
 */
#include "core/home/coming_soon_feed.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include "data/local/repositories/local_channel_repository.h"
#include "models/json_read_error.h"

namespace tavix {

namespace {

// The type belongs in the key because TMDB numbers films and series separately: "movie:603" and
// "series:603" are different titles.
QString comingSoonCatalogueKey(const QString& type, qint64 tmdbId) {
    return type + QLatin1Char(':') + QString::number(tmdbId);
}

}  // namespace

QList<Channel> comingSoonChannelsOf(const HttpResponse& answer) {
    const QJsonValue array = answer.json.toObject().value(QStringLiteral("channels"));
    if (!array.isArray())
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("channels"),
                            QStringLiteral("not an array"));
    QList<Channel> channels;
    int index = 0;
    for (const QJsonValue& element : array.toArray()) {
        // The path names the failing element in the error, counted from 0, so the second one is
        // "channels[1]".
        const QString path = QStringLiteral("channels[%1]").arg(index++);
        if (!element.isObject())
            throw JsonReadError(JsonReadError::Kind::Type, path, QStringLiteral("not an object"));
        channels.append(Channel::fromJson(element.toObject(), path));
    }
    return channels;
}

// Both parameters are taken by value so that the coroutine's own copies last across the awaits,
// whatever the caller does with its own.
QCoro::Task<QList<Channel>> withoutHeldTitles(std::shared_ptr<LocalChannelRepository> channels,
                                              QList<Channel> titles) {
    if (titles.isEmpty())
        co_return titles;
    QStringList types;
    QHash<QString, QList<qint64>> idsByType;
    for (const Channel& title : titles) {
        if (!title.tmdbId())
            continue;
        if (!types.contains(title.type()))
            types.append(title.type());
        // A title announced twice is looked up once; operator[] creates the type's empty list on
        // first use.
        if (!idsByType[title.type()].contains(*title.tmdbId()))
            idsByType[title.type()].append(*title.tmdbId());
    }
    QSet<QString> held;
    for (const QString& type : types) {
        for (qint64 tmdbId : idsByType.value(type)) {
            // A title any source of this device already holds is no longer
            // coming: the check looks over every source on purpose.
            auto finding = channels->findByTmdbId(tmdbId, type, SourceScope::allSources());
            for (const LocalChannel& row : co_await finding)
                held.insert(comingSoonCatalogueKey(row.type, tmdbId));
        }
    }
    if (held.isEmpty())
        co_return titles;
    QList<Channel> shown;
    for (const Channel& title : titles) {
        // The test for a missing id comes first: it keeps such titles and guards the dereference
        // after it.
        if (!title.tmdbId() || !held.contains(comingSoonCatalogueKey(title.type(), *title.tmdbId())))
            shown.append(title);
    }
    co_return shown;
}

}  // namespace tavix
