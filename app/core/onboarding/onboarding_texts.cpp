#include "core/onboarding/onboarding_texts.h"

namespace tavix::onboarding_texts {

QString pinMustBeFourDigits() {
    //% "PIN must be exactly 4 digits"
    return qtTrId("onboarding_pin_four_digits");
}

QString pinsDoNotMatch() {
    //% "Passwords do not match"
    return qtTrId("onboarding_pins_mismatch");
}

QString sourceAlreadyExists() {
    //% "This source already exists on this account. You can link it to the profile directly instead of
    //recreating it."
    return qtTrId("onboarding_source_exists");
}

QString profileLimitReached() {
    //% "Profile limit reached. You cannot create more than 6 profiles."
    return qtTrId("onboarding_profile_limit");
}

QString unsupportedGuideFormat() {
    //% "Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't supported)."
    return qtTrId("onboarding_epg_unsupported");
}

QString noInternet() {
    //% "No internet connection."
    return qtTrId("onboarding_no_internet");
}

QString takingLonger() {
    //% "This is taking longer than expected. Check your connection or try again."
    return qtTrId("onboarding_taking_longer");
}

QString temporarilyUnavailable() {
    //% "Tavix is temporarily unavailable. We'll retry automatically."
    return qtTrId("onboarding_unavailable");
}

QString inMaintenance() {
    //% "Tavix is in maintenance. Please try again in a few minutes."
    return qtTrId("onboarding_maintenance");
}

QString tooManyAttempts() {
    //% "Too many attempts. Please wait a moment."
    return qtTrId("onboarding_too_many_attempts");
}

QString createFailed() {
    //% "Failed to create profile"
    return qtTrId("onboarding_create_failed");
}

QString retry() {
    //% "Retry"
    return qtTrId("onboarding_retry");
}

QString wizardTitle(int step) {
    //% "New profile · %1/3"
    return qtTrId("wizard_title").arg(step);
}

QString kidsAge(int age) {
    return QString::number(age) + QLatin1String(" ans");
}

QStringList allIds() {
    return {
        // Messages.
        QStringLiteral("onboarding_pin_four_digits"),
        QStringLiteral("onboarding_pins_mismatch"),
        QStringLiteral("onboarding_source_exists"),
        QStringLiteral("onboarding_profile_limit"),
        QStringLiteral("onboarding_epg_unsupported"),
        QStringLiteral("onboarding_no_internet"),
        QStringLiteral("onboarding_taking_longer"),
        QStringLiteral("onboarding_unavailable"),
        QStringLiteral("onboarding_maintenance"),
        QStringLiteral("onboarding_too_many_attempts"),
        QStringLiteral("onboarding_create_failed"),
        QStringLiteral("onboarding_retry"),
        QStringLiteral("wizard_title"),
        // The first-profile page.
        QStringLiteral("onboarding_add_profile"),
        QStringLiteral("onboarding_personalise"),
        QStringLiteral("onboarding_name"),
        QStringLiteral("onboarding_icon"),
        QStringLiteral("onboarding_profile_pin"),
        QStringLiteral("onboarding_profile_pin_line"),
        QStringLiteral("onboarding_pin"),
        QStringLiteral("onboarding_pin_hint"),
        QStringLiteral("onboarding_kids_profile"),
        QStringLiteral("onboarding_kids_line"),
        QStringLiteral("onboarding_get_started"),
        // The wizard.
        QStringLiteral("wizard_identity"),
        QStringLiteral("wizard_identity_line"),
        QStringLiteral("wizard_restrictions"),
        QStringLiteral("wizard_restrictions_line"),
        QStringLiteral("wizard_confirm"),
        QStringLiteral("wizard_source"),
        QStringLiteral("wizard_source_line"),
        QStringLiteral("wizard_existing_source"),
        QStringLiteral("wizard_existing_source_line"),
        QStringLiteral("wizard_new_source"),
        QStringLiteral("wizard_new_source_line"),
        QStringLiteral("wizard_no_source"),
        QStringLiteral("wizard_choose_source"),
        QStringLiteral("wizard_continue"),
        QStringLiteral("wizard_previous"),
        QStringLiteral("wizard_create_profile"),
        // The source form.
        QStringLiteral("source_form_name"),
        QStringLiteral("source_form_auto_sync"),
        QStringLiteral("source_form_auto_sync_line"),
        QStringLiteral("source_form_days"),
        QStringLiteral("source_form_days_help"),
        QStringLiteral("source_form_server"),
        QStringLiteral("source_form_username"),
        QStringLiteral("source_form_password"),
        QStringLiteral("source_form_epg"),
        QStringLiteral("source_form_epg_help"),
    };
}

}  // namespace tavix::onboarding_texts
