/*
 * Drives the TV login view model through its whole course: ask for a code, poll for its status,
 * then sign in, expire or fail. TvFixture connects the model to a fake backend and counts polls
 * from the requests that server recorded, so the checks rest on traffic as well as on the model's
 * phase. Poll timing moves only when a test advances the harness clock, while answers arrive
 * through the event loop. A step therefore advances the clock first and then waits for the answer.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/signin/tv_login_view_model.h"
#include "signin_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;
using fakes::InjectedFailure;
using test::SigninHarness;
using namespace std::chrono_literals;

struct TvFixture {
    TvFixture() { vm = make(); }

    // Takes whichever client the harness holds at the time of the call, so a test that swaps the
    // client has to call this again to get a model that uses the new one.
    std::unique_ptr<TvLoginViewModel> make() {
        TvLoginDependencies deps;
        deps.api = h.client;
        deps.tokens = h.tokens;
        deps.clock = h.clock;
        deps.auth = h.auth.get();
        return std::make_unique<TvLoginViewModel>(std::move(deps));
    }

    // Returns once the request has ended, with a code or with an error, so the phase can be read
    // straight afterwards.
    void requestCode() {
        auto task = vm->requestCode();
        test::waitFor(task);
    }

    // Counts requests that reached the server, not answers the model has handled. The request for
    // a new code has another path and is left out.
    int polls() const {
        int count = 0;
        for (const auto& request : h.backend->server().requests()) {
            if (request.path.startsWith(QLatin1String("/api/auth/device/poll/")))
                ++count;
        }
        return count;
    }

    // Same filter as polls(), but keeps the paths in order of arrival; each ends in the code that
    // was polled.
    QStringList polledPaths() const {
        QStringList paths;
        for (const auto& request : h.backend->server().requests()) {
            if (request.path.startsWith(QLatin1String("/api/auth/device/poll/")))
                paths << request.path;
        }
        return paths;
    }

    // Advances virtual time by one poll period and waits for that poll's answer.
    void tick() {
        // Read before the clock moves, so that the wait below is for exactly one further poll.
        const int before = polls();
        h.clock->advance(TvLoginViewModel::kPollInterval);
        // Both conditions matter: the server records the request before the model has handled the
        // answer, so the count alone would let a test read the phase too early. ASSERT_TRUE leaves
        // only tick(), so the calling test carries on after a failed wait.
        ASSERT_TRUE(
            SigninHarness::waitUntil([&] { return polls() == before + 1 && vm->pollsInFlight() == 0; }));
    }

    // Declared before vm and so destroyed after it, which keeps the auth object alive for as long
    // as the model holds its raw pointer.
    SigninHarness h;
    std::unique_ptr<TvLoginViewModel> vm;
};

TEST(TvLoginViewModel, ShowsACodeAndPollsEveryThreeSeconds) {
    TvFixture f;
    EXPECT_EQ(f.vm->phase(), QStringLiteral("loading"));
    f.requestCode();
    ASSERT_EQ(f.vm->phase(), QStringLiteral("code"));
    EXPECT_EQ(f.vm->code().size(), 6);
    EXPECT_EQ(f.h.backend->deviceCodeStatus(f.vm->code()), FakeBackend::DeviceCodeStatus::Pending);

    // One millisecond short of the period, so nothing may be sent; processEvents gives a request
    // sent too early the chance to show up. The next millisecond makes it 3000 and the first poll
    // goes out.
    f.h.clock->advance(2999ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.polls(), 0);
    f.h.clock->advance(1ms);
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return f.polls() == 1 && f.vm->pollsInFlight() == 0; }));
    f.tick();
    // Both polls carry the code on display: polling does not ask for a new one.
    EXPECT_EQ(f.polledPaths(), (QStringList{QStringLiteral("/api/auth/device/poll/") + f.vm->code(),
                                            QStringLiteral("/api/auth/device/poll/") + f.vm->code()}));
    // A waiting status changes nothing.
    EXPECT_EQ(f.vm->phase(), QStringLiteral("code"));
    EXPECT_TRUE(f.vm->isPolling());
}

TEST(TvLoginViewModel, ConfirmedCodeStoresTheTokensSignsInAndGoesToProfiles) {
    TvFixture f;
    // A spy records only what is emitted after it was made, so it has to exist before the
    // confirmation.
    QSignalSpy navigations(f.vm.get(), &TvLoginViewModel::navigate);
    f.requestCode();
    // This poll still finds the code pending. The confirmation lands between two polls and is
    // picked up by the second tick.
    f.tick();
    f.h.backend->confirmDeviceCode(f.vm->code(), f.h.accountId);

    f.tick();
    // tick() ends when the poll is no longer in flight; navigation is awaited separately because
    // it need not have happened by then.
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return !navigations.isEmpty(); }));

    EXPECT_EQ(navigations.first().first().toString(), QStringLiteral("/profiles"));
    EXPECT_EQ(f.h.auth->state().status(), AuthStatus::Authenticated);
    // The session counts as signed in from the tokens alone, with no user loaded yet.
    EXPECT_FALSE(f.h.auth->state().user().has_value());
    EXPECT_TRUE(f.h.startup->hasTokens);
    const auto access = f.h.accessToken();
    ASSERT_TRUE(access.has_value());
    EXPECT_EQ(f.h.backend->accountForAccessToken(*access), f.h.accountId);
    EXPECT_FALSE(f.vm->isPolling());
    const int polls = f.polls();
    // Nine seconds are three poll periods, so a timer left running would raise the count.
    f.h.clock->advance(9s);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.polls(), polls);
}

TEST(TvLoginViewModel, ExpiredCodeStopsPollingAndANewCodeIsPolledAlone) {
    TvFixture f;
    f.requestCode();
    const QString first = f.vm->code();
    f.h.backend->expireDeviceCode(first);

    f.tick();
    EXPECT_EQ(f.vm->phase(), QStringLiteral("expired"));
    EXPECT_FALSE(f.vm->isPolling());

    // The same call that fetched the first code also leads out of the expired phase.
    f.requestCode();
    const QString second = f.vm->code();
    ASSERT_NE(second, first);
    EXPECT_EQ(f.vm->phase(), QStringLiteral("code"));
    EXPECT_FALSE(f.vm->expired());
    f.tick();
    EXPECT_EQ(f.polledPaths().last(), QStringLiteral("/api/auth/device/poll/") + second);
    // One poll in total for the old code: its polling must not start again beside that of the new
    // one.
    EXPECT_EQ(f.polledPaths().count(QStringLiteral("/api/auth/device/poll/") + first), 1);
}

TEST(TvLoginViewModel, AnswersForAnEarlierCodeAreIgnored) {
    TvFixture f;
    f.requestCode();
    const QString first = f.vm->code();
    // The backend holds the first code's poll answer back, then says "expired".
    f.h.backend->injectFailure(
        "GET", QStringLiteral("/auth/device/poll/{code}"),
        InjectedFailure::status(200, QJsonObject{{QStringLiteral("status"), QStringLiteral("expired")}})
            .withDelay(1000ms)
            .times(1));
    // tick() does not fit here, since it would wait for the answer that is being held back. Only
    // the arrival of the request is awaited, so the second code is requested while the first poll
    // is still open.
    f.h.clock->advance(TvLoginViewModel::kPollInterval);
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return f.polls() == 1; }));
    f.requestCode();
    ASSERT_NE(f.vm->code(), first);

    // Once nothing is in flight, the late "expired" can no longer arrive. Had it been applied to
    // the new code, the phase would be "expired" and polling would have stopped.
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return f.vm->pollsInFlight() == 0; }));
    EXPECT_EQ(f.vm->phase(), QStringLiteral("code"));
    EXPECT_TRUE(f.vm->isPolling());
}

TEST(TvLoginViewModel, PollFailuresKeepPolling) {
    TvFixture f;
    f.requestCode();
    // times(1) spends the 500 on a single poll. Backend routes are written without the /api prefix
    // that the recorded paths carry.
    f.h.backend->injectFailure("GET", QStringLiteral("/auth/device/poll/{code}"),
                               InjectedFailure::status(500).times(1));
    f.tick();
    // The second kind of failure is readable JSON that has no status field.
    f.h.backend->route(
        "GET", QStringLiteral("/auth/device/poll/{code}"),
        [](const BackendRequest&) {
            return FakeResponse::json(QJsonObject{{QStringLiteral("state"), 1}});
        },
        FakeBackend::Access::Public);
    f.tick();
    EXPECT_EQ(f.vm->phase(), QStringLiteral("code"));
    EXPECT_TRUE(f.vm->isPolling());
    EXPECT_EQ(f.polls(), 2);
}

TEST(TvLoginViewModel, CodeRequestFailuresShowAnErrorWithRetry) {
    // The server's own error text wins whenever it sent one, even an empty one; without it the
    // generic sentence is shown.
    const struct {
        const char* name;
        std::function<void(FakeBackend&)> arrange;
        const char* expected;
    } cases[] = {
        {"server text",
         [](FakeBackend& b) {
             b.injectFailure("POST", QStringLiteral("/auth/device/code"),
                             InjectedFailure::status(429, QJsonObject{{QStringLiteral("error"),
                                                                       QStringLiteral("Too many codes")}}));
         },
         "Too many codes"},
        {"empty server text",
         [](FakeBackend& b) {
             b.injectFailure("POST", QStringLiteral("/auth/device/code"),
                             InjectedFailure::status(400, QJsonObject{{QStringLiteral("error"), QString()}}));
         },
         ""},
        {"no reply",
         [](FakeBackend& b) {
             // There is no times(1) here: a dropped request is resent once, and that second try
             // has to fail too.
             b.injectFailure("POST", QStringLiteral("/auth/device/code"), InjectedFailure::dropped());
         },
         "Failed to generate code"},
        {"reply without a code",
         [](FakeBackend& b) {
             b.route(
                 "POST", QStringLiteral("/auth/device/code"),
                 [](const BackendRequest&) {
                     return FakeResponse::json(QJsonObject{{QStringLiteral("id"), 7}});
                 },
                 FakeBackend::Access::Public);
         },
         "Failed to generate code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row keeps one row's failures and routes out of the next.
        TvFixture f;
        c.arrange(*f.h.backend);
        f.requestCode();
        // The phase marks the failure, not the text: in the row with the empty server text,
        // error() is empty although the phase is "error".
        EXPECT_EQ(f.vm->phase(), QStringLiteral("error"));
        EXPECT_EQ(f.vm->error(), QString::fromUtf8(c.expected));
        EXPECT_FALSE(f.vm->loading());
        EXPECT_FALSE(f.vm->isPolling());
    }

    // Retry after a failure shows a code. (A dropped connection would be
    // resent once by the network layer, so the failure here is an answer.)
    TvFixture f;
    // Only the first request meets the failure; the second gets the backend's normal answer.
    f.h.backend->injectFailure("POST", QStringLiteral("/auth/device/code"),
                               InjectedFailure::malformed(500).times(1));
    f.requestCode();
    ASSERT_EQ(f.vm->phase(), QStringLiteral("error"));
    EXPECT_EQ(f.vm->error(), QStringLiteral("Failed to generate code"));
    f.requestCode();
    EXPECT_EQ(f.vm->phase(), QStringLiteral("code"));
    // A successful retry also clears the old error text.
    EXPECT_EQ(f.vm->error(), QString());
}

TEST(TvLoginViewModel, ConfirmationWithoutTokensEndsInAnErrorAndSignsNothingIn) {
    TvFixture f;
    QSignalSpy navigations(f.vm.get(), &TvLoginViewModel::navigate);
    f.requestCode();
    // The status says "confirmed" but the tokens object is empty, so there is nothing to store and
    // the model must not count as signed in.
    f.h.backend->route(
        "GET", QStringLiteral("/auth/device/poll/{code}"),
        [](const BackendRequest&) {
            return FakeResponse::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("confirmed")},
                                                  {QStringLiteral("tokens"), QJsonObject{}}});
        },
        FakeBackend::Access::Public);

    f.tick();

    EXPECT_EQ(f.vm->phase(), QStringLiteral("error"));
    EXPECT_FALSE(f.vm->error().isEmpty());
    EXPECT_FALSE(f.vm->isPolling());
    EXPECT_EQ(f.h.auth->state().status(), AuthStatus::Unauthenticated);
    EXPECT_FALSE(f.h.accessToken().has_value());
    EXPECT_TRUE(navigations.isEmpty());
}

TEST(TvLoginViewModel, ClosingThePageStopsPolling) {
    TvFixture f;
    f.requestCode();
    f.tick();
    // Destroys the model while it is still polling, with the timer for the next poll pending.
    f.vm.reset();
    f.h.clock->advance(9s);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.polls(), 1);
    // It is not enough that no poll goes out: the destroyed model must also leave no timer waiting
    // on the clock.
    EXPECT_EQ(f.h.clock->pendingTimers(), 0);
}

// Counts poll answers as they leave the client, before the page sees them.
class PollAnswerCounter : public Interceptor {
public:
    QCoro::Task<HookResult> onResponse(HttpResponse& response) override {
        if (response.request.path.contains(QLatin1String("/auth/device/poll/")))
            ++answers;
        // Passes the answer on, so the counter watches the traffic without changing its course.
        co_return HookResult::next();
    }
    int answers = 0;
};

TEST(TvLoginViewModel, AConfirmationAnsweredAfterThePageClosedStoresNothing) {
    TvFixture f;
    auto counter = std::make_shared<PollAnswerCounter>();
    // The model made by the fixture's constructor still uses the earlier client, which the counter
    // does not see, so a new model is made after the rebuild.
    f.h.rebuildClient({counter});
    f.vm = f.make();
    f.requestCode();
    const QString code = f.vm->code();
    f.h.backend->confirmDeviceCode(code, f.h.accountId);
    // The page closes while the confirming poll is on its way.
    QObject::connect(&f.h.backend->server(), &fakes::FakeHttpServer::requestReceived, f.h.backend.get(),
                     [&](const fakes::RecordedRequest& request) {
                         if (request.path.contains(QLatin1String("/auth/device/poll/")))
                             f.vm.reset();
                     });

    f.h.clock->advance(TvLoginViewModel::kPollInterval);
    // With the model gone, pollsInFlight() can no longer be asked; the counter tells instead that
    // the confirming answer has come back.
    ASSERT_TRUE(SigninHarness::waitUntil([&] { return counter->answers == 1; }));
    ASSERT_EQ(f.vm, nullptr);
    // One more round through the token store gives a write that was wrongly started time to show
    // before the checks below.
    auto settled = f.h.tokens->hasTokens();
    EXPECT_FALSE(test::waitFor(settled));

    EXPECT_FALSE(f.h.accessToken().has_value());
    EXPECT_EQ(f.h.auth->state().status(), AuthStatus::Unauthenticated);
    EXPECT_FALSE(f.h.startup->hasTokens);
}

}  // namespace
}  // namespace tavix
