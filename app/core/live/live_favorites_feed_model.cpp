/*
 * Keeps two lists: the favourites as last read and, in reorder mode, a working copy that the
 * user's moves change. Whichever is in force is what publish shows and play opens. refresh renews
 * the first without touching an existing copy, so a reload cannot undo moves in progress. Leaving
 * the mode starts the save in the background and drops the copy.
 */
#include "core/live/live_favorites_feed_model.h"

#include <QPointer>
#include <QVariantMap>

#include "base/async/spawn.h"
#include "base/platform/web_address.h"
#include "core/favorites/live_favorites.h"
#include "core/widgets/channel_value.h"

namespace tavix {

LiveFavoritesFeedModel::LiveFavoritesFeedModel(LiveFavoritesFeedDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    refresh();
}

QString LiveFavoritesFeedModel::status() const {
    if (!m_favorites.hasValue())
        return m_favorites.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
    return m_displayed.isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
}

QVariantList LiveFavoritesFeedModel::rows() const {
    QVariantList rows;
    // Built from the published values, so each row matches the entry at the same index in
    // channels. A logo that webAddress rejects becomes an empty string.
    for (const QVariant& value : m_channelValues) {
        const Channel& channel = *value.value<ChannelValue>().channel;
        const std::optional<QUrl> logo = webAddress(channel.logoUrl().value_or(QString()));
        rows.append(QVariantMap{{QStringLiteral("title"), channel.localizedTitle(m_deps.language)},
                                {QStringLiteral("logoUrl"), logo ? logo->toString() : QString()}});
    }
    return rows;
}

void LiveFavoritesFeedModel::refresh() {
    m_favorites = m_deps.favorites ? m_deps.favorites() : AsyncValue<FavoritesList>();
    m_displayed.clear();
    if (const auto& list = m_favorites.valueOrNull()) {
        m_displayed = displayedLiveFavorites(list->channels,
                                             m_deps.synthesized ? m_deps.synthesized() : QList<Channel>(),
                                             m_deps.shadowed ? m_deps.shadowed() : QSet<QString>());
    }
    // Covers a mode switched on before the favourites arrived: the copy is taken at the first
    // refresh that brings some.
    if (m_reorderMode && !m_working)
        takeWorkingCopy();
    publish();
}

void LiveFavoritesFeedModel::takeWorkingCopy() {
    // An empty list shows the empty state even in reorder mode: there is
    // nothing to order, so leaving the mode has nothing to send.
    if (m_favorites.hasValue() && !m_displayed.isEmpty())
        m_working = m_displayed;
}

void LiveFavoritesFeedModel::publish() {
    const QList<Channel>& shown = m_working ? *m_working : m_displayed;
    // Each entry owns its own copy of the channel, so values already handed out survive later
    // changes to either list.
    m_channelValues.clear();
    for (const Channel& channel : shown)
        m_channelValues.append(QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
    Q_EMIT changed();
}

void LiveFavoritesFeedModel::setReorderMode(bool on) {
    if (on == m_reorderMode)
        return;
    m_reorderMode = on;
    if (on) {
        takeWorkingCopy();
    } else if (m_working) {
        // The save takes its copy of the order before the copy here goes.
        spawn(saveOrder(), QStringLiteral("live favourites order"));
        m_working.reset();
    }
    publish();
}

void LiveFavoritesFeedModel::move(int from, int to) {
    if (!m_working || from < 0 || to < 0 || from >= m_working->size() || to >= m_working->size() ||
        from == to)
        return;
    // QList::move needs both indexes inside the list, hence the checks. Moving 0 to 2 in a, b, c
    // gives b, c, a.
    m_working->move(from, to);
    publish();
}

void LiveFavoritesFeedModel::play(int index) {
    const QList<Channel>& shown = m_working ? *m_working : m_displayed;
    if (index < 0 || index >= shown.size() || !m_deps.openLive)
        return;
    const Channel& channel = shown.at(index);
    m_deps.openLive(channel, shown, channel.localizedTitle(m_deps.language), std::nullopt);
}

void LiveFavoritesFeedModel::retry() {
    if (m_deps.reloadFavorites)
        m_deps.reloadFavorites();
}

QCoro::Task<void> LiveFavoritesFeedModel::saveOrder() {
    if (!m_working)
        co_return;
    // All that is needed after the wait is copied into the coroutine: the caller drops m_working
    // as soon as this suspends, and the feed itself may be gone before the send finishes.
    const QList<Channel> order = *m_working;
    const std::optional<FavoritesList> current = m_favorites.valueOrNull();
    const LiveFavoritesFeedDependencies deps = m_deps;
    QPointer<LiveFavoritesFeedModel> self(this);
    bool failed = false;
    try {
        const FavoritesReorderRequest request = liveFavoritesReorderRequest(order, current);
        // The request says which kind of id it carries, and the ids must go to the matching
        // function. The reference stays valid across the wait because it points into the local
        // copy of the dependencies.
        const auto& send = request.byFavoriteId ? deps.reorderByFavoriteId : deps.reorderByChannelId;
        if (send) {
            auto sending = send(request.ids);
            co_await std::move(sending);
        }
        // Reached only when the send did not throw; a throw from the reload itself also counts as
        // a failure.
        if (deps.reloadFavorites)
            deps.reloadFavorites();
    } catch (...) {
        failed = true;
    }
    // A feed destroyed during the wait leaves self null, and the failure then stays silent.
    if (failed && self && deps.showSnack) {
        //% "Failed to reorder favorites"
        deps.showSnack(qtTrId("live_favorites_reorder_failed"));
    }
}

}  // namespace tavix
