/*
 * Holds the decisions behind the home tab as functions without state of their own: time, feeds and
 * texts all come in as arguments. One group picks the view and tells how long a new source keeps
 * the waiting view up. Another filters the section order, and homeSectionRow then builds one row
 * per section from the feeds. Each row starts with a title and items, may get a placeholder, and
 * settles last whether it is shown.
 */
#include "core/home/home_tab_rules.h"

#include "core/l10n/app_localizations.h"

namespace tavix {

namespace {

// secsTo counts whole seconds: a source created 59 seconds ago counts and one created 60 seconds
// ago does not, which matches the expiry computed below as creation plus 60.
bool countsAsRecentUnsynced(const Source& source, const QDateTime& now) {
    return !source.lastSyncedAt().has_value() &&
           source.createdAt().secsTo(now) < kRecentUnsyncedSourceSeconds;
}

// Loading, and nothing to show from an earlier load.
template <typename T>
bool loadingWithNothing(const AsyncValue<QList<T>>& feed) {
    // A reload over earlier items is not a first load, and neither is a finished load that found
    // nothing. hasValue() is asked first so that value() is read only when there is one.
    return feed.isLoading() && (!feed.hasValue() || feed.value().isEmpty());
}

// A feed without a value reads as an empty list, so the rows need no separate case for it.
template <typename T>
QList<T> itemsOf(const AsyncValue<QList<T>>& feed) {
    return feed.valueOrNull().value_or(QList<T>());
}

// With no default case, a compiler that checks enum switches can point out a section added without
// a text id. The return after the switch covers values outside the enum.
const char* sectionTextId(HomeSection section) {
    switch (section) {
        case HomeSection::continueWatching:
            return "home_section_continue_watching";
        case HomeSection::myLists:
            return "home_section_my_lists";
        case HomeSection::newContent:
            return "home_section_new";
        case HomeSection::popularMovies:
            return "home_section_popular_movies";
        case HomeSection::popularSeries:
            return "home_section_popular_series";
        case HomeSection::recommendations:
            return "home_section_recommendations";
        case HomeSection::comingSoon:
            return "home_section_coming_soon";
        case HomeSection::recentMovies:
            return "home_section_recent_movies";
        case HomeSection::recentSeries:
            return "home_section_recent_series";
        case HomeSection::favoriteMovies:
            return "home_section_favorite_movies";
        case HomeSection::favoriteSeries:
            return "home_section_favorite_series";
        case HomeSection::favoriteChannels:
            return "home_section_favorite_channels";
        case HomeSection::recentlyWatched:
            return "home_section_recently_watched";
    }
    return "home_section_new";
}

// The items and the loading state may come from different feeds, as they do for new content. A
// placeholder set here beside existing items is removed at the end of homeSectionRow.
void fillChannelRow(HomeSectionRow& row, const AsyncValue<QList<Channel>>& feed,
                    const AsyncValue<QList<Channel>>& loadingFeed) {
    row.channels = itemsOf(feed);
    if (loadingWithNothing(loadingFeed))
        row.placeholder = HomeRowPlaceholder::content;
}

// The whole list stays in the row and maxCount only carries the limit: with 45 favourites,
// channels holds 45 and maxCount is 20. "See All" relies on this, as it passes on row.channels.
void fillFavoriteRow(HomeSectionRow& row, const QList<Channel>& channels) {
    row.channels = channels;
    row.maxCount = kHomeFavoriteRowLimit;
    row.seeAll = HomeSeeAll::favorites;
}

}  // namespace

bool hasRecentUnsyncedSource(const QList<Source>& sources, const QDateTime& now) {
    for (const Source& source : sources) {
        if (countsAsRecentUnsynced(source, now))
            return true;
    }
    return false;
}

// Takes the latest expiry because one recent source is enough to keep the waiting view. With
// sources created at 12:00:10 and 12:00:40 and now at 12:00:50, the result is 12:01:40, not
// 12:01:10.
std::optional<QDateTime> recentUnsyncedSourceExpiry(const QList<Source>& sources, const QDateTime& now) {
    std::optional<QDateTime> latest;
    for (const Source& source : sources) {
        if (!countsAsRecentUnsynced(source, now))
            continue;
        const QDateTime expiry = source.createdAt().addSecs(kRecentUnsyncedSourceSeconds);
        if (!latest || expiry > *latest)
            latest = expiry;
    }
    return latest;
}

// Half of the height left over around one row. A window of 1080 with insets of 40 and 40 and a row
// of 400 gives 300; a row of 1100 would give -50 and so returns 0.
double tvRowViewportInset(double windowHeight, double topSafeInset, double bottomSafeInset,
                          double rowExtent) {
    const double inset = (windowHeight - topSafeInset - bottomSafeInset - rowExtent) / 2.0;
    return inset > 0 ? inset : 0.0;
}

QString homeSectionLabel(HomeSection section, const AppLocalizations& texts) {
    return texts.text(sectionTextId(section));
}

// Only a missing order falls back to the default; an order that is present but empty gives no
// sections. Hidden sections drop out without disturbing the others, and a section listed twice
// stays twice.
QList<HomeSection> shownHomeSections(const std::optional<QList<HomeSection>>& order,
                                     const std::optional<QList<HomeSection>>& hidden) {
    const QList<HomeSection> all = order.value_or(defaultHomeSectionOrder());
    const QList<HomeSection> hiddenSet = hidden.value_or(QList<HomeSection>());
    QList<HomeSection> shown;
    for (HomeSection section : all) {
        if (!hiddenSet.contains(section))
            shown.append(section);
    }
    return shown;
}

// Content or a running load wins over a new source, so the waiting view appears only when there is
// neither.
HomeTabView chooseHomeTabView(bool hasContent, bool isLoading, bool recentlyAddedSource) {
    if (hasContent || isLoading)
        return HomeTabView::feed;
    return recentlyAddedSource ? HomeTabView::waiting : HomeTabView::empty;
}

QString homeTabViewName(HomeTabView view) {
    switch (view) {
        case HomeTabView::feed:
            return QStringLiteral("feed");
        case HomeTabView::waiting:
            return QStringLiteral("waiting");
        case HomeTabView::empty:
            return QStringLiteral("empty");
    }
    return QStringLiteral("empty");
}

// The feeds are read as one snapshot. Each case fills its items and, during a first load, a
// placeholder; the steps after the switch settle visibility for content rows and drop placeholders
// that are not needed.
HomeSectionRow homeSectionRow(HomeSection section, const HomeTabFeeds& feeds, bool hasContent,
                              const AppLocalizations& texts) {
    HomeSectionRow row;
    row.section = section;
    row.title = homeSectionLabel(section, texts);
    switch (section) {
        case HomeSection::continueWatching:
            row.kind = HomeRowKind::continueWatching;
            row.historyItems = itemsOf(feeds.continueWatching);
            // The items come from continueWatching, but the placeholder follows the load of
            // watchHistory.
            if (loadingWithNothing(feeds.watchHistory))
                row.placeholder = HomeRowPlaceholder::continueWatching;
            row.shown = !row.historyItems.isEmpty();
            break;
        case HomeSection::myLists:
            row.kind = HomeRowKind::myLists;
            row.lists = itemsOf(feeds.customLists);
            if (loadingWithNothing(feeds.customLists))
                row.placeholder = HomeRowPlaceholder::content;
            row.shown = !row.lists.isEmpty();
            break;
        case HomeSection::newContent:
            // The placeholder follows the recent movies and recent series feeds, not newContent
            // itself. Either one loading with nothing is enough, hence the second check.
            fillChannelRow(row, feeds.newContent, feeds.recentMovies);
            if (loadingWithNothing(feeds.recentSeries))
                row.placeholder = HomeRowPlaceholder::content;
            break;
        case HomeSection::popularMovies:
            fillChannelRow(row, feeds.popularMovies, feeds.popularMovies);
            break;
        case HomeSection::popularSeries:
            fillChannelRow(row, feeds.popularSeries, feeds.popularSeries);
            break;
        case HomeSection::recommendations:
            fillChannelRow(row, feeds.recommendations, feeds.recommendations);
            break;
        case HomeSection::comingSoon:
            fillChannelRow(row, feeds.comingSoon, feeds.comingSoon);
            break;
        case HomeSection::recentMovies:
            fillChannelRow(row, feeds.recentMovies, feeds.recentMovies);
            break;
        case HomeSection::recentSeries:
            fillChannelRow(row, feeds.recentSeries, feeds.recentSeries);
            break;
        case HomeSection::favoriteMovies:
            fillFavoriteRow(row, feeds.homeFavorites.movies);
            // Among the three favourites rows only this one sets a placeholder, so a first load
            // does not show three of them.
            if (feeds.favorites.isLoading() &&
                (!feeds.favorites.hasValue() || feeds.favorites.value().channels.isEmpty()))
                row.placeholder = HomeRowPlaceholder::content;
            break;
        case HomeSection::favoriteSeries:
            fillFavoriteRow(row, feeds.homeFavorites.series);
            break;
        case HomeSection::favoriteChannels:
            fillFavoriteRow(row, feeds.homeFavorites.live);
            break;
        case HomeSection::recentlyWatched:
            // Builds a new list on every call, which is why HomeSectionItem compares this section
            // by channel ids.
            for (const WatchHistoryItem& item : feeds.recentlyWatched)
                row.channels.append(item.channel());
            row.maxCount = kHomeRecentlyWatchedLimit;
            row.seeAll = HomeSeeAll::expandInPlace;
            break;
    }
    // The other two kinds set shown in their own case. Their channels are empty, so running this
    // for them would hide them.
    if (row.kind == HomeRowKind::content) {
        row.shown = !row.channels.isEmpty();
        if (section == HomeSection::comingSoon)
            row.shown = row.shown && hasContent;
    }
    // Items win over a placeholder. New content may already have titles while recent series still
    // loads, and the row must not be both.
    if (row.shown)
        row.placeholder = HomeRowPlaceholder::none;
    return row;
}

}  // namespace tavix
