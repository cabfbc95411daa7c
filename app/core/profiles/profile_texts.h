/*
 * Offers each text as a function that looks it up by translation id with qtTrId at the time of the
 * call, so the result follows the translators installed then. Functions with a parameter insert it
 * at the text's %1.
 */
#pragma once

#include <QString>

// The profile screens' texts in the display language.
namespace tavix::profile_texts {

QString selectProfile();
QString loading();
QString whosWatching();
QString addProfile();
QString manageProfiles();
QString failedToLoadProfiles();
QString startByCreating();
QString add();
QString kids();
QString enterPin();
QString enterPinFor(const QString& name);
QString pinLabel();
QString fourDigits();
QString incorrectPin();
QString failedToUnlock();
// The wait is given in seconds alone, without minutes: 90 reads "Try again in 90 s."
QString tooManyAttempts(qint64 seconds);
QString quitTitle();
QString quitText();
QString cancel();
QString confirm();
QString quit();
QString retry();
QString signOut();
QString parentPinFor(const QString& name);
QString protectedByPin();
QString kidsProfile();
QString selectToManage();
QString editProfile();
QString moveUp();
QString moveDown();
QString deleteProfile();
QString deleteConfirm(const QString& name);
QString deleteAction();
QString logOut();
QString failedToReorder();
QString failedToDelete();
QString failedToUpdate();
QString save();
QString name();
QString profilePin();
QString profilePinLine();
QString icon();
QString kidsProfileLine();

}  // namespace tavix::profile_texts
