/*
 * Checks which page the app opens on and where a requested address ends up. The first page follows
 * from a snapshot taken at startup; later addresses pass through rules that depend on the
 * disclaimer, the sign-in, the sources and the default profile. App-scheme links are first turned
 * into ordinary routes, so the same rules then apply to them. The big table runs the rules through
 * the router until an address settles, while the last test looks at single steps.
 */
#include <gtest/gtest.h>

#include "core/router/redirect_rules.h"
#include "core/router/router.h"

namespace tavix {
namespace {

using D = DisclaimerGate;

TEST(InitialLocation, FollowsTheStartupSnapshotInOrder) {
    struct Case {
        const char* name;
        // Members in order: tokens found, the stored hint, a default profile, and whether the
        // secure store has answered. Rows with three values leave the last to its default, which
        // counts as answered.
        StartupRouteSnapshot snapshot;
        const char* expected;
    };
    // Missing tokens lead to /login only once the store has answered: {false, true, true} gives
    // /login, but the same row with a final false gives /home. Next a hint stored as false leads
    // to /onboarding, even with a default profile. A hint never stored acts like true, and the
    // default profile then decides between /home and /profiles.
    const std::vector<Case> cases = {
        {"no tokens wins over everything", {false, false, false}, "/login"},
        {"no tokens with a default profile", {false, true, true}, "/login"},
        {"hint stored as false", {true, false, true}, "/onboarding"},
        {"hint never stored, no default", {true, std::nullopt, false}, "/profiles"},
        {"hint true, no default", {true, true, false}, "/profiles"},
        {"hint never stored, default", {true, std::nullopt, true}, "/home"},
        {"hint true, default", {true, true, true}, "/home"},
        // The secure store not answered yet: the page of a stored session.
        {"tokens unknown, default", {false, true, true, false}, "/home"},
        {"tokens unknown, no default", {false, std::nullopt, false, false}, "/profiles"},
        {"tokens unknown, hint false", {false, false, true, false}, "/onboarding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(initialLocation(c.snapshot), QString::fromLatin1(c.expected));
    }
}

TEST(AppSchemeLinks, RewriteToTheRouteOfHostPathAndQuery) {
    struct Case {
        const char* address;
        // No value means the address is not an app-scheme link and is to be used as it stands.
        // This differs from a link that rewrites to the same route.
        std::optional<QString> expected;
    };
    const std::vector<Case> cases = {
        {"tavix://home", QStringLiteral("/home")},
        {"tavix://home/", QStringLiteral("/home")},
        {"tavix://channel/42/", QStringLiteral("/channel/42")},
        {"tavix://channel/42", QStringLiteral("/channel/42")},
        // Only one trailing slash goes.
        {"tavix://channel/42//", QStringLiteral("/channel/42/")},
        {"tavix://link-device?code=AB12", QStringLiteral("/link-device?code=AB12")},
        {"tavix://link-device/?code=AB12&x=%26", QStringLiteral("/link-device?code=AB12&x=%26")},
        {"tavix://detail/movie/603", QStringLiteral("/detail/movie/603")},
        {"tavix://Home", QStringLiteral("/home")},
        {"tavix://home?", QStringLiteral("/home")},
        {"tavix://home#top", QStringLiteral("/home")},
        {"tavix://user@l:99/tok", QStringLiteral("/l/tok")},
        {"/home", std::nullopt},
        {"https://tavix.app/home", std::nullopt},
        {"TAVIX://home", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(rewriteAppSchemeAddress(QString::fromLatin1(c.address)), c.expected);
    }
}

// Where an address ends once the rules ran to the end, as the router applies
// them to every navigation.
TEST(RedirectRules, TableOfStatesAndAddresses) {
    struct Case {
        const char* name;
        RedirectContext context;
        const char* address;
        const char* expected;
    };
    // disclaimer, signed in, has sources, can enter the default profile
    const RedirectContext loading{D::Loading, false, true, false};
    // Can enter the default profile but has not accepted the disclaimer, so rows using it show
    // that the disclaimer outranks everything after it.
    const RedirectContext notAccepted{D::NotAccepted, false, true, true};
    const RedirectContext signedOut{D::Accepted, false, true, true};
    const RedirectContext ready{D::Accepted, true, true, true};
    const RedirectContext noDefault{D::Accepted, true, true, false};
    const RedirectContext noSources{D::Accepted, true, false, true};
    // The fifth value marks an account still being checked. It is not signed in yet, but it must
    // not be sent to /login like signedOut, or a stored session would flash the sign-in page.
    const RedirectContext checking{D::Accepted, false, true, true, true};
    const RedirectContext checkingNotAccepted{D::NotAccepted, false, true, true, true};
    const std::vector<Case> cases = {
        {"root goes home even while loading", loading, "/", "/home"},
        {"loading flag lets pages through", loading, "/settings", "/settings"},
        {"loading flag still rewrites links", loading, "tavix://search", "/search"},
        {"disclaimer first", notAccepted, "/login", "/disclaimer"},
        {"disclaimer before a shared list", notAccepted, "/l/abc", "/disclaimer"},
        {"disclaimer before an unknown page", notAccepted, "/nowhere", "/disclaimer"},
        {"disclaimer page stays", notAccepted, "/disclaimer", "/disclaimer"},
        {"accepted disclaimer leads to sign-in", signedOut, "/disclaimer", "/login"},
        {"accepted disclaimer, signed in", ready, "/disclaimer", "/home"},
        {"signed out home", signedOut, "/home", "/login"},
        {"signed out unknown page", signedOut, "/nowhere", "/login"},
        {"signed out device link", signedOut, "/link-device?code=1", "/login"},
        {"signed out TV sign-in stays", signedOut, "/tv-login", "/tv-login"},
        {"signed out shared list stays", signedOut, "/l/tok123", "/l/tok123"},
        {"signed out list page is not shared", signedOut, "/lists/4", "/login"},
        {"signed out app-scheme shared list", signedOut, "tavix://l/tok/", "/l/tok"},
        {"sign-in page, sources and default", ready, "/login", "/home"},
        {"TV sign-in page, sources and default", ready, "/tv-login", "/home"},
        {"sign-in page without sources", noSources, "/login", "/onboarding"},
        {"sign-in page without default", noDefault, "/login", "/profiles"},
        {"profiles with a default", ready, "/profiles", "/home"},
        {"profiles manual=1 stays", ready, "/profiles?manual=1", "/profiles?manual=1"},
        {"profiles manual=0 goes home", ready, "/profiles?manual=0", "/home"},
        {"profiles without default stays", noDefault, "/profiles", "/profiles"},
        {"profiles without sources", noSources, "/profiles?manual=1", "/onboarding"},
        {"signed in content page stays", ready, "/channel/7", "/channel/7"},
        {"signed in unknown page is not found", ready, "/nowhere", "/nowhere"},
        {"onboarding without sources stays", noSources, "/onboarding", "/onboarding"},
        {"app-scheme detail link", ready, "tavix://detail/movie/603", "/detail/movie/603"},
        {"app-scheme home", ready, "tavix://home", "/home"},
        {"app-scheme sign-in, then the sign-in rules", ready, "tavix://login", "/home"},
        {"account being checked: home waits", checking, "/home", "/home"},
        {"account being checked: sign-in page waits", checking, "/login", "/login"},
        {"account being checked: profiles wait", checking, "/profiles", "/profiles"},
        {"account being checked: the disclaimer still first", checkingNotAccepted, "/home", "/disclaimer"},
        {"account being checked: accepted disclaimer leads to sign-in", checking, "/disclaimer", "/login"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The router asks for the state through the callback instead of holding a copy. Capturing
        // c by reference is sound because the router lives no longer than this turn of the loop.
        const Router router(QStringLiteral("/disclaimer"), [&c] { return c.context; });
        EXPECT_EQ(router.resolve(QString::fromLatin1(c.address)), QString::fromLatin1(c.expected));
    }
}

// Calls the rule function directly, because the router's final address would hide a wrong step in
// between.
TEST(RedirectRules, OneStepAtATime) {
    const RedirectContext ready{D::Accepted, true, true, true};
    // The rewritten link is the first step; the root rule the next.
    EXPECT_EQ(redirectFor(QStringLiteral("tavix://"), ready), QStringLiteral("/"));
    EXPECT_EQ(redirectFor(QStringLiteral("/"), ready), QStringLiteral("/home"));
    // An address that may stay gives no value. That is what ends the repetition, so a rule must
    // not return the address it was given.
    EXPECT_EQ(redirectFor(QStringLiteral("/home"), ready), std::nullopt);
}

}  // namespace
}  // namespace tavix
