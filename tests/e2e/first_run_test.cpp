// A first start in a clean home: the app's own entry (the same QML the host
// loads) against a stand-in backend shows the first-run notice; accepting it
// with a click leads to the sign-in page, and the next start goes straight to
// sign-in.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <memory>

#include "base/storage/file_preference_store.h"
#include "fakes/backend/fake_backend.h"
#include "support/in_process_app.h"

namespace tavix::e2e {
namespace {

constexpr int kDeadlineMs = 30'000;

class FirstRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_backend.start());
        m_backend.setShowcasePosters(QJsonArray{QStringLiteral("https://images.test/one.jpg"),
                                                QStringLiteral("https://images.test/two.jpg")});
        m_app = std::make_unique<InProcessApp>(m_backend.apiBaseUrl());
        ASSERT_TRUE(m_app->isValid());
    }

    fakes::FakeBackend m_backend;
    std::unique_ptr<InProcessApp> m_app;
};

TEST_F(FirstRunTest, TheNoticeComesFirstAndAcceptingItLeadsToSignIn) {
    {
        auto engine = m_app->start();
        ASSERT_NE(engine, nullptr);
        QQuickWindow* window = InProcessApp::windowOf(*engine);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        QQuickItem* accept = InProcessApp::waitForItem(window, QStringLiteral("disclaimerAcceptButton"));
        ASSERT_NE(accept, nullptr)
            << "no first-run notice; screenshot: "
            << InProcessApp::screenshot(window, QStringLiteral("first-run-start")).toStdString();
        EXPECT_NE(findVisible(window->contentItem(), QStringLiteral("disclaimerTitle")), nullptr);
        EXPECT_EQ(findVisible(window->contentItem(), QStringLiteral("emailField")), nullptr)
            << "sign-in shows before the notice was accepted";

        InProcessApp::screenshot(window, QStringLiteral("first-run-notice"));
        // A real click in the middle of the button.
        InProcessApp::click(window, accept);

        QQuickItem* email = InProcessApp::waitForItem(window, QStringLiteral("emailField"));
        ASSERT_NE(email, nullptr)
            << "no sign-in page after accepting; screenshot: "
            << InProcessApp::screenshot(window, QStringLiteral("first-run-accepted")).toStdString();
        // The notice leaves (after the page stack's transition, if any).
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !findVisible(window->contentItem(), QStringLiteral("disclaimerAcceptButton")); },
            kDeadlineMs));
        // The sign-in page's poster wall shows the backend's showcase posters.
        QQuickItem* page = email;
        while (page && !page->property("posters").isValid())
            page = page->parentItem();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->property("posters").toStringList().size() == 2; },
                                    kDeadlineMs))
            << page->property("posters").toStringList().join(QLatin1Char(' ')).toStdString();
        InProcessApp::screenshot(window, QStringLiteral("first-run-sign-in"));
    }

    // Kept on disk: the next start does not ask again.
    QFile preferences(QDir(m_app->configDir()).filePath(QLatin1String(FilePreferenceStore::kFileName)));
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly)) << preferences.fileName().toStdString();
    EXPECT_TRUE(preferences.readAll().contains("disclaimer_accepted"));

    m_app->registerStores();
    auto engine = m_app->start();
    ASSERT_NE(engine, nullptr);
    QQuickWindow* window = InProcessApp::windowOf(*engine);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(InProcessApp::waitForItem(window, QStringLiteral("emailField")), nullptr)
        << "screenshot: "
        << InProcessApp::screenshot(window, QStringLiteral("first-run-second-start")).toStdString();
    EXPECT_EQ(findVisible(window->contentItem(), QStringLiteral("disclaimerAcceptButton")), nullptr);
}

}  // namespace
}  // namespace tavix::e2e
