/*
 * Exercises ManageCategoriesModel in two layers: its static filter and sort rules on plain lists,
 * then a model instance driven through callbacks. The fixture's fields hold the state behind those
 * callbacks, so a test changes a field, calls refresh() and looks at what the model made of it.
 * Where a test needs another callback, it replaces it in deps before make() builds the model.
 * Saves, hides and resets are QCoro tasks, and test::waitFor runs them to their end before the
 * results are compared.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>

#include "catchup_test_support.h"
#include "core/catalogue/manage_categories_model.h"
#include "l10n/translations.h"

namespace tavix {
namespace {

// The default type matters to the sort cases: their by-name keys join name and type, so "Comedy"
// made here is looked up as "Comedy|movie".
CategorySummary category(const QString& id, const QString& name, const QString& type = "movie") {
    return CategorySummary{id, QStringLiteral("s1"), name, type};
}

QStringList idsOf(const QList<CategorySummary>& list) {
    QStringList ids;
    for (const CategorySummary& c : list)
        ids.append(c.id);
    return ids;
}

TEST(ManageCategoriesRulesTest, FilmsTakePlaylistGroupsOtherTypesOnlyTheirOwn) {
    // One category per type, so a wrong match shows up at once. The playlist group "g" has to
    // appear under "movie" next to "a", in list order, and must not leak into "series" or "live".
    const QList<CategorySummary> all{category("a", "Action"), category("g", "Group", "m3u_group"),
                                     category("s", "Drama", "series"), category("l", "News", "live")};
    EXPECT_EQ(idsOf(ManageCategoriesModel::filterByType(all, "movie")), (QStringList{"a", "g"}));
    EXPECT_EQ(idsOf(ManageCategoriesModel::filterByType(all, "series")), QStringList{"s"});
    EXPECT_EQ(idsOf(ManageCategoriesModel::filterByType(all, "live")), QStringList{"l"});
}

TEST(ManageCategoriesRulesTest, SortByStoredPositionThenTheRestInTheirOrder) {
    const QList<CategorySummary> listed{category("a", "Action"), category("b", "Comedy"),
                                        category("c", "Drama"), category("d", "Kids"),
                                        category("e", "Horror")};
    // byId maps a category id to its stored position, byName maps "name|type" to one. Positions
    // are merely compared, so gaps such as 3 and 100 are fine.
    struct Case {
        const char* label;
        QHash<QString, qint64> byId;
        QHash<QString, qint64> byName;
        QStringList expected;
    };
    // In "id wins over name", "b" has position 5 by id and 0 by name. The 5 counts, so "e" with
    // its 2 goes first, then "b", and the three without a position follow in listed order: e, b,
    // a, c, d. Were the name to win, "b" would lead.
    const Case cases[] = {
        {"no stored order", {}, {}, {"a", "b", "c", "d", "e"}},
        {"by id", {{"c", 0}, {"a", 1}}, {}, {"c", "a", "b", "d", "e"}},
        // A new id for a known name and type (the source was synced again).
        {"by name and type", {}, {{"Kids|movie", 0}}, {"d", "a", "b", "c", "e"}},
        {"id wins over name",
         {{"b", 5}},
         {{"Comedy|movie", 0}, {"Horror|movie", 2}},
         {"e", "b", "a", "c", "d"}},
        {"name of another type does not count", {}, {{"Kids|series", 0}}, {"a", "b", "c", "d", "e"}},
        {"unpositioned after every positioned one", {{"e", 100}, {"d", 3}}, {}, {"d", "e", "a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(idsOf(ManageCategoriesModel::sortCategories(listed, c.byId, c.byName)), c.expected);
    }
}

class ManageCategoriesModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        // The lambdas read the fixture's fields when they are called, not when they are set up, so
        // a field assigned after make() is what the next refresh() sees.
        deps.categories = [this] { return categories; };
        deps.orderById = [this] { return byId; };
        deps.orderByName = [this] { return byName; };
        deps.hiddenLocalIds = [this] { return hidden; };
        // The arguments are recorded before the refusal, so saved and savedType are filled even
        // when the task fails.
        deps.saveOrder = [this](QString type, QList<CategoryOrderItem> order) -> QCoro::Task<void> {
            savedType = type;
            saved = order;
            if (refuseSave)
                throw std::runtime_error("offline");
            co_return;
        };
        deps.resetOrder = [this](QString) -> QCoro::Task<void> {
            ++resets;
            // Stands for the order that is left once a reset is done. It differs from the starting
            // order, so a model that sorted from the old positions would be caught.
            byId = QHash<QString, qint64>{{"c", 0}};
            co_return;
        };
        deps.hide = [this](QString localId, QString, QString, QString) -> QCoro::Task<void> {
            hidden.insert(localId);
            co_return;
        };
        deps.unhide = [this](QString localId, QString) -> QCoro::Task<void> {
            hidden.remove(localId);
            co_return;
        };
        deps.showSnackBar = [this](QString text) { snacks.append(text); };
        categories = AsyncValue<QList<CategorySummary>>::data(
            {category("a", "Action"), category("b", "Comedy"), category("c", "Drama")});
        // An empty hash means that the stored order is known and holds nothing. An unset optional
        // means that it has not arrived yet, which keeps the model loading.
        byId = QHash<QString, qint64>{};
        byName = QHash<QString, qint64>{};
    }
    std::unique_ptr<ManageCategoriesModel> make() {
        return std::make_unique<ManageCategoriesModel>(deps, QStringLiteral("movie"));
    }
    // Dereferences working() unchecked, so the model must already have built its list.
    QStringList order(const ManageCategoriesModel& model) const { return idsOf(*model.working()); }

    ManageCategoriesDependencies deps;
    AsyncValue<QList<CategorySummary>> categories;
    std::optional<QHash<QString, qint64>> byId;
    std::optional<QHash<QString, qint64>> byName;
    QSet<QString> hidden;
    bool refuseSave = false;
    QString savedType;
    QList<CategoryOrderItem> saved;
    int resets = 0;
    QStringList snacks;
};

TEST_F(ManageCategoriesModelTest, WaitsForBothOrderHoldersBeforeBuildingItsList) {
    // byId is present at this point; a single missing order is enough to hold the model back.
    byName.reset();
    auto model = make();
    EXPECT_EQ(model->status(), QStringLiteral("loading"));
    byName = QHash<QString, qint64>{};
    model->refresh();
    EXPECT_EQ(model->status(), QStringLiteral("ready"));
    EXPECT_EQ(model->title(), QStringLiteral("Manage Movies Categories"));
}

TEST_F(ManageCategoriesModelTest, FirstOfThreeDraggedLastIsSavedWithIndexOrder) {
    auto model = make();
    // The target is the index the row has afterwards: "a" leaves 0 and ends at 2, which gives b,
    // c, a.
    model->move(0, 2);
    EXPECT_EQ(order(*model), (QStringList{"b", "c", "a"}));
    EXPECT_TRUE(model->dirty());
    // A later change of the stored orders leaves the working list alone.
    byId = QHash<QString, qint64>{{"a", 0}};
    // Sorting again here would give a, b, c and lose the drag.
    model->refresh();
    EXPECT_EQ(order(*model), (QStringList{"b", "c", "a"}));

    bool closed = false;
    // Connected before the save starts, because the signal may come while waitFor is still running
    // the task.
    QObject::connect(model.get(), &ManageCategoriesModel::saved, [&] { closed = true; });
    test::waitFor(model->saveNow());
    EXPECT_TRUE(closed);
    EXPECT_FALSE(model->dirty());
    EXPECT_EQ(savedType, QStringLiteral("movie"));
    // Stops the test before the indexing below could run past the end of a shorter list.
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[0].id, QStringLiteral("b"));
    EXPECT_EQ(saved[2].id, QStringLiteral("a"));
    EXPECT_EQ(saved[2].name, QStringLiteral("Action"));
    EXPECT_EQ(saved[2].sourceId, QStringLiteral("s1"));
}

TEST_F(ManageCategoriesModelTest, RefusedSaveStaysOpenAndDirty) {
    refuseSave = true;
    auto model = make();
    model->moveDown(0);
    bool closed = false;
    QObject::connect(model.get(), &ManageCategoriesModel::saved, [&] { closed = true; });
    // The exception from saveOrder has to end inside the model: it becomes a snack bar text,
    // saving() drops back to false, and the moved order stays so the user can save again.
    test::waitFor(model->saveNow());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(model->dirty());
    EXPECT_FALSE(model->saving());
    EXPECT_EQ(order(*model), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(snacks, QStringList{"Something went wrong"});
}

TEST_F(ManageCategoriesModelTest, MovesStopAtTheEnds) {
    auto model = make();
    model->moveUp(0);
    model->moveDown(2);
    // A target past the end is ignored, not clamped. Clamping 5 to the last index would give a, c,
    // b and set the dirty flag.
    model->move(1, 5);
    EXPECT_EQ(order(*model), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(model->dirty());
    model->moveUp(2);
    EXPECT_EQ(order(*model), (QStringList{"a", "c", "b"}));
}

TEST_F(ManageCategoriesModelTest, HidingKeepsTheUnsavedOrder) {
    auto model = make();
    model->move(2, 0);
    // The index refers to the working order, which is c, a, b after the move, so row 1 is "a" and
    // not "b".
    test::waitFor(model->toggleNow(1));
    model->refresh();  // the hidden set's holder published
    EXPECT_EQ(order(*model), (QStringList{"c", "a", "b"}));
    EXPECT_TRUE(model->dirty());
    EXPECT_TRUE(model->rows().at(1).toMap().value("hidden").toBool());
    // The same call on a row that is now hidden has to take the unhide path.
    test::waitFor(model->toggleNow(1));
    model->refresh();
    EXPECT_FALSE(model->rows().at(1).toMap().value("hidden").toBool());
}

TEST_F(ManageCategoriesModelTest, ResetSortsAgainFromTheOrdersAfterTheReset) {
    auto model = make();
    model->move(0, 2);
    // Three orders are in play: a, b, c at the start, b, c, a after the move, and c, a, b from the
    // positions the reset leaves behind. Ending on the last shows that the sort ran after the
    // reset finished.
    test::waitFor(model->resetNow());
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(model->dirty());
    EXPECT_EQ(order(*model), (QStringList{"c", "a", "b"}));
}

TEST_F(ManageCategoriesModelTest, FailingHideOrResetShowsTheSnackBar) {
    deps.hide = [](QString, QString, QString, QString) -> QCoro::Task<void> {
        throw std::runtime_error("refused");
        // Not reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the call itself instead of travelling through the returned task.
        co_return;
    };
    deps.resetOrder = [](QString) -> QCoro::Task<void> {
        throw std::runtime_error("refused");
        co_return;
    };
    auto model = make();
    model->move(0, 1);
    test::waitFor(model->toggleNow(0));
    test::waitFor(model->resetNow());
    EXPECT_EQ(snacks, (QStringList{"Something went wrong", "Something went wrong"}));
    // Neither failure may cost the user the unsaved move, so the list stays b, a, c and dirty,
    // with one snack bar text for each refused action.
    EXPECT_EQ(order(*model), (QStringList{"b", "a", "c"}));
    EXPECT_TRUE(model->dirty());
}

}  // namespace
}  // namespace tavix
