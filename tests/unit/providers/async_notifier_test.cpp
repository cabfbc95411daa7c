/*
 * Drives a notifier that loads its list in a coroutine under a manual clock, so loading,
 * publishing, reloading and failure can be inspected between steps. The build watches the server
 * holder, so setting that holder starts a new build, and a 10 ms advance lets it end. The
 * fixture's providers refer to its members by address, and the container is a local of the test,
 * so it is gone before they are.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/state/async_notifier_provider.h"
#include "fakes/time/manual_clock.h"
#include "wait_for.h"

using namespace std::chrono_literals;

namespace tavix {
namespace {

// A list loaded after 10 ms from a "server" value, with a tap that publishes
// a changed list at once.
class TagListNotifier : public AsyncNotifier<QStringList> {
public:
    TagListNotifier(const StateProvider<QString>* server, int* builds) : m_server(server), m_builds(builds) {}

    void addNow(const QString& tag) {
        // Until a build has given a value there is nothing to extend, so the tag then goes onto an
        // empty list.
        QStringList next = valueOrNull().value_or(QStringList());
        next.prepend(tag);
        publish(next);
    }

protected:
    QCoro::Task<QStringList> build(Ref& ref) override {
        ++*m_builds;
        // Watching before the sleep records the dependency at once, and the local copy keeps this
        // build on the value it started with, even if the server changes meanwhile.
        const QString server = ref.watch(*m_server);
        co_await ref.clock().sleep(10ms);
        if (server == QLatin1String("down"))
            throw std::runtime_error("unreachable");
        co_return QStringList{server};
    }

private:
    const StateProvider<QString>* m_server;
    int* m_builds;
};

class AsyncNotifierTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    StateProvider<QString> server{"server", [](Ref&) { return QStringLiteral("a"); }};
    int builds = 0;
    AsyncNotifierProvider<TagListNotifier> tags{
        "tags", [this](Ref&) { return std::make_unique<TagListNotifier>(&server, &builds); }};
};

TEST_F(AsyncNotifierTest, PublishedValuesReachWatchersAndSurviveUntilTheNextBuildEnds) {
    ProviderContainer container{clock};
    // The -1 tells "no value yet" apart from an empty list, which would give 0.
    ValueProvider<int> count("count", [&](Ref& ref) {
        const auto state = ref.watch(tags);
        return state.hasValue() ? static_cast<int>(state.value().size()) : -1;
    });
    auto listening = container.listen(count, [] {});
    EXPECT_TRUE(container.read(tags).isLoading());
    EXPECT_EQ(container.read(count), -1);
    clock->advance(10ms);
    EXPECT_EQ(container.read(tags).value(), QStringList{"a"});

    TagListNotifier& notifier = container.notifier(tags);
    notifier.addNow(QStringLiteral("new"));
    EXPECT_EQ(container.read(tags).value(), (QStringList{"new", "a"}));
    EXPECT_EQ(container.read(count), 2) << "a publish recomputes watchers at once";

    // A rebuild keeps the published value while it runs, then replaces it;
    // the object stays the same.
    container.set(server, QStringLiteral("b"));
    EXPECT_TRUE(container.read(tags).isReloading());
    EXPECT_EQ(container.read(tags).value(), (QStringList{"new", "a"}));
    clock->advance(10ms);
    EXPECT_EQ(container.read(tags).value(), QStringList{"b"});
    EXPECT_EQ(&container.notifier(tags), &notifier);
    // One build for "a" and one for "b": publishing ran none.
    EXPECT_EQ(builds, 2);
}

TEST_F(AsyncNotifierTest, AFailedBuildKeepsThePreviousValueAndRethrowsToWaiters) {
    ProviderContainer container{clock};
    auto listening = container.listen(tags, [] {});
    clock->advance(10ms);
    container.set(server, QStringLiteral("down"));
    clock->advance(10ms);
    // The failure is stored beside the list from the build before, so the error and the value can
    // both be read from one state.
    const auto state = container.read(tags);
    EXPECT_TRUE(state.hasError());
    EXPECT_EQ(state.value(), QStringList{"a"});
    EXPECT_THROW(test::waitFor(container.future(tags)), std::runtime_error);

    container.set(server, QStringLiteral("c"));
    // Taken while the rebuild for "c" is running, so it waits for that result instead of
    // rethrowing the error of the build before.
    auto waiting = container.future(tags);
    clock->advance(10ms);
    EXPECT_EQ(test::waitFor(waiting), QStringList{"c"});
}

}  // namespace
}  // namespace tavix
