/*
 * Builds the JSON body that identifies an item, and turns such a body into a query string. A
 * stored channel row is the first source; without one, a TMDB number inside the id serves,
 * provided the content type is known. Whatever fails on the way ends in an empty body.
 */
#include "core/history/history_identity.h"

#include <QJsonValue>
#include <QRegularExpression>

#include "core/sync/content_identity.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

namespace {

// The pattern admits only a sign and digits; toLongLong then refuses what exceeds 64 bits, such as
// 9223372036854775808.
std::optional<qint64> decimal(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Takes its arguments by value, so the repository and the id live through the suspensions.
QCoro::Task<QJsonObject> identityOf(std::shared_ptr<const LocalChannelRepository> channels, QString channelId,
                                    std::optional<QString> contentTypeHint) {
    auto finding = channels->findById(channelId);
    const std::optional<LocalChannel> row = co_await finding;
    if (row) {
        ContentIdentity identity = ContentIdentity::fromLocalChannel(*row);
        // A stored number below 1 counts as missing.
        const bool hasTmdb = identity.tmdbId && *identity.tmdbId >= 1;
        if (!hasTmdb && row->type != QLatin1String("live")) {
            auto borrowing = channels->resolveTmdbForContent(*row);
            const std::optional<qint64> borrowed = co_await borrowing;
            if (borrowed && *borrowed > 0) {
                // Starts from an empty identity so that only these four fields are sent; anything
                // else the row's own identity held is dropped.
                ContentIdentity twin;
                twin.tmdbId = borrowed;
                twin.sourceId = identity.sourceId;
                twin.sourceLocalRef = identity.sourceLocalRef;
                twin.contentType = identity.contentType;
                identity = twin;
            }
        }
        co_return identity.toIdentityBody();
    }
    const std::optional<qint64> tmdbId = tmdbIdFromSyntheticId(channelId);
    // Both are needed, as TMDB numbers films and series separately: "tmdb:603" without a hint
    // yields an empty body.
    if (tmdbId && contentTypeHint) {
        ContentIdentity identity;
        identity.tmdbId = tmdbId;
        identity.contentType = contentTypeHint;
        co_return identity.toIdentityBody();
    }
    co_return QJsonObject();
}

}  // namespace

std::optional<qint64> tmdbIdFromSyntheticId(const QString& channelId) {
    // "tmdb:603" gives 603; a matching prefix followed by other text gives nothing.
    for (const QLatin1String prefix : {QLatin1String("tmdb:"), QLatin1String("coming_soon_")}) {
        if (channelId.startsWith(prefix))
            return decimal(channelId.mid(prefix.size()));
    }
    return std::nullopt;
}

QCoro::Task<QJsonObject> v2IdentityFor(std::shared_ptr<const LocalChannelRepository> channels,
                                       QString channelId, std::optional<QString> contentTypeHint) {
    if (!channels)
        co_return QJsonObject();
    try {
        auto building = identityOf(std::move(channels), std::move(channelId), std::move(contentTypeHint));
        const QJsonObject body = co_await building;
        co_return body;
    } catch (...) {
        // The body only names the item; a failed lookup sends no identity.
        co_return QJsonObject();
    }
}

QUrlQuery identityQuery(const QJsonObject& body) {
    QUrlQuery query;
    for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
        const QJsonValue value = it.value();
        // Going through an integer keeps large ids whole; as a double, 1234567 would be written
        // 1.23457e+06.
        const QString text = value.isDouble() ? QString::number(value.toInteger()) : value.toString();
        query.addQueryItem(it.key(), text);
    }
    return query;
}

}  // namespace tavix
