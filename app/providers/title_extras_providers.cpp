/*
 * Loads what a title's page shows under its main block, and a person's page, as holders kept per
 * key. A holder keyed by channel id looks up the row's own TMDB id and then waits on the holder
 * keyed by that id, so both ways in share one request and one result. Credits and videos have
 * their own backend calls, while similar titles and the collection are taken from the title's
 * detail JSON. The block at the end ties the channel-id holders and the cast state to the account.
 */
#include "providers/title_extras_providers.h"

#include <QDebug>

#include "base/logging/redaction.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/tables/local_channel.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/channel_detail_providers.h"
#include "providers/database_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {

// The joined line is redacted as a whole, so the error's text is covered as well as the label.
void extrasConsoleLine(const QString& what, std::exception_ptr error) {
    qDebug().noquote() << redactSecrets(QStringLiteral("[channel_detail] ") + what + QStringLiteral(": ") +
                                        describeError(error));
}

// For profile p1, type "movie", id 42 and "credits" this gives /profiles/p1/tmdb/movie/42/credits.
// All four values go into one arg call, which fills the places in a single pass; with chained
// calls a percent escape inside a segment could be taken for a place marker.
QString tmdbPath(const QString& profileId, const DetailKey& key, const char* what) {
    return QStringLiteral("/profiles/%1/tmdb/%2/%3/%4")
        .arg(pathSegment(profileId), pathSegment(key.type), QString::number(key.tmdbId), QLatin1String(what));
}

// The key of a row by its own TMDB id; none without a row or an id.
QCoro::Task<std::optional<DetailKey>> ownKeyOf(Ref& ref, QString channelId) {
    const auto channels = ref.read(localChannelRepositoryProvider);
    auto finding = channels->findById(channelId);
    const std::optional<LocalChannel> row = co_await finding;
    // A row without a TMDB id is an ordinary case, not an error: the callers turn it into an empty
    // list without asking the backend.
    if (!row || !row->tmdbId)
        co_return std::nullopt;
    co_return DetailKey{*row->tmdbId, row->type};
}

// The path comes as a function because the profile id is known only after the wait. It is taken by
// value, so it lives in the coroutine's frame until then, whatever the caller's lambda does.
QCoro::Task<HttpResponse> getForProfile(Ref& ref, std::function<QString(const QString&)> path,
                                        RequestOptions options = {}) {
    const auto client = ref.read(apiClientProvider);
    // Watched on the calling holder's ref, so a change of profile recomputes that holder; the
    // client above is only read.
    auto profiling = ref.watchFuture(currentProfileProvider);
    const Profile profile = co_await profiling;
    auto request = client->get(path(profile.id()), options);
    co_return co_await request;
}

}  // namespace

const Family<DetailKey, Provider<QList<CastMember>>> detailCreditsProvider(
    "detailCreditsProvider",
    [](Ref& ref, const DetailKey& key) -> QCoro::Task<QList<CastMember>> {
        try {
            auto fetching =
                getForProfile(ref, [key](const QString& pid) { return tmdbPath(pid, key, "credits"); });
            const HttpResponse response = co_await fetching;
            co_return creditsFromReply(response.json);
        } catch (...) {
            // The failure ends here as one console line and an empty list. That list is the
            // holder's value like any other and is kept until the holder is built again.
            extrasConsoleLine(QStringLiteral("credits unavailable"), std::current_exception());
        }
        co_return QList<CastMember>();
    },
    Lifetime::KeepAlive);

const Family<QString, Provider<QList<CastMember>>> creditsProvider(
    "creditsProvider",
    [](Ref& ref, const QString& channelId) -> QCoro::Task<QList<CastMember>> {
        try {
            auto keying = ownKeyOf(ref, channelId);
            const std::optional<DetailKey> key = co_await keying;
            if (!key)
                co_return QList<CastMember>();
            auto waiting = ref.watchFuture(detailCreditsProvider(*key));
            co_return co_await waiting;
        } catch (...) {
            // Reached mainly when the row lookup throws, and silent: a failed credits request has
            // already been logged and emptied by detailCreditsProvider.
            co_return QList<CastMember>();
        }
    },
    Lifetime::KeepAlive);

// The language is part of the key as well as of the query, so each language of a title has its own
// kept list.
const Family<DetailVideosParams, Provider<QList<TmdbVideo>>> detailVideosProvider(
    "detailVideosProvider",
    [](Ref& ref, const DetailVideosParams& params) -> QCoro::Task<QList<TmdbVideo>> {
        try {
            RequestOptions options;
            options.query.addQueryItem(QStringLiteral("lang"), params.language);
            auto fetching = getForProfile(
                ref, [params](const QString& pid) { return tmdbPath(pid, params.key, "videos"); }, options);
            const HttpResponse response = co_await fetching;
            co_return videosFromReply(response.json);
        } catch (...) {
            extrasConsoleLine(QStringLiteral("videos unavailable"), std::current_exception());
        }
        co_return QList<TmdbVideo>();
    },
    Lifetime::KeepAlive);

const Family<VideosParams, Provider<QList<TmdbVideo>>> videosProvider(
    "videosProvider",
    [](Ref& ref, const VideosParams& params) -> QCoro::Task<QList<TmdbVideo>> {
        try {
            auto keying = ownKeyOf(ref, params.channelId);
            const std::optional<DetailKey> key = co_await keying;
            if (!key)
                co_return QList<TmdbVideo>();
            // The caller's language goes on with the row's key, so a channel page and a detail
            // page in the same language meet in one holder.
            auto waiting = ref.watchFuture(detailVideosProvider(DetailVideosParams{*key, params.language}));
            co_return co_await waiting;
        } catch (...) {
            co_return QList<TmdbVideo>();
        }
    },
    Lifetime::KeepAlive);

const Family<DetailKey, Provider<QList<Channel>>> detailSimilarProvider(
    "detailSimilarProvider",
    [](Ref& ref, const DetailKey& key) -> QCoro::Task<QList<Channel>> {
        // Outside any try, so a failed detail of the title itself fails the holder, unlike a
        // failed detail of one similar title below.
        auto reading = ref.watchFuture(detailProvider(key));
        const QJsonObject detail = co_await reading;
        // The detail may already carry the similar titles as items; only when it has none to offer
        // are its ids looked up one by one. An empty list of items still counts as an answer and
        // ends here.
        if (std::optional<QList<Channel>> items = similarItemsOf(detail, key.type))
            co_return *items;
        const QList<qint64> ids = similarIdsOf(detail);
        // Every title's detail is asked for at once, then awaited in order.
        std::vector<QCoro::Task<QJsonObject>> loads;
        loads.reserve(ids.size());
        for (qint64 id : ids)
            loads.push_back(ref.watchFuture(detailProvider(DetailKey{id, key.type})));
        QList<Channel> titles;
        // The index ties each load to its id, so the order of the ids is kept however the replies
        // arrive: with ids 10, 20 and 30, where 20 fails, the list holds 10 and then 30.
        for (qsizetype i = 0; i < ids.size(); ++i) {
            try {
                const QJsonObject similar = co_await loads[i];
                titles.append(similarTitleChannel(similar, ids.at(i), key.type));
            } catch (...) {
                // One title that cannot be loaded or read is left out.
            }
        }
        co_return titles;
    },
    Lifetime::KeepAlive);

const Family<QString, Provider<QList<Channel>>> similarChannelsProvider(
    "similarChannelsProvider",
    [](Ref& ref, const QString& channelId) -> QCoro::Task<QList<Channel>> {
        auto keying = ownKeyOf(ref, channelId);
        const std::optional<DetailKey> key = co_await keying;
        if (!key)
            co_return QList<Channel>();
        // No try here: an error of the lookup or of the detail passes on to whoever waits for this
        // holder.
        auto waiting = ref.watchFuture(detailSimilarProvider(*key));
        co_return co_await waiting;
    },
    Lifetime::KeepAlive);

const Family<DetailKey, Provider<std::optional<CollectionPayload>>> detailCollectionProvider(
    "detailCollectionProvider",
    [](Ref& ref, const DetailKey& key) -> QCoro::Task<std::optional<CollectionPayload>> {
        // Waits on the same detail holder as the similar titles do, so the collection costs no
        // request of its own.
        auto reading = ref.watchFuture(detailProvider(key));
        const QJsonObject detail = co_await reading;
        co_return collectionOf(detail);
    },
    Lifetime::KeepAlive);

const ValueProvider<CastState> castProvider("castProvider", [](Ref&) { return CastState{}; });

// Runs in two stages: the backend gives the person's reply, then actorProfileFromReply works it
// out against the local channels, within the profile's sources and age limit and with the hidden
// ids.
const Family<ActorProfileParams, Provider<ActorProfile>> actorProfileProvider(
    "actorProfileProvider",
    [](Ref& ref, const ActorProfileParams& params) -> QCoro::Task<ActorProfile> {
        ProviderContainer* container = &ref.container();
        const auto channels = ref.read(localChannelRepositoryProvider);
        const auto client = ref.read(apiClientProvider);
        auto profiling = ref.watchFuture(currentProfileProvider);
        const Profile profile = co_await profiling;
        RequestOptions options;
        options.query.addQueryItem(QStringLiteral("lang"), params.language);
        auto request = client->get(QStringLiteral("/profiles/%1/actors/%2")
                                       .arg(pathSegment(profile.id()), QString::number(params.personId)),
                                   options);
        const HttpResponse response = co_await request;
        // Goes through the container and not through ref, so this call itself leaves no watch on
        // the sources.
        auto listing = resolveSourcesImmediately(*container);
        const QList<Source> sources = co_await listing;
        FilmographyScope scope;
        for (const Source& source : sources)
            scope.sourceIds.append(source.id());
        // The age limit is set for a kids profile only; otherwise maxAge keeps its default.
        if (profile.isKids())
            scope.maxAge = profile.kidsAge();
        QSet<QString> hidden;
        // A failed load of the hidden ids leaves the set empty and does not fail the page.
        try {
            auto hiding = ref.watchFuture(hiddenChannelIdsProvider);
            hidden = co_await hiding;
        } catch (...) {
        }
        auto building = actorProfileFromReply(*channels, response.json, scope, hidden);
        co_return co_await building;
    },
    Lifetime::KeepAlive);

namespace {

// The constant exists for its initialiser, which registers the holders while the program's static
// objects are set up. It has to stay below castProvider, which is handed over directly: objects of
// one source file are initialised from top to bottom.
const bool kTitleExtrasAccountBound = [] {
    // The families keyed by channel id need this because they only read the channel repository and
    // do not watch it. The credits and videos keyed by TMDB id are not listed; they watch the
    // current profile.
    addAccountBoundFamily([](ProviderContainer& c) { similarChannelsProvider.invalidateAll(c); });
    addAccountBoundFamily([](ProviderContainer& c) { creditsProvider.invalidateAll(c); });
    addAccountBoundFamily([](ProviderContainer& c) { videosProvider.invalidateAll(c); });
    addAccountBoundHolder(castProvider);
    return true;
}();

}  // namespace

}  // namespace tavix
