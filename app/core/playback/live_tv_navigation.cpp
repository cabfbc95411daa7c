/*
 * A live launch settles which copy of the station to play, then opens the player on it. navigate
 * skips the first step when there is no choice to make; otherwise resolveLiveQualityChannel reads
 * the copies, tries the remembered quality, falls back to the picker and saves a fresh pick.
 * launch then goes through PlayLauncher when there is no zapping list, or replaces the live state
 * and pushes the player route itself. The page can vanish while a task is suspended, so it is
 * tested again before the picker opens and before a push.
 */
#include "core/playback/live_tv_navigation.h"

#include <QHash>
#include <QVariantMap>

#include "base/async/spawn.h"
#include "core/auth/token_storage.h"
#include "core/router/route_channels.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

namespace {

// A row without an address gives an empty text, and a source id missing from the map gives an
// empty source name, which the sheet rows then leave out of the label.
QualityVariant copyOfLiveRow(const LocalChannel& row, const QHash<QString, QString>& sourceNames) {
    QualityVariant copy;
    copy.channelId = row.id;
    copy.quality = row.quality;
    copy.streamUrl = row.streamUrl.value_or(QString());
    copy.name = row.cleanedName;
    copy.sourceId = row.sourceId;
    copy.sourceName = sourceNames.value(row.sourceId);
    return copy;
}

}  // namespace

std::optional<QualityVariant> matchRememberedLiveQuality(const QList<QualityVariant>& copies,
                                                         const QString& quality, const QString& sourceId) {
    for (const QualityVariant& copy : copies) {
        if (copy.quality == quality && copy.sourceId == sourceId)
            return copy;
    }
    // A remembered source is binding. With "FHD" from source b remembered and only FHD from a and
    // HD from b on offer, the result is none, so the caller shows the picker instead of switching
    // source silently.
    if (!sourceId.isEmpty())
        return std::nullopt;
    for (const QualityVariant& copy : copies) {
        if (copy.quality == quality)
            return copy;
    }
    return std::nullopt;
}

LiveTvNavigation::LiveTvNavigation(Dependencies dependencies) : m_deps(std::move(dependencies)) {}

void LiveTvNavigation::navigateToLiveTv(QPointer<QObject> page, Channel channel,
                                        std::optional<QList<Channel>> channels, std::optional<QString> title,
                                        std::optional<QString> liveCategoryId) {
    // The navigation keeps its own copy of the dependencies.
    auto self = std::make_shared<LiveTvNavigation>(*this);
    // The lambda captures nothing on purpose: it is a temporary that dies at the end of this
    // statement, while its coroutine may still be suspended. Parameters are copied into the
    // coroutine frame, so the shared pointer there keeps the navigation alive until the end.
    spawn(
        [](std::shared_ptr<LiveTvNavigation> navigation, QPointer<QObject> page, Channel channel,
           std::optional<QList<Channel>> channels, std::optional<QString> title,
           std::optional<QString> category) -> QCoro::Task<void> {
            auto running = navigation->navigate(page, channel, channels, title, category);
            co_await running;
        }(self, page, channel, channels, title, liveCategoryId),
        QStringLiteral("live navigation"));
}

QCoro::Task<void> LiveTvNavigation::navigate(QPointer<QObject> page, Channel channel,
                                             std::optional<QList<Channel>> channels,
                                             std::optional<QString> title,
                                             std::optional<QString> liveCategoryId) {
    const QList<Channel> list = channels.value_or(QList<Channel>());
    // One copy leaves nothing to choose, and without a category or a source id the copies are not
    // looked up; the channel is then played as given.
    if (channel.qualityVariantCount() <= 1 || (!liveCategoryId && channel.sourceId().isEmpty())) {
        auto launching = launch(page, channel, list, title);
        co_await launching;
        co_return;
    }
    auto resolving = resolveLiveQualityChannel(page, liveCategoryId, channel, false);
    const std::optional<Channel> resolved = co_await resolving;
    if (!resolved || !page)
        co_return;
    // The chosen copy can have another id than the channel that was opened, and launch finds its
    // starting position by id. Swapping it in place keeps the two in step: ids 1, 2, 3 with 2
    // resolved to 7 become 1, 7, 3. An empty list stays empty.
    QList<Channel> zapping;
    zapping.reserve(list.size());
    for (const Channel& entry : list)
        zapping.append(entry.id() == channel.id() ? *resolved : entry);
    auto launching = launch(page, *resolved, zapping, title);
    co_await launching;
}

QCoro::Task<void> LiveTvNavigation::launch(QPointer<QObject> page, Channel channel, QList<Channel> channels,
                                           std::optional<QString> title) {
    // Without a list there is nothing to zap through, so the live state is left alone and
    // PlayLauncher resolves the address.
    if (channels.isEmpty()) {
        PlayLauncher launcher(m_deps.launcher);
        auto launching =
            launcher.launch(page, channel, QVariantMap{{QStringLiteral("isLive"), true}}, std::move(title));
        co_await launching;
        co_return;
    }
    if (!page)
        co_return;
    // The state is replaced before the push, and the index in the map is taken from it, so the
    // player route opens with both already agreeing on the position.
    const LiveTvState state = LiveTvState::opening(channels, channel.id());
    m_deps.replaceLiveState(state);
    const QVariantMap map{{QStringLiteral("streamUrl"), channel.streamUrl()},
                          {QStringLiteral("title"), title.value_or(QString())},
                          {QStringLiteral("channelId"), channel.id()},
                          {QStringLiteral("isLive"), true},
                          {QStringLiteral("liveChannels"), QVariant::fromValue(RouteChannels{channels})},
                          {QStringLiteral("liveInitialIndex"), state.currentIndex}};
    m_deps.push(QLatin1String(PlayLauncher::kPlayerRoute), map);
}

QCoro::Task<std::optional<Channel>> LiveTvNavigation::resolveLiveQualityChannel(
    QPointer<QObject> page, std::optional<QString> liveCategoryId, Channel channel, bool forceShowPicker) {
    const auto repository = m_deps.repository();
    const QString groupKey = channel.effectiveLiveGroupKey();
    // The source list and the hidden set are read side by side.
    auto loadingSources = m_deps.sources();
    // Hidden ids matter just for the search across sources, so with a category given the read is
    // never started.
    std::optional<QCoro::Task<QSet<QString>>> loadingHidden;
    if (!liveCategoryId)
        loadingHidden.emplace(m_deps.hiddenChannelIds());
    const QList<Source> sources = co_await loadingSources;
    QSet<QString> hidden;
    if (loadingHidden)
        hidden = co_await *loadingHidden;

    QHash<QString, QString> sourceNames;
    QStringList sourceIds;
    for (const Source& source : sources) {
        sourceNames.insert(source.id(), source.name());
        sourceIds.append(source.id());
    }

    std::vector<LocalChannel> rows;
    if (liveCategoryId) {
        auto loading = repository->liveQualityVariants(*liveCategoryId, groupKey, sourceIds);
        rows = co_await loading;
    } else {
        auto loading = repository->liveQualityVariantsAcrossSources(groupKey, sourceIds);
        rows = co_await loading;
        // Never filter the list empty: a station whose every copy is hidden
        // was opened on purpose.
        std::vector<LocalChannel> visible;
        for (const LocalChannel& row : rows) {
            if (!hidden.contains(row.id))
                visible.push_back(row);
        }
        if (!visible.empty())
            rows = std::move(visible);
    }
    // Fewer than two copies means no choice: the caller's channel comes back unchanged, and no
    // preference is read or saved.
    if (rows.size() <= 1)
        co_return channel;

    QList<QualityVariant> copies;
    for (const LocalChannel& row : rows)
        copies.append(copyOfLiveRow(row, sourceNames));

    const auto tokens = m_deps.tokens();
    auto reading = tokens->getLiveQualityPreference(groupKey);
    const std::optional<TokenStorage::LiveQuality> remembered = co_await reading;

    std::optional<QualityVariant> chosen;
    // A forced picker skips this match, but the remembered pair is still passed to the picker
    // below.
    if (!forceShowPicker && remembered)
        chosen = matchRememberedLiveQuality(copies, remembered->quality, remembered->sourceId);
    if (!chosen) {
        if (!page)
            co_return std::nullopt;
        auto picking = m_deps.showLiveQualityPicker(
            remembered ? std::optional<QString>(remembered->quality) : std::nullopt,
            remembered ? std::optional<QString>(remembered->sourceId) : std::nullopt, copies);
        chosen = co_await picking;
        // A dismissed picker ends here, before the save, so the earlier preference stays as it
        // was.
        if (!chosen)
            co_return std::nullopt;
        auto saving = tokens->saveLiveQualityPreference(groupKey, chosen->quality, chosen->sourceId);
        co_await saving;
    }

    // A copy carries just a few fields, so the full channel is rebuilt from the row with the
    // chosen id. Name and programme data are kept from the caller's channel, so the station looks
    // the same whichever copy plays.
    for (const LocalChannel& row : rows) {
        if (row.id != chosen->channelId)
            continue;
        Channel::Changes changes;
        changes.name = channel.name();
        changes.epg = channel.epg();
        co_return channelFromLocal(row).copyWith(changes);
    }
    co_return channel;
}

}  // namespace tavix
