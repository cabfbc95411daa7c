// Profiles end to end in a real window against the dev environment: after
// onboarding, "/profiles" lists the account's profiles; a second profile is
// added through the wizard with a picked avatar, a PIN and the existing
// source and is entered at once; back to the first profile by keyboard; then
// switching to the second asks its PIN ("Incorrect PIN" for a wrong one, the
// home page for the right one); a kids profile is added only behind that
// adult profile's PIN.

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include "fakes/backend/fake_backend.h"
#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

fakes::DevEnvironmentOptions profilesWorld() {
    return sizedWorld({.films = 12, .live = 8, .series = 2, .categories = 2, .seasons = 1, .episodes = 2});
}

class ProfilesTest : public AppTest {
protected:
    void SetUp() override {
        m_needPrefix = QStringLiteral("profiles");
        ASSERT_NO_FATAL_FAILURE(startWorld(profilesWorld()));
        // The app takes its avatar service from the dev server, as run-dev does.
        qputenv("TAVIX_AVATAR_URL", m_world->avatarUrl().toUtf8());
    }
    void TearDown() override {
        qunsetenv("TAVIX_AVATAR_URL");
        AppTest::TearDown();
    }

    bool waitForHome(int timeoutMs = kStepMs) {
        return QTest::qWaitFor(
            [&] {
                if (QQuickItem* recap = visible("recapContinue"))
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
        InProcessApp::tapKey(m_window, Qt::Key_Return);
        // The page comes in over the home; clicks wait until it stands still.
        QQuickItem* page = need("profileSelectionScreen");
        if (page) {
            InProcessApp::waitUntilSettled(page);
            // A pushed page takes input once its fade-in has ended.
            QTest::qWait(600);
        }
        return page;
    }

    // Real key presses into whatever has the focus.
    void typeKeys(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(m_window, *c);
    }
};

TEST_F(ProfilesTest, AddAProtectedProfileThenSwitchBackAndForth) {
    ASSERT_NO_FATAL_FAILURE(startEngine());
    // The avatar pictures' provider is on the engine before any page asks for one.
    EXPECT_NE(m_engine->imageProvider(QStringLiteral("avatar")), nullptr);
    ASSERT_NO_FATAL_FAILURE(showWindow());
    ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Road"), QStringLiteral("profiles")))
        << shot("profiles-onboarding");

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
    ASSERT_TRUE(waitForHome()) << shot("profiles-created");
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
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(waitForHome());

    // Switching to the second asks its PIN.
    ASSERT_NE(openProfiles(), nullptr);
    InProcessApp::click(m_window, need("profileCard_Second"));
    QQuickItem* pinField = need("pinField");
    ASSERT_NE(pinField, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pinField->hasActiveFocus(); }, kStepMs));
    typeKeys("1357");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    QQuickItem* error = need("pinError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return error->property("text").toString() == QLatin1String("Incorrect PIN"); }, kStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("profiles-incorrect-pin"));
    EXPECT_NE(visible("profileSelectionScreen"), nullptr) << "still on the profile page";

    pinField->setProperty("text", QString());
    pinField->forceActiveFocus();
    typeKeys("2468");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(waitForHome()) << shot("profiles-unlock");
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
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return need("pinError")->property("text").toString() == QLatin1String("Incorrect PIN"); },
        kStepMs));
    EXPECT_EQ(visible("dialogProfileWizard"), nullptr);
    parentField->setProperty("text", QString());
    parentField->forceActiveFocus();
    typeKeys("2468");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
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
    ASSERT_TRUE(waitForHome()) << shot("profiles-kids-created");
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
