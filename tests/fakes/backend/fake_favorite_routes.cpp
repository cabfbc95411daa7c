/*
 * Keeps two lists of favourites per profile, channel objects and virtual entries, and lets the
 * routes read and change them. A toggle searches one of the lists, removes the match when there is
 * one, and otherwise puts a new entry at the front with a position below the smallest in either
 * list. The reorder route rewrites the channels' positions and sorts them by the result. Ids for
 * new virtual entries and toggled channels come from one shared counter, and dismissed titles are
 * a separate set of strings per profile.
 */
#include "fakes/backend/fake_favorite_routes.h"

#include <algorithm>

#include "fakes/backend/fake_backend.h"
#include "models/iso_date_time.h"

namespace tavix::fakes {

namespace {

// Virtual entries carry "position" and channels "favorite_position". The nested default reads
// whichever is there, prefers "position" when both are, and gives 0 when neither is.
qint64 positionOf(const QJsonObject& entry) {
    return entry.value(QLatin1String("position"))
        .toInteger(entry.value(QLatin1String("favorite_position")).toInteger());
}

// The id must be a positive JSON number: one sent as a string reads as 0 and fails the check.
bool isTmdbBody(const QJsonObject& body) {
    const QString type = body.value(QLatin1String("content_type")).toString();
    return body.value(QLatin1String("tmdb_id")).toInteger() > 0 &&
           (type == QLatin1String("movie") || type == QLatin1String("series"));
}

}  // namespace

FakeFavoriteRoutes::FakeFavoriteRoutes(FakeBackend& backend) : m_backend(backend) {
    m_backend.route("GET", QStringLiteral("/profiles/{p}/favorites"), [this](const BackendRequest& request) {
        // Runs before the tables are read, so whatever the hook seeds is already part of this
        // answer.
        if (m_beforeListRead)
            m_beforeListRead(request.param(QStringLiteral("p")));
        const QString p = request.param(QStringLiteral("p"));
        // Replaces the list answer only. Toggles, reorders and the ids route go on working with
        // the tables, but their effect does not show here while a seeded reply is set.
        if (m_listReplies.contains(p))
            return FakeResponse::json(m_listReplies.value(p));
        return FakeResponse::json(QJsonObject{{QStringLiteral("channels"), m_channels.value(p)},
                                              {QStringLiteral("virtual_favorites"), m_virtuals.value(p)}});
    });
    m_backend.route("GET", QStringLiteral("/profiles/{p}/favorites/ids"),
                    [this](const BackendRequest& request) {
                        QJsonArray ids;
                        for (const QJsonValue& channel : m_channels.value(request.param(QStringLiteral("p"))))
                            ids.append(channel.toObject().value(QLatin1String("id")));
                        return FakeResponse::json(QJsonObject{{QStringLiteral("ids"), ids}});
                    });
    m_backend.route(
        "POST", QStringLiteral("/profiles/{p}/favorites/{c}"), [this](const BackendRequest& request) {
            return FakeResponse::json(QJsonObject{{QStringLiteral("is_favorited"), toggle(request)}});
        });
    m_backend.route(
        "POST", QStringLiteral("/profiles/{p}/favorites/by-tmdb"), [this](const BackendRequest& request) {
            const QString p = request.param(QStringLiteral("p"));
            const QJsonObject body = request.body();
            if (!isTmdbBody(body))
                return FakeBackend::error(400, QStringLiteral("tmdb_id and content_type are required"));
            m_virtuals[p].prepend(newVirtual(p, body.value("tmdb_id").toInteger(),
                                             body.value("content_type").toString(), QString(), QString()));
            return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}}, 201);
        });
    m_backend.route("DELETE", QStringLiteral("/profiles/{p}/favorites/by-tmdb/{id}"),
                    [this](const BackendRequest& request) {
                        const QString p = request.param(QStringLiteral("p"));
                        const qint64 tmdbId = request.param(QStringLiteral("id")).toLongLong();
                        const QString type = request.http.queryValue(QStringLiteral("content_type"));
                        QJsonArray kept;
                        for (const QJsonValue& value : m_virtuals.value(p)) {
                            const QJsonObject entry = value.toObject();
                            // Keeps an entry that differs in id or in type, so every copy of the
                            // title goes. A title that is not listed changes nothing and still
                            // answers ok.
                            if (entry.value("tmdb_id").toInteger() != tmdbId ||
                                entry.value("content_type").toString() != type)
                                kept.append(entry);
                        }
                        m_virtuals.insert(p, kept);
                        return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
                    });
    m_backend.route(
        "PUT", QStringLiteral("/profiles/{p}/favorites/reorder"), [this](const BackendRequest& request) {
            const QString p = request.param(QStringLiteral("p"));
            const QJsonObject body = request.body();
            // "favorite_ids" wins when the body has both. The same flag picks the channel field to
            // compare, so list and field always belong together.
            const bool byFavoriteId = body.contains(QLatin1String("favorite_ids"));
            const QJsonArray order =
                body.value(byFavoriteId ? QLatin1String("favorite_ids") : QLatin1String("channel_ids"))
                    .toArray();
            // A missing field and one that is no array both read as an empty array, so they get
            // this 400 too.
            if (order.isEmpty())
                return FakeBackend::error(400, QStringLiteral("an order is required"));
            QJsonArray channels = m_channels.value(p);
            for (qsizetype i = 0; i < channels.size(); ++i) {
                QJsonObject channel = channels.at(i).toObject();
                const QJsonValue key =
                    channel.value(byFavoriteId ? QLatin1String("favorite_id") : QLatin1String("id"));
                // The index in the order becomes the position: with "channel_ids" of b, a the
                // channel b gets 0 and a gets 1. Ids that match no channel still take up an index,
                // which leaves gaps. A channel that the order does not name keeps its old number.
                const qsizetype index = order.toVariantList().indexOf(key.toVariant());
                if (index >= 0)
                    channel.insert(QStringLiteral("favorite_position"), index);
                channels.replace(i, channel);
            }
            QList<QJsonValue> sorted(channels.begin(), channels.end());
            // Stable, so channels with equal positions, such as a kept number that meets a new
            // index, stay in their earlier order. An unnamed channel still at -1 from a toggle
            // sorts ahead of index 0.
            std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonValue& a, const QJsonValue& b) {
                return positionOf(a.toObject()) < positionOf(b.toObject());
            });
            QJsonArray reordered;
            for (const QJsonValue& value : sorted)
                reordered.append(value);
            m_channels.insert(p, reordered);
            return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
        });
    m_backend.route("POST", QStringLiteral("/profiles/{p}/recommendations/dismiss"),
                    [this](const BackendRequest& request) {
                        const QJsonObject body = request.body();
                        if (!isTmdbBody(body))
                            return FakeBackend::error(
                                400, QStringLiteral("tmdb_id and content_type are required"));
                        // The DELETE route below must build the same text, such as movie:550. It
                        // takes the id straight from the path, so only the plain decimal form
                        // finds the entry.
                        m_dismissed[request.param(QStringLiteral("p"))].insert(
                            body.value("content_type").toString() + QLatin1Char(':') +
                            QString::number(body.value("tmdb_id").toInteger()));
                        return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
                    });
    m_backend.route("DELETE", QStringLiteral("/profiles/{p}/recommendations/dismiss/{id}"),
                    [this](const BackendRequest& request) {
                        m_dismissed[request.param(QStringLiteral("p"))].remove(
                            request.http.queryValue(QStringLiteral("content_type")) + QLatin1Char(':') +
                            request.param(QStringLiteral("id")));
                        return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
                    });
}

// Looks at both lists so that a new entry of either kind sorts first. The search starts at 0,
// which makes -1 the highest result: positions 3 and 5 give -1, while -2 and 4 give -3.
qint64 FakeFavoriteRoutes::nextPosition(const QString& profileId) const {
    qint64 smallest = 0;
    for (const QJsonValue& value : m_virtuals.value(profileId))
        smallest = std::min(smallest, positionOf(value.toObject()));
    for (const QJsonValue& value : m_channels.value(profileId))
        smallest = std::min(smallest, positionOf(value.toObject()));
    return smallest - 1;
}

// Builds an entry without listing it; the caller puts it in the table. A tmdbId of 0 means that
// the title is known by its source reference, and only the fields of the identity in use are
// written.
QJsonObject FakeFavoriteRoutes::newVirtual(const QString& profileId, qint64 tmdbId, const QString& type,
                                           const QString& sourceId, const QString& ref) {
    QJsonObject entry{{QStringLiteral("id"), QStringLiteral("vf-%1").arg(m_nextId++)},
                      {QStringLiteral("profile_id"), profileId},
                      {QStringLiteral("position"), nextPosition(profileId)},
                      {QStringLiteral("created_at"), toIsoDateTime(m_backend.clock().now().toUTC())}};
    if (tmdbId > 0) {
        entry.insert(QStringLiteral("tmdb_id"), tmdbId);
        entry.insert(QStringLiteral("content_type"), type);
    } else {
        entry.insert(QStringLiteral("source_id"), sourceId);
        entry.insert(QStringLiteral("source_local_ref"), ref);
    }
    return entry;
}

// Returns the state after the change: true when the title is now a favourite, false when a match
// was removed. Only the first identity that applies is looked at, so a request with a TMDB
// identity never touches the channel list.
bool FakeFavoriteRoutes::toggle(const BackendRequest& request) {
    const QString p = request.param(QStringLiteral("p"));
    const QString channelId = request.param(QStringLiteral("c"));
    const QJsonObject body = request.body();
    // A reference, so the edits below change the stored list, and a profile seen for the first
    // time gets an empty one. Inserting another profile into the hash could invalidate it;
    // newVirtual() only reads the table.
    QJsonArray& virtuals = m_virtuals[p];
    // The new entry arrives ready-made, so its id is drawn from the counter even when a match is
    // removed instead. Switching a title on, off and on again from a fresh counter gives vf-1,
    // then vf-3.
    const auto toggleVirtual = [&](const std::function<bool(const QJsonObject&)>& matches,
                                   const QJsonObject& created) {
        for (qsizetype i = 0; i < virtuals.size(); ++i) {
            if (matches(virtuals.at(i).toObject())) {
                virtuals.removeAt(i);
                return false;
            }
        }
        virtuals.prepend(created);
        return true;
    };
    if (isTmdbBody(body)) {
        const qint64 tmdbId = body.value("tmdb_id").toInteger();
        const QString type = body.value("content_type").toString();
        return toggleVirtual(
            [&](const QJsonObject& entry) {
                return entry.value("tmdb_id").toInteger() == tmdbId &&
                       entry.value("content_type").toString() == type;
            },
            newVirtual(p, tmdbId, type, QString(), QString()));
    }
    const QString sourceId = body.value("source_id").toString();
    const QString ref = body.value("source_local_ref").toString();
    // Both halves are needed. With just one of them the request falls through to the channel id in
    // the path.
    if (!sourceId.isEmpty() && !ref.isEmpty()) {
        return toggleVirtual(
            [&](const QJsonObject& entry) {
                return entry.value("source_id").toString() == sourceId &&
                       entry.value("source_local_ref").toString() == ref;
            },
            newVirtual(p, 0, QString(), sourceId, ref));
    }
    QJsonArray& channels = m_channels[p];
    for (qsizetype i = 0; i < channels.size(); ++i) {
        if (channels.at(i).toObject().value("id").toString() == channelId) {
            channels.removeAt(i);
            return false;
        }
    }
    // Only addKnownChannel() fills this table. A channel seeded through setChannels() alone can be
    // toggled off, but toggling it on again does not bring it back to the list.
    QJsonObject channel = m_known.value(channelId);
    if (channel.isEmpty())
        return true;  // favourited, though the list cannot show an unknown channel
    // Stamps a copy, so the known object stays as seeded and each time the channel is switched on
    // it gets a new "favorite_id".
    channel.insert(QStringLiteral("favorite_id"), QStringLiteral("fav-%1").arg(m_nextId++));
    channel.insert(QStringLiteral("favorite_position"), nextPosition(p));
    channels.prepend(channel);
    return true;
}

// Replaces the whole list and stores it in the order given; positions are neither added nor used
// for sorting until a reorder request.
void FakeFavoriteRoutes::setChannels(const QString& profileId, const QJsonArray& channels) {
    m_channels.insert(profileId, channels);
}

// Does not list the channel by itself. A second object with the same id replaces the first.
void FakeFavoriteRoutes::addKnownChannel(const QJsonObject& channel) {
    m_known.insert(channel.value(QLatin1String("id")).toString(), channel);
}

void FakeFavoriteRoutes::setVirtualFavorites(const QString& profileId, const QJsonArray& favorites) {
    m_virtuals.insert(profileId, favorites);
}

QJsonArray FakeFavoriteRoutes::virtualFavorites(const QString& profileId) const {
    return m_virtuals.value(profileId);
}

QJsonArray FakeFavoriteRoutes::channels(const QString& profileId) const {
    return m_channels.value(profileId);
}

void FakeFavoriteRoutes::setListReply(const QString& profileId, const QJsonObject& body) {
    m_listReplies.insert(profileId, body);
}

}  // namespace tavix::fakes
