#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/detail/series_episodes.h"
#include "core/favorites/favorites_list.h"
#include "core/history/batch_progress_entry.h"
#include "core/history/channel_progress.h"
#include "models/channel.h"

namespace tavix {

// One source reference of a live channel's copy: (reference, source id).
struct LiveSourceRef {
    QString ref;
    QString sourceId;

    bool operator==(const LiveSourceRef&) const = default;
};

// What the quick actions of one title read of the app's state at a rebuild.
struct QuickActionsInputs {
    Channel channel;
    // None while the holder has no value.
    std::optional<FavoritesList> favorites{};
    // Loading or reloading.
    bool favoritesLoading = false;
    std::optional<ChannelProgress> progress{};
    bool progressLoading = false;
    // Series only.
    std::optional<QList<EpisodeSeason>> episodes{};
    // Xtream series only: "season:episode" keys.
    std::optional<QSet<QString>> watchedEpisodeKeys{};
    // Series without an Xtream id whose episodes are known.
    QHash<QString, BatchProgressEntry> batchProgress{};
    // The copies of a live channel's group (empty while loading).
    QList<LiveSourceRef> liveGroupRefs{};
    // Ids of the lists that hold the title.
    QStringList listsContaining{};
    bool dismissed = false;
    bool listsPanelOpen = false;
    // The opener can switch copies.
    bool changeQualityGiven = false;
};

// The live favourites that stand for a live title: the references and the
// channel ids to turn off when it is unfavourited.
struct LiveFavoriteRemoval {
    QList<LiveSourceRef> refs;
    QStringList ids;

    bool isEmpty() const { return refs.isEmpty() && ids.isEmpty(); }
};

// The references of a live title: its group's copies plus its own reference.
QList<LiveSourceRef> liveReferencesOf(const Channel& channel, const QList<LiveSourceRef>& groupRefs);
LiveFavoriteRemoval liveFavoriteRemoval(const Channel& channel, const std::optional<FavoritesList>& favorites,
                                        const QList<LiveSourceRef>& groupRefs);

bool quickActionsIsFavorite(const QuickActionsInputs& in, const LiveFavoriteRemoval& removal);
bool quickActionsIsWatched(const QuickActionsInputs& in);

// ratio × 100 to the nearest whole number, halves away from zero.
qint64 watchedPercent(double ratio);

// The action tiles, in their order; a tile not shown is left out.
enum class QuickAction { Favorite, Replay, ChangeQuality, MarkWatched, MyLists, RemoveFromHistory, Dismiss };

struct QuickActionTile {
    QuickAction action;
    bool selected = false;
    bool disabled = false;
};

// Every flag of the sheet, derived anew at each rebuild.
struct QuickActionsState {
    bool isFavorite = false;
    LiveFavoriteRemoval liveRemoval;
    bool isWatched = false;
    bool hasHistory = false;
    // Not clamped; none without progress.
    std::optional<double> progressRatio;
    bool canDismiss = false;
    bool isDismissed = false;
    QList<QuickActionTile> actions;
};

QuickActionsState deriveQuickActions(const QuickActionsInputs& in);

}  // namespace tavix
