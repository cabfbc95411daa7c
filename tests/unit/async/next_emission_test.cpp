/*
 * Checks a coroutine that waits for one Qt signal emission, with an optional timeout. Each test
 * starts a wait, emits or lets a zero timeout fall due, then turns the event loop by hand, because
 * the wait resumes from the loop and not inside the emission. Results land in state held outside
 * the coroutine, so they can be read whether or not it resumed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "base/async/next_emission.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace std::chrono_literals;

namespace tavix {
namespace {

class Emitter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void valued(int number, const QString& text);
    void plain();
};

// What one wait saw, kept outside the coroutine so that it outlives it.
struct Outcome {
    bool resumed = false;
    std::optional<std::tuple<int, QString>> result;
};

// The shared pointer is taken by value, so the coroutine frame owns a share of the outcome across
// the suspension. Tests that don't test the timeout leave the default of -1 ms.
QCoro::Task<void> waitForValued(Emitter* emitter, std::shared_ptr<Outcome> outcome,
                                std::chrono::milliseconds timeout = -1ms) {
    outcome->result = co_await nextEmission(emitter, &Emitter::valued, timeout);
    outcome->resumed = true;
}

// Several passes are made because handling one event can post another, which may only be delivered
// by a later pass.
void turnTheLoop() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(NextEmission, ResumesFromTheLoopWithTheFirstEmissionOnly) {
    Emitter emitter;
    auto outcome = std::make_shared<Outcome>();
    // A QCoro task starts running when called, so the wait is already listening when this returns,
    // and dropping the task object doesn't stop it.
    waitForValued(&emitter, outcome);
    // Two emissions before the loop turns: the second must not resume a wait
    // that the first already ended (its state is gone by then).
    Q_EMIT emitter.valued(1, QStringLiteral("one"));
    Q_EMIT emitter.valued(2, QStringLiteral("two"));
    EXPECT_FALSE(outcome->resumed) << "resumed inside the emission";
    turnTheLoop();
    ASSERT_TRUE(outcome->resumed);
    ASSERT_TRUE(outcome->result.has_value());
    EXPECT_EQ(std::get<0>(*outcome->result), 1);
    EXPECT_EQ(std::get<1>(*outcome->result), QStringLiteral("one"));
}

TEST(NextEmission, EachOfSeveralWaitsGetsTheSameEmission) {
    Emitter emitter;
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < 3; ++i) {
        outcomes.push_back(std::make_shared<Outcome>());
        waitForValued(&emitter, outcomes.back());
    }
    Q_EMIT emitter.valued(7, QString());
    Q_EMIT emitter.valued(8, QString());
    turnTheLoop();
    for (const auto& outcome : outcomes) {
        ASSERT_TRUE(outcome->resumed);
        EXPECT_EQ(std::get<0>(*outcome->result), 7);
    }
}

TEST(NextEmission, TimeoutResumesWithNothingAndALateEmissionIsIgnored) {
    Emitter emitter;
    auto outcome = std::make_shared<Outcome>();
    waitForValued(&emitter, outcome, 0ms);
    turnTheLoop();
    ASSERT_TRUE(outcome->resumed);
    EXPECT_FALSE(outcome->result.has_value());
    // Clearing the flag makes a second resumption visible, since the first one has already set it.
    outcome->resumed = false;
    Q_EMIT emitter.valued(3, QString());
    turnTheLoop();
    EXPECT_FALSE(outcome->resumed);
}

TEST(NextEmission, EmissionAndTimeoutInOneTurnResumeOnce) {
    Emitter emitter;
    int resumptions = 0;
    // The lambda captures nothing and takes pointers as parameters: parameters are copied into the
    // coroutine frame, while captures would stay in the lambda object.
    auto wait = [](Emitter* source, int* count) -> QCoro::Task<void> {
        co_await nextEmission(source, &Emitter::plain, 0ms);
        ++*count;
    };
    wait(&emitter, &resumptions);
    // The emission and the 0 ms timeout are now both due before the loop turns. A counter is used
    // because a flag couldn't tell one resumption from two.
    Q_EMIT emitter.plain();
    turnTheLoop();
    EXPECT_EQ(resumptions, 1);
}

TEST(NextEmission, ASenderDestroyedMidWaitNeverResumesIt) {
    auto emitter = std::make_unique<Emitter>();
    auto outcome = std::make_shared<Outcome>();
    {
#if defined(__SANITIZE_ADDRESS__)
        // The abandoned wait's frame stays allocated: nothing may resume it.
        const __lsan::ScopedDisabler abandoned;
#endif
        waitForValued(emitter.get(), outcome, 0ms);
    }
    Q_EMIT emitter->valued(4, QString());
    // The sender goes away with an emission already made and a zero timeout still due, so neither
    // of them may resume the wait.
    emitter.reset();
    turnTheLoop();
    EXPECT_FALSE(outcome->resumed);
}

}  // namespace
}  // namespace tavix

#include "next_emission_test.moc"
