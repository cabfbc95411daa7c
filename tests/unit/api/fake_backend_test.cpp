#include <gtest/gtest.h>

#include "backend_harness.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;
using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;
using fakes::InjectedFailure;
using test::BackendHarness;

TEST(FakeBackendTest, AccountProfilesAndSourcesOverTheContract) {
    BackendHarness h;
    h.signIn();
    auto created =
        h.client->post(QStringLiteral("/profiles"), QJsonObject{{"name", "Kids"}, {"is_kids", true}});
    const QString profileId = test::waitFor(created).json.toObject().value("id").toString();
    ASSERT_TRUE(h.backend->ownsProfile(h.accountId, profileId));

    auto source = h.client->post(QStringLiteral("/profiles/%1/sources").arg(profileId),
                                 QJsonObject{{"name", "Panel"},
                                             {"type", "xtream"},
                                             {"server", "http://panel"},
                                             {"username", "u"},
                                             {"password", "secret"}});
    const auto sourceJson = test::waitFor(source).json.toObject();
    EXPECT_FALSE(sourceJson.contains("password"));
    const QString sourceId = sourceJson.value("id").toString();

    auto credentials =
        h.client->get(QStringLiteral("/profiles/%1/sources/%2/credentials").arg(profileId, sourceId));
    EXPECT_EQ(test::waitFor(credentials).json.toObject().value("password").toString(),
              QStringLiteral("secret"));

    auto mine = h.client->get(QStringLiteral("/users/me/sources"));
    EXPECT_EQ(test::waitFor(mine).json.toArray().size(), 1);

    // Another account's profile is not reachable.
    const QString stranger = h.backend->addAccount(QStringLiteral("eve@example.com"), QStringLiteral("pw"));
    const QString theirs = h.backend->addProfile(stranger, QStringLiteral("Eve"));
    auto foreign = h.client->get(QStringLiteral("/profiles/%1/sources").arg(theirs));
    try {
        test::waitFor(foreign);
        ADD_FAILURE();
    } catch (const RequestError& error) {
        EXPECT_EQ(error.status(), 404);
    }
}

TEST(FakeBackendTest, LoginRegisterAndTokenLifetime) {
    BackendHarness h;
    auto login = h.client->post(QStringLiteral("/auth/login"),
                                QJsonObject{{"email", "ADA@example.com"}, {"password", "pw-1234"}});
    const auto tokens = test::waitFor(login).json.toObject().value("tokens").toObject();
    const QString access = tokens.value("access_token").toString();
    EXPECT_TRUE(h.backend->accountForAccessToken(access));
    h.clock->advance(1h);
    EXPECT_FALSE(h.backend->accountForAccessToken(access));

    auto again = h.client->post(QStringLiteral("/auth/register"),
                                QJsonObject{{"email", "ada@example.com"}, {"password", "x"}});
    try {
        test::waitFor(again);
        ADD_FAILURE();
    } catch (const RequestError& error) {
        EXPECT_EQ(error.status(), 409);
    }
}

TEST(FakeBackendTest, RoutesCanBeAddedAndFailuresInjectedPerRoute) {
    BackendHarness h;
    h.signIn();
    h.backend->route("GET", QStringLiteral("/profiles/{p}/favorites"), [&](const BackendRequest& request) {
        return FakeResponse::json(QJsonObject{{"profile", request.param(QStringLiteral("p"))}});
    });
    const QString profileId = h.backend->addProfile(h.accountId, QStringLiteral("Me"));
    const QString path = QStringLiteral("/profiles/%1/favorites").arg(profileId);
    h.backend->injectFailure("GET", QStringLiteral("/profiles/{p}/favorites"),
                             InjectedFailure::status(429).withRetryAfter("3").times(2));
    for (int i = 0; i < 2; ++i) {
        auto task = h.client->get(path);
        try {
            test::waitFor(task);
            ADD_FAILURE();
        } catch (const RequestError& error) {
            EXPECT_EQ(error.status(), 429);
            EXPECT_EQ(error.response()->header("retry-after"), "3");
        }
    }
    auto third = h.client->get(path);
    EXPECT_EQ(test::waitFor(third).json.toObject().value("profile").toString(), profileId);
    // A literal segment wins over a parameter.
    h.backend->route(
        "GET", QStringLiteral("/profiles/special/favorites"),
        [](const BackendRequest&) {
            return FakeResponse::json(QJsonObject{{"special", true}});
        },
        FakeBackend::Access::Public);
    auto special = h.client->get(QStringLiteral("/profiles/special/favorites"));
    EXPECT_TRUE(test::waitFor(special).json.toObject().value("special").toBool());
}

// A group of routes that a test owns goes with its routes; what others added stays.
TEST(FakeBackendTest, ScopedRoutesLeaveWithTheirGroup) {
    BackendHarness h;
    h.signIn();
    const auto answer = [](const char* who) {
        return [who](const BackendRequest&) { return FakeResponse::json(QJsonObject{{"who", who}}); };
    };
    h.backend->route("GET", QStringLiteral("/kept"), answer("backend"));
    const auto who = [&](const QString& path) -> QVariant {
        auto task = h.client->get(path);
        try {
            return test::waitFor(task).json.toObject().value("who").toString();
        } catch (const RequestError& error) {
            return error.status().value_or(0);
        }
    };
    {
        fakes::ScopedRoutes group(*h.backend);
        group.add("GET", QStringLiteral("/scoped"), answer("group"));
        group.add("GET", QStringLiteral("/public"), answer("group"), FakeBackend::Access::Public);
        EXPECT_EQ(who(QStringLiteral("/scoped")), QVariant("group"));
    }
    EXPECT_EQ(who(QStringLiteral("/scoped")), QVariant(404));
    EXPECT_EQ(who(QStringLiteral("/public")), QVariant(404));
    EXPECT_EQ(who(QStringLiteral("/kept")), QVariant("backend"));
}

}  // namespace
}  // namespace tavix
