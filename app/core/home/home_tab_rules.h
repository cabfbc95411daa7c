#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

#include "base/state/async_value.h"
#include "core/favorites/favorite_rows.h"
#include "core/favorites/favorites_list.h"
#include "core/history/watch_history_item.h"
#include "core/home/home_section.h"
#include "models/channel.h"
#include "models/custom_list.h"
#include "models/source.h"

namespace tavix {

class AppLocalizations;

// How long a freshly added source that has not synced yet keeps the
// first-sync waiting view up instead of the empty home.
inline constexpr qint64 kRecentUnsyncedSourceSeconds = 60;
// Favourite rows show this many cards before "See All".
inline constexpr int kHomeFavoriteRowLimit = 20;
inline constexpr int kHomeRecentlyWatchedLimit = 20;

// True when a source has never synced and was created under a minute before `now`.
bool hasRecentUnsyncedSource(const QList<Source>& sources, const QDateTime& now);
// When the last of those sources stops counting as recent; none when none counts now.
std::optional<QDateTime> recentUnsyncedSourceExpiry(const QList<Source>& sources, const QDateTime& now);

// The space above the first and below the last row on TV so that they can
// settle where the middle rows do; 0 when the row does not fit.
double tvRowViewportInset(double windowHeight, double topSafeInset, double bottomSafeInset, double rowExtent);

// The row title and TV peek-bar label of a section.
QString homeSectionLabel(HomeSection section, const AppLocalizations& texts);

// The sections the feed lays out: the stored order (the default one until it
// is known) without the hidden ones.
QList<HomeSection> shownHomeSections(const std::optional<QList<HomeSection>>& order,
                                     const std::optional<QList<HomeSection>>& hidden);

enum class HomeTabView { feed, waiting, empty };
HomeTabView chooseHomeTabView(bool hasContent, bool isLoading, bool recentlyAddedSource);
QString homeTabViewName(HomeTabView view);

// What the sections read, as their holders have it now.
struct HomeTabFeeds {
    AsyncValue<QList<WatchHistoryItem>> continueWatching;
    AsyncValue<QList<WatchHistoryItem>> watchHistory;
    AsyncValue<QList<CustomList>> customLists;
    AsyncValue<QList<Channel>> newContent;
    AsyncValue<QList<Channel>> popularMovies;
    AsyncValue<QList<Channel>> popularSeries;
    AsyncValue<QList<Channel>> recommendations;
    AsyncValue<QList<Channel>> comingSoon;
    AsyncValue<QList<Channel>> recentMovies;
    AsyncValue<QList<Channel>> recentSeries;
    AsyncValue<FavoritesList> favorites;
    HomeFavoritesByType homeFavorites;
    QList<WatchHistoryItem> recentlyWatched;
};

enum class HomeRowKind { continueWatching, myLists, content };
enum class HomeRowPlaceholder { none, continueWatching, content };
enum class HomeSeeAll { none, favorites, expandInPlace };

// One section's row as the feed shows it.
struct HomeSectionRow {
    HomeSection section;
    HomeRowKind kind = HomeRowKind::content;
    QString title;
    // Channels for content rows; empty for the other kinds (their items are below).
    QList<Channel> channels;
    QList<WatchHistoryItem> historyItems;
    QList<CustomList> lists;
    // 0: no cap.
    int maxCount = 0;
    HomeSeeAll seeAll = HomeSeeAll::none;
    // Shown while the section's holder loads for the first time and has nothing.
    HomeRowPlaceholder placeholder = HomeRowPlaceholder::none;
    bool shown = false;
};

HomeSectionRow homeSectionRow(HomeSection section, const HomeTabFeeds& feeds, bool hasContent,
                              const AppLocalizations& texts);

}  // namespace tavix
