// Switching to another copy of what plays (another source or quality) inside
// the running page: the picker, the registration of the new copy, its open,
// the position carried over, and the choice remembered for the next start.

#include <QPointer>
#include <exception>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "base/state/providers.h"
#include "core/player/player_session.h"
#include "core/player/player_texts.h"
#include "core/player/player_utilities.h"
#include "core/quality/language_tag.h"
#include "core/quality/quality_matcher.h"

namespace tavix {

namespace {

// Every line is redacted first, because the error texts logged here come from calls that work with
// stream addresses and credentials.
void qualityLine(const QString& text) {
    diag("Player") << redactSecrets(text);
}

// Makes an empty text and a missing one the same thing, so callers test only for nullopt.
std::optional<QString> presentText(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Remembering a choice never reaches the user, whatever goes wrong.
QCoro::Task<void> quietly(std::function<QCoro::Task<void>()> work) {
    // Calling work() inside the try also swallows what it throws before there is a task to await.
    // The function is held by value, which keeps its captures alive until the task ends.
    try {
        auto running = work();
        co_await running;
    } catch (...) {
    }
}

}  // namespace

// The label is built from the copy's stated quality, its name and its categories, then extended
// with the language tag. A copy whose quality cannot be told gives nullopt, not a label made of
// the language alone.
std::optional<QString> PlayerSession::resolveQualityLabel(const QualityVariant& variant) {
    const QString label =
        resolveQuality(presentText(variant.quality), variant.name, QString(), variant.categoryNames);
    if (label.isEmpty())
        return std::nullopt;
    return enrichedQualityLabel(label, variant.languageTag);
}

// Names the channel whose copies are counted: the current list entry, or without a list the
// launched channel. It does not look at m_currentChannelId, so switching copies without a list
// leaves the watch where it is.
std::optional<QString> PlayerSession::qualityChannelId() const {
    if (hasChannelList()) {
        if (m_liveIndex < 0 || m_liveIndex >= m_liveChannels.size())
            return std::nullopt;
        return presentText(m_liveChannels.at(m_liveIndex).id());
    }
    if (m_launch.channelId && !m_launch.channelId->isEmpty())
        return m_launch.channelId;
    return std::nullopt;
}

// The count includes the copy now playing, so 1 offers no choice and 2 is the first that does.
bool PlayerSession::hasQualityVariants() const {
    return m_qualityWatchedId.has_value() && m_qualityVariantCount > 1;
}

// Points the watch at the channel now playing and may be called at any time: with an unchanged id
// it returns at once. On an unmounted page the id is nullopt, which drops the watch.
void PlayerSession::followQualityVariants() {
    const std::optional<QString> channelId = mounted() ? qualityChannelId() : std::nullopt;
    if (channelId == m_qualityWatchedId)
        return;
    const bool had = hasQualityVariants();
    // The old watch goes and the count returns to 0 before the new watch starts, so the previous
    // channel's number is never taken for the new one's.
    m_qualityWatch.reset();
    m_qualityWatchedId = channelId;
    m_qualityVariantCount = 0;
    if (channelId && m_deps.watchQualityVariants) {
        QPointer<PlayerSession> self(this);
        m_qualityWatch = m_deps.watchQualityVariants(*channelId, [self](qsizetype count) {
            if (!self || !self->mounted())
                return;
            const bool before = self->hasQualityVariants();
            self->m_qualityVariantCount = count;
            // Only crossing the threshold is announced: going from 1 to 2 copies emits the signal,
            // going from 2 to 3 does not.
            if (before != self->hasQualityVariants())
                Q_EMIT self->qualityChanged();
        });
    }
    // Covers the move itself. Leaving a channel with 3 copies for one not counted yet turns true
    // into false here, and the callback announces the way back.
    if (had != hasQualityVariants())
        Q_EMIT qualityChanged();
}

void PlayerSession::showQualityPicker() {
    if (!m_started || !mounted())
        return;
    if (hasChannelList())
        spawn(showLiveQualityPicker(), QStringLiteral("player live quality picker"));
    else
        spawn(showOnDemandQualityPicker(), QStringLiteral("player quality picker"));
}

// A missing or failing listing gives an empty list, which the pickers treat like a single copy:
// nothing to choose. The function is copied into the coroutine, so it stays valid if the page goes
// while it runs.
QCoro::Task<QList<QualityVariant>> PlayerSession::qualityVariantsOf(QString channelId) {
    const auto listing = m_deps.qualityVariants;
    if (!listing)
        co_return {};
    try {
        auto loading = listing(std::move(channelId));
        co_return co_await loading;
    } catch (...) {
        co_return {};
    }
}

// Lists the other copies the stream service may use beside the chosen one, in their given order. A
// copy's own address is used first and looked up only when empty. One that fails or stays empty
// drops just that copy: with A, B and C, B chosen and C without an address, the result is A alone.
QCoro::Task<QList<StreamAlternative>> PlayerSession::qualityAlternatives(QList<QualityVariant> copies,
                                                                         QString chosen) {
    // Only copies of the function: the page may go while addresses resolve.
    const auto address = m_deps.channelAddress;
    QList<StreamAlternative> alternatives;
    for (const QualityVariant& copy : std::as_const(copies)) {
        if (copy.channelId == chosen)
            continue;
        std::optional<QString> url = presentText(copy.streamUrl);
        if (!url && address) {
            try {
                auto resolving = address(copy.channelId);
                url = co_await resolving;
            } catch (...) {
                url.reset();
            }
        }
        if (url && !url->isEmpty())
            alternatives.append({.sourceId = copy.sourceId, .channelId = copy.channelId, .streamUrl = *url});
    }
    co_return alternatives;
}

// Forgets what was learned from the stream that is ending. It emits nothing and leaves the
// duration and the track preference flags alone; both switches reset those and send the signals
// themselves.
void PlayerSession::clearStreamMedia() {
    m_badgeTimer.cancel();
    m_badges.clear();
    m_badgesFrozen = false;
    m_videoWidth.reset();
    m_videoHeight.reset();
    m_activeTracks = {};
    m_hasActiveTracks = false;
    m_audioParams = {};
    m_statsRows.clear();
    // A refresh still reading the previous stream drops what it read.
    ++m_statsGeneration;
}

// ---------------------------------------------------------------- without a live list

QCoro::Task<void> PlayerSession::showOnDemandQualityPicker() {
    if (!m_launch.channelId || m_launch.channelId->isEmpty())
        co_return;
    QPointer<PlayerSession> self(this);
    const QString launched = *m_launch.channelId;
    m_hideTimer.cancel();
    auto listing = qualityVariantsOf(launched);
    const QList<QualityVariant> copies = co_await listing;
    // The page may have closed during the listing, so it is tested before any member is read. The
    // same check follows each wait in these coroutines, with self first because mounted() needs a
    // living session.
    if (!self || !mounted() || copies.size() <= 1 || !m_deps.pickQualityVariant)
        co_return;
    // After an earlier switch the playing copy differs from the launched one, and the picker has
    // to mark the former.
    const QString playing = m_currentChannelId.value_or(launched);
    auto picking = m_deps.pickQualityVariant(playing, copies);
    const std::optional<QualityVariant> chosen = co_await picking;
    if (!self || !mounted())
        co_return;
    // Focus goes back to the page whether a copy was chosen or the picker was dismissed.
    Q_EMIT pageFocusRequested();
    if (!chosen)
        co_return;
    auto switching = switchQualityVariant(*chosen);
    co_await switching;
    if (self && mounted())
        startHideTimer();
}

// Swaps the playing copy in a fixed order: resolve the address, release the old registration,
// register the new copy, then open it and carry the position over. Until the open the old copy
// stays in the engine, so giving up earlier leaves it playing.
QCoro::Task<void> PlayerSession::switchQualityVariant(QualityVariant variant) {
    QPointer<PlayerSession> self(this);
    const QString playing = m_currentChannelId.value_or(m_launch.channelId.value_or(QString()));
    if (variant.channelId == playing || !m_deps.channelAddress)
        co_return;
    std::optional<QString> url;
    try {
        if (m_launch.episodeId && m_launch.episodeSeason && m_launch.episodeNumber) {
            // The copies of an episode are copies of its series: the same
            // season and episode there, never the series row's own address.
            auto resolving = resolveAlternativeStreamUrl(variant.channelId, std::nullopt);
            url = co_await resolving;
        } else {
            auto resolving = m_deps.channelAddress(variant.channelId);
            url = co_await resolving;
        }
    } catch (...) {
        url.reset();
    }
    if (!self || !mounted() || !url || url->isEmpty())
        co_return;
    // The position is read while the old copy is still current, before the duration is reset and
    // the engine gets a new address. What is not on demand has none to carry.
    const std::optional<qint64> carried =
        onDemand() ? std::optional<qint64>(effectivePositionMs()) : std::nullopt;

    // A local file uses no stream of a source, so the whole registration is passed over.
    if (!NativePlayerLauncher::isLocalFile(*url)) {
        // The local pointer and owner copy live in the coroutine, so the service stays valid
        // through the waits even if the session is destroyed.
        const std::shared_ptr<StreamConcurrencyService> service = m_deps.streams;
        const StreamOwner owner = m_owner;
        const QString deviceName;  // this platform names no device
        try {
            // From here on the playing copy is no longer registered. That is why a refusal further
            // down registers it again before leaving.
            auto stopping = service->stopStream(owner);
            co_await stopping;
            if (!self || !mounted())
                co_return;
            auto asking = liveProfileId();
            const QString profileId = co_await asking;
            if (!self || !mounted())
                co_return;
            // The listing serves twice: to find the source of the copy playing now, and to build
            // the alternatives for the new one.
            auto listing = qualityVariantsOf(playing);
            const QList<QualityVariant> copies = co_await listing;
            if (!self || !mounted())
                co_return;
            // The copy playing now, registered again when the new one may not play.
            std::optional<QString> playingSource;
            for (const QualityVariant& copy : copies) {
                if (copy.channelId == playing)
                    playingSource = presentText(copy.sourceId);
            }

            // The probe needs a source, and credentials for it. Without either the switch goes on
            // as if the source were free.
            if (!variant.sourceId.isEmpty()) {
                try {
                    auto reading = m_deps.credentials(variant.sourceId);
                    const auto credentials = co_await reading;
                    if (!self || !mounted())
                        co_return;
                    bool inUse = false;
                    if (credentials) {
                        auto probing = service->checkExternalUse(variant.sourceId, *credentials);
                        inUse = co_await probing;
                        if (!self || !mounted())
                            co_return;
                    }
                    if (inUse) {
                        auto confirming = askDialog(Dialog::ExternalUse, player_texts::connectionsText());
                        const bool go = co_await confirming;
                        if (!self || !mounted())
                            co_return;
                        // A no at the dialog leaves the old copy playing and restores its
                        // registration; nothing of the page's state has changed yet.
                        if (!go) {
                            registerAgainWithoutWaiting(playing, playingSource, deviceName, profileId);
                            co_return;
                        }
                        service->clearExternalUseCache();
                    }
                } catch (...) {
                    // A failed probe is no refusal: it is logged and the registration goes ahead.
                    qualityLine(QStringLiteral("external-use probe failed: ") +
                                describeError(std::current_exception()));
                    if (!self || !mounted())
                        co_return;
                }
            }

            auto building = qualityAlternatives(copies, variant.channelId);
            const QList<StreamAlternative> alternatives = co_await building;
            if (!self || !mounted())
                co_return;
            auto starting = service->startStream(
                owner, variant.channelId, deviceName, profileId,
                {.alternatives = alternatives, .sourceId = presentText(variant.sourceId)});
            const StreamStartResult result = co_await starting;
            if (!self)
                co_return;
            if (!result.allowed && mounted()) {
                // The previous copy plays on, registered as before.
                showStreamBlockedNotice(result);
                registerAgainWithoutWaiting(playing, playingSource, deviceName, profileId);
                co_return;
            }
        } catch (...) {
            // A registration that throws does not stop the switch either. Only a clear refusal
            // does; an error is logged and the copy is opened below.
            qualityLine(QStringLiteral("quality switch registration failed: ") +
                        describeError(std::current_exception()));
        }
        if (!self || !mounted())
            co_return;
    }

    // A hand-over that began meanwhile has no engine to open in.
    if (m_playerDisposed || !m_player)
        co_return;
    // The state is replaced before the open, so the new copy's first reports meet cleared fields.
    // The duration has to be 0 here, because the carry further down reads anything above 0 as a
    // sign that the new copy has reported its length.
    m_streamUrlOverride = url;
    m_sourceName = presentText(variant.sourceName);
    m_currentChannelId = variant.channelId;
    m_qualityLabel = resolveQualityLabel(variant);
    // Resuming counts as already tried: the position comes from the carry below.
    m_resumeAttempted = true;
    m_durationMs = 0;
    // The new copy brings its own tracks, so the stored preferences have to be applied once more.
    m_audioPreferenceApplied = false;
    m_subtitlePreferenceApplied = false;
    clearStreamMedia();
    m_statsSourceName = m_sourceName;
    // A position left waiting by an earlier switch must not land in this copy.
    m_carryPositionMs.reset();
    Q_EMIT overlayChanged();
    Q_EMIT timelineChanged();
    Q_EMIT statsChanged();
    subscribeMediaInfo();
    // The open is not awaited, so the delay below runs while the engine is still opening.
    spawn(m_player->open(*url, {}), QStringLiteral("player open"));
    spawn(persistInPlayerQualitySwitch(variant), QStringLiteral("player quality choice"));

    // A position of 0 needs no seek. With 754000 ms carried and the duration still 0 after the
    // delay, 754000 is kept in m_carryPositionMs; with a duration of 5400000 the seek happens
    // right here.
    if (carried && *carried > 0) {
        auto waiting = m_deps.clock->sleep(kQualitySeekDelay);
        co_await waiting;
        if (!self || !mounted())
            co_return;
        // An engine still opening the copy would drop the seek: it then
        // follows the copy's first report of its length.
        if (m_durationMs <= 0) {
            m_carryPositionMs = carried;
            co_return;
        }
        auto seeking = seekToPosition(*carried);
        co_await seeking;
    }
}

// Stores the choice under the title of the launched channel, by its number and content type, so it
// holds for the title and not for one copy. A missing number reads as 0 and ends the work, as does
// an empty content type.
QCoro::Task<void> PlayerSession::persistInPlayerQualitySwitch(QualityVariant variant) {
    if (!m_launch.channelId || !m_deps.identity)
        co_return;
    // The page may go meanwhile: everything needed is taken now.
    const auto identityOf = m_deps.identity;
    const auto saveVariant = m_deps.saveLastVariant;
    const auto saveQuality = m_deps.saveLastQuality;
    const QString launched = *m_launch.channelId;
    try {
        auto identifying = identityOf(launched);
        const QJsonObject identity = co_await identifying;
        const qint64 tmdbId = identity.value(QStringLiteral("tmdb_id")).toInteger(0);
        const QString contentType = identity.value(QStringLiteral("content_type")).toString();
        if (tmdbId < 1 || contentType.isEmpty() || !saveVariant)
            co_return;
        auto saving = saveVariant(tmdbId, contentType, variant.channelId);
        co_await saving;
        const std::optional<QString> label = resolveQualityLabel(variant);
        // The label comes second and only if there is one; when saving the copy throws, the label
        // is not saved either.
        if (label && saveQuality) {
            auto remembering = saveQuality(tmdbId, contentType, *label);
            co_await remembering;
        }
    } catch (...) {
        // The choice is simply not remembered.
    }
}

// ---------------------------------------------------------------- with a live list

QCoro::Task<void> PlayerSession::showLiveQualityPicker() {
    if (!hasChannelList() || m_liveIndex < 0 || m_liveIndex >= m_liveChannels.size())
        co_return;
    QPointer<PlayerSession> self(this);
    const QString channelId = m_liveChannels.at(m_liveIndex).id();
    m_hideTimer.cancel();
    auto listing = qualityVariantsOf(channelId);
    const QList<QualityVariant> copies = co_await listing;
    if (!self || !mounted() || copies.size() <= 1 || !m_deps.pickQualityVariant)
        co_return;
    // An empty current id counts as none, and the list entry is then taken as the playing copy.
    const QString playing =
        m_currentChannelId && !m_currentChannelId->isEmpty() ? *m_currentChannelId : channelId;
    auto picking = m_deps.pickQualityVariant(playing, copies);
    const std::optional<QualityVariant> chosen = co_await picking;
    if (!self || !mounted())
        co_return;
    Q_EMIT pageFocusRequested();
    if (!chosen)
        co_return;
    auto switching = switchLiveQualityVariant(*chosen);
    co_await switching;
    if (self && mounted())
        showControlsAndResetTimer();
}

// The live counterpart of switchQualityVariant. Here the external-use check is part of
// startStream, which gets the credentials and reports the outcome in its result. No position is
// carried, and the list entry is moved to the new copy at the end.
QCoro::Task<void> PlayerSession::switchLiveQualityVariant(QualityVariant variant) {
    if (!hasChannelList() || m_liveIndex < 0 || m_liveIndex >= m_liveChannels.size() ||
        !m_deps.channelAddress)
        co_return;
    QPointer<PlayerSession> self(this);
    // The entry is copied because the list and the index may change during the waits. Registering
    // again and storing the choice both need the entry the switch began from.
    const Channel channel = m_liveChannels.at(m_liveIndex);
    const QString playing =
        m_currentChannelId && !m_currentChannelId->isEmpty() ? *m_currentChannelId : channel.id();
    if (variant.channelId == playing)
        co_return;
    std::optional<QString> url;
    try {
        auto resolving = m_deps.channelAddress(variant.channelId);
        url = co_await resolving;
    } catch (...) {
        url.reset();
    }
    if (!self || !mounted() || m_playerDisposed || !url || url->isEmpty())
        co_return;

    const std::shared_ptr<StreamConcurrencyService> service = m_deps.streams;
    const StreamOwner owner = m_owner;
    const QString deviceName;  // this platform names no device
    try {
        auto stopping = service->stopStream(owner);
        co_await stopping;
        if (!self || !mounted())
            co_return;
        auto asking = liveProfileId();
        const QString profileId = co_await asking;
        if (!self || !mounted())
            co_return;
        auto reading = xtreamCredsFor(variant.sourceId);
        const auto credentials = co_await reading;
        if (!self || !mounted())
            co_return;
        auto listing = qualityVariantsOf(channel.id());
        const QList<QualityVariant> copies = co_await listing;
        if (!self || !mounted())
            co_return;
        auto building = qualityAlternatives(copies, variant.channelId);
        const QList<StreamAlternative> alternatives = co_await building;
        if (!self || !mounted())
            co_return;
        const std::optional<QString> sourceId = presentText(variant.sourceId);
        auto starting = service->startStream(
            owner, variant.channelId, deviceName, profileId,
            {.alternatives = alternatives, .sourceId = sourceId, .xtreamCredentials = credentials});
        const StreamStartResult result = co_await starting;
        if (!self)
            co_return;
        if (!result.allowed && mounted()) {
            // Two refusals are told apart. Without external use the notice is shown and the old
            // copy stays; with it the user decides.
            if (!result.externalInUse) {
                // The channel keeps playing its copy, registered as before.
                showStreamBlockedNotice(result);
                registerAgainWithoutWaiting(channel.id(), channel.sourceId(), deviceName, profileId);
                co_return;
            }
            auto confirming = askDialog(Dialog::ExternalUse, player_texts::connectionsText());
            const bool go = co_await confirming;
            if (!self || !mounted())
                co_return;
            if (!go) {
                registerAgainWithoutWaiting(channel.id(), channel.sourceId(), deviceName, profileId);
                co_return;
            }
            // The second attempt carries the user's yes as forceExternal and passes no credentials
            // this time.
            auto forcing = service->startStream(
                owner, variant.channelId, deviceName, profileId,
                {.alternatives = alternatives, .forceExternal = true, .sourceId = sourceId});
            co_await forcing;
            if (!self)
                co_return;
        }
    } catch (...) {
        // As on demand, an error during registration is logged and the open still follows.
        qualityLine(QStringLiteral("live quality switch registration failed: ") +
                    describeError(std::current_exception()));
    }
    // The engine is tested again, since it may have been given up during any of the waits above.
    if (!self || !mounted() || m_playerDisposed || !m_player)
        co_return;

    m_streamUrlOverride = url;
    m_liveStreamUrl.reset();
    m_currentChannelId = variant.channelId;
    // Raised before the open and lowered after it, also when the open throws, so a failed copy
    // does not leave the page in a switch. zappingChanged goes out at both ends.
    m_switchInProgress = true;
    clearStreamMedia();
    // The new copy starts as a channel switch starts its channel: live, its
    // own tracks chosen again, its own duration.
    clearTimeshift();
    m_audioPreferenceApplied = false;
    m_subtitlePreferenceApplied = false;
    m_durationMs = 0;
    Q_EMIT overlayChanged();
    Q_EMIT zappingChanged();
    Q_EMIT statsChanged();
    Q_EMIT timeshiftChanged();
    Q_EMIT timelineChanged();
    try {
        // This open is awaited, unlike the one on demand, because moving the list entry, its
        // badges and the catch-up check have to come after it.
        auto opening = m_player->open(*url, {});
        co_await opening;
    } catch (...) {
        qualityLine(QStringLiteral("live quality open failed: ") + describeError(std::current_exception()));
    }
    if (!self || !mounted())
        co_return;
    m_switchInProgress = false;
    Q_EMIT zappingChanged();

    auto moving = applyLiveSourceSwitch(variant.channelId);
    co_await moving;
    if (!self || !mounted())
        co_return;
    // The badges are taken only if the entry at the index really is the new copy. Otherwise they
    // would describe another source, and they stay cleared instead.
    if (m_liveIndex >= 0 && m_liveIndex < m_liveChannels.size() &&
        m_liveChannels.at(m_liveIndex).id() == variant.channelId) {
        m_badges = m_liveChannels.at(m_liveIndex).playerMediaInfo();
        Q_EMIT overlayChanged();
    }
    // Catch-up belongs to the source of the entry now playing.
    spawn(loadLiveTimeshiftCredentials(), QStringLiteral("live timeshift capability"));

    // The key comes from the entry copied at the start, so the choice is stored for the group it
    // was made in. Without a key there is nothing to store it under.
    const QString groupKey = channel.effectiveLiveGroupKey();
    if (!groupKey.isEmpty() && m_deps.saveLiveQuality) {
        const auto save = m_deps.saveLiveQuality;
        // The lambda owns copies of all it uses and no pointer to the session, so the saving can
        // finish after the page has closed.
        spawn(quietly([save, groupKey, quality = variant.quality, source = variant.sourceId] {
                  return save(groupKey, quality, source);
              }),
              QStringLiteral("player live quality choice"));
    }
}

}  // namespace tavix
