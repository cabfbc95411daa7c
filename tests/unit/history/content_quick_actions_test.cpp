/*
 * Runs a ContentQuickActionsViewModel against a fake backend and checks favourites, history and
 * list changes by the requests they send, the state the model shows and the snack bar text. A test
 * seeds the backend, opens the sheet for one title and then acts in one of two ways. trigger() and
 * toggleList() return at once, which lets a test look at the busy state, while the task-returning
 * methods are awaited to their end. The model's state follows the container's providers, so a
 * finished request may need a further wait before the new state shows.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTest>

#include "core/shell/snack_bar_service.h"
#include "fakes/backend/fake_custom_list_routes.h"
#include "fakes/backend/fake_favorite_routes.h"
#include "fakes/backend/fake_home_feed_routes.h"
#include "history_harness.h"
#include "l10n/translations.h"
#include "providers/content_quick_actions_service.h"
#include "providers/custom_list_providers.h"
#include "providers/favorite_providers.h"
#include "providers/history_providers.h"
#include "providers/shell_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeHomeFeedRoutes;

// Callers pass the fields that matter to their test. A missing source_id or name is filled in and
// a given one is kept, but created_at is replaced in every case.
Channel sheetTitleOf(QJsonObject fields) {
    fields.insert("created_at", "2026-01-01T00:00:00Z");
    if (!fields.contains("source_id"))
        fields.insert("source_id", "A");
    if (!fields.contains("name"))
        fields.insert("name", "Title");
    return Channel::fromJson(fields);
}

// The sheet's model over a FakeBackend: every action goes out as the
// backend's own requests.
class ContentQuickActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        installTranslations("en");
        h.makeContainer();
    }
    // Requests still in flight reach the list routes, which go before the
    // backend: everything that sends them ends first.
    void TearDown() override {
        // The model was built from *h.container, so it is released before the container.
        model.reset();
        h.container.reset();
        test::HistoryHarness::settle();
    }

    ContentQuickActionsViewModel& open(const Channel& channel) {
        // Set before settle() runs, because settle() looks up the progress provider by this id; an
        // old or empty id would make it wait for the wrong title.
        openedId = channel.id();
        model = std::make_unique<ContentQuickActionsViewModel>(
            *h.container, channel, false, [this](QuickActionsOutcome o) { outcomes << o; });
        settle();
        return *model;
    }
    // Until every holder the sheet reads has its value.
    void settle() {
        // The model is dereferenced here, so settle() needs a sheet opened earlier. An "error"
        // body also ends the wait, since it is no longer "loading"; ListsBodyCases depends on
        // that.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !h.container->read(favoritesListProvider).isLoading() &&
                       !h.container->read(channelProgressProvider(openedId)).isLoading() &&
                       model->listsBody() != "loading";
            },
            5000));
        test::HistoryHarness::settle();
    }
    QString favoritesPath() const { return QStringLiteral("/profiles/%1/favorites").arg(h.profileId); }
    QString listsPath() const { return QStringLiteral("/profiles/%1/lists/").arg(h.profileId); }
    std::shared_ptr<SnackBarService> snackBar() { return h.container->read(snackBarServiceProvider); }
    bool busy(QuickAction action) { return model->isBusy(action); }

    // Must stay ahead of feeds and lists, which are constructed from its backend and have to be
    // destroyed before it.
    test::HistoryHarness h;
    FakeHomeFeedRoutes feeds{h.backend};
    fakes::FakeCustomListRoutes lists{h.backend, feeds};
    QString openedId;
    std::unique_ptr<ContentQuickActionsViewModel> model;
    QList<QuickActionsOutcome> outcomes;
};

TEST_F(ContentQuickActionsTest, ASecondTapWhileBusySendsNothing) {
    open(sheetTitleOf({{"id", "film"}, {"type", "movie"}, {"tmdb_id", 603}}));
    // The action is marked busy before trigger() returns. The second call comes while the first
    // request is still open, so it has to be dropped for the count below to stay at 1.
    model->trigger("favorite");
    EXPECT_TRUE(busy(QuickAction::Favorite));
    model->trigger("favorite");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !busy(QuickAction::Favorite); }, 5000));
    EXPECT_EQ(h.backend.requestCount("POST", favoritesPath() + "/by-tmdb"), 1);
    // Busy ending and the favourite showing are waited for separately, as the second depends on
    // the favourites holder and may come later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->state().isFavorite; }, 5000));
    EXPECT_EQ(model->actionsForView().first().toMap().value("label").toString(), "Remove from favorites");
}

TEST_F(ContentQuickActionsTest, MarkWatchedSendsTheMarkAndSaysSoWhileOpen) {
    h.addRow("film", "A", "ref-film", "movie", "Film");
    open(sheetTitleOf({{"id", "film"}, {"type", "movie"}}));
    test::waitFor(model->toggleWatched());
    EXPECT_EQ(h.backend.requestCount(
                  "POST", QStringLiteral("/profiles/%1/history/film/mark-watched").arg(h.profileId)),
              1);
    EXPECT_EQ(snackBar()->text(), "Marked as watched");
    EXPECT_FALSE(busy(QuickAction::MarkWatched));
}

TEST_F(ContentQuickActionsTest, NoMessageAfterTheSheetClosed) {
    h.addRow("film", "A", "ref-film", "movie", "Film");
    open(sheetTitleOf({{"id", "film"}, {"type", "movie"}}));
    // The task is kept without being awaited so that close() falls in the middle of it. Closing
    // must silence the message but not cancel the work: the DELETE is still counted once. Awaiting
    // before close() would test the open sheet instead.
    auto removing = model->removeFromHistory();
    model->close();
    test::waitFor(removing);
    EXPECT_EQ(h.backend.requestCount("DELETE", QStringLiteral("/profiles/%1/history/film").arg(h.profileId)),
              1)
        << "the action finishes";
    EXPECT_FALSE(snackBar()->showing());
}

TEST_F(ContentQuickActionsTest, RemovingALiveGroupsFavoriteTurnsOffEveryRefAndAddsNothing) {
    // The stored favourite has no channel id, just source "A" and ref "11". The opened title
    // matches it through its default source_id "A" and its xtream_id 11, not through its id
    // "news".
    h.backend.favorites().setVirtualFavorites(h.profileId,
                                              QJsonArray{QJsonObject{{"id", "v1"},
                                                                     {"profile_id", h.profileId},
                                                                     {"position", -1},
                                                                     {"created_at", "2026-01-01T00:00:00Z"},
                                                                     {"source_id", "A"},
                                                                     {"source_local_ref", "11"}}});
    open(sheetTitleOf({{"id", "news"}, {"type", "live"}, {"xtream_id", 11}}));
    // Checked first because the request is a toggle: sent for a title that is not a favourite, it
    // would add one.
    ASSERT_TRUE(model->state().isFavorite);
    test::waitFor(model->toggleFavorite());
    const auto toggles = h.requests(favoritesPath() + "/news");
    ASSERT_EQ(toggles.size(), 1);
    // The body names the stored source and ref pair, which is how the backend finds the entry to
    // turn off. An empty list afterwards shows that nothing was added in its place.
    EXPECT_EQ(toggles[0].json().object(), (QJsonObject{{"source_id", "A"}, {"source_local_ref", "11"}}));
    EXPECT_TRUE(h.backend.favorites().virtualFavorites(h.profileId).isEmpty());
    EXPECT_FALSE(snackBar()->showing());
}

TEST_F(ContentQuickActionsTest, AStaleLegacyRemovalIsTakenBackAndSaysSo) {
    // The list shows a legacy live favourite the backend no longer has: its
    // toggle would add it.
    h.backend.favorites().setListReply(
        h.profileId, QJsonObject{{"channels", QJsonArray{test::channelJson("news", "live")}},
                                 {"virtual_favorites", QJsonArray()}});
    const Channel news = Channel::fromJson(test::channelJson("news", "live"));
    open(news);
    ASSERT_TRUE(model->state().isFavorite);
    // The removal goes by channel id here, as a legacy favourite comes in the channels array with
    // no virtual entry to give a source and ref.
    ASSERT_EQ(model->state().liveRemoval.ids, QStringList{"news"});
    test::waitFor(model->toggleFavorite());
    // The first request finds nothing to remove and adds the favourite; the second goes to the
    // same path and undoes that add, which makes 2.
    EXPECT_EQ(h.requests(favoritesPath() + "/news").size(), 2) << "the add is taken back";
    EXPECT_EQ(snackBar()->text(), "Failed to load content");
}

TEST_F(ContentQuickActionsTest, TwoQuickChoicesOfAChipSendOneRequest) {
    feeds.setLists(h.profileId, {FakeHomeFeedRoutes::listObject("l1", "Weekend", 0)});
    open(sheetTitleOf({{"id", "film"}, {"type", "movie"}, {"tmdb_id", 603}}));
    ASSERT_EQ(model->listsBody(), "chips");
    model->toggleList("l1");
    // Read with no wait after toggleList(), so the chip has to be disabled before the call
    // returns. The repeated choice is then ignored, leaving one POST.
    EXPECT_TRUE(model->chips().first().toMap().value("disabled").toBool());
    model->toggleList("l1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isPending("l1"); }, 5000));
    EXPECT_EQ(h.backend.requestCount("POST", listsPath() + "l1/items/film"), 1);
    // The chip is freed when its request ends, but it shows as selected once the holders have the
    // new membership, so this needs its own wait.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model->chips().first().toMap().value("selected").toBool(); }, 5000));
    EXPECT_EQ(model->listsSubtitle(), "1 items");
}

TEST_F(ContentQuickActionsTest, ListsBodyCases) {
    QJsonObject readOnly = FakeHomeFeedRoutes::listObject("trakt", "Watchlist", 3);
    readOnly.insert("read_only", true);
    feeds.setLists(h.profileId, {readOnly});
    open(sheetTitleOf({{"id", "film"}, {"type", "movie"}}));
    EXPECT_EQ(model->listsBody(), "chips") << "read-only lists leave an empty chip area, not the empty text";
    EXPECT_TRUE(model->chips().isEmpty());
    EXPECT_EQ(model->listsSubtitle(), "Add to list");

    feeds.setLists(h.profileId, {});
    // The provider keeps the value it has fetched, so newly seeded lists stay unseen until it is
    // invalidated. The same open model then moves from "chips" to "empty" and, after the injected
    // 400, to "error".
    h.container->invalidate(customListsProvider);
    settle();
    EXPECT_EQ(model->listsBody(), "empty");

    h.backend.injectFailure("GET", "/profiles/{p}/lists", fakes::InjectedFailure::status(400));
    h.container->invalidate(customListsProvider);
    settle();
    EXPECT_EQ(model->listsBody(), "error");
    EXPECT_TRUE(model->listsError().startsWith("Failed to load lists: "));
}

TEST_F(ContentQuickActionsTest, ABlankNameCreatesNothingAndANameCreatesTheListWithTheTitle) {
    open(sheetTitleOf({{"id", "film"}, {"type", "movie"}, {"tmdb_id", 603}}));
    EXPECT_FALSE(model->createList("   "));
    // Lets a request sent by mistake arrive before zero is counted.
    test::HistoryHarness::settle();
    EXPECT_EQ(h.backend.requestCount("POST", listsPath()), 0);

    test::waitFor(model->createListWithTitle("Rainy days"));
    EXPECT_TRUE(model->listsPanelOpen());
    // The backend picks the new list's id, so it is read back from there to build the path of the
    // item request.
    const auto created = feeds.lists(h.profileId);
    ASSERT_EQ(created.size(), 1);
    const QString id = created.first().toObject().value("id").toString();
    // The title is added by a request of its own, which can reach the fake
    // backend after the list's creation has been answered.
    const QString itemPath = listsPath() + id + "/items/film";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.requests(itemPath).isEmpty(); }, 5000));
    // The film's tmdb_id and type travel with the add, so the request carries more than the
    // channel id in its path.
    EXPECT_EQ(h.requests(itemPath).first().json().object(),
              (QJsonObject{{"tmdb_id", 603}, {"content_type", "movie"}}));
}

TEST_F(ContentQuickActionsTest, ARefusedChipChangeSaysFailedAndFreesTheChip) {
    QJsonObject readOnly = FakeHomeFeedRoutes::listObject("trakt", "Watchlist", 0);
    readOnly.insert("read_only", true);
    feeds.setLists(h.profileId, {readOnly});
    open(sheetTitleOf({{"id", "film"}, {"type", "movie"}}));
    // No failure is injected: the refusal comes from the read-only list itself. Such a list has no
    // chip, so the test calls the membership change directly.
    test::waitFor(model->toggleListMembership("trakt"));
    // The pending mark has to be cleared on failure as well as on success, or the chip would stay
    // disabled.
    EXPECT_FALSE(model->isPending("trakt"));
    EXPECT_TRUE(snackBar()->text().startsWith("Failed: ")) << snackBar()->text().toStdString();
}

}  // namespace
}  // namespace tavix
