// Category order end to end in a real window against the dev environment,
// by keyboard only: the side menu opens Movies; Down past the last category
// row reaches the manage button, which opens the category management sheet
// with the keys on its first card; Select on Down moves the first category
// one place down (the keys follow it), the third category is hidden, Down
// past the last card reaches Save; the sheet closes and the tab lists its
// rows in the saved order without the hidden one, the keys back on the
// manage button. Pictured at 1280x800 (TV layout).

#include <QQuickItem>
#include <QTest>

#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

fakes::DevEnvironmentOptions orderWorld() {
    return sizedWorld({.films = 30, .live = 12, .series = 4, .categories = 3, .seasons = 1, .episodes = 2});
}

class CategoryOrderTest : public AppTest {
protected:
    void SetUp() override {
        m_keyPauseMs = 60;
        startWorld(orderWorld());
    }

    // The focus sits on the button `name` of the sheet's card `index`.
    bool onCardButton(int index, const char* name) const {
        QQuickItem* item = m_window->activeFocusItem();
        return item && item->objectName() == QLatin1String(name) &&
               focusInside(QStringLiteral("manageCategoryCard%1").arg(index));
    }
    // The titles of the tab's category items, in order.
    QStringList tabCategories(QQuickItem* tab) const {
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
    }
    // The titles the category rows built on screen show, top to bottom.
    QStringList shownRowTitles() const {
        QQuickItem* list = visible(QStringLiteral("catalogueList"));
        QStringList titles;
        if (!list)
            return titles;
        const int count = list->property("count").toInt();
        for (int index = 0; index < count; ++index) {
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
            QQuickItem* category = row ? findVisible(row, QStringLiteral("catalogueCategoryRow")) : nullptr;
            QQuickItem* title =
                category ? findVisible(category, QStringLiteral("catalogueRowTitle")) : nullptr;
            if (title)
                titles.append(title->property("text").toString());
        }
        return titles;
    }
    // The names the sheet's cards show, in order.
    QStringList sheetNames() const {
        QStringList names;
        for (int index = 0;; ++index) {
            QQuickItem* card = visible(QStringLiteral("manageCategoryCard%1").arg(index));
            QQuickItem* name = card ? findVisible(card, QStringLiteral("manageCategoryName")) : nullptr;
            if (!name)
                return names;
            names.append(name->property("text").toString());
        }
    }
    bool sheetShown() const { return visible(QStringLiteral("manageCategoriesTitle")) != nullptr; }
};

TEST_F(CategoryOrderTest, FilmCategoryOrderAndHidingBySheetAreShownInTheTab) {
    ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1280, 800)));
    ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Order"), QStringLiteral("category-order")));

    // The side menu opens Movies; Right enters its rows.
    ASSERT_NO_FATAL_FAILURE(openFromSideMenu(1, "category-order-no-menu"));
    QQuickItem* tab = InProcessApp::waitForItem(m_window, QStringLiteral("catalogueTab"), kStepMs);
    ASSERT_NE(tab, nullptr);
    QStringList before;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            before = tabCategories(tab);
            return before.size() >= 3;
        },
        kStepMs))
        << shot("category-order-no-rows");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside(QStringLiteral("catalogueList")); }, kStepMs))
        << "Right from the menu left the focus at " << focusedName().toStdString() << " "
        << shot("category-order-no-content-focus");

    // Down row by row to the manage button after the last category.
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return focusedName() == QLatin1String("manageCategoriesButton"); }, 16))
        << m_walk.toStdString() << " " << shot("category-order-no-manage-button");
    QQuickItem* button = m_window->activeFocusItem();
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Manage Movies Categories"));
    InProcessApp::waitUntilSettled(button);
    InProcessApp::screenshot(m_window, QStringLiteral("category-order-manage-button"));
    InProcessApp::tapKey(m_window, Qt::Key_Return);

    // The sheet takes the keys on its first card (whose Up is disabled).
    ASSERT_TRUE(QTest::qWaitFor([&] { return onCardButton(0, "manageCategoryDown"); }, kStepMs))
        << focusedName().toStdString() << " " << shot("category-order-no-sheet-focus");
    QStringList working = sheetNames();
    ASSERT_GE(working.size(), 3) << working.join(", ").toStdString();
    InProcessApp::waitUntilSettled(m_window->activeFocusItem());
    InProcessApp::screenshot(m_window, QStringLiteral("category-order-sheet"));

    // Select on Down: the first category moves one place; the keys go with it.
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    working.move(0, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return onCardButton(1, "manageCategoryDown"); }, kStepMs))
        << focusedName().toStdString() << " " << shot("category-order-keys-lost");
    EXPECT_EQ(sheetNames(), working);

    // The third category hidden with its card's Hide button.
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return onCardButton(2, "manageCategoryDown") || onCardButton(2, "manageCategoryUp"); },
        kStepMs))
        << focusedName().toStdString();
    ASSERT_TRUE(pressUntil(
        Qt::Key_Right, [&] { return onCardButton(2, "manageCategoryHide"); }, 3))
        << m_walk.toStdString();
    const QString hidden = working.at(2);
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return onCardButton(2, "manageCategoryHide") &&
                   m_window->activeFocusItem()->property("text").toString() == QLatin1String("Show");
        },
        kStepMs))
        << focusedName().toStdString() << " " << shot("category-order-not-hidden");
    InProcessApp::screenshot(m_window, QStringLiteral("category-order-sheet-moved"));

    // Down past the last card to Save.
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return focusedName() == QLatin1String("manageCategoriesSave"); },
        working.size() + 2))
        << m_walk.toStdString() << " " << shot("category-order-no-save");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheetShown(); }, kStepMs))
        << shot("category-order-sheet-still-open");

    // The tab: the saved order, the hidden category gone, the keys back on the button.
    QStringList expected;
    for (const QString& name : working) {
        if (name != hidden && before.contains(name))
            expected.append(name);
    }
    QStringList after;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            after = tabCategories(tab);
            return after == expected;
        },
        kStepMs))
        << "tab: " << after.join(", ").toStdString() << "; expected " << expected.join(", ").toStdString()
        << " " << shot("category-order-not-shown");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return focusedName() == QLatin1String("manageCategoriesButton"); }, kStepMs))
        << "the keys after the sheet closed: " << focusedName().toStdString();
    InProcessApp::waitUntilSettled(m_window->activeFocusItem());
    InProcessApp::screenshot(m_window, QStringLiteral("category-order-saved-end"));

    // Up to the top: the rows built on screen read in the saved order.
    ASSERT_TRUE(pressUntil(
        Qt::Key_Up, [&] { return focusInside(QStringLiteral("genreChips")); }, 16))
        << m_walk.toStdString() << " " << shot("category-order-no-top");
    QTest::keyClick(m_window, Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownRowTitles() == expected; }, kStepMs))
        << "rows: " << shownRowTitles().join(", ").toStdString() << " " << shot("category-order-rows");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("category-order-saved-top"));
}

}  // namespace
}  // namespace tavix::e2e
