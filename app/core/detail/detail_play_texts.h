#pragma once

#include <QString>

#include "core/l10n/app_localizations.h"

namespace tavix::detail_play_texts {

// The texts of a display language; English for an unknown one.
AppLocalizations localizationsFor(const QString& language);

QString play(const AppLocalizations& texts);
QString markAsWatched(const AppLocalizations& texts);
QString markAsUnwatched(const AppLocalizations& texts);
// The snack bar after the mark-watched entry, by what the title was before.
QString markResult(const AppLocalizations& texts, bool wasWatched, bool succeeded);
QString markPreviousTitle(const AppLocalizations& texts);
// "… before S02E05 as watched?" (each language names the episode its way).
QString markPreviousQuestion(const AppLocalizations& texts, qint64 season, qint64 episode);
QString onlyThisEpisode(const AppLocalizations& texts);
QString markAllWatched(const AppLocalizations& texts);
// "1 episode", "12 episodes" by the language's plural rules.
QString episodeCount(const AppLocalizations& texts, qint64 count);
// "E3 - Title" ("B3 - …" in Turkish).
QString episodeHeading(const AppLocalizations& texts, qint64 episode, const QString& title);
QString download(const AppLocalizations& texts);
QString episodesFailed(const AppLocalizations& texts, const QString& reason);

}  // namespace tavix::detail_play_texts
