/*
 * Supplies a player session with what it needs from the rest of the app, as one struct of
 * callbacks over the provider container. The longer jobs are coroutines in the unnamed namespace
 * that take the container pointer; the lambdas in the struct forward to them or go straight to a
 * provider. Control runs from the session into a callback, on to a provider or service, and back
 * as a task or a plain value. The callbacks keep the raw container pointer, so the container must
 * outlive the sessions built from the struct.
 */
#include "providers/player_session_providers.h"

#include <QPointer>

#include "base/async/spawn.h"
#include "core/auth/token_storage.h"
#include "core/lifecycle/app_lifecycle_tracker.h"
#include "core/playback/stream_alternatives.h"
#include "core/player/create_player.h"
#include "core/sources/source_actions.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/tables/local_channel.h"
#include "models/profile.h"
#include "models/source.h"
#include "providers/api_providers.h"
#include "providers/channel_detail_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/history_providers.h"
#include "providers/history_write_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/open_subtitles_providers.h"
#include "providers/live_tv_providers.h"
#include "providers/playback_providers.h"
#include "providers/profile_providers.h"
#include "providers/router_providers.h"
#include "providers/shell_providers.h"
#include "providers/skip_segment_providers.h"
#include "providers/source_providers.h"
#include "providers/stream_concurrency_providers.h"
#include "providers/sync_providers.h"

namespace tavix {

// The provider holds a function and not a player, so reading it creates nothing. The createPlayer
// callback below reads it and then calls the result, which gives a new engine at each call.
const ValueProvider<PlayerFactory> playerFactoryProvider("playerFactoryProvider",
                                                         [](Ref&) -> PlayerFactory { return createPlayer; });

namespace {

// A channel's copies on the profile's other sources, each with the address
// it plays from (its stored one when none can be built).
QCoro::Task<QList<StreamAlternative>> sessionAlternativesIn(ProviderContainer* c, Channel channel) {
    // Awaited without a catch, so a failed load of the sources ends the whole search with that
    // error and not with an empty list.
    auto loadingSources = c->future(sourcesProvider);
    const QList<Source> sources = co_await loadingSources;
    QStringList allowed;
    // The search is limited to these ids, which keeps out copies in the local catalogue that
    // belong to sources the profile does not have.
    for (const Source& source : sources)
        allowed << source.id();
    auto finding = buildAlternativeChannels(channel, c->read(localChannelRepositoryProvider), allowed);
    const QList<Channel> channels = co_await finding;
    if (channels.isEmpty())
        co_return {};
    // The launcher is a local of this coroutine and so lives in its frame across the wait below. A
    // temporary would be gone while its task might still be using it.
    PlayLauncher launcher = playLauncher(*c);
    auto resolving = launcher.resolveUrls(channels);
    const QList<std::optional<QString>> urls = co_await resolving;
    QList<StreamAlternative> alternatives;
    for (qsizetype i = 0; i < channels.size(); ++i) {
        // Addresses are matched to channels by position, and the bounds check covers a shorter
        // answer. With three channels and the answer {a, none}, the first plays from a, while the
        // second and third fall back to their stored address. A channel whose address is still
        // empty after that is left out.
        const QString url = i < urls.size() && urls.at(i) ? *urls.at(i) : channels.at(i).streamUrl();
        if (!url.isEmpty())
            alternatives.append(
                {.sourceId = channels.at(i).sourceId(), .channelId = channels.at(i).id(), .streamUrl = url});
    }
    co_return alternatives;
}

// The copies of a film or series on the profile's other sources, each with
// the address it plays from.
QCoro::Task<QList<StreamAlternative>> sessionVodAlternativesIn(ProviderContainer* c, QString channelId,
                                                               QString contentType, QString sourceId,
                                                               qint64 tmdbId) {
    const Channel probe(channelId, sourceId, QString(), QString(), contentType,
                        QDateTime::fromMSecsSinceEpoch(0), Channel::Details{.tmdbId = tmdbId});
    auto finding = sessionAlternativesIn(c, probe);
    co_return co_await finding;
}

// An empty result is passed on as it is. There is no fallback to the stored address here, unlike
// in sessionAlternativesIn(), so the caller has to handle nullopt.
QCoro::Task<std::optional<QString>> sessionResolveUrlIn(ProviderContainer* c, Channel channel) {
    PlayLauncher launcher = playLauncher(*c);
    auto resolving = launcher.resolveUrl(std::move(channel));
    co_return co_await resolving;
}

// Looks in the local catalogue only. An id without a row gives nullopt, while an error from the
// repository is passed on to the caller.
QCoro::Task<std::optional<Channel>> sessionCatalogueChannelIn(ProviderContainer* c, QString channelId) {
    auto finding = c->read(localChannelRepositoryProvider)->findById(channelId);
    const std::optional<LocalChannel> row = co_await finding;
    if (!row)
        co_return std::nullopt;
    co_return channelFromLocal(*row);
}

// Searches the profile's own sources, so the id of a source outside that list gives nullopt just
// like an unknown one. A failed load is thrown, which sets this apart from sessionSourceNameIn().
QCoro::Task<std::optional<Source>> sessionSourceIn(ProviderContainer* c, QString sourceId) {
    auto loadingSources = c->future(sourcesProvider);
    const QList<Source> sources = co_await loadingSources;
    for (const Source& source : sources) {
        if (source.id() == sourceId)
            co_return source;
    }
    co_return std::nullopt;
}

// Waits twice: first for the source actions to be ready, then for the credentials. The actions
// pointer is held in the frame, so the object stays alive during the second wait.
QCoro::Task<std::optional<SourceXtreamCredentials>> sessionCredentialsIn(ProviderContainer* c,
                                                                         QString sourceId) {
    auto loadingActions = c->future(sourceActionsProvider);
    const std::shared_ptr<SourceActions> actions = co_await loadingActions;
    auto reading = actions->getXtreamCredentials(sourceId);
    co_return co_await reading;
}

// An empty id, an unknown id and a failed load all end in nullopt. A missing name therefore does
// not surface as an error in the player.
QCoro::Task<std::optional<QString>> sessionSourceNameIn(ProviderContainer* c, QString sourceId) {
    if (sourceId.isEmpty())
        co_return std::nullopt;
    try {
        auto loadingSources = c->future(sourcesProvider);
        const QList<Source> sources = co_await loadingSources;
        for (const Source& source : sources) {
            if (source.id() == sourceId)
                co_return source.name();
        }
    } catch (...) {
    }
    co_return std::nullopt;
}

// Reports the number of copies now, and again after every change of the holder.
std::shared_ptr<void> sessionWatchQualityVariantsIn(ProviderContainer* c, QString channelId,
                                                    std::function<void(qsizetype)> changed) {
    // The callback below captures this reference, which means the provider object itself and not a
    // local. It stays usable after the return as long as the provider for this channel id exists.
    const auto& holder = playerQualityVariantsProvider(channelId);
    auto report = [c, &holder, changed] {
        const auto value = c->read(holder);
        // While the holder has no value, because it is loading or has failed, the count is
        // reported as 0. The caller cannot tell this from a channel without copies.
        changed(value.valueOrNull() ? value.valueOrNull()->size() : 0);
    };
    // Listening starts before the first report, so no change can fall between the two. The caller
    // gets the subscription as shared_ptr<void>, which hides the type but still destroys it
    // correctly; the caller must keep that handle while it wants reports.
    auto subscription = std::make_shared<ProviderSubscription>(c->listen(holder, report));
    report();
    return subscription;
}

QCoro::Task<ChannelProgress> sessionStoredProgressIn(ProviderContainer* c, QString channelId) {
    // The order matters: invalidating first makes the following read fetch the progress anew.
    // Without it, a value held from before the latest write could be handed out as the resume
    // position.
    c->invalidate(channelProgressProvider(channelId));
    auto reading = c->future(channelProgressProvider(channelId));
    co_return co_await reading;
}

}  // namespace

PlayerSession::Dependencies playerSessionDependencies(ProviderContainer& container) {
    ProviderContainer* c = &container;
    // Most members look their provider up at each call. The clock, the stream concurrency object,
    // the lifecycle tracker and the history service behind updateProgress and pushSeriesTotal are
    // read once, here, so a later change of those providers does not reach a struct already built.
    // setFullScreen and replaceRoute start out null and have to be set or checked before they are
    // called.
    return PlayerSession::Dependencies{
        .clock = c->read(clockProvider),
        .createPlayer = [c] { return c->read(playerFactoryProvider)(); },
        .streams = c->read(streamConcurrencyProvider),
        .profileId = [c]() -> QCoro::Task<QString> {
            auto loading = c->future(currentProfileProvider);
            const Profile profile = co_await loading;
            co_return profile.id();
        },
        .identity = [c](QString channelId) -> QCoro::Task<QJsonObject> {
            auto reading = c->read(watchHistoryServiceProvider)->nativePlayerV2Identity(channelId);
            co_return co_await reading;
        },
        .vodAlternatives =
            [c](QString channelId, QString contentType, QString sourceId, qint64 tmdbId) {
                return sessionVodAlternativesIn(c, std::move(channelId), std::move(contentType),
                                                std::move(sourceId), tmdbId);
            },
        .credentials = [c](QString sourceId) { return sessionCredentialsIn(c, std::move(sourceId)); },
        // The same episode of another copy of the series, from that copy's
        // seasons (its panel's series information).
        .episodeAddress = [c](QString seriesId, qint64 season,
                              qint64 episode) -> QCoro::Task<std::optional<QString>> {
            // For season 2, episode 5, seasons with another number are skipped, then the episodes
            // of season 2 are searched for number 5. A match with an empty address is passed over
            // and the search goes on, so the result is either an address that is not empty or
            // nullopt.
            auto loading = c->future(episodesProvider(seriesId));
            const QList<EpisodeSeason> seasons = co_await loading;
            for (const EpisodeSeason& held : seasons) {
                if (held.seasonNumber != season)
                    continue;
                for (const EpisodeDetail& detail : held.episodes) {
                    if (detail.episodeNumber == episode && !detail.streamUrl.isEmpty())
                        co_return detail.streamUrl;
                }
            }
            co_return std::nullopt;
        },
        .sourceName = [c](QString sourceId) { return sessionSourceNameIn(c, std::move(sourceId)); },
        .updateProgress = [service = c->read(watchHistoryServiceProvider)](
                              ProgressWrite write) { return service->updateProgress(std::move(write)); },
        .storedProgress = [c](QString channelId) { return sessionStoredProgressIn(c, std::move(channelId)); },
        .invalidateHistory = [c](QString channelId) { invalidateHistory(*c, channelId); },
        .ensureTmdbValidated =
            [c](QString channelId) {
                // Started and left to run, so playback does not wait for the check. The launcher's
                // callback of the same name returns the task to its caller instead.
                spawn(ensureTmdbValidated(*c, std::move(channelId)), QStringLiteral("player TMDB check"));
            },
        .bufferLevel = [c] { return c->read(tokenStorageProvider)->getBufferLevel(); },
        .subtitleStyle = [c] { return c->read(tokenStorageProvider)->getSubtitleStyle(); },
        .audioPreference =
            [c](std::optional<QString> scope) {
                return c->read(tokenStorageProvider)->getAudioPreference(std::move(scope));
            },
        .subtitlePreference =
            [c](std::optional<QString> scope) {
                return c->read(tokenStorageProvider)->getSubtitlePreference(std::move(scope));
            },
        // The tracker lives for the whole process, longer than the container.
        .setPlayerActive =
            [tracker = QPointer<AppLifecycleTracker>(c->read(appLifecycleTrackerProvider))](bool active) {
                // The QPointer turns null if the tracker is destroyed first, and the call then
                // does nothing.
                if (tracker)
                    tracker->setPlayerActive(active);
            },
        .showNotice =
            [c](SnackBarMessage message) {
                // dismiss() has to come before show(). The other way round it would be aimed at
                // the new message and not at the one being replaced.
                const auto service = c->read(snackBarServiceProvider);
                service->dismiss();
                service->show(std::move(message));
            },
        .setFullScreen = nullptr,
        .popRoute = [c] { c->read(routerProvider)->pop(); },
        .resolveUrl = [c](Channel channel) { return sessionResolveUrlIn(c, std::move(channel)); },
        .liveAlternatives = [c](Channel channel) { return sessionAlternativesIn(c, std::move(channel)); },
        .catalogueChannel =
            [c](QString channelId) { return sessionCatalogueChannelIn(c, std::move(channelId)); },
        .updateLiveIndex = [c](int index) { c->notifier(liveTvStateProvider).updateIndex(index); },
        .source = [c](QString sourceId) { return sessionSourceIn(c, std::move(sourceId)); },
        .nextEpisodeTriggerPercent =
            [c] { return c->read(tokenStorageProvider)->getNextEpisodeTriggerPercent(); },
        .skipSegments = [c](SkipSegmentsKey key) { return c->future(skipSegmentsProvider(key)); },
        .markEpisodesWatched =
            [c](QString seriesId, QJsonArray episodes) {
                // The notifier is chosen by series id, so the batch changes the watched episodes
                // of this series only.
                return c->notifier(watchedEpisodesProvider(seriesId)).markBatch(std::move(episodes));
            },
        .pushSeriesTotal =
            [service = c->read(watchHistoryServiceProvider)](QString seriesId, qint64 count) {
                return service->pushTotalEpisodeCount(std::move(seriesId), count);
            },
        .replaceRoute = nullptr,
        .saveAudioPreference =
            [c](TrackPreference preference, std::optional<QString> scope) {
                return c->read(tokenStorageProvider)
                    ->saveAudioPreference(std::move(preference), std::move(scope));
            },
        .saveSubtitlePreference =
            [c](TrackPreference preference, std::optional<QString> scope) {
                return c->read(tokenStorageProvider)
                    ->saveSubtitlePreference(std::move(preference), std::move(scope));
            },
        .saveSubtitleStyle = [c](QString encoded) -> QCoro::Task<void> {
            // Awaiting here fits the storage call to Task<void>: a result it might yield is
            // dropped, but an exception still reaches the session. The three save callbacks at the
            // end work the same way.
            auto saving = c->read(tokenStorageProvider)->saveSubtitleStyle(std::move(encoded));
            co_await saving;
        },
        .subtitleLanguage = [c]() -> QCoro::Task<std::optional<QString>> {
            auto reading = c->read(tokenStorageProvider)->getSubtitleLanguage();
            co_return co_await reading;
        },
        .createSubtitleSearch =
            [c](SubtitleSearchRequest request, std::function<void(QString, QString)> onLoaded) -> QObject* {
            return createSubtitleSearchSheet(*c, std::move(request), std::move(onLoaded));
        },
        .qualityVariants =
            [c](QString channelId) { return c->future(playerQualityVariantsProvider(channelId)); },
        .watchQualityVariants =
            [c](QString channelId, std::function<void(qsizetype)> changed) {
                return sessionWatchQualityVariantsIn(c, std::move(channelId), std::move(changed));
            },
        .channelAddress = [c](QString channelId) -> QCoro::Task<std::optional<QString>> {
            // Needs only the id, for a caller that holds no Channel. The launcher is kept in the
            // frame during the wait, as in sessionAlternativesIn().
            PlayLauncher launcher = playLauncher(*c);
            auto resolving = launcher.resolveByChannelId(std::move(channelId));
            co_return co_await resolving;
        },
        .pickQualityVariant =
            [c](QString playingChannelId, QList<QualityVariant> copies) {
                // Uses the same service instance as the live TV picker, so one host can show the
                // requests of both.
                return c->read(qualityPickerServiceProvider)
                    ->showPlayerQualityPicker(std::move(playingChannelId), std::move(copies));
            },
        .saveLastVariant = [c](qint64 tmdbId, QString contentType, QString channelId) -> QCoro::Task<void> {
            // Remembers which copy was played, by channel id, under the TMDB id and content type.
            // The last two arguments are both strings, so swapping them would still compile.
            auto saving =
                c->read(tokenStorageProvider)
                    ->saveLastWatchedVariantForTmdb(tmdbId, std::move(contentType), std::move(channelId));
            co_await saving;
        },
        .saveLastQuality = [c](qint64 tmdbId, QString contentType, QString label) -> QCoro::Task<void> {
            // Stores the quality label under the same pair of TMDB id and content type as the
            // callback above. The two are written separately, so one can be updated without the
            // other.
            auto saving =
                c->read(tokenStorageProvider)
                    ->saveLastWatchedQualityForTmdb(tmdbId, std::move(contentType), std::move(label));
            co_await saving;
        },
        .saveLiveQuality = [c](QString groupKey, QString quality, QString sourceId) -> QCoro::Task<void> {
            // Live channels are remembered by group key and not by TMDB id. All three arguments
            // are strings, so their order has to be kept by hand.
            auto saving =
                c->read(tokenStorageProvider)
                    ->saveLiveQualityPreference(std::move(groupKey), std::move(quality), std::move(sourceId));
            co_await saving;
        },
    };
}

}  // namespace tavix
