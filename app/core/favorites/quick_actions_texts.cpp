/*
 * Turns quick actions, their state and a few numbers into translated text. Each function picks a
 * message id and lets `qtTrId` look it up at the time of the call, so the result follows the
 * translator installed then. Messages with a number need a place marker such as %1 in the
 * translation for `arg` to fill.
 */
#include "core/favorites/quick_actions_texts.h"

namespace tavix::quick_actions_texts {

// The label names what a press will do, so a title that is already a favourite gets the removal
// text.
QString label(QuickAction action, const QuickActionsState& state) {
    switch (action) {
        case QuickAction::Favorite:
            return qtTrId(state.isFavorite ? "quick_remove_favorite" : "quick_add_favorite");
        case QuickAction::Replay:
            return qtTrId("quick_replay");
        case QuickAction::ChangeQuality:
            return qtTrId("quick_change_quality");
        case QuickAction::MarkWatched:
            return qtTrId(state.isWatched ? "quick_mark_unwatched" : "quick_mark_watched");
        case QuickAction::MyLists:
            return qtTrId("quick_my_lists");
        case QuickAction::RemoveFromHistory:
            return qtTrId("quick_remove_history");
        case QuickAction::Dismiss:
            return qtTrId(state.isDismissed ? "quick_undo" : "quick_not_interested");
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new action lacks a text.
    return QString();
}

QString sublabel(QuickAction action, const Channel& channel, const QuickActionsState&, qsizetype listCount) {
    switch (action) {
        case QuickAction::Favorite:
            return qtTrId("quick_favorites");
        case QuickAction::Replay:
            return qtTrId("quick_replay_days").arg(channel.tvArchiveDuration());
        case QuickAction::ChangeQuality:
            return qtTrId("quick_qualities").arg(channel.qualityVariantCount());
        case QuickAction::MarkWatched:
            return qtTrId("quick_watched");
        case QuickAction::MyLists:
            // Zero lists gives an invitation to add the title; 3 gives the item count text for 3.
            return listCount == 0 ? qtTrId("quick_add_to_list") : items(listCount);
        case QuickAction::RemoveFromHistory:
            return qtTrId("quick_watch_history");
        case QuickAction::Dismiss:
            return qtTrId("quick_recommendations");
    }
    return QString();
}

// 0.456 is shown as 46.
QString percentWatched(double ratio) {
    return qtTrId("quick_percent_watched").arg(watchedPercent(ratio));
}

QString typePill(const QString& type) {
    if (type == QLatin1String("live"))
        return qtTrId("quick_type_live");
    if (type == QLatin1String("series"))
        return qtTrId("quick_type_series");
    // Any type other than live or series ends up here, including an empty or unknown one.
    return qtTrId("quick_type_movies");
}

QString items(qint64 count) {
    return qtTrId("quick_items").arg(count);
}

}  // namespace tavix::quick_actions_texts
