/*
 * Checks the view models of the category page and of the category list over plain values, with
 * lambdas that count or record what the models ask for. The state is a local variable that a test
 * replaces before calling refresh(), which is when the page model reads it again. The list tests
 * open cards and "see all" links and compare the recorded addresses, extras and live starts.
 * Requests for more pages are posted, so the page test runs the posted events before each count.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/catalogue/catalogue_list_view_model.h"
#include "core/catalogue/category_page_view_model.h"

namespace tavix {
namespace {

// Has neither an address to play nor details, as these tests look just at ids, types and places.
Channel viewFilm(const QString& id) {
    return Channel(id, QStringLiteral("s1"), QStringLiteral("Film ") + id, QString(), QStringLiteral("movie"),
                   QDateTime());
}

TEST(CatalogueViewModelsTest, CategoryPageAsksForMoreOnlyWhileThereIsMore) {
    CategoryPage page;
    page.name = QStringLiteral("Drama");
    page.channels = {viewFilm("a"), viewFilm("b")};
    // Equal to the number of loaded titles while hasMore is true, so the request below shows that
    // the model goes by hasMore and not by the total.
    page.total = 2;
    page.hasMore = true;
    // Loading without a value: the model has never had a page at this point.
    AsyncValue<CategoryPage> state = AsyncValue<CategoryPage>::loading();
    int loads = 0;
    int reloads = 0;
    QStringList pushed;
    CategoryPageViewDependencies deps;
    deps.state = [&] { return state; };
    deps.loadMore = [&] { ++loads; };
    deps.reload = [&] { ++reloads; };
    deps.push = [&](QString address) { pushed << address; };
    CategoryPageViewModel model(deps, QStringLiteral("Drama"), false);
    EXPECT_EQ(model.status(), QStringLiteral("loading"));
    model.loadMore();
    // Without this the count would be 0 even if a request had been posted, and the check would
    // prove nothing.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(loads, 0) << "nothing to ask for before a page";

    state = AsyncValue<CategoryPage>::data(page);
    model.refresh();
    EXPECT_EQ(model.status(), QStringLiteral("data"));
    EXPECT_EQ(model.channels().size(), 2);
    model.loadMore();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(loads, 1);
    // toLoading() keeps the value inside the loading state, while loading() further down has none.
    // The page must stay on screen in both cases, in the second from the model's own memory.
    state = state.toLoading();
    model.refresh();
    EXPECT_EQ(model.status(), QStringLiteral("data")) << "a reload keeps the page on screen";
    // A new holder starts without a page: the shown one stays until the new one lands.
    state = AsyncValue<CategoryPage>::loading();
    model.refresh();
    EXPECT_EQ(model.status(), QStringLiteral("data")) << "a new holder's first load keeps the page on screen";
    EXPECT_EQ(model.channels().size(), 2);

    page.hasMore = false;
    state = AsyncValue<CategoryPage>::data(page);
    model.refresh();
    model.loadMore();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(loads, 1) << "the last page asks for nothing";

    model.open(1);
    // Only two cards are shown, so place 7 must open nothing.
    model.open(7);
    EXPECT_EQ(pushed, (QStringList{QStringLiteral("/channel/b")}));
    model.retry();
    EXPECT_EQ(reloads, 1);
}

// The two rows differ in memberCategoryIds: the page of a merged category cannot be loaded from
// its id alone, so its members travel along in the extra.
TEST(CatalogueViewModelsTest, SeeAllOpensThePageOfPlainAndMergedCategories) {
    CategoryWithChannels plain;
    // The blank and the slash are there on purpose; unescaped, the slash would split the address
    // into one segment too many.
    plain.id = QStringLiteral("c 1/x");
    plain.name = QStringLiteral("Drama");
    plain.type = QStringLiteral("movie");
    plain.channels = {viewFilm("a")};
    // Has no channels and still counts as a row here, whereas a catalogue tab leaves such a
    // category out.
    CategoryWithChannels merged;
    merged.id = QStringLiteral("merged:sports");
    merged.name = QStringLiteral("Sports");
    merged.type = QStringLiteral("live");
    merged.memberCategoryIds = QStringList{QStringLiteral("l2"), QStringLiteral("l1")};
    QList<std::pair<QString, QVariant>> pushed;
    int grows = 0;
    CatalogueListViewDependencies deps;
    deps.state = [&] { return AsyncValue<QList<CategoryWithChannels>>::data({plain, merged}); };
    deps.grow = [&] { ++grows; };
    deps.push = [&](QString address, QVariant extra) { pushed.append({address, extra}); };
    CatalogueListViewModel model(deps, QStringLiteral("movie"));
    ASSERT_EQ(model.categories().size(), 2);

    model.seeAll(0);
    model.seeAll(1);
    // Row 0, card 0 is a film, so it adds a third address next to the two from "see all".
    model.open(0, 0);
    model.grow();
    ASSERT_EQ(pushed.size(), 3);
    EXPECT_EQ(pushed.at(0).first, QStringLiteral("/category/c%201%2Fx")) << "the id is one path segment";
    EXPECT_EQ(pushed.at(0).second.toMap().value("type"), QStringLiteral("movie"));
    // The key is missing altogether for a plain category, not present with an empty text.
    EXPECT_FALSE(pushed.at(0).second.toMap().contains("memberIds"));
    // The ids are joined in the order given, l2 before l1, and not sorted.
    EXPECT_EQ(pushed.at(1).second.toMap().value("memberIds"), QStringLiteral("l2,l1"));
    EXPECT_EQ(pushed.at(2).first, QStringLiteral("/channel/a"));
    EXPECT_EQ(grows, 1);
}

// A live channel of a row starts playing with the row's live channels to zap
// through, its quality choice kept to the row's own category (none for a
// merged one); films and series open their page.
TEST(CatalogueViewModelsTest, ALiveChannelOfARowPlaysAndATitleOpensItsPage) {
    const auto live = [](const QString& id) {
        return Channel(id, QStringLiteral("s1"), QStringLiteral("Live ") + id, QString(),
                       QStringLiteral("live"), QDateTime());
    };
    CategoryWithChannels sports;
    sports.id = QStringLiteral("l1");
    sports.name = QStringLiteral("Sports");
    sports.type = QStringLiteral("live");
    sports.channels = {live("a"), live("b"), live("c")};
    // A film row inside a list of type "live", so the test can show that the card's own type
    // decides what opening does.
    CategoryWithChannels drama;
    drama.id = QStringLiteral("m1");
    drama.name = QStringLiteral("Drama");
    drama.type = QStringLiteral("movie");
    drama.channels = {viewFilm("f")};
    CategoryWithChannels news;
    news.id = QStringLiteral("merged:news");
    news.name = QStringLiteral("News");
    news.type = QStringLiteral("live");
    news.memberCategoryIds = QStringList{QStringLiteral("l7"), QStringLiteral("l8")};
    news.channels = {live("n")};
    QStringList pushed;
    QStringList played;
    QList<QStringList> zapping;
    CatalogueListViewDependencies deps;
    deps.state = [&] { return AsyncValue<QList<CategoryWithChannels>>::data({sports, drama, news}); };
    deps.push = [&](QString address, QVariant) { pushed << address; };
    deps.openLive = [&](Channel channel, QList<Channel> list, QString, std::optional<QString> category) {
        // Joins channel and category in one text, with "-" for no category: b from the row l1
        // becomes "b|l1".
        played << channel.id() + QLatin1Char('|') + category.value_or(QStringLiteral("-"));
        QStringList ids;
        for (const Channel& each : list)
            ids << each.id();
        zapping << ids;
    };
    deps.language = QStringLiteral("en");
    CatalogueListViewModel model(deps, QStringLiteral("live"));
    ASSERT_EQ(model.categories().size(), 3);
    EXPECT_EQ(model.categories().at(0).toMap().value("liveCategoryId"), QStringLiteral("l1"));
    // The merged row gives the view an empty text, as its own id is not that of a single category.
    EXPECT_EQ(model.categories().at(2).toMap().value("liveCategoryId"), QString());

    // Opens a live card of a plain row, then a film, then a live card of a merged row; just the
    // first and the last may start playing.
    model.open(0, 1);
    model.open(1, 0);
    model.open(2, 0);
    EXPECT_EQ(played, (QStringList{QStringLiteral("b|l1"), QStringLiteral("n|-")}));
    // One list for each start, so the film has added none.
    ASSERT_EQ(zapping.size(), 2);
    // The whole row in its order, including the channel that was opened, so zapping can go both
    // ways from b.
    EXPECT_EQ(zapping.first(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(pushed, QStringList{QStringLiteral("/channel/f")});
}

}  // namespace
}  // namespace tavix
