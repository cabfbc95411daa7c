/*
 * Checks the row of custom lists on the home page against real list holders fed by a fake backend.
 * The lists load first, and a list without a picture of its own gets one later from its items, so
 * the tests wait for a condition on the result instead of reading it straight away. Opening a list
 * or the whole page only pushes an address, which the fixture records. Backend answers and
 * failures are set before the model is made, because making it starts the loading.
 */
#include <QJsonArray>
#include <memory>

#include "fakes/backend/fake_home_feed_routes.h"
#include "providers/custom_list_providers.h"
#include "providers/my_lists_view_models.h"
#include "unit/catalogue/catalogue_test_support.h"

namespace tavix {
namespace {

using fakes::FakeHomeFeedRoutes;
using fakes::InjectedFailure;

// The my-lists row's model over the real list holders, a FakeBackend and a
// real catalogue file.
class MyListsViewModelTest : public test::CatalogueHoldersTest {
protected:
    // Members are destroyed in reverse order, so `pushed` would go before the model whose callback
    // writes to it. Dropping the model here keeps everything it refers to alive until it is gone.
    ~MyListsViewModelTest() override { model.reset(); }

    void makeModel() {
        makeContainer();
        // No owner is passed because the unique_ptr owns the model; a second owner would delete it
        // again.
        model.reset(makeMyListsViewModel(
            *container, [this](QString address) { pushed << address; }, nullptr));
    }

    // The model's lists as "name|count|preview" once `done` holds.
    QStringList settledLists(const std::function<bool(const QVariantList&)>& done) {
        // Runs the event loop for up to ten seconds. A timeout is reported but does not stop the
        // function, so the caller's comparison still prints the lists that were there.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done(model->lists()); }, 10000));
        QStringList shown;
        for (const QVariant& entry : model->lists()) {
            const QVariantMap list = entry.toMap();
            shown << QStringLiteral("%1|%2|%3")
                         .arg(list.value("name").toString())
                         .arg(list.value("itemCount").toLongLong())
                         .arg(list.value("previewUrl").toString());
        }
        return shown;
    }

    // An empty `poster` makes an item that has no picture to offer.
    static QJsonObject listChannel(const QString& id, const QString& poster) {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("source_id"), QString()},
                           {QStringLiteral("name"), QStringLiteral("Title ") + id},
                           {QStringLiteral("type"), QStringLiteral("movie")},
                           {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")},
                           {QStringLiteral("tmdb_poster_url"), poster}};
    }

    FakeHomeFeedRoutes feeds{backend};
    std::unique_ptr<MyListsViewModel> model;
    QStringList pushed;
};

TEST_F(MyListsViewModelTest, ListsInBackendOrderWithThePictureThatStandsForEach) {
    // Four cases: a picture of its own is used as it is, a list without one takes its item's
    // poster, and a list with no items, or whose item has no poster, ends with an empty preview.
    feeds.setLists(profileA, {FakeHomeFeedRoutes::listObject("l-own", "Own picture", 2, "https://p/own.jpg"),
                              FakeHomeFeedRoutes::listObject("l-items", "From items", 1),
                              FakeHomeFeedRoutes::listObject("l-empty", "Empty picture", 0, QString()),
                              FakeHomeFeedRoutes::listObject("l-bare", "No pictures", 1)});
    feeds.setListItems(profileA, "l-items", {listChannel("remote-1", "https://p/1.jpg")});
    feeds.setListItems(profileA, "l-bare", {listChannel("remote-2", QString())});
    makeModel();
    // No event has been processed since the model was made, so nothing can have arrived yet.
    EXPECT_EQ(model->status(), QStringLiteral("loading"));
    EXPECT_FALSE(model->hasLists());

    // The item's poster arrives after the lists themselves.
    const QStringList shown = settledLists([](const QVariantList& lists) {
        // The second list is the one whose picture has to be fetched, so its preview is the last
        // thing to wait for.
        return lists.size() == 4 && !lists.at(1).toMap().value("previewUrl").toString().isEmpty();
    });
    EXPECT_EQ(shown, (QStringList{"Own picture|2|https://p/own.jpg", "From items|1|https://p/1.jpg",
                                  "Empty picture|0|", "No pictures|1|"}));
    EXPECT_EQ(model->status(), QStringLiteral("data"));
    EXPECT_TRUE(model->hasLists());
    EXPECT_EQ(model->lists().at(0).toMap().value("id").toString(), QStringLiteral("l-own"));
}

TEST_F(MyListsViewModelTest, RoutesGoToTheListsPageAndToOneEncodedList) {
    makeModel();
    // The space becomes %20 and the slash %2F; left as it is, the slash would split the id into
    // two parts of the path.
    model->openList(QStringLiteral("l 1/2"));
    // An empty id pushes nothing, which is why three calls leave two addresses.
    model->openList(QString());
    model->seeAll();
    EXPECT_EQ(pushed, (QStringList{"/lists/l%201%2F2", "/lists"}));
}

TEST_F(MyListsViewModelTest, AFailedReadShowsAnErrorAndARetryFollowsTheNewLists) {
    // Fails one request only, so the first load ends in an error and the retry gets through.
    backend.injectFailure("GET", QStringLiteral("/profiles/{p}/lists"),
                          InjectedFailure::status(503).times(1));
    feeds.setLists(profileA, {FakeHomeFeedRoutes::listObject("l-1", "First", 1, "https://p/first.jpg")});
    makeModel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->status() == QLatin1String("error"); }, 10000));
    EXPECT_TRUE(model->lists().isEmpty());

    model->retry();
    EXPECT_EQ(settledLists([](const QVariantList& lists) { return lists.size() == 1; }),
              QStringList{"First|1|https://p/first.jpg"});

    // A list replaced by another: the row follows the new one's picture.
    feeds.setLists(profileA, {FakeHomeFeedRoutes::listObject("l-2", "Second", 1)});
    feeds.setListItems(profileA, "l-2", {listChannel("remote-3", "https://p/3.jpg")});
    model->retry();
    // Waiting for the size alone would not do: the old row also has one list, so the check could
    // pass before the new one arrived.
    EXPECT_EQ(settledLists([](const QVariantList& lists) {
                  return lists.size() == 1 && lists.at(0).toMap().value("previewUrl") == "https://p/3.jpg";
              }),
              QStringList{"Second|1|https://p/3.jpg"});

    // Once the model is gone, changes of the holders reach nobody.
    model.reset();
    // The holder loads again with no model listening. A subscription left behind would call into
    // the destroyed model here.
    container->invalidate(customListsProvider);
    EXPECT_EQ(await(customListsProvider).size(), 1);
}

}  // namespace
}  // namespace tavix
