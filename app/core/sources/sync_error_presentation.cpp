/*
 * Chooses a translated title and body by comparing the source's error code with a fixed list,
 * returning at the first match. A missing code and one outside the list both end at the last
 * return, so the caller gets a presentation either way.
 */
#include "core/sources/sync_error_presentation.h"

namespace tavix {

SyncErrorPresentation describeSyncError(const Source& source, const AppLocalizations& texts) {
    // An absent code becomes a null text that equals none of the codes below, so it needs no
    // branch of its own.
    const QString code = source.syncErrorCode().value_or(QString());
    // The server-side body also covers codes this build does not know.
    const QString serverBody = texts.text("sources_sync_error_body_backend_internal");
    // A new code needs a branch in this chain plus a title and a body key in the texts; until then
    // it gets the generic wording.
    if (code == QLatin1String("provider_unauthorized"))
        return {texts.text("sources_sync_error_title_provider_unauthorized"),
                texts.text("sources_sync_error_body_provider_unauthorized")};
    if (code == QLatin1String("provider_not_found"))
        return {texts.text("sources_sync_error_title_provider_not_found"),
                texts.text("sources_sync_error_body_provider_not_found")};
    if (code == QLatin1String("parse_failed"))
        return {texts.text("sources_sync_error_title_parse_failed"),
                texts.text("sources_sync_error_body_parse_failed")};
    if (code == QLatin1String("provider_unreachable"))
        return {texts.text("sources_sync_error_title_provider_unreachable"),
                texts.text("sources_sync_error_body_provider_unreachable")};
    if (code == QLatin1String("provider_rate_limited"))
        return {texts.text("sources_sync_error_title_provider_rate_limited"),
                texts.text("sources_sync_error_body_provider_rate_limited")};
    if (code == QLatin1String("provider_proxy_required"))
        return {texts.text("sources_sync_error_title_provider_proxy_required"),
                texts.text("sources_sync_error_body_provider_proxy_required")};
    if (code == QLatin1String("provider_blocked"))
        return {texts.text("sources_sync_error_title_provider_blocked"),
                texts.text("sources_sync_error_body_provider_blocked")};
    // Shares its body with the fallback and differs only in the title, so rewording that text
    // changes both.
    if (code == QLatin1String("backend_internal"))
        return {texts.text("sources_sync_error_title_backend_internal"), serverBody};
    // For example, an unlisted "provider_timeout" gets the generic title with the server-side
    // body.
    return {texts.text("sources_sync_error_title_generic"), serverBody};
}

}  // namespace tavix
