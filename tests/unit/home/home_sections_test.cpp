/*
 * Checks the order and visibility of the home sections at three levels: the pure functions that
 * parse, join and reorder section lists, the two holders that keep the order and the hidden set in
 * preferences, and the rules that derive the home state from the feeds. The holder tests run a
 * real provider container over in-memory stores; they load a holder first, then change it and
 * compare the shown value with the stored text. The derived-state tests pass callbacks that note
 * when they are asked, since what is not evaluated matters as much as the result.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QList>
#include <functional>

#include "base/state/providers.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/home/home_content_state.h"
#include "core/home/home_section.h"
#include "fakes/time/manual_clock.h"
#include "providers/core_providers.h"
#include "providers/home_section_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using HS = HomeSection;

// Lists are compared by name in many checks, so a failed one prints readable names rather than
// enum values.
QStringList sectionNames(const QList<HomeSection>& sections) {
    QStringList names;
    for (HomeSection section : sections)
        names << homeSectionName(section);
    return names;
}

// The default order with one section taken out, used to build the expected result when a stored
// text names that section first.
QList<HomeSection> defaultWithout(HomeSection section) {
    QList<HomeSection> order = defaultHomeSectionOrder();
    order.removeAll(section);
    return order;
}

TEST(HomeSectionNamesTest, NamesRoundTripAndTheDefaultOrderHoldsEverySectionOnce) {
    const QList<HomeSection> all = allHomeSections();
    ASSERT_EQ(all.size(), kHomeSectionCount);
    for (HomeSection section : all) {
        // Name and parser must agree for each section, because the stored preferences hold these
        // names.
        EXPECT_EQ(homeSectionFromName(homeSectionName(section)), section);
        EXPECT_EQ(homeSectionText(section), QStringLiteral("HomeSection.") + homeSectionName(section));
    }
    EXPECT_EQ(homeSectionName(HS::favoriteMovies), QStringLiteral("favoriteMovies"));
    EXPECT_EQ(homeSectionFromName(QStringLiteral("FavoriteMovies")), std::nullopt) << "case-sensitive";
    // Sorting by enum value and comparing with the full list shows that the default order is a
    // permutation: a missing or repeated section would make the lists differ.
    QList<HomeSection> sorted = defaultHomeSectionOrder();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, all);
    // Spells the order out as literal text, so that a change to the default has to be made here as
    // well.
    EXPECT_EQ(
        sectionNames(defaultHomeSectionOrder()).join(','),
        QStringLiteral("continueWatching,myLists,popularMovies,favoriteMovies,popularSeries,favoriteSeries,"
                       "recommendations,newContent,comingSoon,favoriteChannels,recentlyWatched,"
                       "recentMovies,recentSeries"));
}

TEST(HomeSectionNamesTest, StoredOrderTable) {
    struct Case {
        const char* what;
        std::optional<QString> stored;
        QList<HomeSection> expected;
    };
    // Sections named in the stored text come first, in the stored order; the ones it leaves out
    // follow in default order. A stored text that predates a section therefore still shows it.
    QList<HomeSection> recentFirst{HS::recentSeries, HS::continueWatching};
    for (HomeSection s : defaultHomeSectionOrder()) {
        if (!recentFirst.contains(s))
            recentFirst << s;
    }
    // A repeated name is not collapsed: both copies stay in front and the other 12 sections
    // follow.
    QList<HomeSection> twice{HS::myLists, HS::myLists};
    twice << defaultWithout(HS::myLists);
    QList<HomeSection> listsFirst{HS::myLists};
    listsFirst << defaultWithout(HS::myLists);
    // Names are matched exactly. Unknown ones are skipped, and a leading blank makes a known name
    // unknown, so " myLists" falls back to the default order.
    const QList<Case> cases{
        {"absent", std::nullopt, defaultHomeSectionOrder()},
        {"empty", QString(), defaultHomeSectionOrder()},
        {"two named", QStringLiteral("recentSeries,continueWatching"), recentFirst},
        {"unknown name skipped", QStringLiteral("trending,myLists"), listsFirst},
        {"leading blank names nothing", QStringLiteral(" myLists"), defaultHomeSectionOrder()},
        {"named twice is kept twice", QStringLiteral("myLists,myLists"), twice},
        {"nothing known", QStringLiteral("a,b,,c"), defaultHomeSectionOrder()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sectionNames(parseHomeSectionOrder(c.stored)), sectionNames(c.expected)) << c.what;
    // 13 sections plus the second copy of myLists make 14.
    EXPECT_EQ(parseHomeSectionOrder(QStringLiteral("myLists,myLists")).size(), 14);
}

TEST(HomeSectionNamesTest, StoredHiddenSetTable) {
    EXPECT_TRUE(parseHiddenHomeSections(std::nullopt).isEmpty());
    EXPECT_TRUE(parseHiddenHomeSections(QString()).isEmpty());
    // Unlike the order, the hidden set drops repeats and keeps the first position of each name;
    // unknown names are skipped in both.
    EXPECT_EQ(parseHiddenHomeSections(QStringLiteral("comingSoon,bogus,myLists,comingSoon")),
              (QList<HomeSection>{HS::comingSoon, HS::myLists}));
    EXPECT_TRUE(parseHiddenHomeSections(QStringLiteral(" myLists")).isEmpty());
}

TEST(HomeSectionNamesTest, ReorderCountsTheTargetBeforeTheSectionIsTakenOut) {
    const QList<HomeSection> base = defaultHomeSectionOrder();
    // The target is a gap in the list as it was before removal. Moving 0 to 3 aims in front of
    // favoriteMovies, and once the section is taken out that gap is index 2.
    EXPECT_EQ(sectionNames(*reorderedHomeSections(base, 0, 3)).mid(0, 4),
              (QStringList{"myLists", "popularMovies", "continueWatching", "favoriteMovies"}));
    // Moving towards the front needs no such correction, since removing index 3 does not shift
    // index 0.
    EXPECT_EQ(sectionNames(*reorderedHomeSections(base, 3, 0)).mid(0, 2),
              (QStringList{"favoriteMovies", "continueWatching"}));
    EXPECT_EQ(*reorderedHomeSections(base, 2, 2), base);
    // 13 is a valid target, the gap after the last section, but not a valid source. Moving 12
    // there leaves the list as it is.
    EXPECT_EQ(reorderedHomeSections(base, 12, 13)->last(), HS::recentSeries);
    // Invalid indexes give nullopt rather than a clamped move: a source of 13 or -1, or a target
    // of 14, lies outside the 13 sections and their 14 gaps.
    EXPECT_EQ(reorderedHomeSections(base, 13, 0), std::nullopt);
    EXPECT_EQ(reorderedHomeSections(base, -1, 0), std::nullopt);
    EXPECT_EQ(reorderedHomeSections(base, 0, 14), std::nullopt);
}

// The two holders over an in-memory preference store whose writes can fail.
class HomeSectionHoldersTest : public ::testing::Test {
protected:
    // Both stores are overridden when the container is created, so the holders read and write
    // memory from their first load.
    HomeSectionHoldersTest() {
        container = std::make_unique<ProviderContainer>(
            clock, std::vector<ProviderOverride>{preferenceStoreProvider.overrideWithValue(preferences),
                                                 secureStoreProvider.overrideWithValue(secrets)});
    }
    ~HomeSectionHoldersTest() override {
        // The container goes first, while the stores and the clock still exist. The event loop is
        // then run so that work left behind by the holders can finish.
        container.reset();
        // Handling one event can post another, so a single pass might not be enough.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    // Waits for the holder to finish loading. Tests call this before changing anything, so that an
    // operation works on the loaded list.
    QList<HomeSection> order() { return test::waitFor(container->future(homeSectionsProvider)); }
    QList<HomeSection> hidden() { return test::waitFor(container->future(hiddenHomeSectionsProvider)); }
    HomeSectionsNotifier& sections() { return container->notifier(homeSectionsProvider); }
    HiddenHomeSectionsNotifier& hiding() { return container->notifier(hiddenHomeSectionsProvider); }
    // Reads the store directly, past the holders. nullopt means that the key has no value, which
    // is how a test sees that nothing was written.
    std::optional<QString> stored(const char* key) {
        return preferences->getString(QString::fromLatin1(key));
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(HomeSectionHoldersTest, OperationsShowAndStoreTheNewOrder) {
    ASSERT_EQ(order(), defaultHomeSectionOrder());
    // continueWatching moves from 0 to the gap at 3 and so ends at index 2, as in the pure reorder
    // test.
    EXPECT_TRUE(test::waitFor(sections().reorder(0, 3)));
    EXPECT_EQ(sectionNames(container->read(homeSectionsProvider).value()).mid(0, 3),
              (QStringList{"myLists", "popularMovies", "continueWatching"}));
    EXPECT_EQ(stored("home_section_order"), joinHomeSections(sections().current()));

    // moveDown trades places with the next section: myLists goes from 0 to 1. moveUp(2) below then
    // lifts continueWatching over it.
    EXPECT_TRUE(test::waitFor(sections().moveDown(0)));
    EXPECT_EQ(sectionNames(sections().current()).mid(0, 2), (QStringList{"popularMovies", "myLists"}));
    EXPECT_TRUE(test::waitFor(sections().moveUp(2)));
    EXPECT_EQ(sectionNames(sections().current()).mid(0, 3),
              (QStringList{"popularMovies", "continueWatching", "myLists"}));

    // Loading again reads what was stored last.
    const QList<HomeSection> shown = sections().current();
    // Drops the value held in memory, so the order that comes back has to be parsed from the
    // store.
    container->invalidate(homeSectionsProvider);
    EXPECT_EQ(order(), shown);

    EXPECT_TRUE(test::waitFor(sections().reset()));
    // Reset writes the default order out in full instead of removing the key.
    EXPECT_EQ(stored("home_section_order"), joinHomeSections(defaultHomeSectionOrder()));
}

TEST_F(HomeSectionHoldersTest, EdgeMovesWriteNothingAndOutsideIndexesFail) {
    ASSERT_EQ(order(), defaultHomeSectionOrder());
    // Moving the first section up or the last one, index 12, down counts as success although
    // nothing changes, and no write takes place.
    EXPECT_TRUE(test::waitFor(sections().moveUp(0)));
    EXPECT_TRUE(test::waitFor(sections().moveDown(12)));
    EXPECT_EQ(stored("home_section_order"), std::nullopt) << "nothing written";

    // Indexes outside the list fail, in contrast to the edge moves above, and leave both the shown
    // order and the store untouched.
    EXPECT_FALSE(test::waitFor(sections().reorder(13, 0)));
    EXPECT_FALSE(test::waitFor(sections().reorder(0, 14)));
    EXPECT_FALSE(test::waitFor(sections().moveUp(13)));
    EXPECT_FALSE(test::waitFor(sections().moveUp(-1)));
    EXPECT_EQ(sections().current(), defaultHomeSectionOrder());
    EXPECT_EQ(stored("home_section_order"), std::nullopt);
}

TEST_F(HomeSectionHoldersTest, AFailedWriteIsTheResultAndTheShownOrderStays) {
    ASSERT_EQ(order(), defaultHomeSectionOrder());
    // Set after the order has loaded, so the failure hits the write alone.
    preferences->setWritesFail(true);
    EXPECT_FALSE(test::waitFor(sections().reorder(3, 0)));
    // The new order is shown before the write is tried and is not rolled back; the false result is
    // the sign that it was not stored.
    EXPECT_EQ(sections().current().first(), HS::favoriteMovies) << "the value changed before the write";
    EXPECT_FALSE(test::waitFor(hiding().toggle(HS::comingSoon)));
    EXPECT_EQ(hiding().current(), QList<HomeSection>{HS::comingSoon});
}

TEST_F(HomeSectionHoldersTest, ToggleTwiceMovesTheSectionLastAndResetStoresEmptyText) {
    // Written before the holder is first read, because its first load takes the value from the
    // store.
    test::waitFor(preferences->setString(QStringLiteral("hidden_home_sections"),
                                         QStringLiteral("myLists,comingSoon,junk")));
    ASSERT_EQ(hidden(), (QList<HomeSection>{HS::myLists, HS::comingSoon}));
    EXPECT_TRUE(test::waitFor(hiding().toggle(HS::myLists)));
    // The text is rebuilt from the parsed set, so "junk" disappears with the first change.
    EXPECT_EQ(stored("hidden_home_sections"), QStringLiteral("comingSoon"));
    EXPECT_TRUE(test::waitFor(hiding().toggle(HS::myLists)));
    // Hiding a section again appends it, so the set keeps the order in which sections were hidden
    // and myLists now follows comingSoon.
    EXPECT_EQ(stored("hidden_home_sections"), QStringLiteral("comingSoon,myLists"));
    EXPECT_EQ(hiding().current(), (QList<HomeSection>{HS::comingSoon, HS::myLists}));
    EXPECT_TRUE(test::waitFor(hiding().reset()));
    // The key keeps a value after the reset; a removed key would read as nullopt and not match.
    EXPECT_EQ(stored("hidden_home_sections"), QString());
    EXPECT_TRUE(hiding().current().isEmpty());
}

// ---- the derived home state --------------------------------------------------------

TEST(HomeContentStateTest, TheValueRuleCountsOnlyAValueThatWasThere) {
    using Feed = AsyncValue<QList<int>>;
    const auto failure = std::make_exception_ptr(std::runtime_error("down"));
    struct Case {
        const char* what;
        Feed feed;
        bool hasItems;
        bool firstLoad;
    };
    // What counts is whether a value was ever there, not the present phase: a reload or later
    // failure that carries one still has items, while loading after a failure without a value is a
    // first load again.
    const QList<Case> cases{
        {"first load", Feed::loading(), false, true},
        {"failure before a value", Feed::error(failure, "down"), false, false},
        {"value", Feed::data({1}), true, false},
        {"empty value", Feed::data({}), false, false},
        {"reload keeps the value", Feed::data({1}).toLoading(), true, false},
        {"later failure keeps the value", Feed::data({1}).toError(failure, "down"), true, false},
        {"retry after a failure without value", Feed::error(failure, "down").toLoading(), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(homeFeedHasItems(c.feed), c.hasItems) << c.what;
        EXPECT_EQ(homeFeedLoadingWithoutValue(c.feed), c.firstLoad) << c.what;
    }
}

TEST(HomeContentStateTest, ComingSoonIsNeitherListedNorAskedWhileTheLeadingFeedsAreEmpty) {
    int asked = 0;
    // Passed as a callable so that the test can count how often it is asked. It answers true, so a
    // missing comingSoon in the result comes from the rule and not from this answer.
    const auto comingSoon = [&asked] {
        ++asked;
        return true;
    };
    HomeFeedPresence feeds;
    feeds.recentMovies = true;
    feeds.favoriteChannels = true;
    // The result follows the function's own sequence, with recentMovies before favoriteChannels,
    // although the default section order has them the other way round.
    EXPECT_EQ(homeVisibleSections(feeds, comingSoon),
              (QList<HomeSection>{HS::recentMovies, HS::favoriteChannels}));
    EXPECT_EQ(asked, 0);

    // myLists is one of the leading feeds: setting it brings comingSoon into question, which is
    // then asked exactly once.
    feeds.myLists = true;
    EXPECT_EQ(homeVisibleSections(feeds, comingSoon),
              (QList<HomeSection>{HS::myLists, HS::comingSoon, HS::recentMovies, HS::favoriteChannels}));
    EXPECT_EQ(asked, 1);
}

TEST(HomeContentStateTest, HasContentAndHeroTable) {
    struct Case {
        const char* what;
        std::function<void(HomeFeedPresence&)> set;
        bool content;
        QList<HomeSection> visible;
    };
    // Being visible and counting as content are separate. myLists alone lists two sections yet
    // gives no content, while favourite channels alone count as content but do not bring in
    // comingSoon.
    const QList<Case> cases{
        {"nothing", [](HomeFeedPresence&) {}, false, {}},
        {"only my lists",
         [](HomeFeedPresence& f) { f.myLists = true; },
         false,
         {HS::myLists, HS::comingSoon}},
        {"only favourite channels",
         [](HomeFeedPresence& f) { f.favoriteChannels = true; },
         true,
         {HS::favoriteChannels}},
        {"recently watched last",
         [](HomeFeedPresence& f) {
             // Set in the reverse of the expected order to show that the order of setting has no
             // influence.
             f.recentlyWatched = true;
             f.continueWatching = true;
         },
         true,
         {HS::continueWatching, HS::comingSoon, HS::recentlyWatched}},
    };
    for (const Case& c : cases) {
        HomeFeedPresence feeds;
        c.set(feeds);
        EXPECT_EQ(homeHasContent(feeds), c.content) << c.what;
        EXPECT_EQ(homeVisibleSections(feeds, [] { return true; }), c.visible) << c.what;
    }
    // With the first flag false, the second decides the result.
    EXPECT_TRUE(homeHasHero(false, true));
    EXPECT_FALSE(homeHasHero(false, false));
}

TEST(HomeContentStateTest, IsLoadingStopsAtTheFirstDecidingFeed) {
    QStringList asked;
    // Builds a feed check that notes its name when asked. The name and the answer are captured by
    // value, but the list by reference, so it must outlive the checks.
    const auto check = [&asked](const char* name, bool loading) {
        return std::function<bool()>([&asked, name, loading] {
            asked << QString::fromLatin1(name);
            return loading;
        });
    };
    // "cw" is not loading, "popular" is, and that settles the answer, so "fav" is not asked even
    // though it would also say true.
    EXPECT_TRUE(homeIsLoading({check("cw", false), check("popular", true), check("fav", true)}));
    EXPECT_EQ(asked, (QStringList{"cw", "popular"}));
    asked.clear();
    EXPECT_FALSE(homeIsLoading(
        {check("cw", false), check("popular", false), check("fav", false), check("lists", false)}));
    // A negative answer needs each of the four checks.
    EXPECT_EQ(asked.size(), 4);
}

}  // namespace
}  // namespace tavix
