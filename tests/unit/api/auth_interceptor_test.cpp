/*
 * Checks what the client does when a call is answered with 401: refresh the tokens and send the
 * call again, pass the failure on, or end the session. The tests compare what the caller gets,
 * which tokens remain stored and how often the backend and the session-expired callback were
 * reached. That callback runs on a later turn of the event loop, so events must be processed
 * before its count is final.
 */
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

class AuthInterceptorTest : public ::testing::Test {
protected:
    // Reads the access token for true and the refresh token for false; the result is empty when
    // none is stored.
    std::optional<QString> stored(bool access) {
        auto task = access ? h.tokens->getAccessToken() : h.tokens->getRefreshToken();
        return test::waitFor(task);
    }
    // The status a call ended with: 200 or the failure's.
    int statusOf(QCoro::Task<HttpResponse>& task) {
        try {
            return test::waitFor(task).status;
        } catch (const RequestError& error) {
            // -1 marks a failure that has no status, so it cannot be taken for an HTTP answer.
            return error.status().value_or(-1);
        }
    }
    void runPendingEvents() { QCoreApplication::processEvents(); }

    BackendHarness h;
};

TEST_F(AuthInterceptorTest, ExpiredTokenIsRefreshedOnceAndTheCallSentAgain) {
    const auto first = h.signIn();
    h.backend->expireAccessTokens();
    auto task = h.client->get(QStringLiteral("/profiles"));
    EXPECT_EQ(statusOf(task), 200);
    EXPECT_EQ(h.backend->refreshCount(), 1);
    // The backend sees the call twice: once with the expired token and once with the new one.
    EXPECT_EQ(h.backend->requestCount("GET", QStringLiteral("/profiles")), 2);
    const auto access = stored(true);
    ASSERT_TRUE(access);
    EXPECT_NE(*access, first.accessToken);
    EXPECT_EQ(h.backend->requests(QStringLiteral("/profiles")).last().header("Authorization"),
              "Bearer " + access->toUtf8());
    EXPECT_NE(stored(false), first.refreshToken);  // rotated
    // The refresh call carries the version but not our language header, nor a token.
    const auto refresh = h.backend->requests(QStringLiteral("/auth/refresh")).last();
    EXPECT_FALSE(refresh.hasHeader("Authorization"));
    EXPECT_NE(refresh.header("Accept-Language"), "fr");
    EXPECT_EQ(refresh.header("X-App-Version"), "2.4.1+57");
}

TEST_F(AuthInterceptorTest, ConcurrentUnauthorisedCallsShareOneRefresh) {
    h.signIn();
    h.backend->expireAccessTokens();
    // The four calls are all started before the first is awaited, so they are under way together
    // when the 401s arrive.
    std::vector<QCoro::Task<HttpResponse>> calls;
    for (int i = 0; i < 4; ++i)
        calls.push_back(h.client->get(QStringLiteral("/profiles")));
    for (auto& call : calls)
        EXPECT_EQ(statusOf(call), 200);
    // With rotation, a second refresh with the old token would have been refused.
    EXPECT_EQ(h.backend->refreshCount(), 1);
    EXPECT_EQ(h.sessionExpiredCalls, 0);
}

TEST_F(AuthInterceptorTest, RefusedRefreshSignsOutAndTheCallerGetsTheFirst401) {
    h.signIn();
    h.backend->expireAccessTokens();
    h.backend->injectFailure("POST", QStringLiteral("/auth/refresh"), InjectedFailure::status(401));
    auto task = h.client->get(QStringLiteral("/profiles"));
    try {
        test::waitFor(task);
        ADD_FAILURE() << "the call should fail";
    } catch (const RequestError& error) {
        EXPECT_EQ(error.status(), 401);
        // The error belongs to the caller's own request, not to the refresh that failed behind it.
        EXPECT_EQ(error.request().path, QStringLiteral("/profiles"));
    }
    EXPECT_FALSE(stored(true));
    EXPECT_FALSE(stored(false));
    // Without new tokens the call is not sent a second time.
    EXPECT_EQ(h.backend->requestCount("GET", QStringLiteral("/profiles")), 1);
    // The sign-out runs as a task of its own, after the current one.
    runPendingEvents();
    EXPECT_EQ(h.sessionExpiredCalls, 1);
}

TEST_F(AuthInterceptorTest, OutcomesOfTheResend) {
    struct Case {
        QString name;
        int resendStatus;
        int callerStatus;
        bool tokensKept;
        int signOuts;
    };
    // A second 401 shows that even the new token is refused, so the tokens go and the session
    // ends. A 500 says nothing about the session, which is kept. The caller gets the first 401 in
    // both cases and never sees the 500.
    const QList<Case> cases = {
        {QStringLiteral("refused again"), 401, 401, false, 1},
        {QStringLiteral("server error"), 500, 401, true, 0},
    };
    for (const auto& c : cases) {
        // Each case has its own harness, so tokens and counts start afresh.
        BackendHarness local;
        local.signIn();
        // The first call is refused (expired token), the re-send then answers c.resendStatus.
        int calls = 0;
        local.backend->route("GET", QStringLiteral("/thing"), [&](const BackendRequest&) {
            return ++calls == 1 ? FakeBackend::error(401, QStringLiteral("expired"))
                                : FakeBackend::error(c.resendStatus, QStringLiteral("again"));
        });
        auto task = local.client->get(QStringLiteral("/thing"));
        // Stays 0 if the call succeeds, which matches no expected status.
        int status = 0;
        try {
            test::waitFor(task);
        } catch (const RequestError& error) {
            status = error.status().value_or(-1);
        }
        // Gives a queued sign-out its turn. Without this, the count of 0 in the second case would
        // prove nothing.
        QCoreApplication::processEvents();
        EXPECT_EQ(status, c.callerStatus) << c.name.toStdString();
        EXPECT_EQ(calls, 2) << c.name.toStdString();
        EXPECT_EQ(local.backend->refreshCount(), 1) << c.name.toStdString();
        auto access = local.tokens->getAccessToken();
        EXPECT_EQ(test::waitFor(access).has_value(), c.tokensKept) << c.name.toStdString();
        EXPECT_EQ(local.sessionExpiredCalls, c.signOuts) << c.name.toStdString();
    }
}

TEST_F(AuthInterceptorTest, Unauthorised401sThatDoNotRefresh) {
    h.signIn();
    // A 401 on these paths goes straight to the caller. The user is signed in and a refresh would
    // be possible, so the count of 0 shows that the path alone prevents it.
    const QList<QPair<QByteArray, QString>> paths = {
        {"POST", QStringLiteral("/auth/device/confirm/AB12CD")},
        {"POST", QStringLiteral("/profiles/p1/unlock")},
        {"POST", QStringLiteral("/auth/login")},
    };
    for (const auto& [method, path] : paths) {
        h.backend->route(
            method, path, [](const BackendRequest&) { return FakeBackend::error(401, QStringLiteral("no")); },
            FakeBackend::Access::Public);
        auto task = h.client->send(HttpRequest::make(method, path));
        EXPECT_EQ(statusOf(task), 401) << path.toStdString();
    }
    EXPECT_EQ(h.backend->refreshCount(), 0);
    EXPECT_TRUE(stored(true));
}

TEST_F(AuthInterceptorTest, WithoutARefreshTokenThe401PassesAndNothingIsCleared) {
    // The backend did not issue this access token, so it answers 401, and there is no refresh
    // token to trade for a new one.
    auto save = h.tokens->saveTokens(QStringLiteral("stale"), QString());
    test::waitFor(save);
    auto task = h.client->get(QStringLiteral("/profiles"));
    EXPECT_EQ(statusOf(task), 401);
    EXPECT_EQ(h.backend->refreshCount(), 0);
    EXPECT_EQ(stored(true), QStringLiteral("stale"));
}

TEST_F(AuthInterceptorTest, UnreadableRefreshAnswerKeepsTheSession) {
    const auto first = h.signIn();
    h.backend->expireAccessTokens();
    // The refresh is answered, but with a body that cannot be read. Unlike a refusal, this does
    // not show that the session is over, so the old tokens stay and no sign-out follows.
    h.backend->injectFailure("POST", QStringLiteral("/auth/refresh"), InjectedFailure::malformed());
    auto task = h.client->get(QStringLiteral("/profiles"));
    EXPECT_EQ(statusOf(task), 401);
    QCoreApplication::processEvents();
    // The expired token is still the stored one, so a later call can try the refresh again.
    EXPECT_EQ(stored(true), first.accessToken);
    EXPECT_EQ(h.sessionExpiredCalls, 0);
}

}  // namespace
}  // namespace tavix
