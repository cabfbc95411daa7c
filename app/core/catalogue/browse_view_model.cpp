/*
 * Turns the grid state into values the view can bind to and passes the user's actions on to the
 * supplied callbacks. Everything shown comes from rebuild(), which takes a snapshot of state,
 * filter and history and then emits changed(); it has to run again whenever one of them changes.
 * Actions work on that snapshot, so an index from the view refers to the lists of the last
 * rebuild. Most callbacks are optional, and an action whose callback is absent does nothing.
 */
#include "core/catalogue/browse_view_model.h"

#include <memory>

#include "core/catalogue/grid_rules.h"
#include "core/home/home_card_tap.h"
#include "core/widgets/channel_value.h"

namespace tavix {

BrowseViewModel::BrowseViewModel(BrowseViewDependencies deps, QString type, QString language, QObject* parent)
    : QObject(parent),
      m_deps(std::move(deps)),
      m_type(std::move(type)),
      m_texts(AppLocalizations::lookup(language)) {
    rebuild();
}

void BrowseViewModel::rebuild() {
    const AsyncValue<BrowseResult> state = m_deps.state();
    m_filter = m_deps.filter ? m_deps.filter() : BrowseFilter();
    // Loading is tested before error, so a retry after a failure shows as loading even if the
    // state still carries the old error.
    m_status = state.isLoading()  ? QStringLiteral("loading")
               : state.hasError() ? QStringLiteral("error")
                                  : QStringLiteral("data");
    QList<Channel> channels;
    if (state.hasValue() && !state.isLoading() && !state.hasError()) {
        channels = state.value().channels;
        m_total = state.value().total;
        m_hasMore = state.value().hasMore;
    } else {
        // While loading or after an error the grid is emptied, and hasMore is false so that no
        // further page can be asked for.
        m_total = 0;
        m_hasMore = false;
    }
    // The same list again (another holder changed) keeps its values: the
    // grid's rows then see nothing changed.
    const bool sameList =
        channels.size() == m_channels.size() && channels.constData() == m_channels.constData();
    // Holding a share of the list is what makes the pointer comparison reliable: its buffer can be
    // neither freed nor changed in place by another owner while it is kept here.
    m_channels = std::move(channels);
    if (!sameList) {
        m_channelValues.clear();
        for (const Channel& channel : std::as_const(m_channels))
            m_channelValues.append(
                QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
    }
    m_titles->setItems(m_channelValues);

    m_history.clear();
    m_historyCards.clear();
    if (m_type != QLatin1String("live") && !m_filter.isServerFiltered() && m_deps.continueWatching) {
        const AsyncValue<QList<WatchHistoryItem>> history = m_deps.continueWatching();
        if (history.hasValue() && !history.hasError()) {
            for (const WatchHistoryItem& item : history.value()) {
                if (item.channel().type() == m_type) {
                    m_history.append(item);
                    // A card is added even without a historyCard callback, as an empty map, so
                    // that a card's index is also the index of its item in m_history.
                    m_historyCards.append(m_deps.historyCard ? m_deps.historyCard(item) : QVariantMap());
                }
            }
        }
    }
    Q_EMIT changed();
}

// The genre comes first, then the platform's name, then the general title of the type. A platform
// whose name cannot be looked up yet falls through to the general title.
QString BrowseViewModel::title() const {
    if (m_filter.genre)
        return *m_filter.genre;
    if (m_filter.providerID && m_deps.platformName) {
        const QString country = m_filter.country.value_or(
            m_texts.localeName() == QLatin1String("fr") ? QStringLiteral("FR") : QStringLiteral("US"));
        if (const auto name = m_deps.platformName(m_type, country, *m_filter.providerID))
            return *name;
    }
    if (m_type == QLatin1String("movie"))
        return m_texts.text("shell_nav_movies");
    if (m_type == QLatin1String("series"))
        return m_texts.text("shell_nav_series");
    return m_texts.text("browse_title_browse");
}

QString BrowseViewModel::countText() const {
    // A total of -1 means not counted and is shown as 0.
    return m_texts.text("browse_results").arg(std::max<qint64>(0, m_total));
}

void BrowseViewModel::loadMore() {
    const auto canLoad = [this] { return m_hasMore && m_status == QLatin1String("data") && m_deps.loadMore; };
    if (!canLoad())
        return;
    // The condition is tested again when the request runs, since a rebuild in between may have
    // started loading or reached the last page.
    m_nextPage.request([this, canLoad] {
        if (canLoad())
            m_deps.loadMore();
    });
}

void BrowseViewModel::scrollEnded(double contentHeight, double viewHeight, double offset) {
    if (pagedListNearEnd(contentHeight, viewHeight, offset))
        loadMore();
}

void BrowseViewModel::refresh() {
    if (m_deps.refresh)
        m_deps.refresh();
}

void BrowseViewModel::back() {
    if (m_deps.back)
        m_deps.back();
}

void BrowseViewModel::open(int index) {
    if (index < 0 || index >= m_channels.size())
        return;
    const Channel& chosen = m_channels.at(index);
    const HomeCardTap tap = homeCardTap(chosen, m_channels, m_texts.localeName());
    if (tap.kind == HomeCardTap::Kind::LiveTv) {
        if (m_deps.openLive)
            m_deps.openLive(chosen, tap.zappingList, tap.title);
        // A live channel stops here even without an openLive callback, so it never opens a detail
        // page.
        return;
    }
    if (m_deps.push)
        m_deps.push(chosen.detailRoute());
}

bool BrowseViewModel::isRowEnd(int index, int columns) const {
    return gridCardEndsRow(index, columns, int(m_channels.size()));
}

void BrowseViewModel::activateContinueWatching(int index) {
    if (index >= 0 && index < m_history.size() && m_deps.activateHistory)
        m_deps.activateHistory(m_history.at(index));
}

}  // namespace tavix
