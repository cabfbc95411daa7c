/*
 * Runs an AddToListSheetModel against a fake backend and compares its rows, the requests sent and
 * the snack bar text. Tests that need lists seed them first, then call open(), which builds the
 * model for one fixed film and waits for the providers behind it. Changes go out as awaited tasks,
 * and settle() runs before the rows are read again. Refusals are injected after open(), so the
 * sheet starts from a normal load.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTest>

#include "core/shell/snack_bar_service.h"
#include "fakes/backend/fake_custom_list_routes.h"
#include "fakes/backend/fake_home_feed_routes.h"
#include "history_harness.h"
#include "l10n/translations.h"
#include "providers/add_to_list_sheet_model.h"
#include "providers/custom_list_providers.h"
#include "providers/shell_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeHomeFeedRoutes;

// The detail page's add-to-list sheet over a FakeBackend.
class AddToListSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        installTranslations("en");
        h.makeContainer();
    }
    void TearDown() override {
        // The sheet was built from *h.container, so it goes before the container does. Settling
        // comes last, while the fake list routes are still alive as members.
        sheet.reset();
        h.container.reset();
        test::HistoryHarness::settle();
    }

    // Lists must be seeded before this call, because it returns with the first load already
    // finished. The id "film" is repeated in settle() and in the item paths the tests count, so it
    // has to change in all of them together.
    void open() {
        const Channel film = Channel::fromJson(QJsonObject{{"id", "film"},
                                                           {"source_id", "A"},
                                                           {"name", "Film"},
                                                           {"type", "movie"},
                                                           {"tmdb_id", 603},
                                                           {"created_at", "2026-01-01T00:00:00Z"}});
        sheet = std::make_unique<AddToListSheetModel>(*h.container, film);
        settle();
    }
    // A change can finish before the providers hold its result, so reading rows without this may
    // show the old state. A timeout after 5 seconds marks the test failed but lets it run on.
    void settle() {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !h.container->read(customListsProvider).isLoading() &&
                       !h.container->read(listsForChannelProvider("film")).isLoading();
            },
            5000));
    }
    // An index past the end gives an empty map, not a crash. A missing row therefore also reads as
    // unchecked, so a test asserts that rows exist before relying on a false box.
    QVariantMap row(int index) { return sheet->rows().value(index).toMap(); }
    QString listsPath() const { return QStringLiteral("/profiles/%1/lists/").arg(h.profileId); }
    std::shared_ptr<SnackBarService> snackBar() { return h.container->read(snackBarServiceProvider); }

    // Declared first because feeds and lists take its backend; members are destroyed in reverse,
    // so the routes go before the backend.
    test::HistoryHarness h;
    FakeHomeFeedRoutes feeds{h.backend};
    fakes::FakeCustomListRoutes lists{h.backend, feeds};
    std::unique_ptr<AddToListSheetModel> sheet;
};

TEST_F(AddToListSheetTest, OnlyReadOnlyListsSayNoListsYet) {
    QJsonObject readOnly = FakeHomeFeedRoutes::listObject("trakt", "Watchlist", 3);
    readOnly.insert("read_only", true);
    feeds.setLists(h.profileId, {readOnly});
    open();
    EXPECT_EQ(sheet->body(), "empty");
    EXPECT_TRUE(sheet->rows().isEmpty());
}

TEST_F(AddToListSheetTest, BoxesFollowTheHoldersAfterEachChange) {
    feeds.setLists(h.profileId, {FakeHomeFeedRoutes::listObject("l1", "Weekend", 0)});
    open();
    ASSERT_EQ(sheet->body(), "rows");
    EXPECT_EQ(row(0).value("name").toString(), "Weekend");
    EXPECT_FALSE(row(0).value("checked").toBool());

    test::waitFor(sheet->changeMembership("l1", true));
    settle();
    EXPECT_TRUE(row(0).value("checked").toBool());
    EXPECT_EQ(row(0).value("countText").toString(), "1 items");

    // Unchecking the last list that holds the title clears the box.
    test::waitFor(sheet->changeMembership("l1", false));
    // The box is cleared by the reloaded holders, so the DELETE having been answered is not enough
    // to read it.
    settle();
    EXPECT_FALSE(row(0).value("checked").toBool());
    EXPECT_EQ(h.backend.requestCount("DELETE", listsPath() + "l1/items/film"), 1);
}

TEST_F(AddToListSheetTest, ARefusalSaysFailedAndTheBoxKeepsItsState) {
    feeds.setLists(h.profileId, {FakeHomeFeedRoutes::listObject("l1", "Weekend", 0)});
    open();
    h.backend.injectFailure("POST", "/profiles/{p}/lists/{l}/items/{c}", fakes::InjectedFailure::status(403));
    test::waitFor(sheet->changeMembership("l1", true));
    settle();
    EXPECT_FALSE(row(0).value("checked").toBool());
    EXPECT_TRUE(snackBar()->text().startsWith("Failed: ")) << snackBar()->text().toStdString();
}

TEST_F(AddToListSheetTest, ABlankNameCreatesNothingAndANewListShowsChecked) {
    open();
    EXPECT_FALSE(sheet->create("  \t "));
    // Gives a request sent by mistake time to arrive; counting zero straight after create() would
    // prove nothing.
    test::HistoryHarness::settle();
    EXPECT_EQ(h.backend.requestCount("POST", listsPath()), 0);

    int created = 0;
    QObject::connect(sheet.get(), &AddToListSheetModel::created, [&] { ++created; });
    test::waitFor(sheet->createList("Rainy days"));
    EXPECT_EQ(created, 1);
    settle();
    ASSERT_EQ(sheet->rows().size(), 1);
    EXPECT_EQ(row(0).value("name").toString(), "Rainy days");
    EXPECT_TRUE(row(0).value("checked").toBool());
}

TEST_F(AddToListSheetTest, AFailedCreationSaysSoAndKeepsTheDialog) {
    open();
    h.backend.injectFailure("POST", "/profiles/{p}/lists", fakes::InjectedFailure::status(422));
    int created = 0;
    QObject::connect(sheet.get(), &AddToListSheetModel::created, [&] { ++created; });
    test::waitFor(sheet->createList("Rainy days"));
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(snackBar()->text().startsWith("Error creating list: ")) << snackBar()->text().toStdString();
}

}  // namespace
}  // namespace tavix
