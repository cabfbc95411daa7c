/*
 * Keeps the state of the home tab by reading its dependencies again on each rebuild() and
 * signalling only what changed. A rebuild picks the view, sets the timer for a new source, brings
 * the section items up to date, feeds the hero and ends with the labels and flags. Calls from the
 * view go the other way, through callbacks that are checked before use: push, openLive,
 * activateHistory and refresh. The clock and the functions that rebuild() reads are used unchecked
 * and must be set before it first runs.
 */
#include "core/home/home_tab_view_model.h"

#include "core/home/hero_titles.h"
#include "core/widgets/channel_value.h"

namespace tavix {

HomeTabViewModel::HomeTabViewModel(HomeTabViewDependencies deps, QString language, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_texts(AppLocalizations::lookup(language)) {
    HeroSliderModel::Dependencies heroDeps;
    heroDeps.clock = m_deps.clock;
    heroDeps.pushRoute = [this](QString address) {
        if (m_deps.push)
            m_deps.push(std::move(address), QVariant());
    };
    // The hero has no row of channels behind it, so no zapping list is passed.
    heroDeps.openLive = [this](Channel channel, QString title) {
        if (m_deps.openLive)
            m_deps.openLive(std::move(channel), std::nullopt, std::move(title));
    };
    m_hero = new HeroSliderModel(std::move(heroDeps), m_texts.localeName(), this);
}

void HomeTabViewModel::rebuild() {
    // One time value serves the sync checks, the view and the timer, so they cannot disagree
    // around the end of the minute.
    const QDateTime now = m_deps.clock->now();
    QList<Source> active;
    // An unknown source list is treated as empty. Inactive sources affect neither the sync flags
    // nor the waiting view.
    for (const Source& source : m_deps.sources().value_or(QList<Source>())) {
        if (source.isActive())
            active.append(source);
    }
    bool contentSyncing = false;
    bool tmdbMatching = false;
    for (const Source& source : active) {
        contentSyncing = contentSyncing || source.isContentSyncingNow(now);
        tmdbMatching = tmdbMatching || source.isTmdbSyncingNow(now);
    }
    const bool hasContent = m_deps.hasContent();
    const bool recentlyAdded = hasRecentUnsyncedSource(active, now);
    const HomeTabView view = chooseHomeTabView(hasContent, m_deps.isLoading(), recentlyAdded);
    // Nothing else changes when the minute of a new source runs out, so the
    // tab looks again itself then.
    scheduleWaitingExpiry(
        view == HomeTabView::waiting ? recentUnsyncedSourceExpiry(active, now) : std::nullopt, now);

    // Read once, so that the sections and the hero work from the same snapshot.
    const HomeTabFeeds feeds = m_deps.feeds();
    rebuildSections(feeds, hasContent);
    rebuildHero(feeds);

    // Has to follow rebuildSections, which fills the titles read here. The labels keep the order
    // of m_sections; the visible list only filters them.
    const QList<HomeSection> visible = m_deps.visibleSections();
    QStringList labels;
    for (HomeSectionItem* item : std::as_const(m_sections)) {
        if (visible.contains(item->section()))
            labels.append(item->title());
    }
    const bool hasHero = m_deps.hasHero();
    // Sections and hero are not compared here because they are updated separately above. The
    // members are stored before the signal, so a listener reads the new values.
    if (view == m_view && contentSyncing == m_contentSyncing && tmdbMatching == m_tmdbMatching &&
        labels == m_tvLabels && hasHero == m_hasHero)
        return;
    m_view = view;
    m_contentSyncing = contentSyncing;
    m_tmdbMatching = tmdbMatching;
    m_tvLabels = labels;
    m_hasHero = hasHero;
    Q_EMIT changed();
}

// Reuses the item of each section that stays, so its converted lists survive a reorder. Going from
// A, B, C to C, A, D keeps the items of C and A, creates D and drops B.
void HomeTabViewModel::rebuildSections(const HomeTabFeeds& feeds, bool hasContent) {
    const QList<HomeSection> order = shownHomeSections(m_deps.sectionOrder(), m_deps.hiddenSections());
    bool orderChanged = order.size() != m_sections.size();
    for (qsizetype i = 0; !orderChanged && i < order.size(); ++i)
        orderChanged = m_sections.at(i)->section() != order.at(i);
    if (orderChanged) {
        QList<HomeSectionItem*> next;
        for (HomeSection section : order) {
            HomeSectionItem* kept = nullptr;
            for (HomeSectionItem* item : std::as_const(m_sections)) {
                // An item already placed is not taken again, so a section listed twice gets two
                // separate items.
                if (item->section() == section && !next.contains(item)) {
                    kept = item;
                    break;
                }
            }
            next.append(kept ? kept : new HomeSectionItem(section, this));
        }
        // Deletion waits for the event loop, because a view may hold the old objects until
        // sectionsChanged reaches it.
        for (HomeSectionItem* item : std::as_const(m_sections)) {
            if (!next.contains(item))
                item->deleteLater();
        }
        m_sections = next;
    }
    // Runs before the signal so that new items are filled when a view first reads them. Rows are
    // refreshed even when the order stayed the same.
    for (HomeSectionItem* item : std::as_const(m_sections))
        item->update(homeSectionRow(item->section(), feeds, hasContent, m_texts), m_deps.historyCard);
    if (orderChanged)
        Q_EMIT sectionsChanged();
}

void HomeTabViewModel::rebuildHero(const HomeTabFeeds& feeds) {
    const auto itemsOf = [](const AsyncValue<QList<Channel>>& feed) {
        return feed.valueOrNull().value_or(QList<Channel>());
    };
    // The position in this array gives each list its meaning, here and in m_heroInputs, so the
    // order must stay the same between calls.
    const std::array<QList<Channel>, 3> inputs{itemsOf(feeds.popularMovies), itemsOf(feeds.popularSeries),
                                               itemsOf(feeds.recommendations)};
    // Chosen even when the inputs turn out unchanged, because the placeholder decision needs the
    // result.
    const QList<Channel> picked = chooseHeroTitles(inputs[0], inputs[1], inputs[2], m_texts.localeName());
    const bool placeholder = heroShowsPlaceholder(picked, feeds.popularMovies);
    // The same lists (shared, unchanged) give the same titles: leave the pager alone.
    bool same = m_heroInputs.has_value() && placeholder == m_heroPlaceholder;
    for (std::size_t i = 0; same && i < inputs.size(); ++i) {
        const QList<Channel>& before = (*m_heroInputs)[i];
        same = before.size() == inputs[i].size() &&
               (before.isEmpty() || before.constData() == inputs[i].constData());
    }
    if (same)
        return;
    // The stored copies also keep the old buffers referenced, so the address comparison above
    // cannot mistake a new list for an old one.
    m_heroInputs = inputs;
    m_heroPlaceholder = placeholder;
    m_hero->setTitles(picked, placeholder);
}

// For a source created at 12:00:00 and now at 12:00:45 the wait is 15000 ms. The rebuild at
// 12:01:00 no longer counts that source, so without content or loading the view turns from waiting
// to empty. When no expiry is given, a pending timer is cancelled.
void HomeTabViewModel::scheduleWaitingExpiry(const std::optional<QDateTime>& expiry, const QDateTime& now) {
    if (!expiry) {
        m_waitingExpiry.cancel();
        return;
    }
    const qint64 waitMs = std::max<qint64>(0, now.msecsTo(*expiry));
    m_waitingExpiry = m_deps.clock->singleShot(std::chrono::milliseconds(waitMs), [this] { rebuild(); });
}

QList<QObject*> HomeTabViewModel::sections() const {
    QList<QObject*> objects;
    for (HomeSectionItem* item : m_sections)
        objects.append(item);
    return objects;
}

// Gives the first match, or null when the section is hidden or not in the order, so callers have
// to check.
HomeSectionItem* HomeTabViewModel::sectionItem(HomeSection section) const {
    for (HomeSectionItem* item : m_sections) {
        if (item->section() == section)
            return item;
    }
    return nullptr;
}

// Unknown names, sections that are not laid out and rows that expand in place all end here without
// effect.
void HomeTabViewModel::seeAll(const QString& sectionName) {
    const std::optional<HomeSection> section = homeSectionFromName(sectionName);
    if (!section || !m_deps.push)
        return;
    HomeSectionItem* item = sectionItem(*section);
    if (!item || item->row().seeAll != HomeSeeAll::favorites)
        return;
    m_deps.push(QStringLiteral("/favorites"),
                QVariantMap{{QStringLiteral("title"), item->title()},
                            {QStringLiteral("channels"), channelValueList(item->row().channels)}});
}

// The index comes from a card in the view, so it is checked against the current row. The item is
// returned as a copy, which stays valid if a rebuild replaces the row.
std::optional<WatchHistoryItem> HomeTabViewModel::continueWatchingItem(int index) const {
    HomeSectionItem* item = sectionItem(HomeSection::continueWatching);
    if (!item || index < 0 || index >= item->row().historyItems.size())
        return std::nullopt;
    return item->row().historyItems.at(index);
}

void HomeTabViewModel::activateContinueWatching(int index) {
    const std::optional<WatchHistoryItem> item = continueWatchingItem(index);
    if (item && m_deps.activateHistory)
        m_deps.activateHistory(*item);
}

void HomeTabViewModel::requestQuickActions(int index) {
    const std::optional<WatchHistoryItem> item = continueWatchingItem(index);
    // Wraps the single channel through channelValueList so the signal carries the same kind of
    // value as the rows. The list has exactly one entry, so first() has something to return.
    if (item)
        Q_EMIT quickActionsRequested(channelValueList({item->channel()}).first());
}

void HomeTabViewModel::openRoute(const QString& address) {
    // Addresses that do not start with a slash, the empty one included, are dropped.
    if (m_deps.push && address.startsWith(QLatin1Char('/')))
        m_deps.push(address, QVariant());
}

void HomeTabViewModel::openLive(const QVariant& channel, const QVariantList& zappingList,
                                const QString& title) {
    // A variant that holds no ChannelValue converts to one with a null channel, and the call then
    // does nothing.
    const ChannelValue value = channel.value<ChannelValue>();
    if (!value.channel || !m_deps.openLive)
        return;
    QList<Channel> zapping;
    // Entries without a channel are skipped. If none remain, the callback gets no list instead of
    // an empty one.
    for (const QVariant& entry : zappingList) {
        const ChannelValue item = entry.value<ChannelValue>();
        if (item.channel)
            zapping.append(*item.channel);
    }
    m_deps.openLive(*value.channel, zapping.isEmpty() ? std::nullopt : std::optional<QList<Channel>>(zapping),
                    title);
}

void HomeTabViewModel::refresh() {
    if (m_deps.refresh)
        m_deps.refresh();
}

double HomeTabViewModel::tvRowViewportInset(double windowHeight, double topSafeInset, double bottomSafeInset,
                                            double rowExtent) const {
    // The namespace is needed: the bare name would find this method and call it without end.
    return tavix::tvRowViewportInset(windowHeight, topSafeInset, bottomSafeInset, rowExtent);
}

}  // namespace tavix
