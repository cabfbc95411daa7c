/*
 * Pins down the container's rules for holders: when they recompute, whom they notify, how
 * asynchronous runs replace one another and when they are disposed. A read or a listen brings a
 * holder to life, and a watch inside its build records the edge along which later changes travel.
 * A listened holder reacts to a change at once, an unlistened one at its next read. Coroutines
 * sleep on the manual clock, so a pending run moves on when the test advances it. The last part
 * looks at the same states through the adaptor for QML.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <stdexcept>

#include "base/state/provider_handle.h"
#include "base/state/providers.h"
#include "fakes/time/manual_clock.h"

using namespace std::chrono_literals;

namespace tavix {
namespace {

// Each test declares its container after its holders and the locals they
// capture, so the container (and the disposers it runs) goes first.
class ContainerTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

// --- synchronous holders -------------------------------------------------

TEST_F(ContainerTest, WatchedChangeRecomputesListenedDependentsAtOnceAndOthersOnRead) {
    StateProvider<int> count("count", [](Ref&) { return 1; });
    int computed = 0;
    ValueProvider<int> doubled("doubled", [&](Ref& ref) {
        ++computed;
        return ref.watch(count) * 2;
    });

    ProviderContainer container{clock};
    EXPECT_EQ(container.read(doubled), 2);
    container.set(count, 5);
    EXPECT_EQ(computed, 1) << "nobody listens: recompute waits for the next read";
    EXPECT_EQ(container.read(doubled), 10);
    EXPECT_EQ(computed, 2);

    int notified = 0;
    // Listening to a holder that is up to date computes nothing: the counter is still 2 here, and
    // the set to 6 makes it 3 and the value 12.
    auto subscription = container.listen(doubled, [&] { ++notified; });
    container.set(count, 6);
    EXPECT_EQ(computed, 3);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(container.read(doubled), 12);
}

TEST_F(ContainerTest, EqualResultDoesNotNotify) {
    StateProvider<int> count("count", [](Ref&) { return 2; });
    ValueProvider<bool> isEven("isEven", [&](Ref& ref) { return ref.watch(count) % 2 == 0; });
    int notified = 0;
    ProviderContainer container{clock};
    auto subscription = container.listen(isEven, [&] { ++notified; });
    // Going from 2 to 4 changes count, but isEven comes out true again, and an equal result stops
    // the change from travelling on. Only 5, which gives false, reaches the listener.
    container.set(count, 4);
    EXPECT_EQ(notified, 0);
    container.set(count, 5);
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(container.read(isEven));
}

TEST_F(ContainerTest, ReadRecordsNoDependency) {
    StateProvider<int> count("count", [](Ref&) { return 1; });
    // A read takes the value without leaving an edge, so the later set to 9 can't reach this
    // holder. It keeps 1 until the invalidation makes it run again.
    ValueProvider<int> snapshot("snapshot", [&](Ref& ref) { return ref.read(count); });
    ProviderContainer container{clock};
    auto subscription = container.listen(snapshot, [] {});
    container.set(count, 9);
    EXPECT_EQ(container.read(snapshot), 1);
    container.invalidate(snapshot);
    EXPECT_EQ(container.read(snapshot), 9);
}

TEST_F(ContainerTest, StateResetsWhenItsInitialValueDependencyChanges) {
    StateProvider<QString> profile("profile", [](Ref&) { return QStringLiteral("anna"); });
    StateProvider<int> page("page", [&](Ref& ref) {
        // The result is dropped on purpose: the watch is there for its edge. When profile changes,
        // this initial builder runs again and its 1 replaces the 4 that was set by hand.
        ref.watch(profile);
        return 1;
    });
    ProviderContainer container{clock};
    auto subscription = container.listen(page, [] {});
    container.set(page, 4);
    EXPECT_EQ(container.read(page), 4);
    container.set(profile, QStringLiteral("ben"));
    EXPECT_EQ(container.read(page), 1);
}

TEST_F(ContainerTest, SynchronousErrorIsRethrownOnRead) {
    ValueProvider<int> broken("broken", [](Ref&) -> int { throw std::runtime_error("no service"); });
    ProviderContainer container{clock};
    EXPECT_THROW(container.read(broken), std::runtime_error);
}

// Each lambda names the other provider, so one needs a declaration ahead of its definition. The
// lambdas run when a container reads them, by which time both objects are constructed.
extern ValueProvider<int> cycleB;
ValueProvider<int> cycleA("cycleA", [](Ref& ref) { return ref.watch(cycleB) + 1; });
ValueProvider<int> cycleB("cycleB", [](Ref& ref) { return ref.watch(cycleA) + 1; });

TEST_F(ContainerTest, DependencyCycleIsReportedNotRecursedForever) {
    ProviderContainer container{clock};
    // Building cycleA watches cycleB, whose build watches cycleA while that is still being built.
    // The container has to notice the unfinished build and throw, or the two would call each other
    // until the stack ran out.
    EXPECT_THROW(container.read(cycleA), std::logic_error);
}

TEST_F(ContainerTest, OverrideReplacesAServiceInOneContainerOnly) {
    ValueProvider<QString> backendUrl("backendUrl", [](Ref&) { return QStringLiteral("https://real/api"); });
    // The override is handed to this container's constructor and leaves the provider object as it
    // was, so the second container still runs the real builder.
    ProviderContainer withFake(clock,
                               {backendUrl.overrideWithValue(QStringLiteral("http://127.0.0.1:1/api"))});
    EXPECT_EQ(withFake.read(backendUrl), QStringLiteral("http://127.0.0.1:1/api"));
    ProviderContainer container{clock};
    EXPECT_EQ(container.read(backendUrl), QStringLiteral("https://real/api"));
}

// --- notifiers -------------------------------------------------------------

class Counter : public StateNotifier<int> {
public:
    Counter() : StateNotifier<int>(0) {}
    void increment() { setState(state() + 1); }
    // Sets an equal state, which must count as no change.
    void keep() { setState(state()); }
};

TEST_F(ContainerTest, NotifierChangesReachWatchersAndListeners) {
    NotifierProvider<Counter> counter("counter", [](Ref&) { return std::make_unique<Counter>(); });
    ValueProvider<QString> label("label", [&](Ref& ref) { return QString::number(ref.watch(counter)); });
    int notified = 0;
    ProviderContainer container{clock};
    auto subscription = container.listen(label, [&] { ++notified; });

    // The listen above has already built label, and with it the edge to counter. The increment
    // therefore arrives as "1" with one notification, and the keep that follows adds none.
    container.notifier(counter).increment();
    container.notifier(counter).keep();
    EXPECT_EQ(container.read(label), QStringLiteral("1"));
    EXPECT_EQ(notified, 1);
}

// --- asynchronous holders --------------------------------------------------

TEST_F(ContainerTest, AsyncValueGoesFromLoadingToData) {
    Provider<QString> greeting("greeting", [](Ref& ref) -> QCoro::Task<QString> {
        co_await ref.clock().sleep(100ms);
        co_return QStringLiteral("hello");
    });
    QList<AsyncStatus> seen;
    ProviderContainer container{clock};
    // The callback reads the holder while being notified, so the new state must be stored before
    // listeners are called. The initial loading state is not announced, which is why the list ends
    // up with the single entry Data.
    auto subscription = container.listen(greeting, [&] { seen.append(container.read(greeting).status()); });

    auto state = container.read(greeting);
    EXPECT_TRUE(state.isLoading());
    EXPECT_FALSE(state.hasValue());
    EXPECT_FALSE(state.isReloading());

    clock->advance(100ms);
    EXPECT_EQ(container.read(greeting).value(), QStringLiteral("hello"));
    EXPECT_EQ(seen, QList<AsyncStatus>{AsyncStatus::Data});
}

TEST_F(ContainerTest, NewestComputationWinsOverAnOlderOneThatFinishesLater) {
    int run = 0;
    Provider<QString> search("search", [&](Ref& ref) -> QCoro::Task<QString> {
        // The number is taken before the sleep and kept in the coroutine's own frame, so the first
        // run still knows it is 1 after the second has raised the counter to 2.
        const int mine = ++run;
        // The first computation is slow, the second fast.
        co_await ref.clock().sleep(mine == 1 ? 500ms : 10ms);
        co_return QStringLiteral("result %1").arg(mine);
    });
    ProviderContainer container{clock};
    auto subscription = container.listen(search, [] {});
    container.invalidate(search);
    // The second run ends at 10 ms and supplies "result 2". The next advance goes past 500 ms,
    // where the first run ends too, and its late "result 1" must be dropped.
    clock->advance(10ms);
    EXPECT_EQ(container.read(search).value(), QStringLiteral("result 2"));
    clock->advance(1s);
    EXPECT_EQ(container.read(search).value(), QStringLiteral("result 2"));
    EXPECT_FALSE(container.read(search).isLoading());
}

TEST_F(ContainerTest, ReloadKeepsThePreviousValueUntilTheNewOneArrives) {
    int run = 0;
    Provider<int> catalogue("catalogue", [&](Ref& ref) -> QCoro::Task<int> {
        co_await ref.clock().sleep(50ms);
        // Counted after the sleep, so the number is that of finished runs: the first gives 1 * 100
        // = 100, the second 200.
        co_return ++run * 100;
    });
    ProviderContainer container{clock};
    auto subscription = container.listen(catalogue, [] {});
    clock->advance(50ms);
    container.invalidate(catalogue);

    // A reload counts as loading as well. What sets it apart from the first load is that a value,
    // here 100, is still there to show.
    const auto reloading = container.read(catalogue);
    EXPECT_TRUE(reloading.isLoading());
    EXPECT_TRUE(reloading.isReloading());
    EXPECT_EQ(reloading.value(), 100);

    clock->advance(50ms);
    EXPECT_EQ(container.read(catalogue).value(), 200);
    EXPECT_FALSE(container.read(catalogue).isReloading());
}

TEST_F(ContainerTest, ErrorSurfacesAsErrorStateKeepingThePreviousValue) {
    bool fail = false;
    Provider<int> sources("sources", [&](Ref& ref) -> QCoro::Task<int> {
        co_await ref.clock().sleep(10ms);
        // Looked at when the sleep ends, not when the run starts, so the flag's value at the
        // moment of the advance decides the outcome.
        if (fail)
            throw std::runtime_error("server unreachable: GET /api/x?password=hunter2");
        co_return 3;
    });
    ProviderContainer container{clock};
    auto subscription = container.listen(sources, [] {});
    clock->advance(10ms);
    fail = true;
    container.invalidate(sources);
    clock->advance(10ms);

    const auto state = container.read(sources);
    EXPECT_TRUE(state.hasError());
    // The text for display is not the raw exception message: the value of the password parameter
    // is replaced and the rest is kept.
    EXPECT_EQ(state.errorText(), QStringLiteral("server unreachable: GET /api/x?password=[REDACTED]"));
    EXPECT_EQ(state.value(), 3);

    bool threw = false;
    // The container, provider and flag come in as parameters because the lambda is a temporary.
    // Its captures would be gone once this statement ends, while a suspended coroutine keeps its
    // parameters in its frame.
    auto awaiting = [](ProviderContainer& c, const Provider<int>& p, bool& flag) -> QCoro::Task<void> {
        try {
            co_await c.future(p);
        } catch (const std::runtime_error&) {
            flag = true;
        }
    }(container, sources, threw);
    // The run has already failed, so awaiting its future throws without suspending, and the flag
    // is set with no further advance of the clock.
    EXPECT_TRUE(threw);
}

TEST_F(ContainerTest, DependentAwaitingAFutureRecomputesWhenItsSourceStartsAnew) {
    StateProvider<int> profileId("profileId", [](Ref&) { return 1; });
    Provider<QString> profile("profile", [&](Ref& ref) -> QCoro::Task<QString> {
        const int id = ref.watch(profileId);
        co_await ref.clock().sleep(20ms);
        co_return QStringLiteral("profile-%1").arg(id);
    });
    int homeRuns = 0;
    Provider<QString> home("home", [&](Ref& ref) -> QCoro::Task<QString> {
        ++homeRuns;
        // This ties the dependent to the runs of its source, not to each of its states. Profile
        // going from loading to data just resumes this await, while a new run of profile starts
        // home over.
        const QString who = co_await ref.watchFuture(profile);
        co_await ref.clock().sleep(5ms);
        co_return QStringLiteral("home of ") + who;
    });
    ProviderContainer container{clock};
    auto subscription = container.listen(home, [] {});
    // One advance covers both sleeps, 20 ms in profile and then 5 ms in home, so a sleep that
    // begins partway through the advance must also end within it.
    clock->advance(25ms);
    EXPECT_EQ(container.read(home).value(), QStringLiteral("home of profile-1"));
    EXPECT_EQ(homeRuns, 1) << "loading and data of the source must not restart the dependent";

    // The change passes through two holders: profile runs again because it watches the id, and
    // that new run in turn restarts home, for a second and last time.
    container.set(profileId, 2);
    clock->advance(25ms);
    EXPECT_EQ(container.read(home).value(), QStringLiteral("home of profile-2"));
    EXPECT_EQ(homeRuns, 2);
}

TEST_F(ContainerTest, SupersededComputationIsCancelledAndItsDisposersRun) {
    QList<int> disposed;
    QList<bool> cancelledAtEnd;
    int run = 0;
    Provider<int> job("job", [&](Ref& ref) -> QCoro::Task<int> {
        const int mine = ++run;
        // Registered before the sleep, so the disposer is in place if the run is superseded while
        // suspended. The number is captured by copy because it is a local of the coroutine.
        ref.onDispose([&disposed, mine] { disposed.append(mine); });
        co_await ref.clock().sleep(100ms);
        // Cancelling doesn't tear the coroutine down: the superseded run still wakes from its
        // sleep and can ask its own token. Both sleeps end in the same advance, the older first,
        // which gives true and then false.
        cancelledAtEnd.append(ref.cancelToken().isCancelled());
        co_return mine;
    });
    ProviderContainer container{clock};
    auto subscription = container.listen(job, [] {});
    container.invalidate(job);
    // The first run's disposer has run by the time invalidate returns, with the clock not yet
    // moved. The second run's stays pending.
    EXPECT_EQ(disposed, QList<int>{1});
    clock->advance(100ms);
    EXPECT_EQ(cancelledAtEnd, (QList<bool>{true, false}));
    EXPECT_EQ(container.read(job).value(), 2);
}

TEST_F(ContainerTest, AwaitingTheValueLeavesItInTheHolder) {
    Provider<QString> name("name", [](Ref& ref) -> QCoro::Task<QString> {
        co_await ref.clock().sleep(1ms);
        co_return QStringLiteral("Tavix");
    });
    ProviderContainer container{clock};
    QStringList got;
    auto await = [](ProviderContainer& c, const Provider<QString>& p, QStringList& out) -> QCoro::Task<void> {
        // Each waiter must receive a copy. If the first one moved the string out of the holder,
        // the second and third would append an empty one.
        out << co_await c.future(p);
    };
    // There is no listener here, so asking for the future is what starts the computation. The
    // first two calls wait for that same run, and the third finds the value ready and needs no
    // advance.
    auto first = await(container, name, got);
    auto second = await(container, name, got);
    clock->advance(1ms);
    auto third = await(container, name, got);
    EXPECT_EQ(got, QStringList({"Tavix", "Tavix", "Tavix"}));
    EXPECT_EQ(container.read(name).value(), QStringLiteral("Tavix"));
}

// --- families ----------------------------------------------------------------

TEST_F(ContainerTest, FamilyKeepsOneHolderPerKey) {
    int computed = 0;
    Family<QString, Provider<QString>> detail("detail",
                                              [&](Ref& ref, const QString& id) -> QCoro::Task<QString> {
                                                  ++computed;
                                                  co_await ref.clock().sleep(1ms);
                                                  co_return QStringLiteral("detail of ") + id;
                                              });
    ProviderContainer container{clock};
    auto a = container.listen(detail(QStringLiteral("a")), [] {});
    auto b = container.listen(detail(QStringLiteral("b")), [] {});
    // The second listener for "a" joins the holder that the first one made, so three listens cause
    // two computations.
    auto a2 = container.listen(detail(QStringLiteral("a")), [] {});
    clock->advance(1ms);
    EXPECT_EQ(computed, 2);
    // Equal keys yield the same provider object, not merely an equal one, so separate calls for
    // "a" lead to one holder.
    EXPECT_EQ(&detail(QStringLiteral("a")), &detail(QStringLiteral("a")));
    EXPECT_EQ(container.read(detail(QStringLiteral("a"))).value(), QStringLiteral("detail of a"));
    EXPECT_EQ(container.read(detail(QStringLiteral("b"))).value(), QStringLiteral("detail of b"));

    // Both keys are listened to, so both run again at once: 2 + 2 = 4. The counter is raised
    // before the sleep, so this shows without an advance.
    detail.invalidateAll(container);
    EXPECT_EQ(computed, 4);
    clock->advance(1ms);  // let the new computations finish rather than abandon them
}

// --- lifetime ------------------------------------------------------------------

TEST_F(ContainerTest, LingeringHolderSurvivesAReturnWithinTheWindowAndIsDisposedAfter) {
    int computed = 0;
    int disposedCount = 0;
    Provider<int> history("history", [&](Ref& ref) -> QCoro::Task<int> {
        ++computed;
        ref.onDispose([&] { ++disposedCount; });
        co_await ref.clock().sleep(1ms);
        co_return 42;
    });
    ProviderContainer container{clock};
    {
        // The inner scope ends the subscription, and from that moment the linger window runs.
        auto first = container.listen(history, [] {});
        clock->advance(1ms);
    }
    clock->advance(119s);
    ASSERT_TRUE(container.exists(history));
    {
        auto back = container.listen(history, [] {});
        EXPECT_EQ(container.read(history).value(), 42);
        EXPECT_EQ(computed, 1) << "a listener returning within the window finds the value";
        clock->advance(10min);
        EXPECT_TRUE(container.exists(history)) << "listened holders never expire";
    }
    // The listener that came back stopped the first window, and its leaving starts a full new one.
    // The holder is still there 1 ms before the end and is gone exactly at kLingerTime.
    clock->advance(kLingerTime - 1ms);
    EXPECT_TRUE(container.exists(history));
    clock->advance(1ms);
    EXPECT_FALSE(container.exists(history));
    EXPECT_EQ(disposedCount, 1);

    // Listening again builds from scratch: the second computation shows that the old 42 went with
    // the disposed holder.
    auto revived = container.listen(history, [] {});
    clock->advance(1ms);
    EXPECT_EQ(computed, 2);
    EXPECT_EQ(container.read(history).value(), 42);
}

TEST_F(ContainerTest, WatchedHolderLivesWhileItsDependentDoesAndLingersAfter) {
    ValueProvider<int> base(
        "base", [](Ref&) { return 1; }, Lifetime::Linger);
    ValueProvider<int> derived(
        "derived", [&](Ref& ref) { return ref.watch(base) + 1; }, Lifetime::Linger);
    ProviderContainer container{clock};
    {
        // Only derived is listened to. Base has no listener of its own and is held for the whole
        // hour by the watch from derived.
        auto subscription = container.listen(derived, [] {});
        clock->advance(1h);
        EXPECT_TRUE(container.exists(base));
    }
    // The two windows follow one another. Derived goes after the first, which releases base, so
    // base goes at twice kLingerTime after the listener left.
    clock->advance(kLingerTime);
    EXPECT_FALSE(container.exists(derived));
    EXPECT_TRUE(container.exists(base)) << "its own window starts when its last dependent goes";
    clock->advance(kLingerTime);
    EXPECT_FALSE(container.exists(base));
}

TEST_F(ContainerTest, KeepAliveHolderIsNeverDisposed) {
    // No lifetime is passed, and the default for this kind of provider is to stay. Reading 7 a day
    // after the last listener left proves it, since a rebuilt holder would start at 0.
    StateProvider<int> session("session", [](Ref&) { return 0; });
    ProviderContainer container{clock};
    {
        auto subscription = container.listen(session, [] {});
        container.set(session, 7);
    }
    clock->advance(24h);
    EXPECT_EQ(container.read(session), 7);
}

TEST(ContainerLifetime, DestroyingTheContainerEndsPendingComputationsAndWakesWaiters) {
    auto clock = std::make_shared<ManualClock>();
    bool cancelled = false;
    Provider<int> slow("slow", [](Ref& ref) -> QCoro::Task<int> {
        co_await ref.clock().sleep(1s);
        co_return 1;
    });
    // Declared outside the block so that the waiting coroutine outlives the container and can be
    // woken by its destruction.
    QCoro::Task<void> waiter;
    {
        ProviderContainer container(clock);
        waiter = [](ProviderContainer& c, const Provider<int>& p, bool& flag) -> QCoro::Task<void> {
            try {
                co_await c.future(p);
            } catch (const CancelledError&) {
                flag = true;
            }
        }(container, slow, cancelled);
    }
    // The clock hasn't moved, so the waiter was woken by the container going and not by the
    // computation ending. Its handler sets the flag and leaves the container reference alone.
    EXPECT_TRUE(cancelled);
    clock->advance(1s);  // the orphaned computation finishes without touching the container
}

// Work that waits on something outside the container (here the clock, as a
// request would) and is resumed after the container went: the lifetime has
// expired by then, also for disposers that run while the container goes.
TEST(ContainerLifetime, WorkResumedAfterTheContainerWentStopsBeforeTouchingIt) {
    auto clock = std::make_shared<ManualClock>();
    StateProvider<int> count("count", [](Ref&) { return 1; });
    bool expiredWhileDisposing = false;
    std::weak_ptr<const void> seenByDisposer;
    ValueProvider<int> disposing("disposing", [&](Ref& ref) {
        seenByDisposer = ref.container().lifetime();
        // The disposer asks a weak pointer kept in the test instead of calling the container,
        // which is already being destroyed. For this to be true, the lifetime must end before the
        // disposers run.
        ref.onDispose([&] { expiredWhileDisposing = seenByDisposer.expired(); });
        return 0;
    });
    QString outcome;
    QCoro::Task<void> work;
    {
        ProviderContainer container(clock);
        (void)container.read(disposing);
        work = [](ProviderContainer& c, const StateProvider<int>& p, Clock& time,
                  QString& result) -> QCoro::Task<void> {
            // Taken before the sleep, while the reference to the container is still valid. The
            // clock is a separate parameter, so that waiting doesn't depend on the container
            // either.
            const auto alive = c.lifetime();
            co_await time.sleep(1s);
            try {
                // Has to come before the read: after the sleep the reference may dangle, and the
                // throw skips the line that would use it. Otherwise the outcome would be "1" at
                // best.
                throwIfGone(alive);
                result = QString::number(c.read(p));
            } catch (const CancelledError&) {
                result = QStringLiteral("cancelled");
            }
        }(container, count, *clock, outcome);
        EXPECT_FALSE(container.lifetime().expired());
    }
    EXPECT_TRUE(expiredWhileDisposing);
    clock->advance(1s);
    EXPECT_EQ(outcome, QStringLiteral("cancelled"));
}

// --- QML adaptor -------------------------------------------------------------------

TEST_F(ContainerTest, HandleShowsStatusValueAndErrorAndReloads) {
    bool fail = false;
    Provider<QString> title("title", [&](Ref& ref) -> QCoro::Task<QString> {
        co_await ref.clock().sleep(10ms);
        if (fail)
            throw std::runtime_error("timed out");
        co_return QStringLiteral("Tavix");
    });
    ProviderContainer container{clock};
    // Creating the handle is enough to start the computation, with no separate listen. Being
    // declared after the container, it is also destroyed before it.
    ProviderHandle handle(container, title);
    QSignalSpy changed(&handle, &ProviderHandle::changed);
    EXPECT_EQ(handle.status(), QStringLiteral("loading"));
    EXPECT_TRUE(handle.loading());

    clock->advance(10ms);
    EXPECT_EQ(handle.status(), QStringLiteral("data"));
    EXPECT_EQ(handle.value().toString(), QStringLiteral("Tavix"));
    // The spy was attached when the handle was already loading, so the one signal counted is the
    // step to data.
    EXPECT_EQ(changed.count(), 1);

    fail = true;
    // As with a plain invalidation, the old value stays visible during the reload, so a view bound
    // to the handle need not go blank.
    handle.reload();
    EXPECT_TRUE(handle.reloading());
    EXPECT_EQ(handle.value().toString(), QStringLiteral("Tavix"));
    clock->advance(10ms);
    EXPECT_EQ(handle.status(), QStringLiteral("error"));
    EXPECT_EQ(handle.error(), QStringLiteral("timed out"));
}

}  // namespace
}  // namespace tavix
