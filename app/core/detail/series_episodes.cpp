/*
 * Loads a series' seasons and episodes from its Xtream panel and reports the episode total to the
 * backend. The load goes from the local row to the profile, its credentials and the panel's
 * get_series_info reply; that reply is then walked season by season, each episode object becoming
 * an EpisodeDetail with a ready stream address. Lookups that find nothing and failed requests give
 * an empty list, while a wrongly typed info text throws out of the load. The total is pushed by a
 * separate spawned task, so the seasons don't wait for it.
 */
#include "core/detail/series_episodes.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>

#include "base/async/spawn.h"
#include "base/logging/redaction.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/api/request_error.h"
#include "core/playback/ordered_json_object.h"
#include "core/xtream/xtream_client.h"
#include "core/xtream/xtream_url_builder.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/tables/local_channel.h"
#include "models/json_read_error.h"

namespace tavix {

namespace {

// The log lines here all go through this function, so redaction happens in one place; a direct
// qDebug would skip it.
void episodesConsoleLine(const QString& text) {
    qDebug().noquote() << redactSecrets(text);
}

// Any JSON scalar as the panel meant it ("12", 12 and 12.0 all read "12");
// none for null, absent, lists and objects.
std::optional<QString> episodeFieldText(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble() || value.isBool())
        return value.toVariant().toString();
    return std::nullopt;
}

// Accepts whole numbers only: " 7 " reads 7, while "7.5" or "E7" gives none and the caller's
// fallback applies.
std::optional<qint64> episodeInteger(const QJsonValue& value) {
    const std::optional<QString> text = episodeFieldText(value);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 number = text->trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<qint64> episodeSeconds(const QJsonValue& value) {
    const std::optional<QString> text = episodeFieldText(value);
    if (!text)
        return std::nullopt;
    bool ok = false;
    qint64 seconds = text->trimmed().toLongLong(&ok, 10);
    // Whole numbers are done by now; this branch takes decimals, so "1312.6" becomes 1313.
    if (!ok) {
        const double number = text->trimmed().toDouble(&ok);
        // Converting a NaN, an infinity or a value beyond qint64 to an integer is undefined, so
        // these stop before the cast. The limit also stays within the range where a double still
        // holds whole numbers exactly.
        if (!ok || !std::isfinite(number) || std::abs(number) > 9.0e15)
            return std::nullopt;
        seconds = static_cast<qint64>(std::round(number));
    }
    // Zero and negative lengths count as unknown, as does "0.4", which rounds to 0.
    if (seconds < 1)
        return std::nullopt;
    return seconds;
}

// Unlike episodeFieldText, this does not convert: absent and null give none, and a number, list or
// object throws JsonReadError. An empty text is returned as it is.
std::optional<QString> strictInfoText(const QJsonObject& info, const char* key) {
    const QJsonValue value = info.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("info.") + QLatin1String(key),
                            QStringLiteral("a text or null"));
    return value.toString();
}

// Panels expect the account in encodeURIComponent's form.
const QByteArray kEpisodeKept = QByteArrayLiteral("!*'()");

// An episode with id 55 and extension "mkv" ends in "/55.mkv", or in "/55" when the extension is
// empty. An empty id gives an empty address, since the path would name no episode.
QString episodeStreamUrl(const QString& host, const XtreamPanelCredentials& account, const QString& id,
                         const QString& extension) {
    if (id.isEmpty())
        return QString();
    try {
        // The id is the panel's text: encoded, "../x" or "1?y" stays one
        // segment of this episode's address.
        QString url = host + QStringLiteral("/series/") + pathSegment(account.xtreamUsername, kEpisodeKept) +
                      QLatin1Char('/') + pathSegment(account.xtreamPassword, kEpisodeKept) +
                      QLatin1Char('/') + pathSegment(id, kEpisodeKept);
        if (!extension.isEmpty())
            url += QLatin1Char('.') + pathSegment(extension, kEpisodeKept);
        return url;
    } catch (const UnusablePathSegment&) {
        // A part that can't form a path segment costs the episode its address, not its place in
        // the list.
        return QString();
    }
}

// seasonIndex is only the fallback for episodes that name no season themselves. Elements that
// aren't objects are skipped, and a list without one usable episode gives none, so a returned
// season is never empty.
std::optional<EpisodeSeason> buildSeason(qint64 seasonIndex, const QJsonArray& list, const QString& host,
                                         const XtreamPanelCredentials& account) {
    EpisodeSeason season;
    for (const QJsonValue& element : list) {
        if (element.isObject())
            season.episodes.append(parseEpisode(element.toObject(), seasonIndex, host, account));
    }
    if (season.episodes.isEmpty())
        return std::nullopt;
    // Episodes without a readable number carry 0 and come first; equal numbers keep the panel's
    // order.
    std::stable_sort(
        season.episodes.begin(), season.episodes.end(),
        [](const EpisodeDetail& a, const EpisodeDetail& b) { return a.episodeNumber < b.episodeNumber; });
    // The lowest-numbered episode names the season, so its own field outranks the panel's key:
    // under key "1", a first episode saying season 2 makes this season 2. The emptiness check
    // above makes first() valid.
    season.seasonNumber = season.episodes.first().seasonNumber;
    return season;
}

QString panelErrorText(const std::exception& error) {
    if (const auto* request = dynamic_cast<const RequestError*>(&error))
        return request->message();
    return QString::fromUtf8(error.what());
}

// Runs detached from the load that spawned it, so it owns copies of the dependencies and the row.
// Failures are logged and end here, because the episode list is already on its way to the page.
QCoro::Task<void> pushTotalEpisodeCount(EpisodesDependencies deps, LocalChannel row, qint64 total) {
    try {
        std::optional<qint64> tmdbId = row.tmdbId;
        // The resolver is asked only when the row has no TMDB id of its own; without a positive id
        // nothing is sent.
        if (!tmdbId) {
            auto resolving = deps.channels->resolveTmdbForContent(row);
            tmdbId = co_await resolving;
        }
        if (!tmdbId || *tmdbId < 1)
            co_return;
        auto profiling = deps.profileId();
        const QString profileId = co_await profiling;
        OrderedJsonObject body;
        body.add(QStringLiteral("count"), total);
        body.add(QStringLiteral("source_id"), row.sourceId);
        body.add(QStringLiteral("tmdb_id"), *tmdbId);
        body.add(QStringLiteral("content_type"), QStringLiteral("series"));
        HttpRequest request =
            HttpRequest::make("POST", QStringLiteral("/profiles/%1/history/%2/total-episode-count")
                                          .arg(pathSegment(profileId), pathSegment(row.id)));
        request.setHeader("Content-Type", "application/json");
        request.body = body.toCompactJson();
        auto sending = deps.backend->send(std::move(request));
        co_await sending;
    } catch (const std::exception& error) {
        episodesConsoleLine(QStringLiteral("[episodes] total-episode-count backfill failed: ") +
                            QString::fromUtf8(error.what()));
    }
}

}  // namespace

// From one hour on the seconds are dropped: 7384 gives "2h 03min". Below that they are kept and
// padded, so 600 gives "10min 00s"; under a minute only seconds show. None, zero and negative
// values give no label.
std::optional<QString> formatEpisodeDuration(std::optional<qint64> seconds) {
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    const qint64 h = *seconds / 3600;
    const qint64 m = (*seconds % 3600) / 60;
    const qint64 s = *seconds % 60;
    if (h > 0)
        return QStringLiteral("%1h %2min").arg(h).arg(m, 2, 10, QLatin1Char('0'));
    if (m < 1)
        return QStringLiteral("%1s").arg(s);
    return QStringLiteral("%1min %2s").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

EpisodeDetail parseEpisode(const QJsonObject& episode, qint64 seasonIndex, const QString& host,
                           const XtreamPanelCredentials& account) {
    const QJsonValue infoValue = episode.value(QStringLiteral("info"));
    // An info that isn't an object, such as an empty list, reads as an empty one: the episode
    // stays and merely lacks length, image and rating.
    const QJsonObject info = infoValue.isObject() ? infoValue.toObject() : QJsonObject();
    EpisodeDetail detail;
    detail.id = episodeFieldText(episode.value(QStringLiteral("id"))).value_or(QString());
    detail.title = episodeFieldText(episode.value(QStringLiteral("title"))).value_or(QString());
    detail.episodeNumber = episodeInteger(episode.value(QStringLiteral("episode_num"))).value_or(0);
    detail.seasonNumber = episodeInteger(episode.value(QStringLiteral("season"))).value_or(seasonIndex);
    const QString extension =
        episodeFieldText(episode.value(QStringLiteral("container_extension"))).value_or(QString());
    detail.streamUrl = episodeStreamUrl(host, account, detail.id, extension);
    detail.durationSeconds = episodeSeconds(info.value(QStringLiteral("duration_secs")));
    detail.durationLabel = formatEpisodeDuration(detail.durationSeconds);
    detail.imageUrl = strictInfoText(info, "movie_image");
    if (detail.imageUrl && detail.imageUrl->isEmpty())
        detail.imageUrl.reset();
    // The results are not kept; the calls still matter, because a plot or release date of the
    // wrong type throws here.
    strictInfoText(info, "plot");
    strictInfoText(info, "release_date");
    // The rating may come as text or number; one that isn't a finite number leaves the field
    // untouched.
    if (const std::optional<QString> rating = episodeFieldText(info.value(QStringLiteral("rating")))) {
        bool ok = false;
        const double value = rating->trimmed().toDouble(&ok);
        if (ok && std::isfinite(value))
            detail.rating = value;
    }
    return detail;
}

// Panels send seasons either as an object keyed by season number or as a list of episode lists.
// Any other value, including an absent one, gives no seasons.
QList<EpisodeSeason> seasonsFromEpisodes(const QJsonValue& episodes, const QString& host,
                                         const XtreamPanelCredentials& account) {
    QList<EpisodeSeason> seasons;
    if (episodes.isObject()) {
        const QJsonObject bySeason = episodes.toObject();
        QList<std::pair<qint64, QString>> keys;
        for (const QString& key : bySeason.keys()) {
            bool ok = false;
            const qint64 number = key.toLongLong(&ok, 10);
            // A key that isn't a number counts as season 0 and sorts ahead of the positive ones;
            // the original text is kept for the lookup below.
            keys.append({ok ? number : 0, key});
        }
        // Sorted by number because the object lists its keys as text, where "10" stands before
        // "2".
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [number, key] : keys) {
            const QJsonValue list = bySeason.value(key);
            if (!list.isArray())
                continue;
            if (auto season = buildSeason(number, list.toArray(), host, account))
                seasons.append(std::move(*season));
        }
    } else if (episodes.isArray()) {
        const QJsonArray lists = episodes.toArray();
        for (qsizetype i = 0; i < lists.size(); ++i) {
            if (!lists.at(i).isArray())
                continue;
            // The position supplies the number, starting at 1. A skipped entry still uses up its
            // position: with a null in the middle of three, the outer lists are seasons 1 and 3.
            if (auto season = buildSeason(i + 1, lists.at(i).toArray(), host, account))
                seasons.append(std::move(*season));
        }
    }
    return seasons;
}

QCoro::Task<QList<EpisodeSeason>> loadSeriesEpisodes(EpisodesDependencies deps, QString channelId) {
    auto finding = deps.channels->findById(channelId);
    const std::optional<LocalChannel> row = co_await finding;
    // Only series rows with a panel id can be asked for; others end before credentials are
    // fetched.
    if (!row || row->type != QLatin1String("series") || !row->xtreamId)
        co_return QList<EpisodeSeason>();

    auto profiling = deps.profileId();
    const QString profileId = co_await profiling;
    auto fetching = deps.credentials(profileId, row->sourceId);
    const std::optional<XtreamPanelCredentials> account = co_await fetching;
    if (!account) {
        episodesConsoleLine(QStringLiteral("[episodes] no credentials for source ") + row->sourceId);
        co_return QList<EpisodeSeason>();
    }
    if (account->xtreamHost.isEmpty()) {
        episodesConsoleLine(QStringLiteral("[episodes] empty host for source ") + row->sourceId);
        co_return QList<EpisodeSeason>();
    }
    const QString host = XtreamUrlBuilder::normaliseHost(account->xtreamHost);

    RequestOptions options;
    options.connectTimeout = kPanelConnectTimeout;
    options.receiveTimeout = kPanelReceiveTimeout;
    options.sendTimeout = kPanelSendTimeout;
    // Account texts are encoded so that a "&" or "=" in a password stays inside its parameter.
    const QString address =
        host + QStringLiteral("/player_api.php?username=") +
        XtreamClient::encodeComponent(account->xtreamUsername) + QStringLiteral("&password=") +
        XtreamClient::encodeComponent(account->xtreamPassword) +
        QStringLiteral("&action=get_series_info&series_id=") + QString::number(*row->xtreamId);
    QJsonValue reply;
    try {
        auto request = deps.panel->get(address, options);
        const HttpResponse response = co_await request;
        // A body not already delivered as JSON is parsed here. If that fails or yields a list,
        // object() is empty, which leads to no seasons rather than an error.
        reply = response.isJson ? response.json : QJsonDocument::fromJson(response.body).object();
    } catch (const RequestError& error) {
        // The message is built without the query: the password stays out.
        episodesConsoleLine(QStringLiteral("[episodes] get_series_info failed: ") + panelErrorText(error));
        co_return QList<EpisodeSeason>();
    }
    if (!reply.isObject())
        co_return QList<EpisodeSeason>();

    const QList<EpisodeSeason> seasons =
        seasonsFromEpisodes(reply.toObject().value(QStringLiteral("episodes")), host, *account);
    qint64 total = 0;
    for (const EpisodeSeason& season : seasons)
        total += season.episodes.size();
    // Seasons of 10 and 8 episodes push 18. A total of zero is not sent, so an empty reply can't
    // overwrite a known count.
    if (!row->sourceId.isEmpty() && total > 0)
        spawn(pushTotalEpisodeCount(deps, *row, total), QStringLiteral("push a series' episode count"));
    co_return seasons;
}

EpisodesNotifier::EpisodesNotifier(EpisodesDependencies deps, QString channelId)
    : m_deps(std::move(deps)), m_channelId(std::move(channelId)) {}

// The load gets its own copies of the dependencies and channel id, and its result or exception
// passes straight through.
QCoro::Task<QList<EpisodeSeason>> EpisodesNotifier::build(Ref&) {
    auto loading = loadSeriesEpisodes(m_deps, m_channelId);
    co_return co_await loading;
}

}  // namespace tavix
