// The platform strip of the films tab end to end in a real window against the
// dev environment, by keyboard only: Up from the rows reaches the platform
// cards, a card filters the grid titled with the platform, the manage card
// opens the sheet, hiding the chosen platform there takes its card off the
// strip and drops the filter. Pictured at 1280x800 (TV) and 1000x700.

#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include "fakes/backend/fake_backend.h"
#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

class PlatformCardsTest : public AppTest {
protected:
    void SetUp() override {
        startWorld(
            sizedWorld({.films = 60, .live = 10, .series = 4, .categories = 2, .seasons = 1, .episodes = 2}));
        // The logos come from the dev picture server in the image service's shape.
        qputenv("TAVIX_TMDB_IMAGE_URL", m_world->tmdbImageBaseUrl().toUtf8());
    }

    // The platform names on the strip's cards, in order ("Manage" last).
    QStringList stripNames() const {
        QStringList names;
        QQuickItem* list = visible("platformCards");
        if (!list)
            return names;
        const int count = list->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            if (!item) {
                names << QStringLiteral("?");
                continue;
            }
            if (item->property("manage").toBool()) {
                names << QStringLiteral("Manage");
                continue;
            }
            names << item->property("platformName").toString();
        }
        return names;
    }
};

TEST_F(PlatformCardsTest, ACardFiltersTheGridAndTheSheetHidesIt) {
    ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1280, 800)));
    ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Platforms"), QStringLiteral("platform-cards")));
    ASSERT_NO_FATAL_FAILURE(openFromSideMenu(1, "platform-cards-no-menu"));
    ASSERT_NE(InProcessApp::waitForItem(m_window, QStringLiteral("catalogueTab"), kStepMs), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("catalogueCategoryRow") != nullptr; }, kStepMs))
        << shot("platform-cards-no-rows");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("catalogueList"); }, kStepMs))
        << focusedName().toStdString() << " " << shot("platform-cards-no-content-focus");

    // The dev backend's six entries fold into four cards, then Manage.
    const QStringList folded{"Netflix", "HBO Max", "Disney+", "Starz", "Manage"};
    ASSERT_TRUE(QTest::qWaitFor([&] { return stripNames() == folded; }, kStepMs))
        << stripNames().join(',').toStdString() << " " << shot("platform-cards-no-strip");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("platform-cards-movies-1280"));

    // Up from the rows onto the strip, to its first card; Enter filters.
    ASSERT_TRUE(pressUntil(
        Qt::Key_Up, [&] { return focusInside("platformCards"); }, 12))
        << m_walk.toStdString() << " " << shot("platform-cards-no-card-focus");
    ASSERT_TRUE(pressUntil(
        Qt::Key_Left,
        [&] {
            QQuickItem* focused = m_window->activeFocusItem();
            return focused && focused->property("index").toInt() == 0 &&
                   focused->objectName() == QLatin1String("platformCardStop");
        },
        6))
        << m_walk.toStdString();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    QQuickItem* browseGrid = InProcessApp::waitForItem(m_window, QStringLiteral("browseGrid"), kStepMs);
    ASSERT_NE(browseGrid, nullptr) << shot("platform-cards-no-browse");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("browseTitle") == QLatin1String("Netflix"); }, kStepMs))
        << text("browseTitle").toStdString() << " " << shot("platform-cards-no-title");
    QQuickItem* results = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            results = visible("browseCount");
            return results && QRegularExpression(QStringLiteral("^[1-9]\\d* results$"))
                                  .match(results->property("text").toString())
                                  .hasMatch();
        },
        kStepMs))
        << shot("platform-cards-no-results");
    // The dev backend files every fourth film under Netflix.
    const QList<fakes::RecordedRequest> asked =
        m_world->backend().requests(QStringLiteral("/profiles/%1/catalogue/browse_v3").arg(profileId()));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().queryValue(QStringLiteral("provider")), QStringLiteral("Netflix"));
    InProcessApp::waitUntilSettled(browseGrid);
    InProcessApp::screenshot(m_window, QStringLiteral("platform-cards-browse-1280"));

    // Along the strip to Manage; the sheet opens on its first row.
    if (!focusInside("platformCards")) {
        ASSERT_TRUE(pressUntil(
            Qt::Key_Up, [&] { return focusInside("platformCards"); }, 8))
            << m_walk.toStdString() << " " << shot("platform-cards-lost-strip");
    }
    ASSERT_TRUE(pressUntil(
        Qt::Key_Right, [&] { return focusedName() == QLatin1String("platformManageCard"); }, 8))
        << m_walk.toStdString() << " " << shot("platform-cards-no-manage");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    QQuickItem* sheet = InProcessApp::waitForItem(m_window, QStringLiteral("platformManageTitle"), kStepMs);
    ASSERT_NE(sheet, nullptr) << shot("platform-cards-no-sheet");
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("platformManageRow0"); }, kStepMs))
        << focusedName().toStdString() << " " << shot("platform-cards-sheet-focus");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("platform-cards-sheet-1280"));

    // The first row's eye hides Netflix: its card goes, and so does the filter.
    ASSERT_TRUE(pressUntil(
        Qt::Key_Right, [&] { return focusedName() == QLatin1String("platformManageEye"); }, 4))
        << m_walk.toStdString();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    const QStringList afterHide{"HBO Max", "Disney+", "Starz", "Manage"};
    ASSERT_TRUE(QTest::qWaitFor([&] { return stripNames() == afterHide; }, kStepMs))
        << stripNames().join(',').toStdString() << " " << shot("platform-cards-not-hidden");
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("browseGrid") == nullptr; }, kStepMs))
        << "the hidden platform stayed the filter " << shot("platform-cards-still-filtered");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("platform-cards-hidden-1280"));

    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("platformManageTitle") == nullptr; }, kStepMs))
        << shot("platform-cards-sheet-stays");
    m_window->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("shellRail") != nullptr; }, kStepMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stripNames() == afterHide; }, kStepMs));
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("platform-cards-movies-1000"));
}

}  // namespace
}  // namespace tavix::e2e
