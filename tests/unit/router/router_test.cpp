/*
 * Tests the router's stack and redirect rules without the app around it. A lambda returns a local
 * context struct by reference to the test's state, and the router asks it again on each navigation
 * and refresh, so a test changes a field and then calls refresh to make the change count. Changing
 * the context alone moves nothing. A signal spy records the operations that altered the stack.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/router/router.h"

namespace tavix {
namespace {

using D = DisclaimerGate;

// Lists the stack from the bottom page to the top one.
QStringList locations(const Router& router) {
    QStringList list;
    for (const RoutePage& page : router.pages())
        list << page.location;
    return list;
}

TEST(Router, TheFirstPageAlreadyPassesTheRules) {
    // Signed out and not accepted at the same time: the disclaimer comes before sign-in. The
    // redirect takes the place of the start address, so there is still one page.
    RedirectContext context{D::NotAccepted, false, true, false};
    const Router router(QStringLiteral("/login"), [&] { return context; });
    EXPECT_EQ(router.location(), QStringLiteral("/disclaimer"));
    EXPECT_EQ(router.pages().size(), 1);
}

TEST(Router, GoPushPopAndPageKeys) {
    RedirectContext context{D::Accepted, true, true, true};
    Router router(QStringLiteral("/home"), [&] { return context; });
    // Attached after construction, so the first page is not among the recorded operations.
    QSignalSpy changes(&router, &Router::stackChanged);

    router.push(QStringLiteral("/channel/1"));
    router.push(QStringLiteral("/detail/tv/5"));
    EXPECT_EQ(locations(router), (QStringList{"/home", "/channel/1", "/detail/tv/5"}));
    // An address the router cannot open still gets its own place in the stack and keeps its
    // location, so popping it returns to the page below.
    EXPECT_EQ(router.pages().constLast().kind, RoutePage::Kind::InvalidLink);
    EXPECT_TRUE(router.canPop());
    const quint64 firstKey = router.pages().constFirst().key;
    // Keys grow with each new page, which tells two visits to the same address apart.
    EXPECT_LT(firstKey, router.pages().constLast().key);

    EXPECT_TRUE(router.pop());
    EXPECT_EQ(router.location(), QStringLiteral("/channel/1"));
    // Unlike push, go discards the whole stack and leaves one page, so the pop that follows has
    // nothing to remove and returns false.
    router.go(QStringLiteral("/settings"));
    EXPECT_EQ(locations(router), QStringList{"/settings"});
    EXPECT_FALSE(router.pop());
    EXPECT_FALSE(router.canPop());

    // A pushed address is redirected like any other.
    router.push(QStringLiteral("tavix://search"));
    EXPECT_EQ(router.location(), QStringLiteral("/search"));

    // Replacing swaps the top page only; the page below keeps its key.
    const quint64 belowKey = router.pages().constFirst().key;
    const quint64 replacedKey = router.pages().constLast().key;
    router.replace(QStringLiteral("/player"), QVariantMap{{"channelId", "ep2"}});
    EXPECT_EQ(locations(router), (QStringList{"/settings", "/player"}));
    EXPECT_EQ(router.pages().constFirst().key, belowKey);
    EXPECT_GT(router.pages().constLast().key, replacedKey);
    EXPECT_EQ(router.pages().constLast().extra.toMap().value("channelId"), QStringLiteral("ep2"));

    QStringList operations;
    for (const auto& call : changes)
        operations << call.at(0).toString();
    // Six entries for seven calls: the refused pop on the last page sends no signal.
    EXPECT_EQ(operations, (QStringList{"push", "push", "pop", "go", "push", "replace"}));
}

TEST(Router, RefreshRedirectsTheTopPageWhenTheStateChanged) {
    // While the flag is loading the disclaimer rule does not apply yet, so the sign-in page stays.
    RedirectContext context{D::Loading, false, true, true};
    Router router(QStringLiteral("/login"), [&] { return context; });
    EXPECT_EQ(router.location(), QStringLiteral("/login"));
    QSignalSpy changes(&router, &Router::stackChanged);

    // The flag loads: not accepted.
    context.disclaimer = D::NotAccepted;
    router.refresh();
    EXPECT_EQ(router.location(), QStringLiteral("/disclaimer"));

    // Accepted: back to sign-in.
    context.disclaimer = D::Accepted;
    router.refresh();
    EXPECT_EQ(router.location(), QStringLiteral("/login"));

    // Nothing changed: no new stack.
    const int before = changes.size();
    router.refresh();
    EXPECT_EQ(changes.size(), before);

    // Signing in leaves the sign-in page; signing out returns there.
    context.signedIn = true;
    router.refresh();
    // The default profile may be entered here, so leaving sign-in leads past the profile choice.
    EXPECT_EQ(router.location(), QStringLiteral("/home"));
    router.push(QStringLiteral("/settings"));
    context.signedIn = false;
    router.refresh();
    // Signing out drops the page beneath as well: "/home" and "/settings" become a single
    // "/login", so going back cannot reach a signed-in page.
    EXPECT_EQ(locations(router), QStringList{"/login"});
}

TEST(Router, ProfileChoiceIsNotSkippedForAPinProtectedDefault) {
    RedirectContext context{D::Accepted, true, true, false};
    // The same start as a normal sign-in, but the last context value forbids entering the default,
    // so the redirect stops at the profile choice.
    Router router(QStringLiteral("/login"), [&] { return context; });
    EXPECT_EQ(router.location(), QStringLiteral("/profiles"));
    router.go(QStringLiteral("/profiles"));
    EXPECT_EQ(router.location(), QStringLiteral("/profiles"));
    // Once the profile screen took the PIN, the default may be entered.
    context.canEnterDefaultProfile = true;
    router.refresh();
    EXPECT_EQ(router.location(), QStringLiteral("/home"));
}

}  // namespace
}  // namespace tavix
