/*
 * Drives a HomeGateViewModel on virtual time and checks which view it shows, when it reloads a
 * failed source list, and where it sends the user. The fixture stands in for the gate's
 * surroundings: the gate reads the list through a callback into the fixture, and its outgoing
 * calls end up in counters and string lists that the tests inspect. A test puts an outcome in
 * place with settle(), moves the clock second by second, and then looks at the view and the
 * recorded calls. Navigation is deferred to the Qt event loop, so tests that expect an address
 * must process events first.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>

#include "core/api/api_error.h"
#include "core/home/home_gate_view_model.h"
#include "core/profiles/current_profile_resolution.h"
#include "fakes/time/manual_clock.h"

namespace tavix {
namespace {

// The id varies and goes into the name too; the other fields are fixed, so sources differ by id
// alone.
Source homeGateSource(const QString& id) {
    return Source::fromJson(
        QJsonObject{{QStringLiteral("id"), id},
                    {QStringLiteral("user_id"), QStringLiteral("u1")},
                    {QStringLiteral("name"), QStringLiteral("Source ") + id},
                    {QStringLiteral("url"), QStringLiteral("http://provider.invalid/a.m3u")},
                    {QStringLiteral("is_active"), true},
                    {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}});
}

// The result carries an error and no earlier list, so a gate that still shows the shell after it
// must have remembered the list itself.
AsyncValue<QList<Source>> homeGateFailure(std::exception_ptr error) {
    return AsyncValue<QList<Source>>::error(std::move(error), QStringLiteral("failed"));
}

AsyncValue<QList<Source>> homeGateNetworkFailure() {
    return homeGateFailure(std::make_exception_ptr(ApiError(ApiErrorKind::Network)));
}

// The gate over a source list the test sets by hand, on virtual time. A
// reload turns the list into its reloading form, as the holder does; the
// test then settles it and calls refresh() as the holder's listener would.
class HomeGateTest : public ::testing::Test {
protected:
    // Each test starts with a gate that has no stored list. Tests that need one call makeGate()
    // again, which replaces this gate.
    void SetUp() override { makeGate(); }

    // Can be called more than once in a test. It replaces the gate and the stored list but leaves
    // state, the counters and the recorded strings as they were, so a second gate starts on
    // whatever state the previous one had.
    void makeGate(std::optional<QList<Source>> stored = std::nullopt) {
        storedList = std::move(stored);
        HomeGateDependencies deps;
        deps.clock = clock;
        // Reads the fixture's state at the moment of the call, so changing state and then calling
        // refresh() is enough for the gate to see the new value.
        deps.sources = [this] { return state; };
        // Counts the request and leaves the list in its loading form without finishing it. The
        // load stays open until the test calls settle(), which lets a test look at the gate in
        // between.
        deps.reloadSources = [this] {
            ++reloads;
            state = state.toLoading();
        };
        // A coroutine that finishes without waiting on anything. The tests that depend on its
        // result still process events before they look at the view.
        deps.storedSources = [this]() -> QCoro::Task<std::optional<QList<Source>>> { co_return storedList; };
        deps.clearSelectedProfile = [this] { ++profileClears; };
        deps.go = [this](QString address) { addresses << address; };
        deps.logout = [this] { ++logouts; };
        deps.breadcrumb = [this](QString category, QString message) {
            breadcrumbs << category + QLatin1Char(':') + message;
        };
        // An exception_ptr can't be read directly, so it is rethrown to get at what(). The text
        // and the hint are joined with " | " so that one string comparison covers both.
        deps.captureException = [this](std::exception_ptr error, QString hint) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                reports << QString::fromUtf8(e.what()) + QStringLiteral(" | ") + hint;
            }
        };
        deps.isNoProfileError = [](std::exception_ptr error) { return isNoProfileError(error); };
        gate = std::make_unique<HomeGateViewModel>(std::move(deps));
        gate->start();
    }

    // The holder's load ended with `value`.
    void settle(AsyncValue<QList<Source>> value) {
        state = std::move(value);
        gate->refresh();
    }

    // Moves in steps of one second rather than one jump, so that work scheduled during one tick
    // can come due on the next, as a countdown needs.
    void advanceSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i)
            clock->advance(std::chrono::seconds(1));
    }

    // Mirrors how a button would label the countdown: 1 or more gives "in N", while 0 and the idle
    // value -1 both give "Retry".
    QString retryLabelShown() const {
        return gate->countdownSeconds() >= 1 ? QStringLiteral("in %1").arg(gate->countdownSeconds())
                                             : QStringLiteral("Retry");
    }

    // The clock, the state and the stored list are declared before the gate and so are destroyed
    // after it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    AsyncValue<QList<Source>> state = AsyncValue<QList<Source>>::loading();
    std::optional<QList<Source>> storedList;
    std::unique_ptr<HomeGateViewModel> gate;
    int reloads = 0;
    int profileClears = 0;
    int logouts = 0;
    QStringList addresses;
    QStringList breadcrumbs;
    QStringList reports;
};

TEST_F(HomeGateTest, RetriesAfterGrowingDelaysThenGivesUpAndReportsOnce) {
    settle(homeGateNetworkFailure());
    ASSERT_EQ(gate->view(), QStringLiteral("error"));
    EXPECT_EQ(gate->error().value(QStringLiteral("retryAllowed")).toBool(), true);

    // The delay doubles from 2 s but is held at 30 s in the last round, where doubling 16 again
    // would give 32.
    const int delays[] = {2, 4, 8, 16, 30};
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const int delay = delays[round];
        EXPECT_EQ(HomeGateViewModel::retryDelaySeconds(round), delay);
        EXPECT_EQ(gate->countdownSeconds(), delay);
        // The countdown goes down once a second; the last second shows "Retry".
        advanceSeconds(delay - 1);
        // One second before the delay ends nothing has been reloaded yet. In round 2, with a delay
        // of 8 s, 7 s pass with reloads still at 2, and the eighth second makes it 3.
        EXPECT_EQ(reloads, round);
        EXPECT_EQ(retryLabelShown(), QStringLiteral("in 1"));
        advanceSeconds(1);
        EXPECT_EQ(reloads, round + 1);
        EXPECT_EQ(gate->retryCount(), round + 1);
        // While the retry's own load runs, the failure stays in view and the
        // gate neither schedules nor gives up.
        EXPECT_EQ(gate->view(), QStringLiteral("error"));
        EXPECT_FALSE(gate->retryPending());
        EXPECT_TRUE(breadcrumbs.isEmpty());
        // Ends the running retry with another failure. After rounds 0 to 3 this starts the next
        // countdown; after round 4 it uses up the fifth retry and makes the gate give up.
        settle(homeGateNetworkFailure());
    }

    EXPECT_EQ(breadcrumbs, QStringList{QStringLiteral("ux:home_stuck_max_retries")});
    EXPECT_EQ(reports, QStringList{QStringLiteral(
                           "home: exhausted max retries | sources_provider unreachable after 5 retries")});
    // -1 means that no countdown is running.
    EXPECT_EQ(gate->countdownSeconds(), -1);
    EXPECT_EQ(retryLabelShown(), QStringLiteral("Retry"));
    EXPECT_FALSE(gate->retryPending());

    // Nothing more happens by itself, however often the view is rebuilt.
    advanceSeconds(120);
    gate->refresh();
    settle(homeGateNetworkFailure());
    EXPECT_EQ(reloads, 5);
    EXPECT_EQ(breadcrumbs.size(), 1);
    EXPECT_EQ(reports.size(), 1);

    // The manual retry starts afresh at 2 s, and a later exhaustion is reported again.
    gate->retry();
    // A manual retry reloads at once, without a delay, and sets the count back to 0 instead of
    // adding to it.
    EXPECT_EQ(reloads, 6);
    EXPECT_EQ(gate->retryCount(), 0);
    settle(homeGateNetworkFailure());
    EXPECT_EQ(gate->countdownSeconds(), 2);
    for (int delay : delays) {
        advanceSeconds(delay);
        settle(homeGateNetworkFailure());
    }
    // Five automatic retries from the first run, the manual one, and five more make 11.
    EXPECT_EQ(reloads, 11);
    EXPECT_EQ(breadcrumbs.size(), 2);
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(HomeGateTest, ALoadThatSucceedsStopsTheRetries) {
    settle(homeGateNetworkFailure());
    advanceSeconds(2);
    settle(homeGateNetworkFailure());
    ASSERT_EQ(gate->retryCount(), 1);
    ASSERT_TRUE(gate->retryPending());

    settle(AsyncValue<QList<Source>>::data({homeGateSource(QStringLiteral("a"))}));
    EXPECT_EQ(gate->view(), QStringLiteral("shell"));
    // Success clears the count, so a later failure would begin again from the shortest delay.
    EXPECT_EQ(gate->retryCount(), 0);
    EXPECT_FALSE(gate->retryPending());
    // The second failure had scheduled a retry 4 s ahead. Waiting 60 s would expose a timer that
    // outlived the success, since reloads would then be 2.
    advanceSeconds(60);
    EXPECT_EQ(reloads, 1);
}

TEST_F(HomeGateTest, AFailureWithAKnownListKeepsTheShellWhileRetrying) {
    settle(AsyncValue<QList<Source>>::data({homeGateSource(QStringLiteral("a"))}));
    ASSERT_EQ(gate->view(), QStringLiteral("shell"));

    // This failure replaces the state without keeping the list, so the shell rests on what the
    // gate remembers from the earlier success.
    settle(homeGateNetworkFailure());
    EXPECT_EQ(gate->view(), QStringLiteral("shell"));
    EXPECT_TRUE(gate->retryPending());
    advanceSeconds(2);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(gate->view(), QStringLiteral("shell"));
}

TEST_F(HomeGateTest, TheListStoredOnTheDeviceShowsTheShellWhileTheFirstLoadRuns) {
    makeGate(QList<Source>{homeGateSource(QStringLiteral("stored"))});
    // Lets the result of the stored-list coroutine reach the gate; state itself is still loading.
    QCoreApplication::processEvents();
    EXPECT_EQ(gate->view(), QStringLiteral("shell"));

    // A first failure behind it keeps the shell.
    settle(homeGateNetworkFailure());
    EXPECT_EQ(gate->view(), QStringLiteral("shell"));
}

TEST_F(HomeGateTest, NothingKnownShowsTheLoadingView) {
    // A stored list that is present but empty counts as nothing known and does not open the shell.
    makeGate(QList<Source>{});
    QCoreApplication::processEvents();
    EXPECT_EQ(gate->view(), QStringLiteral("loading"));
}

TEST_F(HomeGateTest, NoProfileLeadsToProfileSelectionWithoutRetrying) {
    settle(homeGateFailure(std::make_exception_ptr(NoProfileError(QStringLiteral("No profile selected")))));
    EXPECT_EQ(gate->view(), QStringLiteral("profileRedirect"));
    // The view changes at once, but leaving waits for the event loop, so no address is recorded
    // before events are processed.
    EXPECT_TRUE(addresses.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(profileClears, 1);
    EXPECT_EQ(addresses, QStringList{QStringLiteral("/profiles?manual=1")});
    EXPECT_FALSE(gate->retryPending());

    // The same error is still in place; refreshing must not clear the profile selection or
    // navigate a second time.
    gate->refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(addresses.size(), 1);
}

TEST_F(HomeGateTest, TheProfileRedirectIsRecognisedByTypeNotByText) {
    // Carries the same text as the NoProfileError above but another type, and so ends in the
    // ordinary error view with a retry scheduled.
    settle(homeGateFailure(std::make_exception_ptr(std::runtime_error("No profile selected"))));
    QCoreApplication::processEvents();
    EXPECT_EQ(gate->view(), QStringLiteral("error"));
    EXPECT_TRUE(addresses.isEmpty());
    // An automatic retry is pending here although ErrorViewByKind expects retryAllowed to be false
    // for a runtime_error: the two are separate facts.
    EXPECT_TRUE(gate->retryPending());
}

TEST_F(HomeGateTest, AnEmptyListLeadsToOnboardingOnlyOnceItHasSettled) {
    // Settling on an empty list queues the move to onboarding. The reload that starts before
    // events are processed changes the view but does not cancel the move.
    settle(AsyncValue<QList<Source>>::data({}));
    // Reloading (the sync polling): the skeleton, without leaving.
    state = state.toLoading();
    gate->refresh();
    EXPECT_EQ(gate->view(), QStringLiteral("skeleton"));
    QCoreApplication::processEvents();
    EXPECT_EQ(addresses, QStringList{QStringLiteral("/onboarding")});
}

TEST_F(HomeGateTest, AnEmptyListStillBeingRefreshedStays) {
    // The gate first sees this empty list while it is already reloading, so no move is queued
    // until a later load settles empty.
    state = AsyncValue<QList<Source>>::data({}).toLoading();
    gate->refresh();
    EXPECT_EQ(gate->view(), QStringLiteral("skeleton"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(addresses.isEmpty());

    settle(AsyncValue<QList<Source>>::data({}));
    QCoreApplication::processEvents();
    EXPECT_EQ(addresses, QStringList{QStringLiteral("/onboarding")});
}

TEST_F(HomeGateTest, ALeavingGateThatIsGoneLeavesNothing) {
    settle(AsyncValue<QList<Source>>::data({}));
    // The move is already queued when the gate is destroyed. Processing events afterwards must not
    // run it.
    gate.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(addresses.isEmpty());
}

TEST_F(HomeGateTest, ErrorViewByKind) {
    struct Case {
        std::exception_ptr error;
        bool retryAllowed;
    };
    // Of these three kinds only the server error offers a retry. The network kind is covered by
    // the first test.
    const Case cases[] = {
        {std::make_exception_ptr(ApiError(ApiErrorKind::Server)), true},
        {std::make_exception_ptr(ApiError(ApiErrorKind::Auth)), false},
        {std::make_exception_ptr(std::runtime_error("boom")), false},
    };
    for (const Case& c : cases) {
        // A new gate for each case keeps the retry count and any pending countdown of the previous
        // case out of this one.
        makeGate();
        settle(homeGateFailure(c.error));
        EXPECT_EQ(gate->view(), QStringLiteral("error"));
        EXPECT_EQ(gate->error().value(QStringLiteral("retryAllowed")).toBool(), c.retryAllowed);
    }
    gate->logout();
    EXPECT_EQ(logouts, 1);
}

}  // namespace
}  // namespace tavix
