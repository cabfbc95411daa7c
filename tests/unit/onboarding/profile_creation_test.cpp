/*
 * Checks completeFirstRun, which carries out the steps after a profile was created, and the
 * request body, key and PIN rules used to create one. The first-run tests hand in services that
 * write each call into a list, so the order of steps is checked by comparing lists. The callback
 * given last tells whether the page is still open, and the task's result tells whether the run got
 * to its end.
 */
#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QUuid>
#include <stdexcept>

#include "core/onboarding/profile_creation.h"
#include "wait_for.h"

namespace tavix {
namespace {

// Services that only record which step ran, in order.
struct StepRecorder {
    // The lambdas hold a pointer to this recorder, so it has to outlive the returned services and
    // each task started from them.
    OnboardingServices services() {
        OnboardingServices s;
        s.clearResponseCache = [this]() -> QCoro::Task<void> {
            steps << QStringLiteral("clear cache");
            co_return;
        };
        s.selectProfile = [this](const QString& id) { steps << QStringLiteral("select ") + id; };
        // The id is taken by value so that the coroutine frame holds its own copy, while the plain
        // selectProfile function can take a reference.
        s.saveDefaultProfile = [this](QString id) -> QCoro::Task<void> {
            steps << QStringLiteral("save default ") + id;
            co_return;
        };
        s.invalidateAfterCreation = [this] {
            steps << QStringLiteral("invalidate profiles, sources, has-sources");
        };
        s.invalidateWithoutProfile = [this] { steps << QStringLiteral("invalidate has-sources, profiles"); };
        s.awaitProfiles = [this]() -> QCoro::Task<void> {
            // The step is written down before the throw, so a failed reload still shows up in the
            // list.
            steps << QStringLiteral("await profiles");
            if (failProfiles)
                throw std::runtime_error("profiles failed");
            co_return;
        };
        s.awaitSources = [this]() -> QCoro::Task<void> {
            steps << QStringLiteral("await sources");
            co_return;
        };
        s.runBootstrap = [this]() -> QCoro::Task<void> {
            steps << QStringLiteral("bootstrap");
            co_return;
        };
        return s;
    }

    QStringList steps;
    bool failProfiles = false;
};

TEST(FirstRunCompletion, RunsTheStepsInOrder) {
    StepRecorder recorder;
    auto running = completeFirstRun(recorder.services(), QStringLiteral("p1"), [] { return true; });
    EXPECT_TRUE(test::waitFor(running));
    // The profile is selected and stored before the invalidation, and both reloads are awaited
    // before the bootstrap runs.
    EXPECT_EQ(recorder.steps, (QStringList{QStringLiteral("clear cache"), QStringLiteral("select p1"),
                                           QStringLiteral("save default p1"),
                                           QStringLiteral("invalidate profiles, sources, has-sources"),
                                           QStringLiteral("await profiles"), QStringLiteral("await sources"),
                                           QStringLiteral("bootstrap")}));
}

TEST(FirstRunCompletion, AFailedReloadSkipsTheRestOfTheWaitingOnly) {
    StepRecorder recorder;
    recorder.failProfiles = true;
    auto running = completeFirstRun(recorder.services(), QStringLiteral("p1"), [] { return true; });
    // The exception from awaitProfiles does not reach the caller: the run still ends with true,
    // and only the wait for the sources, which comes after it, is left out.
    EXPECT_TRUE(test::waitFor(running));
    EXPECT_FALSE(recorder.steps.contains(QStringLiteral("await sources")));
    EXPECT_EQ(recorder.steps.last(), QStringLiteral("bootstrap"));
}

TEST(FirstRunCompletion, WithoutAProfileIdOnlyTheAnswersReload) {
    StepRecorder recorder;
    auto running = completeFirstRun(recorder.services(), std::nullopt, [] { return true; });
    EXPECT_TRUE(test::waitFor(running));
    // Without an id there is nothing to select or store, so the run makes this single call and
    // still reports true.
    EXPECT_EQ(recorder.steps, QStringList{QStringLiteral("invalidate has-sources, profiles")});
}

TEST(FirstRunCompletion, StopsWhenThePageClosedDuringAWait) {
    StepRecorder recorder;
    bool alive = true;
    OnboardingServices services = recorder.services();
    // The first awaited step closes the page while it runs. The callback then answers false after
    // that wait, so the profile is never selected and the result is false.
    services.clearResponseCache = [&]() -> QCoro::Task<void> {
        recorder.steps << QStringLiteral("clear cache");
        alive = false;
        co_return;
    };
    auto running = completeFirstRun(services, QStringLiteral("p1"), [&] { return alive; });
    EXPECT_FALSE(test::waitFor(running));
    EXPECT_EQ(recorder.steps, QStringList{QStringLiteral("clear cache")});
}

TEST(NewProfileRequest, BodyMembersInOrderWithOneSourceMember) {
    NewProfileRequest request;
    request.name = QStringLiteral("Ada");
    request.avatarUrl = QStringLiteral("dicebear:lorelei:Felix");
    request.isKids = true;
    request.kidsAge = 9;
    request.pin = QStringLiteral("0042");
    // The bytes are compared because a parsed QJsonObject keeps its keys sorted and would hide the
    // order in which they were written.
    EXPECT_EQ(request.toJsonText(), QByteArray(R"({"name":"Ada","avatar_url":"dicebear:lorelei:Felix",)"
                                               R"("is_kids":true,"kids_age":9,"pin":"0042"})"));

    // An unset age is written as null and an empty PIN as "", so both members stay in the body,
    // while "source_id" appears only once it is set.
    request.isKids = false;
    request.kidsAge.reset();
    request.pin.clear();
    request.sourceId = QStringLiteral("s-1");
    EXPECT_EQ(request.toJsonText(),
              QByteArray(R"({"name":"Ada","avatar_url":"dicebear:lorelei:Felix",)"
                         R"("is_kids":false,"kids_age":null,"pin":"","source_id":"s-1"})"));

    SourceFormData source;
    source.name = QStringLiteral("TV");
    source.url = QStringLiteral("http://lists.example/tv.m3u");
    // sourceId still holds "s-1" from above, so this request has both. The new source wins and
    // "source_id" is left out.
    request.source = source;
    const QJsonObject body = QJsonDocument::fromJson(request.toJsonText()).object();
    EXPECT_EQ(body.value("source").toObject(), source.toJson());
    EXPECT_FALSE(body.contains("source_id"));
}

TEST(NewProfileRequest, KeysAreVersionFourUuidsAndPinsAreFourDigits) {
    const QString key = newIdempotencyKey();
    // A UUID without braces has 32 hex digits and 4 hyphens, which makes 36 characters.
    EXPECT_EQ(key.size(), 36);
    EXPECT_EQ(QUuid::fromString(key).version(), QUuid::Random);
    EXPECT_NE(key, newIdempotencyKey());

    // "+123", "-123" and " 123" are four characters long and could pass as numbers, so each
    // character has to be a digit for the PIN to count as valid.
    const struct {
        const char* pin;
        bool valid;
    } cases[] = {{"0000", true},  {"1234", true},  {"123", false},  {"12345", false},
                 {"12a4", false}, {"+123", false}, {"-123", false}, {" 123", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isValidProfilePin(QString::fromUtf8(c.pin)), c.valid) << c.pin;
}

}  // namespace
}  // namespace tavix
