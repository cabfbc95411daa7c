// A first start in a clean home: the app's own entry (the same QML the host
// loads) against a stand-in backend shows the first-run notice; accepting it
// with a click leads to the sign-in page, and the next start goes straight to
// sign-in.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>

#include "base/storage/file_preference_store.h"
#include "fakes/backend/fake_backend.h"
#include "support/app_test_base.h"

namespace tavix::e2e {
namespace {

class FirstRunTest : public AppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_backend.start());
        m_backend.setShowcasePosters(QJsonArray{QStringLiteral("https://images.test/one.jpg"),
                                                QStringLiteral("https://images.test/two.jpg")});
        startApp(m_backend.apiBaseUrl());
    }

    fakes::FakeBackend m_backend;
};

TEST_F(FirstRunTest, TheNoticeComesFirstAndAcceptingItLeadsToSignIn) {
    ASSERT_NO_FATAL_FAILURE(openWindow());

    QQuickItem* accept = InProcessApp::waitForItem(m_window, QStringLiteral("disclaimerAcceptButton"));
    ASSERT_NE(accept, nullptr) << "no first-run notice; screenshot: " << shot("first-run-start");
    EXPECT_NE(visible("disclaimerTitle"), nullptr);
    EXPECT_EQ(visible("emailField"), nullptr) << "sign-in shows before the notice was accepted";

    InProcessApp::screenshot(m_window, QStringLiteral("first-run-notice"));
    // A real click in the middle of the button.
    InProcessApp::click(m_window, accept);

    QQuickItem* email = InProcessApp::waitForItem(m_window, QStringLiteral("emailField"));
    ASSERT_NE(email, nullptr) << "no sign-in page after accepting; screenshot: "
                              << shot("first-run-accepted");
    // The notice leaves (after the page stack's transition, if any).
    EXPECT_TRUE(QTest::qWaitFor([&] { return !visible("disclaimerAcceptButton"); }, kStepMs));
    // The sign-in page's poster wall shows the backend's showcase posters.
    QQuickItem* page = email;
    while (page && !page->property("posters").isValid())
        page = page->parentItem();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return page->property("posters").toStringList().size() == 2; }, kStepMs))
        << page->property("posters").toStringList().join(QLatin1Char(' ')).toStdString();
    InProcessApp::screenshot(m_window, QStringLiteral("first-run-sign-in"));
    // The first app goes before the stores are read again for the next.
    m_window = nullptr;
    m_engine.reset();

    // Kept on disk: the next start does not ask again.
    QFile preferences(QDir(m_app->configDir()).filePath(QLatin1String(FilePreferenceStore::kFileName)));
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly)) << preferences.fileName().toStdString();
    EXPECT_TRUE(preferences.readAll().contains("disclaimer_accepted"));

    m_app->registerStores();
    ASSERT_NO_FATAL_FAILURE(startEngine());
    m_window = InProcessApp::windowOf(*m_engine);
    ASSERT_NE(m_window, nullptr);
    ASSERT_NE(InProcessApp::waitForItem(m_window, QStringLiteral("emailField")), nullptr)
        << "screenshot: " << shot("first-run-second-start");
    EXPECT_EQ(visible("disclaimerAcceptButton"), nullptr);
}

}  // namespace
}  // namespace tavix::e2e
