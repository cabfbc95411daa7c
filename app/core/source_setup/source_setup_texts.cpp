/*
 * Maps each message of the source setup, boot-sync and sync progress views to its id in the
 * localisation tables, so callers never spell an id. A caller first gets its tables from
 * localizationsFor() and then passes them to the getters, which keep no state. bootSyncPhase() and
 * stepLabel() also choose among several ids by a value. allIds() repeats the ids by hand, together
 * with those that only QML uses.
 */
#include "core/source_setup/source_setup_texts.h"

namespace tavix::source_setup_texts {

AppLocalizations localizationsFor(const QString& language) {
    // No language is an expected case and goes straight to English, without the detour through an
    // exception.
    if (language.isEmpty())
        return AppLocalizations::lookup(QStringLiteral("en"));
    // Only an unsupported language is turned into English; an exception of another type goes on to
    // the caller.
    try {
        return AppLocalizations::lookup(language);
    } catch (const UnsupportedLocaleError&) {
        // This lookup is outside the try block, so the English tables must exist: an exception
        // from here reaches the caller.
        return AppLocalizations::lookup(QStringLiteral("en"));
    }
}

QString allLinked(const AppLocalizations& texts) {
    return texts.text("source_setup_all_linked");
}

QString linked(const AppLocalizations& texts) {
    return texts.text("source_setup_linked");
}

// Only the leading part of a failure message; the caller has to add the details.
QString failedPrefix(const AppLocalizations& texts) {
    return texts.text("source_setup_failed_prefix");
}

QString verifying(const AppLocalizations& texts) {
    return texts.text("source_setup_verifying");
}

QString creating(const AppLocalizations& texts) {
    return texts.text("source_setup_creating");
}

QString nameRequired(const AppLocalizations& texts) {
    return texts.text("source_setup_name_required");
}

QString fieldsRequired(const AppLocalizations& texts) {
    return texts.text("source_setup_fields_required");
}

QString urlRequired(const AppLocalizations& texts) {
    return texts.text("source_setup_url_required");
}

// Text that is no whole number and a number outside the limits have separate messages; the second
// one is daysOutOfRange().
QString daysNotInteger(const AppLocalizations& texts) {
    return texts.text("source_setup_days_not_integer");
}

// The id ends in "days_range", so a search for the getter's name does not find it.
QString daysOutOfRange(const AppLocalizations& texts) {
    return texts.text("source_setup_days_range");
}

QString invalidUrl(const AppLocalizations& texts) {
    return texts.text("source_setup_invalid_url");
}

QString unsupportedEpg(const AppLocalizations& texts) {
    return texts.text("source_setup_unsupported_epg");
}

QString alreadyExists(const AppLocalizations& texts) {
    return texts.text("source_setup_already_exists");
}

QString httpNotice(const AppLocalizations& texts) {
    return texts.text("source_setup_http_notice");
}

QString httpQuestion(const AppLocalizations& texts) {
    return texts.text("source_setup_http_question");
}

QString bootSyncTitle(const AppLocalizations& texts) {
    return texts.text("boot_sync_title");
}

QString bootSyncExplanation(const AppLocalizations& texts) {
    return texts.text("boot_sync_explanation");
}

QString bootSyncCancel(const AppLocalizations& texts) {
    return texts.text("boot_sync_cancel");
}

QString bootSyncSourceWord(const AppLocalizations& texts) {
    return texts.text("boot_sync_source_word");
}

QString recapTitle(const AppLocalizations& texts) {
    return texts.text("boot_sync_recap_title");
}

QString recapBody(const AppLocalizations& texts) {
    return texts.text("boot_sync_recap_body");
}

// The id has no "recap" in it, unlike those of the title and body above.
QString recapContinue(const AppLocalizations& texts) {
    return texts.text("boot_sync_continue");
}

QString rowSuccess(const AppLocalizations& texts) {
    return texts.text("boot_sync_row_success");
}

QString rowError(const AppLocalizations& texts) {
    return texts.text("boot_sync_row_error");
}

QString rowTimeout(const AppLocalizations& texts) {
    return texts.text("boot_sync_row_timeout");
}

// SyncProgressModel::stepLine() puts the number directly behind this word, so a space between them
// has to be part of the translated text.
QString stepWord(const AppLocalizations& texts) {
    return texts.text("sync_progress_step_word");
}

// Several phases can share one label, and the comparison is exact, including upper and lower case.
// SyncProgressModel::stepOf() sorts phases by a list of its own, so a new phase may need an entry
// in both places.
QString bootSyncPhase(const AppLocalizations& texts, const QString& phase) {
    if (phase == QLatin1String("connecting"))
        return texts.text("boot_sync_phase_connecting");
    // Two phase names lead to one label: "fetching" and "downloading" read the same to the user.
    if (phase == QLatin1String("fetching") || phase == QLatin1String("downloading"))
        return texts.text("boot_sync_phase_downloading");
    if (phase == QLatin1String("parsing"))
        return texts.text("boot_sync_phase_parsing");
    if (phase == QLatin1String("storing") || phase == QLatin1String("storing_live"))
        return texts.text("boot_sync_phase_storing");
    if (phase == QLatin1String("matching"))
        return texts.text("boot_sync_phase_matching");
    // The label's id does not follow the phase name here: this phase is shown with the text about
    // recommendations.
    if (phase == QLatin1String("pushing_user_catalog"))
        return texts.text("boot_sync_phase_recommendations");
    if (phase == QLatin1String("epg_sync") || phase == QLatin1String("fetching_epg"))
        return texts.text("boot_sync_phase_guide");
    // A phase without an entry above appears under its raw, untranslated name, for example
    // "cleanup"; an empty phase stays empty.
    return phase;
}

QString recapBodyWithoutLocalisation() {
    // The escape in the literal becomes the UTF-8 bytes of a dash, which is why the text is read
    // with fromUtf8(). It takes no tables and has no id, so it is always English and does not
    // appear in allIds().
    return QString::fromUtf8(
        "You can continue to the app \u2014 failed sources will keep their previous data.");
}

QString stepLabel(const AppLocalizations& texts, int step) {
    // Step 1 has no case of its own: 1, 0 and 5 all reach the default, in line with stepOf(),
    // which also falls back to step 1.
    switch (step) {
        case 2:
            return texts.text("sync_progress_step_2");
        case 3:
            return texts.text("sync_progress_step_3");
        case 4:
            return texts.text("sync_progress_step_4");
        default:
            return texts.text("sync_progress_step_1");
    }
}

QStringList allIds() {
    // Kept by hand: a message added above needs its id here too, or a check that walks this list
    // will not notice a language that lacks it. Ids such as "source_setup_title" have no getter,
    // because only the QML pages use them. The variants chosen by bootSyncPhase() and stepLabel()
    // are listed one by one.
    return {
        QStringLiteral("source_setup_title"),
        QStringLiteral("source_setup_new"),
        QStringLiteral("source_setup_existing"),
        QStringLiteral("source_setup_all_linked"),
        QStringLiteral("source_setup_linked"),
        QStringLiteral("source_setup_failed_prefix"),
        QStringLiteral("source_setup_name"),
        QStringLiteral("source_setup_auto_sync"),
        QStringLiteral("source_setup_auto_sync_subtitle"),
        QStringLiteral("source_setup_days"),
        QStringLiteral("source_setup_days_help"),
        QStringLiteral("source_setup_server"),
        QStringLiteral("source_setup_server_hint"),
        QStringLiteral("source_setup_username"),
        QStringLiteral("source_setup_password"),
        QStringLiteral("source_setup_m3u_hint"),
        QStringLiteral("source_setup_epg"),
        QStringLiteral("source_setup_epg_help"),
        QStringLiteral("source_setup_submit"),
        QStringLiteral("source_setup_verifying"),
        QStringLiteral("source_setup_creating"),
        QStringLiteral("source_setup_loading_subtitle"),
        QStringLiteral("source_setup_name_required"),
        QStringLiteral("source_setup_fields_required"),
        QStringLiteral("source_setup_url_required"),
        QStringLiteral("source_setup_days_not_integer"),
        QStringLiteral("source_setup_days_range"),
        QStringLiteral("source_setup_invalid_url"),
        QStringLiteral("source_setup_unsupported_epg"),
        QStringLiteral("source_setup_already_exists"),
        QStringLiteral("source_setup_http_notice"),
        QStringLiteral("source_setup_http_question"),
        QStringLiteral("source_setup_http_accept"),
        QStringLiteral("source_setup_http_decline"),
        QStringLiteral("boot_sync_title"),
        QStringLiteral("boot_sync_explanation"),
        QStringLiteral("boot_sync_cancel"),
        QStringLiteral("boot_sync_source_word"),
        QStringLiteral("boot_sync_phase_connecting"),
        QStringLiteral("boot_sync_phase_downloading"),
        QStringLiteral("boot_sync_phase_parsing"),
        QStringLiteral("boot_sync_phase_storing"),
        QStringLiteral("boot_sync_phase_matching"),
        QStringLiteral("boot_sync_phase_recommendations"),
        QStringLiteral("boot_sync_phase_guide"),
        QStringLiteral("boot_sync_recap_title"),
        QStringLiteral("boot_sync_recap_body"),
        QStringLiteral("boot_sync_continue"),
        QStringLiteral("boot_sync_row_success"),
        QStringLiteral("boot_sync_row_error"),
        QStringLiteral("boot_sync_row_timeout"),
        QStringLiteral("sync_progress_step_word"),
        QStringLiteral("sync_progress_step_1"),
        QStringLiteral("sync_progress_step_2"),
        QStringLiteral("sync_progress_step_3"),
        QStringLiteral("sync_progress_step_4"),
    };
}

}  // namespace tavix::source_setup_texts
