// The live playback with a channel list: its start admission, the address of
// the channel playing, its copies on other sources and the panel accounts
// they need.

#include <QPointer>
#include <exception>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "base/state/providers.h"
#include "core/player/player_session.h"
#include "core/player/player_texts.h"

namespace tavix {

namespace {

void liveTvLine(const QString& text) {
    diag("LiveTv") << redactSecrets(text);
}

std::optional<QString> nonEmptyText(const std::optional<QString>& text) {
    if (text && !text->isEmpty())
        return text;
    return std::nullopt;
}

}  // namespace

std::optional<QString> PlayerSession::trackPreferenceScope() const {
    if (!hasChannelList())
        return m_launch.channelId;
    if (m_currentChannelId && !m_currentChannelId->isEmpty())
        return m_currentChannelId;
    return m_liveChannels.at(m_liveIndex).id();
}

QCoro::Task<QString> PlayerSession::liveProfileId() {
    try {
        auto asking = m_deps.profileId();
        co_return co_await asking;
    } catch (...) {
        // Without a profile the backend cannot arbitrate; the channel then
        // plays unregistered, as on any other failure of the backend.
        co_return QString();
    }
}

QCoro::Task<QList<StreamAlternative>> PlayerSession::buildLiveAlternatives(Channel channel) {
    if (!m_deps.liveAlternatives)
        co_return {};
    try {
        auto building = m_deps.liveAlternatives(std::move(channel));
        co_return co_await building;
    } catch (...) {
        co_return {};
    }
}

QCoro::Task<std::optional<SourceXtreamCredentials>> PlayerSession::xtreamCredsFor(
    std::optional<QString> sourceId) {
    if (!sourceId || sourceId->isEmpty())
        co_return std::nullopt;
    if (const auto cached = m_credentialsCache.constFind(*sourceId); cached != m_credentialsCache.cend())
        co_return *cached;
    QPointer<PlayerSession> self(this);
    try {
        auto reading = m_deps.credentials(*sourceId);
        const auto credentials = co_await reading;
        if (self)
            self->m_credentialsCache.insert(*sourceId, credentials);
        co_return credentials;
    } catch (...) {
        // Nothing is cached: the next lookup asks again.
        liveTvLine(QStringLiteral("getXtreamCredentials failed for ") + *sourceId + QStringLiteral(": ") +
                   describeError(std::current_exception()));
        co_return std::nullopt;
    }
}

StreamConcurrencyService::CredentialsLookup PlayerSession::credentialsLookup() {
    QPointer<PlayerSession> self(this);
    return [self](QString sourceId) -> QCoro::Task<std::optional<SourceXtreamCredentials>> {
        if (!self)
            return []() -> QCoro::Task<std::optional<SourceXtreamCredentials>> { co_return std::nullopt; }();
        return self->xtreamCredsFor(std::move(sourceId));
    };
}

QCoro::Task<void> PlayerSession::applyLiveSourceSwitch(std::optional<QString> channelId) {
    if (!channelId || channelId->isEmpty() || !m_deps.catalogueChannel)
        co_return;
    QPointer<PlayerSession> self(this);
    std::optional<Channel> copy;
    try {
        auto finding = m_deps.catalogueChannel(*channelId);
        copy = co_await finding;
    } catch (...) {
        co_return;  // the list stays as it was
    }
    if (!self || !copy || m_liveIndex < 0 || m_liveIndex >= m_liveChannels.size())
        co_return;
    // The list keeps showing the name and guide the user chose from; later
    // switches, quality lists and timeshift use the copy's source.
    const Channel& replaced = m_liveChannels.at(m_liveIndex);
    m_liveChannels[m_liveIndex] = copy->copyWith({.epg = replaced.epg(), .name = replaced.name()});
    m_channelListModel->replaceChannel(m_liveIndex, m_liveChannels.at(m_liveIndex));
    followQualityVariants();
}

QCoro::Task<std::optional<QString>> PlayerSession::resolveLiveStreamUrl() {
    if (m_streamUrlOverride && !m_streamUrlOverride->isEmpty())
        co_return m_streamUrlOverride;
    if (!mounted() || m_liveIndex < 0 || m_liveIndex >= m_liveChannels.size() || !m_deps.resolveUrl)
        co_return std::nullopt;
    try {
        auto resolving = m_deps.resolveUrl(m_liveChannels.at(m_liveIndex));
        co_return nonEmptyText(co_await resolving);
    } catch (...) {
        liveTvLine(QStringLiteral("stream address not resolved: ") + describeError(std::current_exception()));
        co_return std::nullopt;
    }
}

QCoro::Task<void> PlayerSession::checkLiveConcurrencyAndPlay() {
    QPointer<PlayerSession> self(this);
    const std::shared_ptr<StreamConcurrencyService> service = m_deps.streams;
    const StreamOwner owner = m_owner;
    const Channel channel = m_liveChannels.at(m_liveIndex);
    const QString deviceName;  // this platform names no device

    auto asking = liveProfileId();
    const QString profileId = co_await asking;
    if (!self || !mounted())
        co_return;
    auto building = buildLiveAlternatives(channel);
    const QList<StreamAlternative> alternatives = co_await building;
    if (!self || !mounted())
        co_return;
    auto reading = xtreamCredsFor(channel.sourceId());
    const auto credentials = co_await reading;
    if (!self || !mounted())
        co_return;

    StreamConcurrencyService::StartOptions options{
        .alternatives = alternatives, .sourceId = channel.sourceId(), .xtreamCredentials = credentials};
    auto starting = service->startStream(owner, channel.id(), deviceName, profileId, options);
    StreamStartResult result = co_await starting;
    if (!self || !mounted())
        co_return;

    bool movedToFreeCopy = false;
    if (!result.allowed && result.externalInUse) {
        auto finding = service->findFreeExternalAlternative(alternatives, credentialsLookup());
        const std::optional<StreamAlternative> free = co_await finding;
        if (!self || !mounted())
            co_return;
        if (free) {
            auto forcing = service->startStream(owner, free->channelId, deviceName, profileId,
                                                {.forceExternal = true, .sourceId = free->sourceId});
            const StreamStartResult forced = co_await forcing;
            if (!self || !mounted())
                co_return;
            if (forced.allowed) {
                auto moving = applyLiveSourceSwitch(free->channelId);
                co_await moving;
                if (!self || !mounted())
                    co_return;
                m_streamUrlOverride = nonEmptyText(free->streamUrl);
                m_currentChannelId = free->channelId;
                movedToFreeCopy = true;
                result = forced;
            }
        }
        if (!movedToFreeCopy) {
            auto restoring = restoreWindow();
            co_await restoring;
            if (!self || !mounted())
                co_return;
            auto asking2 = askDialog(Dialog::ExternalUse, player_texts::connectionsText());
            const bool go = co_await asking2;
            if (!self || !mounted())
                co_return;
            if (!go) {
                if (m_deps.popRoute)
                    m_deps.popRoute();
                co_return;
            }
            service->clearExternalUseCache();
            auto confirming = service->startStream(
                owner, channel.id(), deviceName, profileId,
                {.alternatives = alternatives, .forceExternal = true, .sourceId = channel.sourceId()});
            result = co_await confirming;
            if (!self || !mounted())
                co_return;
        }
    }

    if (!result.allowed) {
        auto restoring = restoreWindow();
        co_await restoring;
        if (!self || !mounted())
            co_return;
        auto refusing = askDialog(
            Dialog::Blocked,
            streamBlockedMessage(result.activeDeviceName, result.activeProfileName, result.noSourceFree));
        co_await refusing;
        if (self && mounted() && m_deps.popRoute)
            m_deps.popRoute();
        co_return;
    }

    if (!movedToFreeCopy) {
        if (result.switched && nonEmptyText(result.streamUrl)) {
            auto moving = applyLiveSourceSwitch(result.channelId);
            co_await moving;
            if (!self || !mounted())
                co_return;
            m_streamUrlOverride = result.streamUrl;
            m_currentChannelId = result.channelId;
        } else {
            m_streamUrlOverride.reset();
            m_currentChannelId.reset();
        }
    }
    // The free copy's address may be empty too: its own catalogue row then
    // gives it, as the launched channel's row does.
    auto resolving = resolveLiveStreamUrl();
    const std::optional<QString> address = co_await resolving;
    if (!self || !mounted())
        co_return;
    if (!address) {
        liveTvLine(QStringLiteral("no playable address for ") + m_liveChannels.at(m_liveIndex).id());
        if (m_deps.popRoute)
            m_deps.popRoute();
        co_return;
    }
    m_liveStreamUrl = address;
    auto opening = initPlayer();
    co_await opening;
    if (self && mounted())
        spawn(loadLiveTimeshiftCredentials(), QStringLiteral("live timeshift capability"));
}

QCoro::Task<void> PlayerSession::initLiveStream() {
    if (m_playerDisposed)
        co_return;
    QPointer<PlayerSession> self(this);
    auto resolving = resolveLiveStreamUrl();
    const std::optional<QString> address = co_await resolving;
    if (!self || !mounted() || m_playerDisposed)
        co_return;
    if (!address) {
        // The previous picture stays while the list already names the new channel.
        liveTvLine(QStringLiteral("no playable address for ") + m_liveChannels.at(m_liveIndex).id());
        co_return;
    }
    m_liveStreamUrl = address;
    resetLiveRecovery();
    m_audioPreferenceApplied = false;
    m_subtitlePreferenceApplied = false;
    m_badges = m_liveChannels.at(m_liveIndex).playerMediaInfo();
    Q_EMIT overlayChanged();
    spawn(m_player->open(*address, {}), QStringLiteral("player open"));
}

}  // namespace tavix
