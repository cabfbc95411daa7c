/*
 * Turns the detail page's play, watched and download texts into display strings by looking up keys
 * in an AppLocalizations and filling in their arguments. A caller gets the texts of its language
 * from localizationsFor() once and passes them to the other functions, which keep no state.
 */
#include "core/detail/detail_play_texts.h"

namespace tavix::detail_play_texts {

namespace {
// The width is a minimum: 5 becomes "05", while 112 stays "112".
QString pad2(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
}  // namespace

AppLocalizations localizationsFor(const QString& language) {
    try {
        return AppLocalizations::lookup(language.isEmpty() ? QStringLiteral("en") : language);
    } catch (const UnsupportedLocaleError&) {
        // Only an unsupported language falls back to English; other exceptions reach the caller.
        return AppLocalizations::lookup(QStringLiteral("en"));
    }
}

QString play(const AppLocalizations& texts) {
    return texts.text("detail_play_play");
}
QString markAsWatched(const AppLocalizations& texts) {
    return texts.text("detail_mark_as_watched");
}
QString markAsUnwatched(const AppLocalizations& texts) {
    return texts.text("detail_mark_as_unwatched");
}

QString markResult(const AppLocalizations& texts, bool wasWatched, bool succeeded) {
    // wasWatched is the state before the press, so true picks the texts about unmarking.
    if (succeeded)
        return texts.text(wasWatched ? "detail_marked_unwatched" : "detail_marked_watched");
    return texts.text(wasWatched ? "detail_mark_unwatched_failed" : "detail_mark_watched_failed");
}

QString markPreviousTitle(const AppLocalizations& texts) {
    return texts.text("detail_mark_previous_title");
}
QString markPreviousQuestion(const AppLocalizations& texts, qint64 season, qint64 episode) {
    return texts.text("detail_mark_previous_question").arg(pad2(season), pad2(episode));
}
QString onlyThisEpisode(const AppLocalizations& texts) {
    return texts.text("detail_only_this_episode");
}
QString markAllWatched(const AppLocalizations& texts) {
    return texts.text("detail_mark_all_watched");
}
QString episodeCount(const AppLocalizations& texts, qint64 count) {
    return texts.countText("detail_episode_count_one", "detail_episode_count_other", count);
}
QString episodeHeading(const AppLocalizations& texts, qint64 episode, const QString& title) {
    // Both arguments go in with one arg() call, so a title that itself contains "%1" is left as it
    // is.
    return texts.text("detail_episode_heading").arg(QString::number(episode), title);
}
QString download(const AppLocalizations& texts) {
    return texts.text("detail_download");
}
QString episodesFailed(const AppLocalizations& texts, const QString& reason) {
    return texts.text("detail_episodes_failed").arg(reason);
}

}  // namespace tavix::detail_play_texts
