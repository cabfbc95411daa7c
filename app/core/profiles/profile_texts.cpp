#include "core/profiles/profile_texts.h"

#include <QCoreApplication>

namespace tavix::profile_texts {

QString selectProfile() {
    //% "Select Profile"
    return qtTrId("profiles_select");
}

QString loading() {
    //% "Loading..."
    return qtTrId("profiles_loading");
}

QString whosWatching() {
    //% "Who's watching?"
    return qtTrId("profiles_whos_watching");
}

QString addProfile() {
    //% "Add Profile"
    return qtTrId("profiles_add_profile");
}

QString manageProfiles() {
    //% "Manage profiles"
    return qtTrId("profiles_manage");
}

QString failedToLoadProfiles() {
    //% "Failed to load profiles"
    return qtTrId("profiles_load_failed");
}

QString startByCreating() {
    //% "Start by creating a profile to personalize your experience."
    return qtTrId("profiles_start_creating");
}

QString add() {
    //% "Add"
    return qtTrId("profiles_add");
}

QString kids() {
    //% "KIDS"
    return qtTrId("profiles_kids_badge");
}

QString enterPin() {
    //% "Enter PIN"
    return qtTrId("profiles_enter_pin");
}

QString pinLabel() {
    //% "PIN"
    return qtTrId("profiles_pin");
}

QString fourDigits() {
    //% "4 digits"
    return qtTrId("profiles_four_digits");
}

QString incorrectPin() {
    //% "Incorrect PIN"
    return qtTrId("profiles_incorrect_pin");
}

QString failedToUnlock() {
    //% "Failed to unlock profile"
    return qtTrId("profiles_unlock_failed");
}

QString quitTitle() {
    //% "Quit Tavix Player?"
    return qtTrId("profiles_quit_title");
}

QString quitText() {
    //% "Are you sure you want to quit the application?"
    return qtTrId("profiles_quit_text");
}

QString cancel() {
    //% "Cancel"
    return qtTrId("profiles_cancel");
}

QString confirm() {
    //% "Confirm"
    return qtTrId("profiles_confirm");
}

QString quit() {
    //% "Quit"
    return qtTrId("profiles_quit");
}

QString retry() {
    //% "Retry"
    return qtTrId("profiles_retry");
}

QString signOut() {
    //% "Sign out"
    return qtTrId("profiles_sign_out");
}

QString protectedByPin() {
    //% "Protected by PIN"
    return qtTrId("profiles_protected_by_pin");
}

QString kidsProfile() {
    //% "Kids profile"
    return qtTrId("profiles_kids_profile");
}

QString selectToManage() {
    //% "Select a profile to manage"
    return qtTrId("profiles_select_to_manage");
}

QString editProfile() {
    //% "Edit profile"
    return qtTrId("profiles_edit_profile");
}

QString moveUp() {
    //% "Move up"
    return qtTrId("profiles_move_up");
}

QString moveDown() {
    //% "Move down"
    return qtTrId("profiles_move_down");
}

QString deleteProfile() {
    //% "Delete Profile"
    return qtTrId("profiles_delete_profile");
}

QString deleteAction() {
    //% "Delete"
    return qtTrId("profiles_delete");
}

QString logOut() {
    //% "Log out"
    return qtTrId("profiles_log_out");
}

QString failedToReorder() {
    //% "Failed to reorder profiles"
    return qtTrId("profiles_reorder_failed");
}

QString failedToDelete() {
    //% "Failed to delete"
    return qtTrId("profiles_delete_failed");
}

QString failedToUpdate() {
    //% "Failed to update profile"
    return qtTrId("profiles_update_failed");
}

QString save() {
    //% "Save"
    return qtTrId("profiles_save");
}

QString name() {
    //% "Name"
    return qtTrId("profiles_name");
}

QString profilePin() {
    //% "Profile PIN"
    return qtTrId("profiles_profile_pin");
}

QString profilePinLine() {
    //% "Require a PIN when selecting this profile"
    return qtTrId("profiles_profile_pin_line");
}

QString icon() {
    //% "Icon"
    return qtTrId("profiles_icon");
}

QString kidsProfileLine() {
    //% "Show only kids-friendly content"
    return qtTrId("profiles_kids_profile_line");
}

QString enterPinFor(const QString& name) {
    //% "Enter the PIN for \"%1\""
    return qtTrId("profiles_enter_pin_for").arg(name);
}

QString tooManyAttempts(qint64 seconds) {
    //% "Too many attempts. Try again in %1 s."
    return qtTrId("profiles_too_many_attempts").arg(seconds);
}

QString parentPinFor(const QString& name) {
    //% "A parent's PIN is needed: enter the PIN for \"%1\""
    return qtTrId("profiles_parent_pin_for").arg(name);
}

QString deleteConfirm(const QString& name) {
    //% "Delete \"%1\"? This will remove all associated data."
    return qtTrId("profiles_delete_confirm").arg(name);
}

}  // namespace tavix::profile_texts
