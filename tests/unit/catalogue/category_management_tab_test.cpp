// The category management sheet and the films tab over the same holders and
// a FakeBackend: a saved order, a hidden category and a reset show in the
// tab's rows; a refused save changes nothing there.

#include <memory>

#include "catalogue_test_support.h"
#include "core/catalogue/catalogue_tab_view_model.h"
#include "core/catalogue/manage_categories_model.h"
#include "core/shell/snack_bar_service.h"
#include "l10n/translations.h"
#include "providers/catalogue_view_models.h"
#include "providers/manage_categories_view_models.h"
#include "providers/shell_providers.h"

namespace tavix {
namespace {

using fakes::InjectedFailure;

// Keeps the titles of the rows whose kind is "category" and skips rows of other kinds, in the
// tab's own order, so a comparison checks order as well as content.
QStringList managedTabTitles(const CatalogueTabViewModel& tab) {
    QStringList titles;
    for (const QVariant& item : tab.items()) {
        const QVariantMap map = item.toMap();
        if (map.value(QStringLiteral("kind")).toString() == QLatin1String("category"))
            titles.append(map.value(QStringLiteral("title")).toString());
    }
    return titles;
}

QStringList managedSheetNames(const ManageCategoriesModel& sheet) {
    QStringList names;
    for (const QVariant& row : sheet.rows())
        names.append(row.toMap().value(QStringLiteral("name")).toString());
    return names;
}

class CategoryManagementTabTest : public test::CatalogueHoldersTest {
protected:
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        source = addSource(profileA, QStringLiteral("One"));
        addCategory("m-action", source, "Action", "movie", 1);
        addCategory("m-comedy", source, "Comedy", "movie", 2);
        addCategory("m-drama", source, "Drama", "movie", 3);
        addChannel("f1", source, "movie", 1, "m-action");
        addChannel("f2", source, "movie", 2, "m-comedy");
        addChannel("f3", source, "movie", 3, "m-drama");
        makeContainer();
        tab.reset(makeCatalogueTabViewModel(*container, QStringLiteral("movie"), RoutePush(),
                                            QStringLiteral("en"), nullptr));
        sheet.reset(makeManageCategoriesModel(*container, QStringLiteral("movie"), nullptr));
    }
    // Both models were made from *container, so they are dropped while it still exists.
    void TearDown() override {
        sheet.reset();
        tab.reset();
    }

    // Polls for up to ten seconds while events run and returns at the first match. A list that
    // matches already passes at once, so this proves that a change arrived but not that none will.
    bool tabShows(const QStringList& titles) {
        return QTest::qWaitFor([&] { return managedTabTitles(*tab) == titles; }, 10000);
    }
    bool sheetReady() {
        return QTest::qWaitFor([&] { return sheet->status() == QLatin1String("ready"); }, 10000);
    }

    QString source;
    std::unique_ptr<CatalogueTabViewModel> tab;
    std::unique_ptr<ManageCategoriesModel> sheet;
};

TEST_F(CategoryManagementTabTest, SavedOrderHiddenCategoryAndResetShowInTheTab) {
    ASSERT_TRUE(tabShows({"Action", "Comedy", "Drama"})) << managedTabTitles(*tab).join(", ").toStdString();
    ASSERT_TRUE(sheetReady());
    ASSERT_EQ(managedSheetNames(*sheet), (QStringList{"Action", "Comedy", "Drama"}));

    // The second index is the place after the move: Action, Comedy, Drama becomes Comedy, Drama,
    // Action.
    sheet->move(0, 2);
    bool closed = false;
    // Connected before saveNow(), so that a signal sent during the save is not missed.
    QObject::connect(sheet.get(), &ManageCategoriesModel::saved, [&] { closed = true; });
    tavix::test::waitFor(sheet->saveNow());
    EXPECT_TRUE(closed);
    // One entry per category reaches the backend, not just the moved one.
    EXPECT_EQ(catalogueRoutes.orders(profileA).size(), 3);
    EXPECT_TRUE(tabShows({"Comedy", "Drama", "Action"})) << managedTabTitles(*tab).join(", ").toStdString();

    // Hiding goes to the backend at once; the row leaves the tab, the
    // sheet keeps it, marked hidden.
    tavix::test::waitFor(sheet->toggleNow(1));
    // Index 1 counts in the sheet's new order, Comedy, Drama, Action, so Drama is the one hidden.
    EXPECT_TRUE(tabShows({"Comedy", "Action"})) << managedTabTitles(*tab).join(", ").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->rows().at(1).toMap().value("hidden").toBool(); }, 10000));
    EXPECT_EQ(managedSheetNames(*sheet), (QStringList{"Comedy", "Drama", "Action"}));
    // The hidden row kept its place, so the same index brings Drama back, between the other two as
    // saved.
    tavix::test::waitFor(sheet->toggleNow(1));
    EXPECT_TRUE(tabShows({"Comedy", "Drama", "Action"})) << managedTabTitles(*tab).join(", ").toStdString();

    tavix::test::waitFor(sheet->resetNow());
    EXPECT_TRUE(tabShows({"Action", "Comedy", "Drama"})) << managedTabTitles(*tab).join(", ").toStdString();
    // Polled, since the sheet's own rows may follow the reset later than the tab's do.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return managedSheetNames(*sheet) == QStringList({"Action", "Comedy", "Drama"});
        },
        10000))
        << "the reset list is sorted afresh";
}

TEST_F(CategoryManagementTabTest, ARefusedSaveLeavesTheTabAndKeepsTheSheetDirty) {
    ASSERT_TRUE(tabShows({"Action", "Comedy", "Drama"}));
    ASSERT_TRUE(sheetReady());
    // Drama goes from last to first: Drama, Action, Comedy.
    sheet->move(2, 0);
    // times(1) refuses just the first matching PUT, which lets the second saveNow() below through
    // without removing the failure.
    backend.injectFailure("PUT", QStringLiteral("/profiles/{p}/category-orders/{type}"),
                          InjectedFailure::status(422).times(1));
    bool closed = false;
    QObject::connect(sheet.get(), &ManageCategoriesModel::saved, [&] { closed = true; });
    tavix::test::waitFor(sheet->saveNow());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(sheet->dirty());
    EXPECT_FALSE(sheet->saving());
    EXPECT_EQ(managedSheetNames(*sheet), (QStringList{"Drama", "Action", "Comedy"}));
    EXPECT_EQ(container->read(snackBarServiceProvider)->text(), QStringLiteral("Something went wrong"));
    // Pending work runs out first and the titles are compared once. tabShows() would pass at once
    // here, as the old order is still on show.
    settle();
    EXPECT_EQ(managedTabTitles(*tab), (QStringList{"Action", "Comedy", "Drama"}));

    // The same order saved again goes through.
    tavix::test::waitFor(sheet->saveNow());
    // closed is still wired to the signal from above and was false after the refused save, so this
    // one set it.
    EXPECT_TRUE(closed);
    EXPECT_TRUE(tabShows({"Drama", "Action", "Comedy"})) << managedTabTitles(*tab).join(", ").toStdString();
}

}  // namespace
}  // namespace tavix
