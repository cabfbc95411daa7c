/*
 * Turns stored user-state references into channels that the current profile may see. The resolver
 * is a coroutine that tries a source reference, then a TMDB id, then a live channel name, and
 * checks each local row it finds against the profile's scope before returning it. When no local
 * row has the TMDB id, a cached detail object can supply a placeholder channel instead.
 * Separately, a list of channels can be wrapped as hydrated entries without any lookup.
 */
#include "data/local/user_state_hydration.h"

#include <QJsonValue>

#include "base/text/search_fold.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_detail_cache_repository.h"
#include "models/kids_filter.h"

namespace tavix {
namespace {

// A missing key, a JSON null and a number all give no value; an empty string counts as present.
std::optional<QString> text(const QJsonObject& detail, const char* key) {
    const QJsonValue value = detail.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Presence decides, not content, so an empty preferred text still wins over the fallback.
std::optional<QString> firstOf(const std::optional<QString>& preferred,
                               const std::optional<QString>& fallback) {
    return preferred ? preferred : fallback;
}

// The source check comes first and applies to every profile. An absent, zero or negative maximum
// age means no kids rule, so only a positive one reaches the filter.
bool visible(const LocalChannel& row, const UserStateScope& scope) {
    if (!scope.sourceIds.contains(row.sourceId))
        return false;
    if (!scope.maxAge || *scope.maxAge <= 0)
        return true;
    return passesKidsFilter(row.tmdbCertificationAge, row.tmdbIsKidsSafe, row.tmdbGenres, *scope.maxAge,
                            row.type);
}

}  // namespace

bool visibleInUserStateScope(const LocalChannel& row, const UserStateScope& scope) {
    return visible(row, scope);
}

// Taking the list by value keeps it alive in the coroutine frame until the task has run.
QCoro::Task<QList<std::optional<HydratedChannel>>> hydrateUserStateChannels(QList<Channel> channels) {
    QList<std::optional<HydratedChannel>> hydrated;
    hydrated.reserve(channels.size());
    for (const Channel& channel : channels)
        hydrated.append(HydratedChannel{channel});
    co_return hydrated;
}

// The French poster and backdrop win over the general ones, while both titles and overviews are
// kept. Id 603 without any title gives the channel id "tmdb:603" and the name "TMDB 603".
Channel userStatePlaceholderChannel(qint64 tmdbId, const QString& contentType, const QJsonObject& detail,
                                    const QDateTime& now) {
    Channel::Details details;
    details.tmdbId = tmdbId;
    details.tmdbTitle = text(detail, "title");
    details.tmdbTitleFr = text(detail, "title_fr");
    details.tmdbPosterUrl = firstOf(text(detail, "poster_url_fr"), text(detail, "poster_url"));
    details.tmdbBackdropUrl = firstOf(text(detail, "backdrop_url_fr"), text(detail, "backdrop_url"));
    details.tmdbOverview = text(detail, "overview");
    details.tmdbOverviewFr = text(detail, "overview_fr");
    // JSON numbers are doubles here, so the year is cut to a whole number; a year held as text is
    // ignored.
    const QJsonValue year = detail.value(QStringLiteral("year"));
    if (year.isDouble())
        details.tmdbYear = static_cast<qint64>(year.toDouble());
    const QJsonValue rating = detail.value(QStringLiteral("rating"));
    if (rating.isDouble())
        details.tmdbRating = rating.toDouble();
    details.tvArchive = false;
    details.tvArchiveDuration = 0;
    details.qualityVariantCount = 1;
    details.isRemote = false;
    const QString name = details.tmdbTitleFr.value_or(
        details.tmdbTitle.value_or(QStringLiteral("TMDB ") + QString::number(tmdbId)));
    return Channel(QStringLiteral("tmdb:") + QString::number(tmdbId), QString(), name, QString(), contentType,
                   now, details);
}

// Texts, scope and clock are held by value across the suspensions, but both repositories are
// references and must outlive the task.
QCoro::Task<std::optional<Channel>> resolveVirtualUserStateChannel(
    const LocalChannelRepository& channels, const LocalDetailCacheRepository& detailCache,
    std::optional<QString> sourceId, std::optional<QString> sourceLocalRef, qint64 tmdbId,
    QString contentType, std::optional<QString> channelName, UserStateScope scope,
    std::shared_ptr<Clock> clock) {
    // 1. By source reference; a reference into another profile's source is
    // not followed.
    if (sourceId && !sourceId->isEmpty() && sourceLocalRef && !sourceLocalRef->isEmpty() &&
        scope.sourceIds.contains(*sourceId)) {
        auto lookup = channels.findByLocalRef(*sourceId, *sourceLocalRef, contentType);
        const std::optional<LocalChannel> row = co_await lookup;
        // A miss or a row outside the scope does not end the search; the TMDB step still gets its
        // turn.
        if (row && visible(*row, scope))
            co_return channelFromLocal(*row);
    }
    // 2. By TMDB identity.
    const bool film = contentType == QLatin1String("movie") || contentType == QLatin1String("series");
    if (tmdbId > 0 && film) {
        auto lookup = channels.findByTmdbId(tmdbId, contentType, scope.sourceIds);
        const std::vector<LocalChannel> rows = co_await lookup;
        // The first visible row wins, in the order the repository returns them.
        for (const LocalChannel& row : rows) {
            if (visible(row, scope))
                co_return channelFromLocal(row);
        }
        // A kids profile gets no placeholder for a title whose local copies
        // its rule rejects.
        if (rows.empty()) {
            // Without a cached detail the search ends empty, since a film or series never
            // qualifies for the name step.
            auto cached = detailCache.getJson(tmdbId, contentType);
            const std::optional<QJsonObject> detail = co_await cached;
            if (detail)
                co_return userStatePlaceholderChannel(tmdbId, contentType, *detail, clock->now());
        }
    }
    // 3. By name.
    const bool byName = contentType == QLatin1String("live") || (contentType.isEmpty() && tmdbId == 0);
    // A live item may be matched by name even when it carries a TMDB id; an untyped one only when
    // that id is exactly 0.
    if (!byName || !channelName || channelName->isEmpty())
        co_return std::nullopt;
    const QString key = searchFold(*channelName);
    // A non-empty name can still fold to nothing, which leaves no key to search by.
    if (key.isEmpty())
        co_return std::nullopt;
    auto lookup = channels.findByLiveGroupKey(key, scope.sourceIds);
    const std::optional<LocalChannel> row = co_await lookup;
    if (row && visible(*row, scope))
        co_return channelFromLocal(*row);
    co_return std::nullopt;
}

}  // namespace tavix
