/*
 * Drives the view models behind "/onboarding" and "/onboarding/profile" against a fake backend, a
 * clock moved by hand and stored preferences, all held by an OnboardingHarness. Each test builds a
 * fixture with the harness, one page and its signal spies, acts on the page, then checks emitted
 * signals, recorded requests and stored values. waitFor runs a task to its end, while waitUntil
 * stops at a midway condition so that the clock can move while a request still hangs. Failures
 * have to be injected before the action that sends the request they are meant for.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "core/onboarding/onboarding_profile_view_model.h"
#include "core/onboarding/onboarding_texts.h"
#include "core/onboarding/onboarding_view_model.h"
#include "core/onboarding/profile_wizard_view_model.h"
#include "core/onboarding/screen_notice.h"
#include "core/startup/startup_cache.h"
#include "onboarding_harness.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;
using fakes::InjectedFailure;
using test::OnboardingHarness;

// ---- "/onboarding": the source re-check ---------------------------------------------

struct OnboardingPage {
    // The spy is attached before a test calls start(), so no navigation can be missed.
    OnboardingPage()
        : page(std::make_unique<OnboardingViewModel>(h.services())),
          navigations(std::make_unique<QSignalSpy>(page.get(), &OnboardingViewModel::navigate)) {}

    // The harness stays the first member: members are initialised in declaration order and the
    // page is built from h.services(). Destruction runs the other way, so the spy and the page are
    // gone before the harness.
    OnboardingHarness h;
    std::unique_ptr<OnboardingViewModel> page;
    std::unique_ptr<QSignalSpy> navigations;
};

TEST(OnboardingScreen, AnAccountThatHasASourceAfterAllGoesHome) {
    OnboardingPage p;
    p.h.addExistingSource(QStringLiteral("http://lists.example/tv.m3u"));
    // The stored hint says "false" although the backend has a source, so going home shows that the
    // page asked the backend instead of believing the hint.
    auto storing =
        p.h.preferences->setString(QLatin1String(StartupCache::kHasSourcesHint), QStringLiteral("false"));
    test::waitFor(storing);
    p.page->start();
    ASSERT_TRUE(OnboardingHarness::waitUntil([&] { return !p.navigations->isEmpty(); }));
    EXPECT_EQ(p.navigations->first().at(0).toString(), QStringLiteral("/home"));
    EXPECT_FALSE(p.page->ready());
    // The check also corrects the hint: it was stored as "false" above and now reads "true".
    EXPECT_EQ(p.h.preferences->getString(QLatin1String(StartupCache::kHasSourcesHint)),
              QStringLiteral("true"));
    // The deadline passing later changes nothing.
    p.h.clock->advance(OnboardingViewModel::kRecheckTimeout);
    EXPECT_FALSE(p.page->ready());
    EXPECT_EQ(p.navigations->size(), 1);
}

TEST(OnboardingScreen, NoSourceShowsTheWizardInOnboardingMode) {
    OnboardingPage p;
    p.page->start();
    ASSERT_TRUE(OnboardingHarness::waitUntil([&] { return p.page->ready(); }));
    EXPECT_TRUE(p.navigations->isEmpty());
    EXPECT_TRUE(p.page->wizard()->onboarding());

    // The wizard's way out leads through the page.
    p.page->wizard()->backRequest();
    // The wizard itself does not emit on this spy; the page passes the wizard's request on as its
    // own navigation.
    ASSERT_EQ(p.navigations->size(), 1);
    EXPECT_EQ(p.navigations->first().at(0).toString(), QStringLiteral("/login"));
}

TEST(OnboardingScreen, AnAnswerLaterThanFiveSecondsShowsTheWizard) {
    OnboardingPage p;
    p.h.addExistingSource(QStringLiteral("http://lists.example/tv.m3u"));
    // Without a times() limit every request for the sources hangs. The account does have a source,
    // so an answer would lead home, and only the deadline can make the page ready.
    p.h.backend->injectFailure("GET", QStringLiteral("/users/me/sources"), InjectedFailure::hanging());
    p.page->start();
    // The clock moves only once the request is out, so the deadline is tested with a check that is
    // really pending.
    ASSERT_TRUE(OnboardingHarness::waitUntil(
        [&] { return p.h.backend->requestCount("GET", QStringLiteral("/users/me/sources")) == 1; }));
    // Both sides of the limit are tested: 1 ms short of kRecheckTimeout the page is not ready, and
    // exactly at it the page is.
    p.h.clock->advance(OnboardingViewModel::kRecheckTimeout - 1ms);
    EXPECT_FALSE(p.page->ready());
    p.h.clock->advance(1ms);
    EXPECT_TRUE(p.page->ready());
    EXPECT_TRUE(p.navigations->isEmpty());

    // The late check runs out of time and answers from the hint; the page
    // stays with the wizard.
    p.h.clock->advance(60s);
    // The provider has to settle before the last check, otherwise a late navigation could still be
    // on its way when the spy is read.
    auto settled = p.h.container->future(hasSourcesProvider);
    test::waitFor(settled);
    EXPECT_TRUE(p.navigations->isEmpty());
}

// ---- "/onboarding/profile" ----------------------------------------------------------------

struct ProfilePage {
    ProfilePage() { open(); }

    // A new page on the same account, with the "source" parameter given.
    void open(std::optional<QString> sourceId = std::nullopt) {
        // The spies are dropped before the page they watch is replaced, and the new ones count
        // from zero. The harness stays, so profiles, sources and recorded posts carry over to the
        // new page.
        navigations.reset();
        notices.reset();
        page = std::make_unique<OnboardingProfileViewModel>(h.services(), sourceId);
        notices = std::make_unique<QSignalSpy>(page.get(), &OnboardingProfileViewModel::notice);
        navigations = std::make_unique<QSignalSpy>(page.get(), &OnboardingProfileViewModel::navigate);
    }

    // Waits for the whole submission, including what follows a successful request. Tests that look
    // at the page during a request call handleSubmit() themselves and keep the task.
    void submit() {
        auto task = page->handleSubmit();
        test::waitFor(task);
    }

    // Gives one key for each recorded POST in the order they arrived, so a resend by the network
    // layer adds an entry of its own.
    QStringList postedKeys() const {
        QStringList keys;
        for (const auto& post : h.profilePosts())
            keys << QString::fromUtf8(post.header("Idempotency-Key"));
        return keys;
    }

    struct Notice {
        QString text;
        int durationMs;
        QString action;
    };
    // Before the first notice this gives an empty text, 0 ms and no action, so a comparison simply
    // fails instead of reading from an empty list.
    Notice lastNotice() const {
        if (notices->isEmpty())
            return {};
        const auto args = notices->last();
        return {args.at(0).toString(), args.at(1).toInt(), args.at(2).toString()};
    }

    // Same rule as in OnboardingPage: the harness comes before the page, and the page before the
    // spies that watch it.
    OnboardingHarness h;
    std::unique_ptr<OnboardingProfileViewModel> page;
    std::unique_ptr<QSignalSpy> notices;
    std::unique_ptr<QSignalSpy> navigations;
};

TEST(OnboardingProfileScreen, LocalChecksComeBeforeAnyRequest) {
    ProfilePage p;
    p.page->setName(QStringLiteral("   "));
    p.submit();
    // A name of spaces only ends the submission silently, without a notice.
    EXPECT_TRUE(p.notices->isEmpty());

    p.page->setName(QStringLiteral("Ada"));
    p.page->setPinEnabled(true);
    p.page->setPin(QStringLiteral("123"));
    p.submit();
    EXPECT_EQ(p.lastNotice().text, QStringLiteral("PIN must be exactly 4 digits"));

    // The backend does not answer its probe.
    p.page->setPin(QStringLiteral("1234"));
    // Name and PIN are valid now, so the submission gets as far as the probe, and the 503 there
    // stops it before the POST.
    p.h.backend->injectFailure("GET", QStringLiteral("/health"), InjectedFailure::status(503));
    p.submit();
    EXPECT_EQ(p.lastNotice().text,
              QStringLiteral("Tavix is temporarily unavailable. We'll retry automatically."));
    // A failed probe shows its notice for the default time, while a 500 on the POST itself shows
    // the same text until dismissed, with "Retry".
    EXPECT_EQ(p.lastNotice().durationMs, notice_duration::kDefault);
    EXPECT_TRUE(p.h.profilePosts().isEmpty());
    // None of the three attempts reached the POST, so no key is left behind.
    EXPECT_EQ(p.page->idempotencyKey(), std::nullopt);
}

TEST(OnboardingProfileScreen, CreatesTheProfileAndEntersIt) {
    ProfilePage p;
    p.page->setName(QStringLiteral(" Ada "));
    p.page->setPinEnabled(true);
    p.page->setPin(QStringLiteral("12"));
    p.page->setPinEnabled(false);  // the PIN text goes with it
    p.page->setKids(true);
    EXPECT_EQ(p.page->kidsAge(), 7);
    // Four steps down from 7 give 3, which is exactly the lower limit, so the button state changes
    // here.
    for (int i = 0; i < 4; ++i)
        p.page->decrementAge();
    EXPECT_EQ(p.page->kidsAge(), 3);
    EXPECT_FALSE(p.page->canDecrementAge());
    // The age was moved to 3 first, so the null "kids_age" in the body below shows that the age is
    // left out when the switch is off.
    p.page->setKids(false);
    p.submit();

    ASSERT_EQ(p.h.profilePosts().size(), 1);
    // The raw bytes are compared, which fixes the member order too. The name is trimmed, and the
    // PIN typed before the switch went off is sent as an empty string.
    EXPECT_EQ(p.h.profilePosts().first().body,
              QByteArray(R"({"name":"Ada","avatar_url":"dicebear:lorelei:Felix","is_kids":false,)"
                         R"("kids_age":null,"pin":""})"));
    const QString created = p.h.backend->profiles(p.h.accountId).first().toObject().value("id").toString();
    EXPECT_EQ(p.h.container->notifier(selectedProfileIdProvider).state().id, created);
    EXPECT_EQ(p.h.storedDefaultProfile(), created);
    EXPECT_TRUE(p.h.bootstrapRan());
    ASSERT_EQ(p.navigations->size(), 1);
    EXPECT_EQ(p.navigations->first().at(0).toString(), QStringLiteral("/home"));
    // A success drops the key, so a later creation cannot be taken for a repeat of this one.
    EXPECT_EQ(p.page->idempotencyKey(), std::nullopt);
    EXPECT_FALSE(p.page->submitting());
}

TEST(OnboardingProfileScreen, LinksTheSourceOfTheAddress) {
    ProfilePage p;
    const QString existing = p.h.addExistingSource(QStringLiteral("http://lists.example/tv.m3u"));
    // The fixture has already opened a page without a source, so it is opened again with the id
    // that exists only now.
    p.open(existing);
    p.page->setName(QStringLiteral("Kid"));
    p.page->setKids(true);
    p.page->setPinEnabled(true);
    p.page->setPin(QStringLiteral("0042"));
    p.submit();
    ASSERT_EQ(p.h.profileBodies().size(), 1);
    const QJsonObject body = p.h.profileBodies().first();
    EXPECT_EQ(body.value("source_id").toString(), existing);
    EXPECT_EQ(body.value("kids_age").toInt(), 7);
    // The PIN travels as a string; as a number "0042" would lose its leading zeros.
    EXPECT_EQ(body.value("pin").toString(), QStringLiteral("0042"));
    const QString created = p.h.backend->profiles(p.h.accountId).last().toObject().value("id").toString();
    EXPECT_TRUE(p.h.sourceRoutes->profileSourceIds(created).contains(existing));
}

TEST(OnboardingProfileScreen, ATimedOutAttemptAndItsRetrySendTheSameKey) {
    ProfilePage p;
    p.page->setName(QStringLiteral("Ada"));
    // Only the first POST hangs. The retry reaches the normal route and succeeds.
    p.h.backend->injectFailure("POST", QStringLiteral("/profiles"), InjectedFailure::hanging().times(1));
    auto first = p.page->handleSubmit();
    // The POST must be recorded before the clock moves, so that the 60 s run out on a request that
    // is under way.
    ASSERT_TRUE(OnboardingHarness::waitUntil([&] { return p.h.profilePosts().size() == 1; }));
    EXPECT_TRUE(p.page->submitting());
    p.h.clock->advance(60s);
    test::waitFor(first);

    ASSERT_EQ(p.notices->size(), 1);
    const auto notice = p.lastNotice();
    EXPECT_EQ(notice.text,
              QStringLiteral("This is taking longer than expected. Check your connection or try again."));
    EXPECT_EQ(notice.durationMs, notice_duration::kUntilDismissed);
    EXPECT_EQ(notice.action, QStringLiteral("Retry"));
    EXPECT_FALSE(p.page->submitting());

    // "Retry" runs the submission again.
    p.submit();
    const QStringList keys = p.postedKeys();
    ASSERT_EQ(keys.size(), 2);
    // After a timeout the page cannot know whether the backend created the profile. Sending the
    // same key lets the backend recognise the retry as the same creation.
    EXPECT_EQ(keys[0], keys[1]);
    EXPECT_EQ(p.navigations->size(), 1);
}

TEST(OnboardingProfileScreen, ASecondSubmissionDuringARequestSendsTheSameKey) {
    ProfilePage p;
    p.page->setName(QStringLiteral("Ada"));
    p.h.backend->injectFailure("POST", QStringLiteral("/profiles"), InjectedFailure::hanging());
    auto first = p.page->handleSubmit();
    ASSERT_TRUE(OnboardingHarness::waitUntil([&] { return p.h.profilePosts().size() == 1; }));
    // A submission under way does not block another one: the second call sends its own POST, but
    // with the key the first one made.
    auto second = p.page->handleSubmit();
    ASSERT_TRUE(OnboardingHarness::waitUntil([&] { return p.h.profilePosts().size() == 2; }));
    const QStringList keys = p.postedKeys();
    EXPECT_EQ(keys[0], keys[1]);
    // Both requests hang without limit, so one move of the clock ends them together and both tasks
    // can finish.
    p.h.clock->advance(60s);
    test::waitFor(first);
    test::waitFor(second);
    // Two timeouts leave the outcome open, so the key is still held for the next attempt.
    EXPECT_EQ(p.page->idempotencyKey(), keys[0]);
}

TEST(OnboardingProfileScreen, RefusalMessagesAndTheKey) {
    // The rows fall into two groups. After 422, 400 and 409 the request counts as refused: the key
    // is dropped and no action is offered. After 500, 503, 429 and a dropped connection the same
    // request may be sent again: the key stays and the notice waits with "Retry". 429 belongs to
    // the second group although it is a 4xx status.
    const struct {
        const char* what;
        InjectedFailure failure;
        QString text;
        int durationMs;
        QString action;
        bool keyKept;
    } cases[] = {
        {"client refusal with its own text", InjectedFailure::status(422, {{"error", "Name already used"}}),
         QStringLiteral("Name already used"), notice_duration::kLong, QString(), false},
        {"client refusal without text", InjectedFailure::status(400, {{"error", ""}}),
         QStringLiteral("Failed to create profile"), notice_duration::kLong, QString(), false},
        {"source exists", InjectedFailure::status(409, {{"error", "source_already_exists"}}),
         QStringLiteral("This source already exists on this account. You can link it to the profile directly "
                        "instead of recreating it."),
         notice_duration::kDefault, QString(), false},
        {"server", InjectedFailure::status(500),
         QStringLiteral("Tavix is temporarily unavailable. We'll retry automatically."),
         notice_duration::kUntilDismissed, QStringLiteral("Retry"), true},
        {"maintenance", InjectedFailure::status(503, {{"error", "maintenance"}}),
         QStringLiteral("Tavix is in maintenance. Please try again in a few minutes."),
         notice_duration::kUntilDismissed, QStringLiteral("Retry"), true},
        {"rate limited", InjectedFailure::status(429),
         QStringLiteral("Too many attempts. Please wait a moment."), notice_duration::kUntilDismissed,
         QStringLiteral("Retry"), true},
        {"network", InjectedFailure::dropped(), QStringLiteral("No internet connection."),
         notice_duration::kUntilDismissed, QStringLiteral("Retry"), true},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh harness, so keys and recorded posts of one case cannot leak into
        // the next.
        ProfilePage p;
        p.page->setName(QStringLiteral("Ada"));
        p.h.backend->injectFailure("POST", QStringLiteral("/profiles"), c.failure);
        p.submit();
        // The failure was injected without a limit, so it has to be cleared before the second
        // attempt can succeed.
        p.h.backend->clearFailures();
        const auto notice = p.lastNotice();
        EXPECT_EQ(notice.text, c.text) << c.what;
        EXPECT_EQ(notice.durationMs, c.durationMs) << c.what;
        EXPECT_EQ(notice.action, c.action) << c.what;
        EXPECT_EQ(p.page->idempotencyKey().has_value(), c.keyKept) << c.what;
        EXPECT_FALSE(p.page->submitting()) << c.what;
        EXPECT_TRUE(p.navigations->isEmpty()) << c.what;

        // The next attempt succeeds, with the same key or a new one.
        p.submit();
        // A dropped connection is sent twice by the network layer itself.
        QStringList keys = p.postedKeys();
        ASSERT_GE(keys.size(), 2) << c.what;
        // With the last key taken off, keys.last() is the final send of the failed attempt. For
        // the 422 row the list is [A, B] and A differs from B; for the 500 row it is [A, A] and
        // they match.
        const QString last = keys.takeLast();
        EXPECT_EQ(keys.last() == last, c.keyKept) << c.what;
        EXPECT_EQ(p.navigations->size(), 1) << c.what;
    }
}

}  // namespace
}  // namespace tavix
