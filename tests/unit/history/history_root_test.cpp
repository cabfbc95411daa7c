#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTest>

#include "core/auth/auth_notifier.h"
#include "history_harness.h"
#include "providers/auth_providers.h"
#include "providers/history_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/shell/foreground_steps.h"
#include "providers/shell/root_state.h"
#include "providers/source_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::historyRow;

class AlwaysOnline : public ConnectivityService {
public:
    bool isOnline() const override { return true; }
    void subscribe(QObject*, std::function<void(bool)>) override {}
};

// How the root and the account state reach the history holders.
class HistoryRootTest : public ::testing::Test {
protected:
    HistoryRootTest() {
        h.makeContainer({
            connectivityServiceProvider.overrideWithValue(std::make_shared<AlwaysOnline>()),
            bootSyncTriggerProvider.overrideWith([](Ref&) -> QCoro::Task<bool> { co_return true; }),
        });
    }
    ~HistoryRootTest() override { root.reset(); }

    void setHistory(const QString& id, const QString& at) {
        h.routes().setHistory(h.profileId, QJsonArray{historyRow(id, "movie", std::nullopt, 50, 100, at)});
    }
    int historyRequests() const { return h.requests(h.historyPath()).size(); }
    void waitForHistoryRequests(int count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return historyRequests() >= count; }, 5000));
        test::waitFor(h.container->future(watchHistoryProvider));
        test::HistoryHarness::settle();
    }

    test::HistoryHarness h;
    std::unique_ptr<RootState> root;
};

TEST_F(HistoryRootTest, TheRootKeepsTheWatchNextHookOnlyWhileNoPlayerIsActive) {
    setHistory("a", "2026-02-01T09:00:00Z");
    root = std::make_unique<RootState>(*h.container, nullptr);
    root->start();
    waitForHistoryRequests(1);
    ASSERT_FALSE(h.watchNext->handed.isEmpty()) << "the root's watch starts the history load";
    EXPECT_EQ(h.watchNext->handed.last(), QStringList{"a"});

    h.lifecycle.setPlayerActive(true);
    test::HistoryHarness::settle();
    ASSERT_TRUE(root->playerActive());
    const auto handedBefore = h.watchNext->handed.size();
    setHistory("b", "2026-02-01T10:00:00Z");
    h.container->invalidate(watchHistoryProvider);
    EXPECT_EQ(test::waitFor(h.container->future(watchHistoryProvider)).first().channel().id(), "b");
    test::HistoryHarness::settle();
    EXPECT_EQ(h.watchNext->handed.size(), handedBefore);

    h.lifecycle.setPlayerActive(false);
    test::HistoryHarness::settle();
    ASSERT_GT(h.watchNext->handed.size(), handedBefore) << "the end of playback hands on the newer history";
    EXPECT_EQ(h.watchNext->handed.last(), QStringList{"b"});
}

TEST_F(HistoryRootTest, ReturningToTheForegroundReloadsBothLists) {
    setHistory("a", "2026-02-01T09:00:00Z");
    const auto keepHistory = h.container->listen(watchHistoryProvider, [] {});
    const auto keepContinue = h.container->listen(continueWatchingProvider, [] {});
    waitForHistoryRequests(2);
    test::waitFor(h.container->future(continueWatchingProvider));

    foregroundSteps(*h.container, [] {}).reloadWatchHistory();
    waitForHistoryRequests(4);
    test::waitFor(h.container->future(continueWatchingProvider));
    const auto requests = h.requests(h.historyPath());
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[2].query.hasQueryItem("filter") + requests[3].query.hasQueryItem("filter"), 1)
        << "one reload of each list";
}

TEST_F(HistoryRootTest, SigningOutReloadsTheListsWithoutTheAccount) {
    setHistory("a", "2026-02-01T09:00:00Z");
    const auto keep = h.container->listen(watchHistoryProvider, [] {});
    waitForHistoryRequests(1);
    ASSERT_EQ(h.container->read(watchHistoryProvider).value().size(), 1);

    test::waitFor(h.container->notifier(authProvider).logout());
    EXPECT_TRUE(QTest::qWaitFor([&] { return historyRequests() >= 2; }, 5000))
        << "sign-out recomputes the account's history";
}

}  // namespace
}  // namespace tavix
