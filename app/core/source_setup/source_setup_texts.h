#pragma once

#include <QString>
#include <QStringList>

#include "core/l10n/app_localizations.h"

namespace tavix::source_setup_texts {

// The texts of `language` ("en", "fr", …); English when it is empty (no
// localisation installed) or not one of the app's languages.
AppLocalizations localizationsFor(const QString& language);

// The messages of the add-source page, its form, the boot-sync gate and the
// sync progress view, in the language of `texts`. Labels that only the QML
// pages show are looked up there by id.

QString allLinked(const AppLocalizations& texts);
QString linked(const AppLocalizations& texts);
QString failedPrefix(const AppLocalizations& texts);

QString verifying(const AppLocalizations& texts);
QString creating(const AppLocalizations& texts);
QString nameRequired(const AppLocalizations& texts);
QString fieldsRequired(const AppLocalizations& texts);
QString urlRequired(const AppLocalizations& texts);
QString daysNotInteger(const AppLocalizations& texts);
QString daysOutOfRange(const AppLocalizations& texts);
QString invalidUrl(const AppLocalizations& texts);
QString unsupportedEpg(const AppLocalizations& texts);
QString alreadyExists(const AppLocalizations& texts);
QString httpNotice(const AppLocalizations& texts);
QString httpQuestion(const AppLocalizations& texts);

QString bootSyncTitle(const AppLocalizations& texts);
QString bootSyncExplanation(const AppLocalizations& texts);
QString bootSyncCancel(const AppLocalizations& texts);
QString bootSyncSourceWord(const AppLocalizations& texts);
// The phase label of the progress page; an unknown phase is shown as it is.
QString bootSyncPhase(const AppLocalizations& texts, const QString& phase);
QString recapTitle(const AppLocalizations& texts);
QString recapBody(const AppLocalizations& texts);
// The recap body when no localisation is installed.
QString recapBodyWithoutLocalisation();
QString recapContinue(const AppLocalizations& texts);
QString rowSuccess(const AppLocalizations& texts);
QString rowError(const AppLocalizations& texts);
QString rowTimeout(const AppLocalizations& texts);

QString stepWord(const AppLocalizations& texts);
// Steps 1 to 4; any other number reads as step 1.
QString stepLabel(const AppLocalizations& texts, int step);

// Every message id above and of the QML labels (for checks that each
// language has them all).
QStringList allIds();

}  // namespace tavix::source_setup_texts
