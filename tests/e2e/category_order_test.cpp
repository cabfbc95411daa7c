// Category order end to end in a real window against the dev environment:
// on the films tab the category management sheet moves the first category
// down and saves, and the tab lists the categories in the new order.

#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QTest>
#include <memory>

#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"

namespace tavix::e2e {
namespace {

constexpr int kStepMs = 30'000;
constexpr int kSyncMs = 180'000;

fakes::DevEnvironmentOptions orderWorld() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 30;
    options.catalogue.liveChannels = 24;
    options.catalogue.series = 4;
    options.catalogue.categoriesPerKind = 3;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 2;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    return options;
}

class CategoryOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(orderWorld());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
    }

    bool startAt(int width, int height, const QString& prefix) {
        m_engine = m_app->start();
        if (!m_engine)
            return false;
        m_window = InProcessApp::windowOf(*m_engine);
        if (!m_window)
            return false;
        m_window->resize(width, height);
        if (!QTest::qWaitForWindowExposed(m_window))
            return false;
        return InProcessApp::onboard(
            m_window,
            {m_world->demoEmail(), m_world->demoPassword(), QStringLiteral("Replay"), m_world->panelUrl(),
             m_world->panelUsername(), m_world->panelPassword()},
            prefix, kStepMs, kSyncMs);
    }
    std::string shot(const char* name) {
        return InProcessApp::screenshot(m_window, QString::fromLatin1(name)).toStdString();
    }
    QQuickItem* visible(const QString& name) const { return findVisible(m_window->contentItem(), name); }
    QQuickItem* need(const char* name) {
        return InProcessApp::requireItem(m_window, QString::fromLatin1(name), QStringLiteral("catchup"),
                                         kStepMs);
    }
    // The shell's tab at `index` through its rail or side menu item, until the tab shows.
    bool openTab(int index, const char* tabName) {
        return QTest::qWaitFor(
            [&] {
                if (visible(QString::fromLatin1(tabName)))
                    return true;
                QQuickItem* item = visible(QStringLiteral("railItem_%1").arg(index));
                if (!item)
                    item = visible(QStringLiteral("main_shell_nav_%1").arg(index));
                if (item) {
                    item->forceActiveFocus();
                    QTest::keyClick(m_window, Qt::Key_Return);
                }
                return QTest::qWaitFor([&] { return visible(QString::fromLatin1(tabName)) != nullptr; },
                                       1000);
            },
            kStepMs);
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
};

TEST_F(CategoryOrderTest, FilmCategoryOrderIsSavedAndShown) {
    ASSERT_TRUE(startAt(1280, 800, QStringLiteral("catchup-order")));
    ASSERT_TRUE(openTab(1, "catalogueTab")) << shot("catchup-no-films-tab");
    QQuickItem* tab = need("catalogueTab");
    ASSERT_NE(tab, nullptr);
    const auto categoryTitles = [&] {
        QStringList titles;
        QObject* model = tab->property("viewModel").value<QObject*>();
        if (!model)
            return titles;
        for (const QVariant& item : model->property("items").toList()) {
            const QVariantMap map = item.toMap();
            if (map.value("kind").toString() == QLatin1String("category"))
                titles.append(map.value("title").toString());
        }
        return titles;
    };
    QStringList before;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            before = categoryTitles();
            return before.size() >= 3;
        },
        kStepMs))
        << shot("catchup-no-film-rows");

    QQuickItem* manage = need("manageCategoriesButton");
    ASSERT_NE(manage, nullptr);
    InProcessApp::click(m_window, manage);
    QQuickItem* down = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (QQuickItem* card = visible(QStringLiteral("manageCategoryCard0")))
                down = findVisible(card, QStringLiteral("manageCategoryDown"));
            return down != nullptr;
        },
        kStepMs))
        << shot("catchup-no-manage-sheet");
    InProcessApp::waitUntilSettled(down);
    InProcessApp::screenshot(m_window, QStringLiteral("catchup-manage-sheet"));
    down = findVisible(visible(QStringLiteral("manageCategoryCard0")), QStringLiteral("manageCategoryDown"));
    ASSERT_NE(down, nullptr);
    InProcessApp::click(m_window, down);
    QQuickItem* save = need("manageCategoriesSave");
    ASSERT_NE(save, nullptr);
    InProcessApp::screenshot(m_window, QStringLiteral("catchup-manage-moved"));
    InProcessApp::click(m_window, save);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return visible(QStringLiteral("manageCategoriesSheet")) == nullptr; }, kStepMs))
        << shot("catchup-manage-still-open");

    QStringList expected = before;
    expected.move(0, 1);
    QStringList after;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            after = categoryTitles();
            return after.mid(0, 2) == expected.mid(0, 2);
        },
        kStepMs))
        << after.join(", ").toStdString() << " " << shot("catchup-order-not-shown");
    InProcessApp::screenshot(m_window, QStringLiteral("catchup-order-saved"));
}

}  // namespace
}  // namespace tavix::e2e
