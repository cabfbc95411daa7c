/*
 * Derives the state of a title's quick actions sheet from a snapshot of inputs, without side
 * effects. For a live title it first collects the source references of its copies, then finds the
 * favourites that match them. That removal set also feeds the favourite flag, so a channel counts
 * as favourite when another copy of it was the one saved. The watched flag feeds the history flag,
 * and all flags together decide which tiles are listed and in what order.
 */
#include "core/favorites/quick_actions_rules.h"

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

bool quickIsFilmOrSeries(const QString& type) {
    return type == QLatin1String("movie") || type == QLatin1String("series");
}

}  // namespace

// Repeated group references are dropped at their later places, and the channel's own reference
// goes last unless the group already has it. While the group is still empty, the own reference
// alone lets the favourite be found.
QList<LiveSourceRef> liveReferencesOf(const Channel& channel, const QList<LiveSourceRef>& groupRefs) {
    if (!channel.isLive())
        return {};
    QList<LiveSourceRef> refs;
    for (const LiveSourceRef& ref : groupRefs) {
        if (!refs.contains(ref))
            refs.append(ref);
    }
    if (const std::optional<QString> own = channelSourceLocalRef(channel)) {
        const LiveSourceRef ref{*own, channel.sourceId()};
        if (!refs.contains(ref))
            refs.append(ref);
    }
    return refs;
}

LiveFavoriteRemoval liveFavoriteRemoval(const Channel& channel, const std::optional<FavoritesList>& favorites,
                                        const QList<LiveSourceRef>& groupRefs) {
    LiveFavoriteRemoval removal;
    if (!favorites)
        return removal;
    const QList<LiveSourceRef> refs = liveReferencesOf(channel, groupRefs);
    for (const LiveSourceRef& ref : refs) {
        // Source and reference must both match, since the same reference may occur in two sources.
        // A favourite without a source id matches nothing, because an empty optional differs from
        // any string, even an empty one.
        const bool favorited = std::any_of(
            favorites->virtualFavorites.cbegin(), favorites->virtualFavorites.cend(),
            [&](const VirtualFavorite& favorite) {
                return favorite.sourceId() == ref.sourceId && favorite.sourceLocalRef() == ref.ref;
            });
        if (favorited)
            removal.refs.append(ref);
    }
    // For other types `refs` is empty, so the result is empty too, and the own-id check below must
    // not add their ids.
    if (!channel.isLive())
        return removal;
    for (const Channel& listed : favorites->channels) {
        if (listed.type() != QLatin1String("live") || removal.ids.contains(listed.id()))
            continue;
        // A listed channel can be known by several references; one that is shared with the title,
        // under the listed channel's source, makes it a copy to remove.
        const QStringList candidates = channelRefCandidates(listed);
        const bool sameGroup =
            std::any_of(candidates.cbegin(), candidates.cend(), [&](const QString& candidate) {
                return refs.contains(LiveSourceRef{candidate, listed.sourceId()});
            });
        if (sameGroup)
            removal.ids.append(listed.id());
    }
    // Catches the channel when it is listed under its own id but none of its references matched.
    const bool ownListed = std::any_of(favorites->channels.cbegin(), favorites->channels.cend(),
                                       [&](const Channel& listed) { return listed.id() == channel.id(); });
    if (ownListed && !removal.ids.contains(channel.id()))
        removal.ids.append(channel.id());
    return removal;
}

// `removal` must come from the same channel and favourites as `in`. Without loaded favourites the
// answer is false, whatever `removal` holds.
bool quickActionsIsFavorite(const QuickActionsInputs& in, const LiveFavoriteRemoval& removal) {
    if (!in.favorites)
        return false;
    const Channel& channel = in.channel;
    const FavoritesList& list = *in.favorites;
    if (channel.tmdbId() && quickIsFilmOrSeries(channel.type()) &&
        isTmdbFavorite(list, *channel.tmdbId(), channel.type()))
        return true;
    const bool listed =
        std::any_of(list.channels.cbegin(), list.channels.cend(),
                    [&](const Channel& listedChannel) { return listedChannel.id() == channel.id(); });
    return listed || hasSourceRefFavorite(list.virtualFavorites, channel) || !removal.isEmpty();
}

// For a series the episodes decide when enough is known about them; otherwise the title's own
// progress does. With an Xtream id, the number of watched keys is compared with the number of
// episodes: seasons of 10 and 8 need 18 keys.
bool quickActionsIsWatched(const QuickActionsInputs& in) {
    const bool progressCompleted = in.progress && in.progress->isCompleted();
    if (in.channel.type() != QLatin1String("series"))
        return progressCompleted;
    qint64 total = 0;
    QStringList episodeIds;
    if (in.episodes) {
        for (const EpisodeSeason& season : *in.episodes) {
            total += season.episodes.size();
            for (const EpisodeDetail& episode : season.episodes)
                episodeIds.append(episode.id);
        }
    }
    if (in.channel.xtreamId()) {
        if (total > 0 && in.watchedEpisodeKeys)
            return in.watchedEpisodeKeys->size() >= total;
    } else if (!episodeIds.isEmpty() && !in.batchProgress.isEmpty()) {
        // An episode without an entry counts as unwatched. The check for known episodes above is
        // needed because `all_of` is true for an empty list, which would mark such a series as
        // watched.
        return std::all_of(episodeIds.cbegin(), episodeIds.cend(), [&](const QString& id) {
            const auto entry = in.batchProgress.constFind(id);
            return entry != in.batchProgress.cend() && entry->isCompleted();
        });
    }
    return progressCompleted;
}

// 0.125 gives 13, and 1.2 gives 120, as the ratio is not limited to 1.
qint64 watchedPercent(double ratio) {
    return static_cast<qint64>(std::round(ratio * 100.0));
}

// The steps depend on each other: the favourite flag reads the removal set, history reads the
// watched flag, and the tiles read them all. A live channel with an archive and three qualities,
// whose opener can switch, gets Favorite, Replay, ChangeQuality and MyLists.
QuickActionsState deriveQuickActions(const QuickActionsInputs& in) {
    const Channel& channel = in.channel;
    QuickActionsState state;
    state.liveRemoval = liveFavoriteRemoval(channel, in.favorites, in.liveGroupRefs);
    state.isFavorite = quickActionsIsFavorite(in, state.liveRemoval);
    state.isWatched = quickActionsIsWatched(in);
    // A series can be complete by its episodes without any progress of its own, so being watched
    // is enough to count as history.
    state.hasHistory = state.isWatched || (in.progress && in.progress->hasAnyHistory());
    if (in.progress)
        state.progressRatio = in.progress->progressPercent();
    state.canDismiss = channel.tmdbId().has_value() && quickIsFilmOrSeries(channel.type());
    // A dismissed flag is ignored for a title that cannot be dismissed.
    state.isDismissed = state.canDismiss && in.dismissed;

    const bool live = channel.type() == QLatin1String("live");
    state.actions.append({QuickAction::Favorite, state.isFavorite, in.favoritesLoading});
    if (live && channel.tvArchive())
        state.actions.append({QuickAction::Replay});
    if (channel.qualityVariantCount() > 1 && in.changeQualityGiven)
        state.actions.append({QuickAction::ChangeQuality});
    if (!live && channel.type() != QLatin1String("series") &&
        !channel.id().startsWith(QLatin1String("coming_soon_")))
        state.actions.append({QuickAction::MarkWatched, state.isWatched, in.progressLoading});
    state.actions.append({QuickAction::MyLists, in.listsPanelOpen || !in.listsContaining.isEmpty()});
    if (!live && state.hasHistory)
        state.actions.append({QuickAction::RemoveFromHistory});
    if (state.canDismiss)
        state.actions.append({QuickAction::Dismiss, state.isDismissed});
    return state;
}

}  // namespace tavix
