// Profiles end to end in a real window against the dev environment: after
// onboarding, "/profiles" lists the account's profiles; a second profile is
// added through the wizard with a picked avatar, a PIN and the existing
// source and is entered at once; back to the first profile by keyboard; then
// switching to the second asks its PIN ("Incorrect PIN" for a wrong one, the
// home page for the right one); a kids profile is added only behind that
// adult profile's PIN.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>

#include "fakes/backend/fake_backend.h"
#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"

namespace tavix::e2e {
namespace {

constexpr int kStepMs = 30'000;
constexpr int kSyncMs = 180'000;

fakes::DevEnvironmentOptions smallWorld() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 12;
    options.catalogue.liveChannels = 8;
    options.catalogue.series = 2;
    options.catalogue.categoriesPerKind = 2;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 2;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    return options;
}

class ProfilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(smallWorld());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
        // The app takes its avatar service from the dev server, as run-dev does.
        qputenv("TAVIX_AVATAR_URL", m_world->avatarUrl().toUtf8());
    }
    void TearDown() override { qunsetenv("TAVIX_AVATAR_URL"); }

    QQuickItem* need(const char* name, int timeoutMs = kStepMs) {
        return InProcessApp::requireItem(m_window, QString::fromLatin1(name), QStringLiteral("profiles"),
                                         timeoutMs);
    }

    bool waitForHome(int timeoutMs = kStepMs) {
        return QTest::qWaitFor(
            [&] {
                if (QQuickItem* recap = findVisible(m_window->contentItem(), QStringLiteral("recapContinue")))
                    InProcessApp::click(m_window, recap);
                return InProcessApp::homeShown(m_window);
            },
            timeoutMs);
    }

    // From the home to the profile page through the side menu's profile
    // button, by keyboard.
    QQuickItem* openProfiles() {
        QQuickItem* button = need("sideMenuProfile");
        if (!button)
            return nullptr;
        button->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
        // The page comes in over the home; clicks wait until it stands still.
        QQuickItem* page = need("profileSelectionScreen");
        if (page) {
            InProcessApp::waitUntilSettled(page);
            // A pushed page takes input once its fade-in has ended.
            QTest::qWait(600);
        }
        return page;
    }

    void signInAndOnboard() {
        InProcessApp::click(m_window, need("disclaimerAcceptButton"));
        ASSERT_TRUE(InProcessApp::type(m_window, need("emailField"), m_world->demoEmail()));
        ASSERT_TRUE(InProcessApp::type(m_window, need("passwordField"), m_world->demoPassword()));
        QTest::keyClick(m_window, Qt::Key_Return);
        ASSERT_TRUE(InProcessApp::type(m_window, need("profileNameField"), QStringLiteral("Road")));
        QQuickItem* server = nullptr;
        for (int step = 0; step < 4 && !server; ++step) {
            if (QQuickItem* next =
                    InProcessApp::waitForItem(m_window, QStringLiteral("wizardNextButton"), 2'000))
                InProcessApp::click(m_window, next);
            server = InProcessApp::waitForItem(m_window, QStringLiteral("serverUrlField"), 2'000);
        }
        ASSERT_NE(server, nullptr);
        ASSERT_TRUE(InProcessApp::type(m_window, server, m_world->panelUrl()));
        ASSERT_TRUE(InProcessApp::type(m_window, need("usernameField"), m_world->panelUsername()));
        ASSERT_TRUE(InProcessApp::type(m_window, need("passwordField"), m_world->panelPassword()));
        InProcessApp::click(m_window, need("createProfileButton"));
        ASSERT_TRUE(waitForHome(kSyncMs))
            << InProcessApp::screenshot(m_window, QStringLiteral("profiles-onboarding")).toStdString();
    }

    // Real key presses into whatever has the focus.
    void typeKeys(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(m_window, *c);
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    QQuickWindow* m_window = nullptr;
};

TEST_F(ProfilesTest, AddAProtectedProfileThenSwitchBackAndForth) {
    auto engine = m_app->start();
    ASSERT_NE(engine, nullptr);
    // The avatar pictures' provider is on the engine before any page asks for one.
    EXPECT_NE(engine->imageProvider(QStringLiteral("avatar")), nullptr);
    m_window = InProcessApp::windowOf(*engine);
    ASSERT_NE(m_window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    signInAndOnboard();
    if (HasFatalFailure())
        return;

    // The profile page lists the onboarding's profile, focused first.
    ASSERT_NE(openProfiles(), nullptr);
    QQuickItem* road = need("profileCard_Road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(need("profilesTitle")->property("text").toString(), QStringLiteral("Who's watching?"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return road->hasActiveFocus(); }, kStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("profiles-page"));

    // The add card opens the wizard: a name, a picked avatar, a PIN, and the
    // account's source, preselected.
    InProcessApp::click(m_window, need("addProfileCard"));
    QQuickItem* wizard = need("dialogProfileWizard");
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(InProcessApp::type(m_window, need("profileNameField"), QStringLiteral("Second")));
    InProcessApp::click(m_window, need("avatarCell_Mia"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return need("avatarCell_Mia")->property("selected").toBool(); }, kStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("profiles-wizard-avatar"));
    // The avatar pictures come from the dev server's avatar service and are drawn.
    QQuickItem* picture = findVisible(need("avatarCell_Mia"), QStringLiteral("avatarPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture->property("status").toInt() == 1; }, kStepMs))
        << "image status " << picture->property("status").toInt();
    EXPECT_GT(m_world->backend().server().requests(QStringLiteral("/avatars/9.x/lorelei/svg")).size(), 0);
    InProcessApp::click(m_window, need("wizardNextButton"));
    InProcessApp::click(m_window, need("pinToggle"));
    QQuickItem* pinBoxes = need("pinBoxes");
    ASSERT_NE(pinBoxes, nullptr);
    auto* pinInput = pinBoxes->property("input").value<QQuickItem*>();
    ASSERT_TRUE(InProcessApp::type(m_window, pinInput, QStringLiteral("2468")));
    auto* confirmInput = need("pinConfirmationBoxes")->property("input").value<QQuickItem*>();
    ASSERT_TRUE(InProcessApp::type(m_window, confirmInput, QStringLiteral("2468")));
    InProcessApp::click(m_window, need("wizardNextButton"));
    QQuickItem* existing = need("existingSourceCard");
    ASSERT_NE(existing, nullptr);
    EXPECT_TRUE(existing->property("selected").toBool());
    InProcessApp::screenshot(m_window, QStringLiteral("profiles-wizard-source"));
    InProcessApp::click(m_window, need("createProfileButton"));

    // The new profile is entered at once.
    ASSERT_TRUE(waitForHome())
        << InProcessApp::screenshot(m_window, QStringLiteral("profiles-created")).toStdString();
    const QJsonArray profiles = m_world->backend().profiles(m_world->demoAccountId());
    ASSERT_EQ(profiles.size(), 2);
    const QJsonObject second = profiles.at(1).toObject();
    EXPECT_EQ(second.value("name").toString(), QStringLiteral("Second"));
    EXPECT_EQ(second.value("avatar_url").toString(), QStringLiteral("dicebear:lorelei:Mia"));
    EXPECT_TRUE(second.value("has_pin").toBool());

    // Back to the first profile, by keyboard only: it has no PIN.
    ASSERT_NE(openProfiles(), nullptr);
    QQuickItem* first = need("profileCard_Road");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasActiveFocus(); }, kStepMs));
    EXPECT_TRUE(need("profileCard_Second") != nullptr);
    InProcessApp::screenshot(m_window, QStringLiteral("profiles-two-cards"));
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(waitForHome());

    // Switching to the second asks its PIN.
    ASSERT_NE(openProfiles(), nullptr);
    InProcessApp::click(m_window, need("profileCard_Second"));
    QQuickItem* pinField = need("pinField");
    ASSERT_NE(pinField, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pinField->hasActiveFocus(); }, kStepMs));
    typeKeys("1357");
    QTest::keyClick(m_window, Qt::Key_Return);
    QQuickItem* error = need("pinError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return error->property("text").toString() == QLatin1String("Incorrect PIN"); }, kStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("profiles-incorrect-pin"));
    EXPECT_NE(findVisible(m_window->contentItem(), QStringLiteral("profileSelectionScreen")), nullptr)
        << "still on the profile page";

    pinField->setProperty("text", QString());
    pinField->forceActiveFocus();
    typeKeys("2468");
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(waitForHome())
        << InProcessApp::screenshot(m_window, QStringLiteral("profiles-unlock")).toStdString();
    InProcessApp::screenshot(m_window, QStringLiteral("profiles-entered-second"));

    // A kids profile: an adult profile has a PIN, so a parent's PIN comes
    // first; a wrong one keeps the wizard shut.
    ASSERT_NE(openProfiles(), nullptr);
    InProcessApp::click(m_window, need("addProfileCard"));
    QQuickItem* parentField = need("pinField");
    ASSERT_NE(parentField, nullptr);
    EXPECT_EQ(need("pinPrompt")->property("text").toString(),
              QStringLiteral("A parent's PIN is needed: enter the PIN for \"Second\""));
    ASSERT_TRUE(QTest::qWaitFor([&] { return parentField->hasActiveFocus(); }, kStepMs));
    typeKeys("0000");
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return need("pinError")->property("text").toString() == QLatin1String("Incorrect PIN"); },
        kStepMs));
    EXPECT_EQ(findVisible(m_window->contentItem(), QStringLiteral("dialogProfileWizard")), nullptr);
    parentField->setProperty("text", QString());
    parentField->forceActiveFocus();
    typeKeys("2468");
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_NE(need("dialogProfileWizard"), nullptr);
    ASSERT_TRUE(InProcessApp::type(m_window, need("profileNameField"), QStringLiteral("Kid")));
    InProcessApp::click(m_window, need("wizardNextButton"));
    QQuickItem* kidsToggle = need("kidsToggle");
    ASSERT_NE(kidsToggle, nullptr);
    InProcessApp::click(m_window, kidsToggle);
    EXPECT_TRUE(QTest::qWaitFor([&] { return kidsToggle->property("checked").toBool(); }, kStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("profiles-wizard-kids"));
    InProcessApp::click(m_window, need("wizardNextButton"));
    QQuickItem* existingAgain = need("existingSourceCard");
    ASSERT_NE(existingAgain, nullptr);
    EXPECT_TRUE(existingAgain->property("selected").toBool());
    InProcessApp::click(m_window, need("createProfileButton"));
    ASSERT_TRUE(waitForHome())
        << InProcessApp::screenshot(m_window, QStringLiteral("profiles-kids-created")).toStdString();
    const QJsonArray withKid = m_world->backend().profiles(m_world->demoAccountId());
    ASSERT_EQ(withKid.size(), 3);
    const QJsonObject kid = withKid.at(2).toObject();
    EXPECT_EQ(kid.value("name").toString(), QStringLiteral("Kid"));
    EXPECT_TRUE(kid.value("is_kids").toBool());
    EXPECT_EQ(kid.value("kids_age").toInt(), 8);
    EXPECT_FALSE(kid.value("has_pin").toBool());
}

}  // namespace
}  // namespace tavix::e2e
