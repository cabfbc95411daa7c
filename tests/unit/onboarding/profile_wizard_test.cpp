/*
 * Takes the three-step profile wizard from the name through the PIN to the source and on to its
 * submission, in onboarding mode and in dialog mode. In onboarding mode the wizard enters the new
 * profile and navigates by itself; in dialog mode it reports through finished() and leaves
 * entering the profile to its caller. A submission first checks the guide address, if one is
 * given, then sends the POST and handles the answer. The idempotency key lasts over failed
 * attempts until a success or a client refusal ends it. A FakeHttpServer plays the guide host,
 * apart from the backend in the harness.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QSignalSpy>
#include <QUuid>

#include "core/onboarding/onboarding_texts.h"
#include "core/onboarding/profile_wizard_view_model.h"
#include "core/onboarding/screen_notice.h"
#include "core/sources/source_form_model.h"
#include "fakes/http/fake_http_server.h"
#include "onboarding_harness.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeResponse;
using fakes::InjectedFailure;
using test::OnboardingHarness;

struct WizardFixture {
    // True gives onboarding mode, the default here, and false gives dialog mode.
    explicit WizardFixture(bool onboarding = true)
        : wizard(std::make_unique<ProfileWizardViewModel>(h.services(), onboarding)),
          notices(wizard.get(), &ProfileWizardViewModel::notice),
          navigations(wizard.get(), &ProfileWizardViewModel::navigate) {}

    // Name, no PIN, not kids, and a complete M3U source.
    void fillToSourceStep(const QString& playlist = QStringLiteral("http://lists.example/tv.m3u")) {
        wizard->setName(QStringLiteral("  Ada  "));
        // The first call leaves the name step and the second the PIN step, which lets the wizard
        // through because no PIN is switched on.
        wizard->goNext();
        wizard->goNext();
        // A fatal assertion in a helper leaves only the helper, and the calling test goes on.
        ASSERT_EQ(wizard->step(), 3);
        SourceFormModel* form = wizard->sourceForm();
        // A new form starts with the Xtream fields, so the mode has to change before an M3U
        // address can complete it.
        form->setXtreamMode(false);
        form->setM3uUrl(playlist);
        ASSERT_TRUE(wizard->canCreate());
    }

    // Returns only when the submission has ended, so notices, posts and navigations can be read
    // right after it.
    void submit() {
        auto task = wizard->handleSubmit();
        test::waitFor(task);
    }

    QStringList postedKeys() const {
        QStringList keys;
        for (const auto& post : h.profilePosts())
            keys << QString::fromUtf8(post.header("Idempotency-Key"));
        return keys;
    }

    QString lastNotice() const { return notices.isEmpty() ? QString() : notices.last().at(0).toString(); }
    QString lastNavigation() const {
        return navigations.isEmpty() ? QString() : navigations.last().at(0).toString();
    }

    // The order matters: the wizard is built from h.services(), and both spies attach to the
    // finished wizard.
    OnboardingHarness h;
    std::unique_ptr<ProfileWizardViewModel> wizard;
    QSignalSpy notices;
    QSignalSpy navigations;
};

TEST(ProfileWizard, StepsRefuseWhatIsIncomplete) {
    WizardFixture f;
    ProfileWizardViewModel& w = *f.wizard;
    EXPECT_EQ(w.title(), QStringLiteral("New profile · 1/3"));

    w.setName(QStringLiteral("   "));
    // The name is judged after trimming, so spaces alone keep the wizard on step 1, and goNext()
    // changes nothing.
    EXPECT_FALSE(w.canContinue());
    w.goNext();
    EXPECT_EQ(w.step(), 1);
    w.setName(QStringLiteral("Ada"));
    w.goNext();
    ASSERT_EQ(w.step(), 2);

    w.setPinEnabled(true);
    w.setPin(QStringLiteral("123"));
    // The confirmation equals the PIN, so the notice can only be about the length.
    w.setPinConfirmation(QStringLiteral("123"));
    w.goNext();
    EXPECT_EQ(w.step(), 2);
    EXPECT_EQ(f.lastNotice(), QStringLiteral("PIN must be exactly 4 digits"));

    w.setPin(QStringLiteral("1234"));
    // Both entries now have four digits and differ in the last one, which brings up the other
    // refusal.
    w.setPinConfirmation(QStringLiteral("1235"));
    w.goNext();
    EXPECT_EQ(w.step(), 2);
    EXPECT_EQ(f.lastNotice(), QStringLiteral("Passwords do not match"));

    w.setPinConfirmation(QStringLiteral("1234"));
    w.goNext();
    ASSERT_EQ(w.step(), 3);
    EXPECT_EQ(w.title(), QStringLiteral("New profile · 3/3"));

    // Back from the source step keeps the PIN entries; back at step 1 leaves.
    w.backRequest();
    EXPECT_EQ(w.step(), 2);
    EXPECT_EQ(w.pin(), QStringLiteral("1234"));
    EXPECT_EQ(w.pinConfirmation(), QStringLiteral("1234"));
    // Switching the PIN off clears both fields for good; switching it on again starts empty.
    w.setPinEnabled(false);
    EXPECT_TRUE(w.pin().isEmpty());
    EXPECT_TRUE(w.pinConfirmation().isEmpty());
    w.setPinEnabled(true);
    EXPECT_TRUE(w.pin().isEmpty());

    w.backRequest();
    EXPECT_EQ(w.step(), 1);
    // Going from step 2 to step 1 stays inside the wizard. Only the next request, made at step 1,
    // navigates away.
    EXPECT_TRUE(f.navigations.isEmpty());
    w.backRequest();
    EXPECT_EQ(f.lastNavigation(), QStringLiteral("/login"));
}

TEST(ProfileWizard, KidsAgeStaysWithinThreeAndSeventeenAndSurvivesTheSwitch) {
    WizardFixture f;
    ProfileWizardViewModel& w = *f.wizard;
    EXPECT_EQ(w.kidsAge(), 8);
    w.setKids(true);
    // Five steps lead from 8 down to 3, and the other fifteen must do nothing.
    for (int i = 0; i < 20; ++i)
        w.decrementAge();
    EXPECT_EQ(w.kidsAge(), 3);
    EXPECT_FALSE(w.canDecrementAge());
    // Fourteen steps lead from 3 up to 17, and the last six must do nothing.
    for (int i = 0; i < 20; ++i)
        w.incrementAge();
    EXPECT_EQ(w.kidsAge(), 17);
    EXPECT_FALSE(w.canIncrementAge());
    EXPECT_EQ(w.kidsAgeText(), QStringLiteral("17 ans"));
    // The age is moved to 16, which is neither a limit nor the starting value 8, so a reset by the
    // switch would show.
    w.decrementAge();
    w.setKids(false);
    w.setKids(true);
    EXPECT_EQ(w.kidsAge(), 16);
}

TEST(ProfileWizard, OnboardingCreatesProfileAndSourceInOneRequestAndEntersIt) {
    WizardFixture f;
    ProfileWizardViewModel& w = *f.wizard;
    // The account's source list, known (empty) before the creation.
    auto knownBefore = f.h.container->future(userSourcesProvider);
    // Loading the list now leaves an empty result with the provider, so the single source found at
    // the end shows that the list was reloaded after the creation.
    EXPECT_TRUE(test::waitFor(knownBefore).isEmpty());
    w.setName(QStringLiteral("  Ada "));
    w.goNext();
    w.setKids(true);
    // The age becomes 9 before the switch goes off again, yet the body below must carry null for
    // it.
    w.incrementAge();
    w.setKids(false);
    w.goNext();
    ASSERT_EQ(w.step(), 3);
    // The source form is still empty, so step 3 cannot create anything yet.
    EXPECT_FALSE(w.canCreate());

    SourceFormModel* form = w.sourceForm();
    form->setServerUrl(QStringLiteral("http://panel.example:8080"));
    form->setUsername(QStringLiteral("ada"));
    // The "&" checks that the password is passed on as typed, both in its own member and inside
    // the playlist address.
    form->setPassword(QStringLiteral("p&ss"));
    ASSERT_TRUE(w.canCreate());
    f.submit();

    ASSERT_EQ(f.h.profilePosts().size(), 1);
    const auto post = f.h.profilePosts().first();
    // Comparing the start of the raw body fixes the member order and shows the source name used
    // when none is entered.
    EXPECT_TRUE(post.body.startsWith(R"({"name":"Ada","avatar_url":"dicebear:lorelei:Felix","is_kids":false,)"
                                     R"("kids_age":null,"pin":"","source":{"name":"My IPTV",)"))
        << post.body.constData();
    const QJsonObject source = post.json().object().value("source").toObject();
    EXPECT_EQ(source.value("xtream_password").toString(), QStringLiteral("p&ss"));
    EXPECT_TRUE(source.value("url").toString().endsWith(QStringLiteral("&password=p&ss&type=m3u_plus")));
    EXPECT_FALSE(post.json().object().contains("source_id"));
    const QString key = QString::fromUtf8(post.header("Idempotency-Key"));
    EXPECT_EQ(QUuid::fromString(key).version(), QUuid::Random);

    // The new profile is entered and kept as the default, the bootstrap step
    // ran, the answers reloaded, and home opens.
    const QString created = f.h.backend->profiles(f.h.accountId).first().toObject().value("id").toString();
    EXPECT_EQ(f.h.container->notifier(selectedProfileIdProvider).state(), (ProfileSelection{created, true}));
    EXPECT_EQ(f.h.storedDefaultProfile(), created);
    EXPECT_TRUE(f.h.bootstrapRan());
    auto hasSources = f.h.container->future(hasSourcesProvider);
    EXPECT_TRUE(test::waitFor(hasSources));
    // The account's list holds the new source (the profile page's wizard
    // offers it).
    auto knownAfter = f.h.container->future(userSourcesProvider);
    EXPECT_EQ(test::waitFor(knownAfter).size(), 1);
    EXPECT_EQ(f.lastNavigation(), QStringLiteral("/home"));
    // The key is gone after the success, so another creation would start with a new one.
    EXPECT_EQ(w.idempotencyKey(), std::nullopt);
}

TEST(ProfileWizard, KeyIsSentAgainAfterAFailureAndRenewedAfterAClientRefusal) {
    WizardFixture f;
    f.fillToSourceStep();

    // Dropped for good: the network layer resends once on a closed
    // connection by itself.
    f.h.backend->injectFailure("POST", QStringLiteral("/profiles"), InjectedFailure::dropped());
    // The failure has no limit, so the resend by the network layer fails as well and the whole
    // attempt ends without an answer.
    f.submit();
    f.h.backend->clearFailures();
    EXPECT_EQ(f.lastNotice(), QStringLiteral("Failed to create profile"));
    EXPECT_FALSE(f.wizard->submitting());

    f.h.backend->injectFailure("POST", QStringLiteral("/profiles"),
                               InjectedFailure::status(422, {{"error", "bad"}}).times(1));
    // The 422 is a definite refusal, so the key ends here. The wizard shows its general text and
    // not the "bad" sent by the backend.
    f.submit();
    EXPECT_EQ(f.lastNotice(), QStringLiteral("Failed to create profile"));
    EXPECT_EQ(f.wizard->step(), 3);
    EXPECT_TRUE(f.navigations.isEmpty());

    f.submit();
    QStringList keys = f.postedKeys();
    ASSERT_GE(keys.size(), 3);
    const QString last = keys.takeLast();
    // With A as the first key and B as the new one, the list could be [A, A, A, B]. Taking B and
    // then the refused A off leaves [A, A], where the count of A equals the size.
    const QString refused = keys.takeLast();
    // Every send of the failed attempts carried the one key.
    EXPECT_EQ(keys.count(refused), keys.size());
    EXPECT_NE(last, refused);
    // Although several POSTs were sent, only the last attempt created a profile.
    EXPECT_EQ(f.h.profileRoutes->createdCount(), 1);
    EXPECT_EQ(f.lastNavigation(), QStringLiteral("/home"));
}

// In onboarding these refusals mean the account has sources or profiles
// after all: the sign-in page would send a signed-in user straight back, so
// the answers are asked again and the profiles page follows.
TEST(ProfileWizard, RefusalsThatCloseTheWizard) {
    // Both refusals are tried in both modes, each with a fixture of its own, so that counts and
    // signals start from zero.
    for (const bool onboarding : {true, false}) {
        {
            WizardFixture f(onboarding);
            QSignalSpy finished(f.wizard.get(), &ProfileWizardViewModel::finished);
            // The account already holds the very address that is filled in below, which makes the
            // backend refuse the new source.
            f.h.addExistingSource(QStringLiteral("http://lists.example/tv.m3u"));
            f.fillToSourceStep(QStringLiteral("http://lists.example/tv.m3u"));
            // The count is taken just before the submission, so a higher one afterwards shows that
            // the sources were asked for again.
            const int sourceChecks = f.h.backend->requestCount("GET", QStringLiteral("/users/me/sources"));
            f.submit();
            EXPECT_EQ(f.lastNotice(),
                      QStringLiteral("This source already exists on this account. You can link it to the "
                                     "profile directly instead of recreating it."));
            if (onboarding) {
                EXPECT_EQ(f.lastNavigation(), QStringLiteral("/profiles"));
                EXPECT_GT(f.h.backend->requestCount("GET", QStringLiteral("/users/me/sources")),
                          sourceChecks);
            } else {
                EXPECT_TRUE(f.navigations.isEmpty());
                ASSERT_EQ(finished.size(), 1);
                // Dialog mode closes with false because no profile was created, and it does not
                // navigate.
                EXPECT_FALSE(finished.first().at(0).toBool());
            }
        }
        {
            WizardFixture f(onboarding);
            // Fills the account up to its limit, so the next creation is refused.
            for (int i = 0; i < fakes::FakeProfileRoutes::kMaxProfiles; ++i)
                f.h.backend->addProfile(f.h.accountId, QStringLiteral("P%1").arg(i));
            f.fillToSourceStep();
            f.submit();
            EXPECT_EQ(f.lastNotice(),
                      QStringLiteral("Profile limit reached. You cannot create more than 6 profiles."));
            if (onboarding) {
                EXPECT_EQ(f.lastNavigation(), QStringLiteral("/profiles"));
            }
            // The limit is a client refusal in both modes, so the key is dropped as after a 422.
            EXPECT_EQ(f.wizard->idempotencyKey(), std::nullopt);
        }
    }
}

// The guide is an outside host: the probe goes through the provider client,
// which never carries the account's token, in either mode.
TEST(ProfileWizard, GuideProbeCarriesNoAuthorization) {
    // One server serves both rounds, and its recorded requests add up, so the second round looks
    // at those of the first again.
    fakes::FakeHttpServer guides;
    ASSERT_TRUE(guides.start());
    guides.route("GET", QStringLiteral("/guide.xml"), [](const fakes::RecordedRequest&) {
        return FakeResponse::bytes("<?xml version=\"1.0\"?><tv></tv>", "text/xml", 206);
    });
    for (const bool onboarding : {true, false}) {
        WizardFixture f(onboarding);
        f.fillToSourceStep();
        f.wizard->sourceForm()->setEpgUrl(guides.url(QStringLiteral("/guide.xml")).toString());
        f.submit();
        // With an empty list the loop below would check nothing and still pass.
        ASSERT_FALSE(guides.requests(QStringLiteral("/guide.xml")).isEmpty());
        for (const auto& request : guides.requests(QStringLiteral("/guide.xml")))
            EXPECT_TRUE(request.header("Authorization").isEmpty()) << onboarding;
        ASSERT_EQ(f.h.profilePosts().size(), 1);
        // The POST of the same submission does carry the header, so its absence above belongs to
        // the guide request and not to a signed-out harness.
        EXPECT_FALSE(f.h.profilePosts().first().header("Authorization").isEmpty());
    }
}

TEST(ProfileWizard, GuideFormatIsCheckedBeforeAnythingIsSent) {
    fakes::FakeHttpServer guides;
    ASSERT_TRUE(guides.start());
    guides.route("GET", QStringLiteral("/guide.7z"), [](const fakes::RecordedRequest&) {
        // The length is given explicitly because the data contains a zero byte, where a QByteArray
        // built from the bare literal would end.
        return FakeResponse::bytes(QByteArray("7z\xBC\xAF\x27\x1C\x00\x04", 8), "application/octet-stream");
    });
    guides.route("GET", QStringLiteral("/guide.xml"), [](const fakes::RecordedRequest&) {
        return FakeResponse::bytes("<?xml version=\"1.0\"?><tv></tv>", "text/xml", 206);
    });

    WizardFixture f;
    f.fillToSourceStep();
    f.wizard->sourceForm()->setEpgUrl(guides.url(QStringLiteral("/guide.7z")).toString());
    f.submit();
    EXPECT_EQ(
        f.lastNotice(),
        QStringLiteral("Unsupported EPG format. Use .xml, .xml.gz, .xz or .zip (7-Zip isn't supported)."));
    // The guide check comes before the POST, so a refused format leaves the backend untouched.
    EXPECT_TRUE(f.h.profilePosts().isEmpty());
    EXPECT_FALSE(f.wizard->submitting());
    // Both ends of a byte range count, so the probe asks for the first 64 bytes only.
    EXPECT_EQ(guides.lastRequest().header("Range"), QByteArray("bytes=0-63"));
    // The key already exists although nothing was posted, and the next attempt has to use this
    // same one.
    const auto keptKey = f.wizard->idempotencyKey();
    ASSERT_TRUE(keptKey);

    // A guide that cannot be reached does not stop the creation.
    f.wizard->sourceForm()->setEpgUrl(guides.url(QStringLiteral("/missing.xml")).toString());
    f.submit();
    ASSERT_EQ(f.h.profilePosts().size(), 1);
    EXPECT_EQ(QString::fromUtf8(f.h.profilePosts().first().header("Idempotency-Key")), *keptKey);
    EXPECT_EQ(f.lastNavigation(), QStringLiteral("/home"));
}

TEST(ProfileWizard, AnAcceptedGuideGoesThrough) {
    fakes::FakeHttpServer guides;
    ASSERT_TRUE(guides.start());
    guides.route("GET", QStringLiteral("/guide.xml"), [](const fakes::RecordedRequest&) {
        return FakeResponse::bytes("<?xml version=\"1.0\"?><tv></tv>", "text/xml", 206);
    });
    WizardFixture f;
    f.fillToSourceStep();
    f.wizard->sourceForm()->setEpgUrl(guides.url(QStringLiteral("/guide.xml")).toString());
    f.submit();
    ASSERT_EQ(f.h.profilePosts().size(), 1);
    // The address is sent on as it was entered; the probe does not change it.
    EXPECT_EQ(f.h.profileBodies().first().value("source").toObject().value("epg_url").toString(),
              guides.url(QStringLiteral("/guide.xml")).toString());
}

TEST(ProfileWizard, AnAnswerWithoutProfileIdLeadsHomeWithoutEnteringAProfile) {
    WizardFixture f;
    // The backend creates the profile but leaves its id out of the answer. Without an id the
    // wizard cannot select a profile, store a default or run the bootstrap, but the creation still
    // counts as a success and leads home.
    f.h.profileRoutes->setOmitProfileId(true);
    f.fillToSourceStep();
    f.submit();
    EXPECT_EQ(f.lastNavigation(), QStringLiteral("/home"));
    EXPECT_EQ(f.h.container->notifier(selectedProfileIdProvider).state().id, std::nullopt);
    EXPECT_EQ(f.h.storedDefaultProfile(), std::nullopt);
    EXPECT_FALSE(f.h.bootstrapRan());
}

TEST(ProfileWizard, DialogModeLinksAnExistingSourceAndClosesWithTrue) {
    WizardFixture f(false);
    const QString existing = f.h.addExistingSource(QStringLiteral("http://lists.example/a.m3u"));
    QSignalSpy finished(f.wizard.get(), &ProfileWizardViewModel::finished);
    ProfileWizardViewModel& w = *f.wizard;
    // The first id of the list is preselected, so the order in which the caller gives the ids
    // matters.
    w.applyInitialSourceChoice({existing, QStringLiteral("other")});
    EXPECT_TRUE(w.useExistingSource());
    EXPECT_EQ(w.chosenSourceId(), existing);

    // New source and back: nothing chosen until a pick.
    w.setUseExistingSource(false);
    // Switching away forgets the choice, and coming back does not bring the first id in again.
    // Until a pick the source step is not valid.
    w.setUseExistingSource(true);
    EXPECT_EQ(w.chosenSourceId(), std::nullopt);
    EXPECT_FALSE(w.sourceValid());
    w.setChosenSourceId(existing);

    w.setName(QStringLiteral("Bo"));
    w.goNext();
    w.goNext();
    f.submit();
    ASSERT_EQ(f.h.profileBodies().size(), 1);
    const QJsonObject body = f.h.profileBodies().first();
    EXPECT_EQ(body.value("source_id").toString(), existing);
    // The chosen source goes out as "source_id" alone; a linked source is never sent together with
    // a new one.
    EXPECT_FALSE(body.contains("source"));
    ASSERT_EQ(finished.size(), 1);
    // True tells the caller that a profile was created, so its id can be read from
    // createdProfileId().
    EXPECT_TRUE(finished.first().at(0).toBool());
    EXPECT_TRUE(f.navigations.isEmpty());
    // The caller enters the profile by the id the backend gave.
    ASSERT_TRUE(w.createdProfileId().has_value());
    EXPECT_EQ(f.h.backend->profile(*w.createdProfileId()).value("name").toString(), QStringLiteral("Bo"));
    // Dialog mode does not enter the profile itself.
    EXPECT_EQ(f.h.storedDefaultProfile(), std::nullopt);
}

}  // namespace
}  // namespace tavix
