#pragma once

#include <QString>
#include <optional>

namespace tavix {

// The disclaimer flag as the gate sees it.
enum class DisclaimerGate { Loading, Accepted, NotAccepted };

// What the redirect rules read at the moment they run.
struct RedirectContext {
    DisclaimerGate disclaimer = DisclaimerGate::Loading;
    // Only an authenticated account counts.
    bool signedIn = false;
    // The has-sources answer, or the start-up hint while there is none (a
    // hint never stored counts as true).
    bool hasSources = true;
    // A default profile exists that may be entered without asking: the
    // snapshot has a default profile id and that profile is not known to be
    // PIN-protected (unless its PIN was given in this run).
    bool canEnterDefaultProfile = false;
    // The secure store has not yet said whether tokens are stored: the
    // sign-in rules wait, like the disclaimer gate while its flag loads.
    bool accountChecking = false;
};

// What the first location is computed from.
struct StartupRouteSnapshot {
    bool hasTokens = false;
    std::optional<bool> hasSourcesHint;
    // As RedirectContext::canEnterDefaultProfile.
    bool canEnterDefaultProfile = false;
    // False while the secure store has not answered; hasTokens means nothing then.
    bool tokensKnown = true;
};

// The app's own link scheme.
inline constexpr auto kAppScheme = "tavix://";

// "tavix://host/path/?query" as "/host/path?query" (one trailing "/" of the
// path dropped, the query kept as it came); none for any other address.
std::optional<QString> rewriteAppSchemeAddress(const QString& address);

// The location before any redirect: sign-in without tokens, onboarding when
// the account is known to have no source, profile choice without a default
// profile to enter, else home. While the secure store is silent the page of a
// stored session is taken (it shows its loading state until the token comes);
// the rules move on once the answer is known.
QString initialLocation(const StartupRouteSnapshot& snapshot);

// The location the rules send `address` to, or none when it may be shown.
// Rules in order: app-scheme links, "/", the disclaimer gate, the sign-in gate
// (shared-list links exempt), leaving the sign-in pages, the profile page.
std::optional<QString> redirectFor(const QString& address, const RedirectContext& context);

}  // namespace tavix
