/*
 * Turns the page holder's state into what the category view shows, and the view's actions into
 * calls on the holder. refresh() takes in a new state, resort() rebuilds the shown list when the
 * channels or the sort mode changed, and changed() tells the view. Scrolling leads through
 * loadMore() to a deferred request, whose result comes back by way of refresh(). Two orders are
 * kept side by side: `m_sorted` is what indexes from the view refer to, `m_sortedFrom` is the page
 * order.
 */
#include "core/catalogue/category_page_view_model.h"

#include <memory>

#include "core/widgets/channel_value.h"

namespace tavix {

namespace {

QVariantList channelValuesOf(const QList<Channel>& channels) {
    QVariantList values;
    values.reserve(channels.size());
    for (const Channel& channel : channels)
        values.append(QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
    return values;
}

QString asyncStatusText(AsyncStatus status) {
    switch (status) {
        case AsyncStatus::Loading:
            return QStringLiteral("loading");
        case AsyncStatus::Data:
            return QStringLiteral("data");
        case AsyncStatus::Error:
            return QStringLiteral("error");
    }
    return QStringLiteral("loading");
}

}  // namespace

CategoryPageViewModel::CategoryPageViewModel(CategoryPageViewDependencies deps, QString title, bool isLive,
                                             QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_title(std::move(title)), m_isLive(isLive) {
    // Calls `deps.state` without a check, so it has to be set; the other callbacks may be left
    // empty.
    refresh();
}

void CategoryPageViewModel::refresh() {
    AsyncValue<CategoryPage> next = m_deps.state();
    // A changed catalogue loads the page again from its start through a new
    // holder, which has no page at hand: the one shown stays (with its
    // scroll position and focus) until the new one lands, as a reload of the
    // same holder does.
    if (next.isLoading() && !next.hasValue() && m_state.hasValue())
        next = m_state.toLoading();
    m_state = std::move(next);
    resort();
    Q_EMIT changed();
}

void CategoryPageViewModel::resort() {
    // QList shares its data on copy, so an equal data pointer means the same list. `m_sortedFrom`
    // holds its own share, which keeps that memory from being freed and reused for another list in
    // the meantime.
    const QList<Channel> loaded = m_state.hasValue() ? m_state.value().channels : QList<Channel>();
    // The same list (shared, not copied) in the same mode: the last sort holds.
    if (m_sortedMode == m_sortMode && loaded.size() == m_sortedFrom.size() &&
        loaded.constData() == m_sortedFrom.constData() && m_channels.size() == loaded.size())
        return;
    m_sortedFrom = loaded;
    m_sortedMode = m_sortMode;
    m_sorted = sortCategoryChannels(loaded, m_sortMode);
    m_channels = channelValuesOf(m_sorted);
    // Goes last, once `m_sorted` and `m_channels` agree, since the list model may notify the view.
    m_titles->setItems(m_channels);
}

void CategoryPageViewModel::setSortMode(int mode) {
    // Valid modes run from 0 to `year`, the last enumerator, which is 2; a 3 or a -1 leaves the
    // order alone. The check has to come before the cast to the enum.
    if (mode < 0 || mode > int(CategorySortMode::year) || mode == int(m_sortMode))
        return;
    m_sortMode = CategorySortMode(mode);
    resort();
    Q_EMIT changed();
}

QString CategoryPageViewModel::status() const {
    // A reload with a page at hand keeps showing it.
    if (m_state.isLoading() && m_state.hasValue() && !m_state.error())
        return QStringLiteral("data");
    return asyncStatusText(m_state.status());
}

int CategoryPageViewModel::total() const {
    return m_state.hasValue() ? int(m_state.value().total) : 0;
}

bool CategoryPageViewModel::hasMore() const {
    return m_state.hasValue() && m_state.value().hasMore;
}

void CategoryPageViewModel::loadMore() {
    if (!hasMore() || !m_deps.loadMore)
        return;
    m_nextPage.request([this] {
        // Tested again because the call runs later: a refresh() in between may have brought a
        // state with no further page.
        if (hasMore() && m_deps.loadMore)
            m_deps.loadMore();
    });
}

void CategoryPageViewModel::retry() {
    if (m_deps.reload)
        m_deps.reload();
}

void CategoryPageViewModel::open(int index) {
    // `index` counts in the shown order, so it is looked up in `m_sorted`, not in the page order.
    if (index < 0 || index >= m_sorted.size())
        return;
    const Channel& chosen = m_sorted.at(index);
    if (chosen.isLive() && m_deps.openLive) {
        QList<Channel> zapping;
        // Zapping follows the page order even when the view is sorted by rating or year. On a live
        // page every loaded channel is taken; elsewhere only the live ones are.
        for (const Channel& channel : std::as_const(m_sortedFrom)) {
            if (m_isLive || channel.isLive())
                zapping.append(channel);
        }
        m_deps.openLive(chosen, zapping, chosen.localizedTitle(m_deps.language),
                        m_isLive ? std::optional<QString>(m_deps.categoryId) : std::nullopt);
        return;
    }
    // Also reached by a live channel when no `openLive` was given.
    if (m_deps.push)
        m_deps.push(chosen.detailRoute());
}

bool CategoryPageViewModel::isRowEnd(int index, int columns) const {
    return gridCardEndsRow(index, columns, int(m_sorted.size()));
}

void CategoryPageViewModel::scrollEnded(double contentHeight, double viewHeight, double offset) {
    // Short lists count as near their end too; loadMore() itself stops when there is no further
    // page.
    if (pagedListNearEnd(contentHeight, viewHeight, offset))
        loadMore();
}

}  // namespace tavix
