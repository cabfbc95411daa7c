/*
 * Gives the sign-in code its translated messages, each looked up by a fixed id when called, so the
 * result follows the translation installed at that moment. The texts in the special comments are
 * the source wording that Qt's translation tools extract for the id below them; they are not
 * compiled in. When no translation has the id, qtTrId returns the id itself. The list at the end
 * repeats these ids beside those of the page labels and is kept in step by hand.
 */
#include "core/signin/signin_texts.h"

#include <QStringList>

namespace tavix::signin_texts {

QString invalidEmail() {
    //% "Please enter a valid email address"
    return qtTrId("signin_invalid_email");
}

// The number is part of the sentence and not a parameter, so another minimum length needs new
// wording in each language.
QString shortPassword() {
    //% "Password must be at least 8 characters"
    return qtTrId("signin_short_password");
}

QString passwordMismatch() {
    //% "Passwords do not match"
    return qtTrId("signin_password_mismatch");
}

QString serversTrouble() {
    //% "Our servers are having trouble. Please try again in a few minutes."
    return qtTrId("signin_servers_trouble");
}

QString followIncident() {
    //% "Follow the incident on Discord"
    return qtTrId("signin_follow_incident");
}

QString weakPassword() {
    //% "Weak password"
    return qtTrId("signin_strength_weak");
}

QString mediumPassword() {
    //% "Medium password"
    return qtTrId("signin_strength_medium");
}

QString strongPassword() {
    //% "Strong password"
    return qtTrId("signin_strength_strong");
}

// Stands in on the TV page when a code request fails without a readable message from the backend,
// or succeeds without a code.
QString codeFailed() {
    //% "Failed to generate code"
    return qtTrId("signin_tv_code_failed");
}

QString linkSucceeded() {
    //% "TV linked successfully!"
    return qtTrId("signin_link_success");
}

QString codeNotFound() {
    //% "Code not found or expired"
    return qtTrId("signin_link_not_found");
}

QString linkFailed() {
    //% "Failed to link TV"
    return qtTrId("signin_link_failed");
}

// An id added above or in a page must be added here too: nothing ties the list to the calls, and a
// check built on it would pass over an id it lacks.
QStringList allIds() {
    return {
        QStringLiteral("signin_title_login"),
        QStringLiteral("signin_title_register"),
        QStringLiteral("signin_email_hint"),
        QStringLiteral("signin_password_hint"),
        QStringLiteral("signin_confirm_hint"),
        QStringLiteral("signin_log_in"),
        QStringLiteral("signin_create_account"),
        QStringLiteral("signin_prompt_login"),
        QStringLiteral("signin_prompt_register"),
        QStringLiteral("signin_invalid_email"),
        QStringLiteral("signin_short_password"),
        QStringLiteral("signin_password_mismatch"),
        QStringLiteral("signin_servers_trouble"),
        QStringLiteral("signin_follow_incident"),
        QStringLiteral("signin_strength_weak"),
        QStringLiteral("signin_strength_medium"),
        QStringLiteral("signin_strength_strong"),
        QStringLiteral("signin_tv_title"),
        QStringLiteral("signin_tv_loading"),
        QStringLiteral("signin_tv_instruction"),
        QStringLiteral("signin_tv_waiting"),
        QStringLiteral("signin_tv_expired"),
        QStringLiteral("signin_tv_new_code"),
        QStringLiteral("signin_tv_code_failed"),
        QStringLiteral("signin_tv_or"),
        QStringLiteral("signin_tv_email_button"),
        QStringLiteral("signin_link_title"),
        QStringLiteral("signin_link_heading"),
        QStringLiteral("signin_link_instruction"),
        QStringLiteral("signin_link_confirm"),
        QStringLiteral("signin_link_success"),
        QStringLiteral("signin_link_not_found"),
        QStringLiteral("signin_link_failed"),
        QStringLiteral("signin_link_ask_title"),
        QStringLiteral("signin_link_ask_body"),
        QStringLiteral("signin_link_ask_accept"),
        QStringLiteral("signin_link_ask_cancel"),
    };
}

}  // namespace tavix::signin_texts
