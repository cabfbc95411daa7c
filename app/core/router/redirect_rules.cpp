/*
 * Decides where an address leads before a page is built for it. redirectFor answers one step at a
 * time, and Router::resolve feeds each answer back in until none comes, so one rule may name a
 * page that another rule then moves on from. The order of its checks matters, since the first one
 * that applies ends the step.
 */
#include "core/router/redirect_rules.h"

#include "core/router/route_address.h"
#include "core/router/route_table.h"

namespace tavix {

namespace {

const QString kLogin = QStringLiteral("/login");
const QString kTvLogin = QStringLiteral("/tv-login");
const QString kDisclaimer = QStringLiteral("/disclaimer");
const QString kProfiles = QStringLiteral("/profiles");
const QString kOnboarding = QStringLiteral("/onboarding");
const QString kHome = QStringLiteral("/home");

}  // namespace

std::optional<QString> rewriteAppSchemeAddress(const QString& address) {
    const QLatin1String scheme(kAppScheme);
    if (!address.startsWith(scheme))
        return std::nullopt;
    // The fragment goes first, so a "?" inside it is not taken for the start of the query.
    QString rest = address.mid(scheme.size()).section(QLatin1Char('#'), 0, 0);
    QString query;
    if (const qsizetype mark = rest.indexOf(QLatin1Char('?')); mark >= 0) {
        query = rest.mid(mark + 1);
        rest.truncate(mark);
    }
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    QString authority = slash >= 0 ? rest.left(slash) : rest;
    QString path = slash >= 0 ? rest.mid(slash) : QString();
    // The host alone: no user part, no port; host names compare without case.
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0)
        authority = authority.mid(at + 1);
    if (const qsizetype colon = authority.indexOf(QLatin1Char(':')); colon >= 0)
        authority.truncate(colon);
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    QString target = QLatin1Char('/') + authority.toLower() + path;
    if (!query.isEmpty())
        target += QLatin1Char('?') + query;
    return target;
}

QString initialLocation(const StartupRouteSnapshot& snapshot) {
    if (snapshot.tokensKnown && !snapshot.hasTokens)
        return kLogin;
    // True only for a stored "no sources"; an empty hint does not equal false and falls through.
    if (snapshot.hasSourcesHint == false)
        return kOnboarding;
    if (!snapshot.canEnterDefaultProfile)
        return kProfiles;
    return kHome;
}

std::optional<QString> redirectFor(const QString& address, const RedirectContext& context) {
    if (auto rewritten = rewriteAppSchemeAddress(address))
        return rewritten;

    const RouteAddress parsed(address);
    if (parsed.path() == QLatin1String("/"))
        return kHome;

    // The matched location: the path of a known route, none otherwise.
    const QString matched = matchRoute(parsed.path()) ? parsed.path() : QString();

    // No verdict yet: the address stays as it is until the rules run again, as in Router::refresh.
    if (context.disclaimer == DisclaimerGate::Loading)
        return std::nullopt;
    const bool accepted = context.disclaimer == DisclaimerGate::Accepted;
    if (!accepted && matched != kDisclaimer)
        return kDisclaimer;
    // A signed-in user passes through here too; the next step leads on from the sign-in page.
    if (accepted && matched == kDisclaimer)
        return kLogin;
    if (context.accountChecking)
        return std::nullopt;

    // An unknown path has left matched empty, so without an account it also ends at sign-in rather
    // than on the not-found page.
    if (!context.signedIn) {
        const bool open = matched == kLogin || matched == kTvLogin || matched == kDisclaimer ||
                          matched.startsWith(QLatin1String("/l/"));
        return open ? std::nullopt : std::optional<QString>(kLogin);
    }

    if (matched == kLogin || matched == kTvLogin) {
        if (!context.hasSources)
            return kOnboarding;
        return context.canEnterDefaultProfile ? kHome : kProfiles;
    }

    if (matched == kProfiles) {
        if (!context.hasSources)
            return kOnboarding;
        // "/profiles?manual=1" keeps the choice open, while plain "/profiles" skips to home when
        // the default profile can be entered.
        if (parsed.queryValue(QStringLiteral("manual")) != QStringLiteral("1") &&
            context.canEnterDefaultProfile)
            return kHome;
    }
    return std::nullopt;
}

}  // namespace tavix
