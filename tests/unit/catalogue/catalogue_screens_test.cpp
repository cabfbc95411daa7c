/*
 * Checks the screens of the catalogue without any view: first the plain functions that build a
 * tab's list, combine filters and sort or lay out a grid, then the view models that put them to
 * use. Each view model gets its data and its actions as lambdas over local values, so a test
 * changes a value, calls rebuild() or refresh(), and reads what the model now shows. Actions are
 * counted or recorded in lists and compared afterwards. Requests for a next page are posted to the
 * event loop, so those tests must run the posted events before they count them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/catalogue/browse_view_model.h"
#include "core/catalogue/catalogue_tab_view_model.h"
#include "core/catalogue/category_page_view_model.h"
#include "core/catalogue/grid_rules.h"
#include "core/widgets/channel_value.h"

namespace tavix {
namespace {

// Rating and year stay unset unless given, which the sorting tests tell apart from a rating of
// 0.0. The id also goes into the name and the address, so "p1" is named "Title p1".
Channel screenTitle(const QString& id, const QString& type = QStringLiteral("movie"),
                    std::optional<double> rating = std::nullopt, std::optional<qint64> year = std::nullopt) {
    Channel::Details details;
    details.tmdbRating = rating;
    details.tmdbYear = year;
    return Channel(id, QStringLiteral("s1"), QStringLiteral("Title ") + id, QStringLiteral("http://x/") + id,
                   type, QDateTime(), details);
}

// Title ids are the category's id followed by a running number: ("a", 3) holds a0, a1 and a2. With
// 0 titles the category exists but is empty, the case the list builder has to drop.
CategoryWithChannels screenCategory(const QString& id, int titles) {
    CategoryWithChannels category;
    category.id = id;
    category.name = QStringLiteral("Cat ") + id;
    category.type = QStringLiteral("movie");
    for (int i = 0; i < titles; ++i)
        category.channels.append(screenTitle(id + QString::number(i)));
    category.channelCount = titles;
    return category;
}

// The id is that of the watched title; the type decides which tab may show the entry.
WatchHistoryItem screenHistory(const QString& id, const QString& type) {
    WatchHistoryItem::Fields fields{screenTitle(id, type)};
    return WatchHistoryItem(fields);
}

QStringList kindsOf(const CatalogueTabList& list) {
    // Indexed by the number of the kind, so the names must stand in the order of the enumerators.
    // A kind added to the enumeration needs its name at the same place here, or the lookup gives a
    // wrong name or reads past the end.
    static const char* names[] = {"popular",  "favorites", "continueWatching", "recommendations", "category",
                                  "sentinel", "manage"};
    QStringList kinds;
    for (const CatalogueTabItem& item : list.items)
        kinds.append(QString::fromLatin1(names[int(item.kind)]));
    return kinds;
}

// Unwraps the cards a view model hands to the view. The channel is dereferenced unchecked, so each
// value has to hold a ChannelValue with a channel in it.
QStringList idsOfValues(const QVariantList& values) {
    QStringList ids;
    for (const QVariant& value : values)
        ids.append(value.value<ChannelValue>().channel->id());
    return ids;
}

// Runs one table of inputs through catalogueTabList() and compares the kinds in order. The order
// is fixed: header rows, then categories, then the sentinel, then the manage button.
TEST(CatalogueTabItemsTest, TheListOfAFilmTab) {
    const QList<Channel> some{screenTitle("p1")};
    struct Case {
        const char* name;
        QList<CategoryWithChannels> categories;
        bool popular, favorites, recommendations;
        QList<WatchHistoryItem> history;
        // The sentinel appears when the categories that have titles reach this number: two of them
        // with a limit of 2 give one, with a limit of 50 none.
        int batchLimit;
        // The expected kinds from top to bottom; an empty list here also means that the result
        // must be flagged as empty.
        QStringList kinds;
    };
    // Both categories have titles, so both count towards the limit.
    const QList<CategoryWithChannels> two{screenCategory("a", 3), screenCategory("b", 1)};
    const QList<Case> cases{
        {"every header row, categories below the batch limit",
         two,
         true,
         true,
         true,
         {screenHistory("h1", "movie")},
         50,
         {"popular", "favorites", "continueWatching", "recommendations", "category", "category", "manage"}},
        {"no header rows", two, false, false, false, {}, 50, {"category", "category", "manage"}},
        {"continue watching of the other type is dropped",
         two,
         false,
         false,
         false,
         {screenHistory("h1", "series")},
         50,
         {"category", "category", "manage"}},
        {"as many categories as the limit: the sentinel",
         two,
         true,
         false,
         false,
         {},
         2,
         {"popular", "category", "category", "sentinel", "manage"}},
        {"empty categories do not count",
         {screenCategory("a", 2), screenCategory("e", 0)},
         false,
         false,
         false,
         {},
         2,
         {"category", "manage"}},
        {"no category with a title: empty whatever else",
         {screenCategory("e", 0)},
         true,
         true,
         true,
         {screenHistory("h1", "movie")},
         1,
         {}},
    };
    for (const Case& c : cases) {
        CatalogueTabInputs inputs;
        // Fixed for all cases, which is why a history entry of type "series" must not bring up the
        // continue watching row.
        inputs.type = QStringLiteral("movie");
        inputs.categories = c.categories;
        inputs.popular = c.popular ? some : QList<Channel>();
        inputs.favorites = c.favorites ? some : QList<Channel>();
        inputs.recommendations = c.recommendations ? some : QList<Channel>();
        inputs.continueWatching = c.history;
        inputs.batchLimit = c.batchLimit;
        const CatalogueTabList list = catalogueTabList(inputs);
        EXPECT_EQ(kindsOf(list), c.kinds) << c.name;
        // The flag is checked against the same expectation as the kinds, so a list holding just
        // header rows or just a button could not pass as empty.
        EXPECT_EQ(list.empty, c.kinds.isEmpty()) << c.name;
    }
}

// Each step builds on the filter the step before returned, so the test follows a user who switches
// from platform to genre and back, and then deselects.
TEST(CatalogueTabItemsTest, GenreAndPlatformExcludeEachOther) {
    BrowseFilter withPlatform = filterWithProvider(std::nullopt, "movie", 8, "en");
    EXPECT_EQ(withPlatform.providerID, 8);
    // The country comes from the display language given last: "en" yields US here and "fr" yields
    // FR below.
    EXPECT_EQ(withPlatform.country, QStringLiteral("US"));
    EXPECT_TRUE(catalogueBrowseMode(withPlatform));
    EXPECT_EQ(filterWithProvider(std::nullopt, "movie", 8, "fr").country, QStringLiteral("FR"));

    const BrowseFilter genre = filterWithGenre(withPlatform, "movie", QStringLiteral("Drama"));
    EXPECT_EQ(genre.genre, QStringLiteral("Drama"));
    EXPECT_FALSE(genre.providerID) << "a genre clears the platform";
    EXPECT_FALSE(genre.country) << "and its country";

    // Starts from the genre filter, not from the first platform, so the cleared genre is the work
    // of this call.
    const BrowseFilter platformAgain = filterWithProvider(genre, "movie", 9, "en");
    EXPECT_FALSE(platformAgain.genre) << "a platform clears the genre";
    EXPECT_EQ(platformAgain.providerID, 9);

    // No provider id means deselect. The filter object survives with its channel type, so browse
    // mode has to look at the genre and the platform, not at whether a filter exists.
    const BrowseFilter deselected = filterWithProvider(platformAgain, "movie", std::nullopt, "en");
    EXPECT_FALSE(catalogueBrowseMode(deselected)) << "deselecting leaves browse mode though an entry remains";
    EXPECT_FALSE(catalogueBrowseMode(filterWithGenre(genre, "movie", std::nullopt)));
    EXPECT_FALSE(catalogueBrowseMode(std::nullopt));
    EXPECT_EQ(deselected.channelType, QStringLiteral("movie"));
}

// A films tab over plain values.
class CatalogueTabViewModelTest : public ::testing::Test {
protected:
    // The lambdas read the fixture's fields when called, so a test may change a field later and
    // call rebuild(). Values meant for the first list must be set before make(), as the tests with
    // favourites and mixed rows do. The model must not outlive the fixture, whose address the
    // lambdas hold.
    std::unique_ptr<CatalogueTabViewModel> make(const QString& language = QStringLiteral("en"),
                                                const QString& type = QStringLiteral("movie")) {
        CatalogueTabDependencies deps;
        deps.categories = [this] { return categories; };
        deps.popular = [this] { return popular; };
        deps.favorites = [this] { return favorites; };
        deps.continueWatching = [] { return AsyncValue<QList<WatchHistoryItem>>::data({}); };
        deps.recommendations = [] { return AsyncValue<QList<Channel>>::data({}); };
        deps.batchLimit = [this] { return batchLimit; };
        deps.genres = [] { return AsyncValue<QStringList>::data({QStringLiteral("Drama")}); };
        deps.filter = [this] { return filter; };
        // Stores the filter and nothing else; the tests expect the model to reflect its own filter
        // actions without a rebuild() from outside.
        deps.setFilter = [this](std::optional<BrowseFilter> next) { filter = next; };
        // Counts the request and raises the limit the way a holder would, from 2 to 52 on the
        // first one. A test that wants another sentinel sets batchLimit back to the number of its
        // categories.
        deps.grow = [this] {
            ++grown;
            batchLimit += 50;
        };
        deps.push = [this](QString address, QVariant extra) { pushes.append({address, extra}); };
        // Notes the channel that starts and, separately, the channels offered for zapping. The ids
        // of several calls would run together in one list, so a test should open one live card.
        deps.openLive = [this](Channel channel, QList<Channel> zapping, QString) {
            live.append(channel.id());
            for (const Channel& entry : zapping)
                zapped.append(entry.id());
        };
        return std::make_unique<CatalogueTabViewModel>(deps, type, language);
    }

    // Two categories with titles meet the limit of 2 below, so the default list is popular,
    // category a, category b, sentinel, manage. Tests that use fixed places in the list rely on
    // this.
    AsyncValue<QList<CategoryWithChannels>> categories =
        AsyncValue<QList<CategoryWithChannels>>::data({screenCategory("a", 3), screenCategory("b", 2)});
    // One title is enough for the popular row, which takes place 0 and moves the first category to
    // place 1 when there are no favourites.
    AsyncValue<QList<Channel>> popular = AsyncValue<QList<Channel>>::data({screenTitle("p")});
    QList<Channel> favorites;
    // Equal to the number of default categories on purpose; a test that wants no sentinel sets 50.
    int batchLimit = 2;
    std::optional<BrowseFilter> filter;
    int grown = 0;
    QList<std::pair<QString, QVariant>> pushes;
    QStringList live;
    QStringList zapped;
};

// The view may report the sentinel again and again while it is visible, so repeated calls must not
// ask for batch after batch.
TEST_F(CatalogueTabViewModelTest, TheSentinelGrowsTheBatchOncePerPlace) {
    auto model = make();
    const QVariantList items = model->items();
    ASSERT_GE(items.size(), 2);
    // The manage button is last, so the sentinel stands one before it, at place 3 of the five
    // default items.
    ASSERT_EQ(items.at(items.size() - 2).toMap().value("kind"), QStringLiteral("sentinel"));
    model->grow();
    model->grow();
    model->rebuild();
    model->grow();
    EXPECT_EQ(grown, 1) << "a sentinel built again in the same place asks for nothing";
    // The grown batch brought more categories: a new sentinel fires again.
    categories = AsyncValue<QList<CategoryWithChannels>>::data(
        {screenCategory("a", 1), screenCategory("b", 1), screenCategory("c", 1)});
    // Three categories with titles meet a limit of 3, and the sentinel moves from place 3 to place
    // 4, behind the added category.
    batchLimit = 3;
    model->rebuild();
    model->grow();
    EXPECT_EQ(grown, 2);
    // Three categories are below 50, so the rebuilt list has no sentinel and grow() has nothing to
    // act on.
    batchLimit = 50;
    model->rebuild();
    model->grow();
    EXPECT_EQ(grown, 2) << "fewer categories than the limit: no sentinel";
}

// The label depends on language and type together, so both are varied for each language. The later
// parts check the place of the button instead of its text.
TEST_F(CatalogueTabViewModelTest, TheManageButtonEndsTheListWithTheTypesLabel) {
    const struct {
        const char* language;
        const char* type;
        const char* label;
    } cases[] = {
        {"en", "movie", "Manage Movies Categories"},
        {"en", "series", "Manage Series Categories"},
        {"es", "movie", "Gestionar categorías de Películas"},
        {"es", "series", "Gestionar categorías de Series"},
        {"fr", "movie", "Organiser les catégories Films"},
        {"fr", "series", "Organiser les catégories Séries"},
        {"tr", "movie", "Filmler Kategorilerini Yönet"},
        {"tr", "series", "Diziler Kategorilerini Yönet"},
    };
    for (const auto& c : cases) {
        auto model = make(QString::fromLatin1(c.language), QString::fromLatin1(c.type));
        const QVariantMap last = model->items().last().toMap();
        EXPECT_EQ(last.value("kind"), QStringLiteral("manage")) << c.language << " " << c.type;
        // The table holds UTF-8 text with accents, so it is read with fromUtf8; fromLatin1 would
        // split each accented letter into two characters.
        EXPECT_EQ(last.value("label").toString(), QString::fromUtf8(c.label)) << c.language << " " << c.type;
    }
    // Without a sentinel the button still comes last, after the last category.
    batchLimit = 50;
    auto model = make();
    const QVariantList items = model->items();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.at(items.size() - 2).toMap().value("kind"), QStringLiteral("category"));
    EXPECT_EQ(items.last().toMap().value("kind"), QStringLiteral("manage"));
    // An empty catalogue shows its empty state, without the button.
    categories = AsyncValue<QList<CategoryWithChannels>>::data({screenCategory("e", 0)});
    // The popular row still has a title at this point, yet the list must come out empty, because
    // no category has one.
    model->rebuild();
    EXPECT_TRUE(model->items().isEmpty());
}

TEST_F(CatalogueTabViewModelTest, FavouritesShowTwentyAndSeeAllPassesThemAll) {
    // 25 is above the row's cap of 20, so a capped list passed on by "see all" would show up as 20
    // ids below.
    for (int i = 0; i < 25; ++i)
        favorites.append(screenTitle(QStringLiteral("f%1").arg(i)));
    auto model = make();
    // Popular is at place 0, so the favourites follow at place 1.
    const QVariantMap row = model->items().at(1).toMap();
    ASSERT_EQ(row.value("kind"), QStringLiteral("favorites"));
    EXPECT_EQ(row.value("title"), QStringLiteral("Favorite Movies"));
    // The cap is a number handed to the view, separate from the list that seeAllFavorites() passes
    // on.
    EXPECT_EQ(row.value("maxCount").toInt(), 20);
    model->seeAllFavorites();
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes.first().first, QStringLiteral("/favorites"));
    const QVariantMap extra = pushes.first().second.toMap();
    EXPECT_EQ(extra.value("title"), QStringLiteral("Favorite Movies"));
    EXPECT_EQ(idsOfValues(extra.value("channels").toList()).size(), 25);
}

TEST_F(CatalogueTabViewModelTest, SeeAllOpensTheCategoryPageWithNameAndType) {
    auto model = make();
    // The item list counts the popular row, so category b is at place 2 here, while
    // seeAllCategory() below counts categories alone and knows it as 1.
    const QVariantMap row = model->items().at(2).toMap();
    EXPECT_EQ(row.value("rowKey"), QStringLiteral("category:b"));
    EXPECT_EQ(row.value("seeAllLabel"), QStringLiteral("See all Cat b"));
    model->seeAllCategory(1);
    // There is no tenth category, so this call must push nothing; the size check below covers it.
    model->seeAllCategory(9);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes.first().first, QStringLiteral("/category/b"));
    EXPECT_EQ(pushes.first().second.toMap(),
              (QVariantMap{{"name", QStringLiteral("Cat b")}, {"type", QStringLiteral("movie")}}));
}

// A row may mix live channels with films. What opens depends on the type of the card, not on the
// type of the category, which is "movie" here.
TEST_F(CatalogueTabViewModelTest, ALiveCardZapsOnlyAmongTheRowsLiveChannels) {
    CategoryWithChannels mixed = screenCategory("m", 0);
    mixed.channels = {screenTitle("l1", "live"), screenTitle("f1"), screenTitle("l2", "live")};
    categories = AsyncValue<QList<CategoryWithChannels>>::data({mixed});
    batchLimit = 50;
    auto model = make();
    // Category 0, card 2 is l2. The film f1 between the two live channels has to be left out of
    // the zapping list, while the order of the rest stays.
    model->openCategoryCard(0, 2);
    EXPECT_EQ(live, QStringList{"l2"});
    EXPECT_EQ(zapped, (QStringList{"l1", "l2"}));
    // Card 1 is the film, so it opens its page and starts nothing.
    model->openCategoryCard(0, 1);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes.first().first, QStringLiteral("/channel/f1"));
}

TEST_F(CatalogueTabViewModelTest, FilterActionsAndTheHeaderFocusFlag) {
    auto model = make(QStringLiteral("fr"));
    EXPECT_FALSE(model->browseMode());
    model->selectGenre(QStringLiteral("Drama"));
    EXPECT_TRUE(model->browseMode());
    EXPECT_EQ(filter->genre, QStringLiteral("Drama"));
    // Choosing a platform drops the genre, which the model reports to the view as an empty text.
    model->selectProvider(8);
    EXPECT_EQ(model->selectedGenre(), QString());
    EXPECT_EQ(filter->country, QStringLiteral("FR")) << "a French display language";
    // -1 is how the view says that no platform is chosen; it has to end browse mode and not look
    // for a platform with that id.
    model->selectProvider(-1);
    EXPECT_FALSE(model->browseMode());
    model->selectGenre(QStringLiteral("Drama"));
    // Removes the filter altogether, whereas deselecting leaves a filter without genre and
    // platform behind.
    model->clearFilter();
    EXPECT_FALSE(filter.has_value());
    EXPECT_EQ(model->selectedGenre(), QString());

    // The header can take focus up to and including an offset of 0.5. The last entry goes back to
    // 0.2 to show that the flag returns after scrolling up again.
    const struct {
        double offset;
        bool focusable;
    } offsets[] = {{0.0, true}, {0.5, true}, {0.6, false}, {300.0, false}, {0.2, true}};
    for (const auto& entry : offsets) {
        model->reportScrollOffset(entry.offset);
        EXPECT_EQ(model->headerFocusable(), entry.focusable) << entry.offset;
    }

    categories = AsyncValue<QList<CategoryWithChannels>>::data({screenCategory("e", 0)});
    model->rebuild();
    EXPECT_TRUE(model->empty());
    // The text follows both the type of the tab and its French display language.
    EXPECT_EQ(model->emptyTitle(), QStringLiteral("Aucun film"));
}

// Twelve cards in five columns make the rows 0 to 4, 5 to 9 and 10 to 11. Card 11 ends its row
// because it is the last card, though its column is the second.
TEST(GridRulesTest, RowEndFlagsOfFiveColumns) {
    QList<int> ends;
    for (int i = 0; i < 12; ++i) {
        if (gridCardEndsRow(i, 5, 12))
            ends.append(i);
    }
    EXPECT_EQ(ends, (QList<int>{4, 9, 11}));
    EXPECT_TRUE(gridCardEndsRow(14, 5, 20));
    // Place 12 is one past the last of 12 cards, so it ends no row.
    EXPECT_FALSE(gridCardEndsRow(12, 5, 12));
    // Content of 1000 in a view of 500 scrolled to 201 has 299 left below, which is near the end;
    // at 200 there are 300 left, which is not. The limit itself does not count as near.
    EXPECT_TRUE(pagedListNearEnd(1000, 500, 201));
    EXPECT_FALSE(pagedListNearEnd(1000, 500, 200));
    EXPECT_TRUE(pagedListNearEnd(100, 500, 0)) << "short content is at its end";
}

// The page is built so that each mode meets a tie or a missing value. Sorting must be stable and
// descending: with equal keys, the title that came first on the page stays first.
TEST(GridRulesTest, SortsWithMissingValuesAndTies) {
    const QList<Channel> page{
        screenTitle("z", "movie", 7.0, 2001), screenTitle("a", "movie", std::nullopt, 2020),
        screenTitle("m", "movie", 0.0, std::nullopt), screenTitle("b", "movie", 8.5, 2020)};
    // Works on plain channels, which the sort function returns; idsOfValues() is for the wrapped
    // cards of a view model.
    const auto ids = [](const QList<Channel>& channels) {
        QStringList out;
        for (const Channel& channel : channels)
            out.append(channel.id());
        return out;
    };
    EXPECT_EQ(ids(sortCategoryChannels(page, CategorySortMode::name)), (QStringList{"z", "a", "m", "b"}))
        << "the provider's order, not the alphabet";
    EXPECT_EQ(ids(sortCategoryChannels(page, CategorySortMode::rating)), (QStringList{"b", "z", "a", "m"}))
        << "no rating ties with 0.0, in page order";
    // a and b share 2020 and keep their page order, z follows with 2001, and m has no year.
    EXPECT_EQ(ids(sortCategoryChannels(page, CategorySortMode::year)), (QStringList{"a", "b", "z", "m"}))
        << "no year sorts last";
}

// The chosen mode must outlast a refresh, and the loaded order must be kept beside the sorted one,
// since sorting by name means going back to it.
TEST(CategoryPageSortTest, ANewPageIsSortedAgainAndNameRestoresTheOrder) {
    CategoryPage page;
    page.channels = {screenTitle("old", "movie", 5.0, 1990), screenTitle("mid", "movie", 6.0, 2000)};
    page.total = 3;
    page.hasMore = true;
    AsyncValue<CategoryPage> state = AsyncValue<CategoryPage>::data(page);
    CategoryPageViewDependencies deps;
    deps.state = [&] { return state; };
    QStringList pushed;
    deps.push = [&](QString address) { pushed << address; };
    CategoryPageViewModel model(deps, QStringLiteral("Drama"), false);
    // The mode crosses to the model as a plain number, so the enumerator is cast.
    model.setSortMode(int(CategorySortMode::year));
    EXPECT_EQ(idsOfValues(model.channels()), (QStringList{"mid", "old"}));
    page.channels.append(screenTitle("new", "movie", 1.0, 2024));
    page.hasMore = false;
    // The longer page is put into the state again before refresh(), which is when the model reads
    // it.
    state = AsyncValue<CategoryPage>::data(page);
    model.refresh();
    EXPECT_EQ(idsOfValues(model.channels()), (QStringList{"new", "mid", "old"})) << "earlier cards move";
    model.open(0);
    EXPECT_EQ(pushed, QStringList{"/channel/new"}) << "a card opens by its shown place";
    // Three cards in five columns: place 2 ends the row as the last card.
    EXPECT_TRUE(model.isRowEnd(2, 5));
    model.setSortMode(int(CategorySortMode::name));
    // The provider's order with the later page at the end, not the alphabet, which would put "mid"
    // first.
    EXPECT_EQ(idsOfValues(model.channels()), (QStringList{"old", "mid", "new"}));
}

// The view asks for the next page from inside its own updates (a scroll, the
// layout of the list just shown). A holder whose next page is at hand answers
// at once; were that answer to come inside the view's update, QML would drop
// the nested change of the view's list. So the page is asked for once the
// view is done, and asks made meanwhile count once.
TEST(CategoryPageViewModelTest, TheNextPageIsAskedForAfterTheViewsUpdateAndOnce) {
    CategoryPage page;
    page.channels = {screenTitle("a"), screenTitle("b")};
    page.total = 3;
    page.hasMore = true;
    AsyncValue<CategoryPage> state = AsyncValue<CategoryPage>::data(page);
    CategoryPageViewDependencies deps;
    deps.state = [&] { return state; };
    // The lambda below needs the model, but the model is built from the lambdas, so the pointer is
    // filled in once the model exists and before anything can ask for a page.
    CategoryPageViewModel* viewModel = nullptr;
    int loads = 0;
    // Like a holder with the page at hand: the new state lands before the call returns.
    deps.loadMore = [&] {
        ++loads;
        page.channels.append(screenTitle("c"));
        page.hasMore = false;
        state = AsyncValue<CategoryPage>::data(page);
        viewModel->refresh();
    };
    CategoryPageViewModel model(deps, QStringLiteral("Drama"), false);
    viewModel = &model;
    int changes = 0;
    // Counts the notices to the view, which shows whether the list changed during a scroll call or
    // after it.
    QObject::connect(&model, &CategoryPageViewModel::changed, [&] { ++changes; });

    // 2000 of content less 800 of view and 1000 scrolled leaves 200, which is near enough to the
    // end to ask. The second call leaves 100 and asks again while the first request is still
    // waiting.
    model.scrollEnded(2000, 800, 1000);
    model.scrollEnded(2000, 800, 1100);
    EXPECT_EQ(changes, 0) << "no change inside the view's own call";
    EXPECT_EQ(loads, 0);
    // Delivers the waiting request; this stands for the moment when the view has finished its
    // update.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(loads, 1) << "two asks before the page came count once";
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(idsOfValues(model.channels()), (QStringList{"a", "b", "c"}));
    model.scrollEnded(2000, 800, 1200);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(loads, 1) << "the last page asks for nothing more";
}

TEST(BrowseViewModelTest, HeaderTitleCountAndTheContinueWatchingRow) {
    BrowseResult result;
    result.channels = {screenTitle("a"), screenTitle("b")};
    // Far more than the two loaded titles, so the count text can be seen to use the total.
    result.total = 130;
    result.hasMore = true;
    AsyncValue<BrowseResult> state = AsyncValue<BrowseResult>::data(result);
    BrowseFilter filter;
    int loads = 0;
    BrowseViewDependencies deps;
    deps.state = [&] { return state; };
    deps.filter = [&] { return filter; };
    // Knows a single pair of platform and country. The filters without a country still reach it as
    // US, which the model derives from its language "en".
    deps.platformName = [](const QString&, const QString& country, qint64 id) -> std::optional<QString> {
        if (id == 8 && country == QLatin1String("US"))
            return QStringLiteral("Netflix");
        return std::nullopt;
    };
    // One entry of each type: the films page may show just the first, and shows neither once a
    // genre or platform is chosen.
    deps.continueWatching = [] {
        return AsyncValue<QList<WatchHistoryItem>>::data(
            {screenHistory("h-film", "movie"), screenHistory("h-series", "series")});
    };
    deps.loadMore = [&] { ++loads; };
    BrowseViewModel model(deps, QStringLiteral("movie"), QStringLiteral("en"));

    const struct {
        const char* name;
        std::optional<QString> genre;
        std::optional<qint64> provider;
        std::optional<QString> country;
        QString title;
        int historyCards;
    } cases[] = {
        {"no filter", std::nullopt, std::nullopt, std::nullopt, "Movies", 1},
        {"a genre names itself", QStringLiteral("Drama"), std::nullopt, std::nullopt, "Drama", 0},
        {"a known platform", std::nullopt, 8, std::nullopt, "Netflix", 0},
        {"a platform the list lacks", std::nullopt, 9, std::nullopt, "Movies", 0},
        {"a platform of another country's list", std::nullopt, 8, QStringLiteral("FR"), "Movies", 0},
    };
    for (const auto& c : cases) {
        // Starts each case from a fresh filter, so no genre or platform is carried over from the
        // case before.
        filter = BrowseFilter();
        filter.genre = c.genre;
        filter.providerID = c.provider;
        filter.country = c.country;
        model.rebuild();
        EXPECT_EQ(model.title(), c.title) << c.name;
        EXPECT_EQ(model.continueWatching().size(), c.historyCards) << c.name;
    }
    EXPECT_EQ(model.countText(), QStringLiteral("130 results"));
    // Leaves 1100 below the view, so nothing may be posted; running the events proves that none
    // was waiting.
    model.scrollEnded(2000, 800, 100);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(loads, 0) << "far from the end";
    model.scrollEnded(2000, 800, 1000);
    EXPECT_EQ(loads, 0) << "asked once the view is done";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(loads, 1);
    result.hasMore = false;
    state = AsyncValue<BrowseResult>::data(result);
    model.rebuild();
    model.scrollEnded(2000, 800, 1200);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(loads, 1) << "the last page asks for nothing more";
    // A loading state without a value counts as no results here, whereas the category page keeps
    // its last page on screen.
    state = AsyncValue<BrowseResult>::loading();
    model.rebuild();
    EXPECT_EQ(model.countText(), QStringLiteral("0 results"));
}

}  // namespace
}  // namespace tavix
