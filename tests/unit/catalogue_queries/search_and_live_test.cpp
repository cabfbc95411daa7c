/*
 * Runs the catalogue repository's name search, live channel grouping, variant lookups and category
 * pages against small sets of rows. A test fills its own catalogue through the fixture, links rows
 * to categories where needed, then asks the repository and unwraps the answer with waitFor.
 * Results are mostly compared as ordered id lists, so the order values given to the rows matter as
 * much as their names. Which columns a row fills decides its path: a search key puts it in the
 * full-text stage, a live group key joins it to other channels. The assertions at the end run at
 * compile time and check only call signatures.
 */
#include <gtest/gtest.h>

#include "base/text/search_fold.h"
#include "catalogue_fixture.h"

namespace tavix {
namespace {

using test::ids;

// GoogleTest builds a new instance for each test, so rows, links and counts from one test are not
// in the fixture member of the next.
class SearchAndLive : public ::testing::Test {
protected:
    test::CatalogueFixture f;

    // A row with a search key, as the ingestion writes it.
    void keyed(const QString& id, const QString& source, const QString& type, const QString& name,
               qint64 order) {
        // The folded name serves as search key and, for live rows, as group key too. Two live rows
        // with the same name therefore fall into one group, even across sources. Films and series
        // get no group key. Rows added directly through f.add have neither key unless the test
        // sets it.
        f.add(id, source, type, name, order, [&](auto& r) {
            r.searchName = searchFold(name);
            if (type == "live")
                r.liveGroupKey = searchFold(name);
        });
    }
};

TEST_F(SearchAndLive, FullTextHitsFirstThenLikeHitsOfUnkeyedRows) {
    keyed("fts1", "A", "movie", "Amélie Poulain", 1);
    keyed("fts2", "A", "series", "Les Amis", 2);
    keyed("other", "B", "movie", "Amélie", 3);      // another profile's source
    f.add("like1", "A", "movie", "Amelia raw", 4);  // no search key: LIKE stage only
    // The query is trimmed and folded before matching, so it meets the folded key of fts1. The row
    // "Amelia raw" does not contain "amelie", and "other" lies outside source A.
    const auto all = test::waitFor(f.repo().searchByName(std::nullopt, "  AMÉLIE ", {"A"}, std::nullopt));
    EXPECT_EQ(ids(all), QStringList{"fts1"});
    // "ame" is only the start of a word: the full-text stage finds fts1 by prefix, then the LIKE
    // stage adds like1 behind it.
    const auto ame = test::waitFor(f.repo().searchByName(std::nullopt, "ame", {"A"}, std::nullopt));
    EXPECT_EQ(ids(ame), (QStringList{"fts1", "like1"}));
    const auto films = test::waitFor(f.repo().searchByName(std::nullopt, "ami", {"A"}, QString("series")));
    EXPECT_EQ(ids(films), QStringList{"fts2"});
    // One character left after trimming is too short to search for, although the names in source A
    // contain an "a". An empty source list likewise gives no rows rather than rows of every
    // source.
    EXPECT_TRUE(test::waitFor(f.repo().searchByName(std::nullopt, " a ", {"A"}, std::nullopt)).empty());
    EXPECT_TRUE(test::waitFor(f.repo().searchByName(std::nullopt, "amelie", {}, std::nullopt)).empty());
}

// None of these rows has a search key, so each hit comes from the LIKE stage.
TEST_F(SearchAndLive, LikeStageMatchesWildcardsLiterallyAndOrdersByPrefix) {
    f.add("pct", "A", "movie", "100% Fun", 5);
    f.add("plain", "A", "movie", "1000 Fun", 1);
    f.add("under", "A", "movie", "a_b", 2);
    f.add("axb", "A", "movie", "axb", 3);
    f.add("slash", "A", "movie", "c\\d", 4);
    f.add("cxd", "A", "movie", "cxd", 6);
    f.add("mid", "A", "movie", "The a b show", 7);
    f.add("start", "A", "movie", "a b start", 8);
    // As a wildcard, "0%" would also find "1000 Fun", and "a_b" below would also find "axb" and
    // the names with "a b". The backslash must likewise match as itself.
    EXPECT_EQ(ids(test::waitFor(f.repo().searchByName(std::nullopt, "0%", {"A"}, std::nullopt))),
              QStringList{"pct"});
    EXPECT_EQ(ids(test::waitFor(f.repo().searchByName(std::nullopt, "a_b", {"A"}, std::nullopt))),
              QStringList{"under"});
    EXPECT_EQ(ids(test::waitFor(f.repo().searchByName(std::nullopt, "c\\d", {"A"}, std::nullopt))),
              QStringList{"slash"});
    // No token of two characters: LIKE only; the prefix match comes first.
    EXPECT_EQ(ids(test::waitFor(f.repo().searchByName(std::nullopt, "a b", {"A"}, std::nullopt))),
              (QStringList{"start", "mid"}));
}

// k1 has a search key and k2 has none, so one query passes both stages. With a limit of 12, k1
// drops out through its certification age of 16, while k2 passes on its kids-safe flag without any
// age. The unrestricted search then shows that both rows do match the word.
TEST_F(SearchAndLive, SearchAppliesTheKidsFilterInBothStages) {
    f.add("k1", "A", "movie", "Horror House", 1, [](auto& r) {
        r.searchName = QString("horror house");
        r.tmdbCertificationAge = 16;
    });
    f.add("k2", "A", "movie", "Horror Cartoon", 2, [](auto& r) { r.tmdbIsKidsSafe = true; });
    EXPECT_EQ(ids(test::waitFor(f.repo().searchByName(12, "horror", {"A"}, std::nullopt))),
              QStringList{"k2"});
    EXPECT_EQ(test::waitFor(f.repo().searchByName(std::nullopt, "horror", {"A"}, std::nullopt)).size(), 2u);
}

// The 105 keyed rows exceed the cap of 100, so the first stage alone fills the result. The unkeyed
// row matches "news" as well, but no place is left for it.
TEST_F(SearchAndLive, FullTextStageCapsAtOneHundredAndSkipsTheFill) {
    for (int i = 0; i < 105; ++i)
        keyed(QString("n%1").arg(i), "A", "live", QString("News %1").arg(i), i);
    f.add("unkeyed", "A", "live", "News raw", 200);
    const auto rows = test::waitFor(f.repo().searchByName(std::nullopt, "news", {"A"}, std::nullopt));
    EXPECT_EQ(rows.size(), 100u);
    EXPECT_FALSE(ids(rows).contains("unkeyed"));
}

TEST_F(SearchAndLive, LiveGroupsOfACategory) {
    // The two "k" rows come from different sources and form one group, led by k-early because its
    // order 1 is below 5. The empty key of solo is not a shared key: the row makes a group of its
    // own. Leaders at order 1 and 3 give the order of the page.
    f.add("k-late", "A", "live", "K", 5, [](auto& r) { r.liveGroupKey = QString("k"); });
    f.add("k-early", "B", "live", "K", 1, [](auto& r) { r.liveGroupKey = QString("k"); });
    f.add("solo", "A", "live", "Solo", 3, [](auto& r) { r.liveGroupKey = QString(""); });
    for (const auto* id : {"k-late", "k-early", "solo"})
        f.link(id, "cat");
    EXPECT_EQ(test::waitFor(f.repo().countLiveCategoryGroups("cat", SourceScope::allSources())), 2);
    const auto groups = test::waitFor(f.repo().findLiveCategoryGrouped("cat", 0, SourceScope::allSources()));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].channel.id, "k-early");
    EXPECT_EQ(groups[0].variantCount, 2);
    EXPECT_EQ(groups[1].channel.id, "solo");
    EXPECT_EQ(groups[1].variantCount, 1);
    EXPECT_EQ(ids(test::waitFor(f.repo().liveQualityVariants("cat", "k", SourceScope::allSources()))),
              (QStringList{"k-early", "k-late"}));
    EXPECT_EQ(ids(test::waitFor(f.repo().liveQualityVariantsByGroup("k", "A"))), QStringList{"k-late"});
    EXPECT_EQ(ids(test::waitFor(f.repo().liveQualityVariantsAcrossSources("k", {"A", "B"}))),
              (QStringList{"k-early", "k-late"}));
    // An empty key matches nothing, not even solo, whose stored key is empty. An empty source id
    // also finds nothing.
    EXPECT_TRUE(test::waitFor(f.repo().liveQualityVariantsAcrossSources("", {"A", "B"})).empty());
    EXPECT_TRUE(test::waitFor(f.repo().liveQualityVariantsByGroup("k", "")).empty());

    // The count is kept per state of the catalogue: each change below is
    // counted at once, and another source scope is counted on its own.
    EXPECT_EQ(test::waitFor(f.repo().countLiveCategoryGroups("cat", QStringList{"B"})), 1);
    // Both scopes have been counted by now, so a stale kept count would show here. The new key "n"
    // raises the total from 2 to 3, and source B from 1 to 2.
    f.add("new-group", "B", "live", "New", 7, [](auto& r) { r.liveGroupKey = QString("n"); });
    f.link("new-group", "cat");
    EXPECT_EQ(test::waitFor(f.repo().countLiveCategoryGroups("cat", SourceScope::allSources())), 3);
    EXPECT_EQ(test::waitFor(f.repo().countLiveCategoryGroups("cat", QStringList{"B"})), 2);
    // This copy joins group "k", so the category now has five linked rows but still three groups.
    f.add("k-copy", "B", "live", "K", 8, [](auto& r) { r.liveGroupKey = QString("k"); });
    f.link("k-copy", "cat");
    EXPECT_EQ(test::waitFor(f.repo().countLiveCategoryGroups("cat", SourceScope::allSources())), 3);
}

// A category's page keeps each group's first member in listing order (ties
// by id) and counts the group's members in the category and scope: a row
// without a key joins the group named by its id; rows outside the category
// or of another type never count.
TEST_F(SearchAndLive, LiveCategoryGroupsByKeyOrOwnIdWithinTheCategory) {
    // Unlike keyed(), this takes the group key as given, so a row can have an empty key or one
    // equal to another row's id.
    auto keyedRow = [&](const QString& id, const QString& source, qint64 order, const QString& key) {
        f.add(id, source, "live", id, order, [&](auto& r) { r.liveGroupKey = key; });
    };
    keyedRow("g1", "A", 5, "news");
    keyedRow("g2", "A", 3, "news");
    // This row has no key, but its id equals the key of g1, g2 and b1, so it counts as their
    // fourth member.
    keyedRow("news", "A", 9, "");
    keyedRow("solo", "A", 1, "");
    keyedRow("t1", "A", 4, "tie");
    keyedRow("t0", "A", 4, "tie");
    keyedRow("b1", "B", 0, "news");
    // With order 0 this row would lead the "tie" group if the grouping looked beyond the category.
    // The film below tests the same for a row of another type.
    keyedRow("elsewhere", "A", 0, "tie");
    f.add("film", "A", "movie", "film", 0, [](auto& r) { r.liveGroupKey = QString("news"); });
    for (const auto* id : {"g1", "g2", "news", "solo", "t1", "t0", "b1", "film"})
        f.link(id, "cat");
    f.link("elsewhere", "other");
    struct Case {
        SourceScope sources;
        int offset;
        QStringList expected;  // id x members
    };
    // Over all sources the leaders are b1 at 0, solo at 1 and t0 at 4, where t0 beats t1 by id.
    // Without source B, g2 at 3 takes over the "news" group with three members and moves behind
    // solo. The offset skips groups, not rows, and an offset equal to the number of groups gives
    // an empty page.
    const std::vector<Case> cases = {
        {SourceScope::allSources(), 0, {"b1x4", "solox1", "t0x2"}},
        {SourceScope::allSources(), 1, {"solox1", "t0x2"}},
        {QStringList{"A"}, 0, {"solox1", "g2x3", "t0x2"}},
        {QStringList{"B"}, 0, {"b1x1"}},
        {QStringList{"A", "B"}, 2, {"t0x2"}},
        {QStringList{"A"}, 3, {}},
    };
    for (const Case& c : cases) {
        // The trace shows -1 when the scope has no id list, which keeps it apart from an empty
        // list with size 0.
        SCOPED_TRACE(std::to_string(c.sources.ids() ? c.sources.ids()->size() : -1) + " from " +
                     std::to_string(c.offset));
        QStringList groups;
        for (const auto& g : test::waitFor(f.repo().findLiveCategoryGrouped("cat", c.offset, c.sources)))
            groups += g.channel.id + QLatin1Char('x') + QString::number(g.variantCount);
        EXPECT_EQ(groups, c.expected);
    }
}

// A row without a group key stands for itself under its id; a row with one
// is found only under that key, even when another row's id equals it.
TEST_F(SearchAndLive, LiveVariantsByGroupKeyOrOwnId) {
    f.add("k-a", "A", "live", "K", 2, [](auto& r) { r.liveGroupKey = QString("k"); });
    f.add("k-b", "B", "live", "K", 1, [](auto& r) { r.liveGroupKey = QString("k"); });
    f.add("solo", "A", "live", "Solo", 3, [](auto& r) { r.liveGroupKey = QString(""); });
    // Here the group key is never set, while solo stores an empty one; both rows must be found
    // under their ids.
    f.add("bare", "A", "live", "Bare", 4);
    // The id of this row equals the key of k-a and k-b, yet it must not appear among their
    // variants, because it has a key of its own.
    f.add("k", "A", "live", "Named k", 5, [](auto& r) { r.liveGroupKey = QString("other"); });
    f.add("film", "A", "movie", "Film", 6);
    // This key equals the id of solo, but source C is in none of the cases, so the row must stay
    // out of the "solo" results.
    f.add("elsewhere", "C", "live", "Solo", 7, [](auto& r) { r.liveGroupKey = QString("solo"); });
    struct Case {
        QString key;
        QStringList sources;
        QStringList expected;
    };
    const Case cases[] = {
        {"k", {"A", "B"}, {"k-b", "k-a"}},
        {"k", {"A"}, {"k-a"}},
        {"solo", {"A", "B"}, {"solo"}},
        {"bare", {"A"}, {"bare"}},
        {"other", {"A"}, {"k"}},
        {"film", {"A"}, {}},
        {"solo", {"B"}, {}},
        {"", {"A", "B"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(test::waitFor(f.repo().liveQualityVariantsAcrossSources(c.key, c.sources))), c.expected)
            << c.key.toStdString();
        // With exactly one source, the single-source lookup must give the same rows in the same
        // order as the lookup across sources.
        if (c.sources.size() == 1) {
            EXPECT_EQ(ids(test::waitFor(f.repo().liveQualityVariantsByGroup(c.key, c.sources.first()))),
                      c.expected)
                << c.key.toStdString();
        }
    }
}

TEST_F(SearchAndLive, CategoryPagesKeepToTheGivenSources) {
    // Category "mine" belongs to source A, "theirs" to source B (another
    // profile's); one channel of B is linked into A's category as well.
    f.add("a1", "A", "live", "A One", 1, [](auto& r) { r.liveGroupKey = QString("g"); });
    f.add("a2", "A", "movie", "A Two", 2);
    f.add("b1", "B", "live", "B One", 3, [](auto& r) { r.liveGroupKey = QString("g"); });
    f.link("a1", "mine");
    f.link("a2", "mine");
    f.link("b1", "mine");
    f.link("b1", "theirs");
    const QStringList profile{"A"};
    struct Case {
        QString category;
        SourceScope sources;
        QStringList rows;        // findByCategory
        QStringList liveGroups;  // findLiveCategoryGrouped
    };
    // The link of b1 into "mine" must not bring it onto a page limited to source A. An empty list
    // means no source at all, which is different from allSources(). No case has more than one live
    // row in scope, so the live group list also serves as the expected row count and variant list
    // below.
    const std::vector<Case> cases = {
        {"mine", profile, {"a1", "a2"}, {"a1"}},
        {"theirs", profile, {}, {}},
        {"mine", QStringList{}, {}, {}},
        {"theirs", SourceScope::allSources(), {"b1"}, {"b1"}},  // named: every source
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category.toStdString() + " " +
                     std::to_string(c.sources.ids() ? c.sources.ids()->size() : -1));
        EXPECT_EQ(
            ids(test::waitFor(f.repo().findByCategory(c.category, std::nullopt, 0, std::nullopt, c.sources))),
            c.rows);
        EXPECT_EQ(test::waitFor(f.repo().countByCategory(c.category, std::nullopt, std::nullopt, c.sources)),
                  c.rows.size());
        // The kids clauses come before the source scope in the numbered form.
        EXPECT_EQ(test::waitFor(f.repo().countByCategory(c.category, 12, QString("live"), c.sources)),
                  c.liveGroups.size());
        QStringList groups;
        for (const auto& g : test::waitFor(f.repo().findLiveCategoryGrouped(c.category, 0, c.sources)))
            groups += g.channel.id;
        EXPECT_EQ(groups, c.liveGroups);
        EXPECT_EQ(test::waitFor(f.repo().countLiveCategoryGroups(c.category, c.sources)),
                  c.liveGroups.size());
        // The category "none" holds no rows, so adding it must not change the count.
        EXPECT_EQ(test::waitFor(f.repo().countLiveGroupsAcrossCategories({c.category, "none"}, c.sources)),
                  c.liveGroups.size());
        QStringList across;
        for (const auto& g :
             test::waitFor(f.repo().findLiveGroupedAcrossCategories({c.category}, 60, 0, c.sources)))
            across += g.channel.id;
        EXPECT_EQ(across, c.liveGroups);
        EXPECT_EQ(ids(test::waitFor(f.repo().liveQualityVariants(c.category, "g", c.sources))), c.liveGroups);
    }
}

TEST_F(SearchAndLive, LiveGroupPagesAgreeWithTheCount) {
    // Neighbouring rows share a key, 0 and 1 in g0, 2 and 3 in g1, which makes 65 groups of two.
    // Odd rows go to "x" and even rows to "y", so each group spans both categories and must still
    // count once. Zero padding makes the ids sort like the order values.
    for (int i = 0; i < 130; ++i) {
        const QString id = QString("c%1").arg(i, 3, 10, QChar('0'));
        f.add(id, "A", "live", id, i, [i](auto& r) { r.liveGroupKey = QString("g%1").arg(i / 2); });
        f.link(id, i % 2 ? "x" : "y");
    }
    // The second link could make c000 count twice. Group g0 must still report two variants in the
    // loop below.
    f.link("c000", "x");  // linked to both categories
    EXPECT_EQ(test::waitFor(f.repo().countLiveGroupsAcrossCategories({"x", "y"}, SourceScope::allSources())),
              65);
    QStringList shown;
    // Page one holds 60 groups and page two the remaining five.
    for (int page = 1; page <= 2; ++page) {
        for (const auto& g : test::waitFor(f.repo().findLiveGroupedAcrossCategories(
                 {"x", "y"}, 60, (page - 1) * 60, SourceScope::allSources()))) {
            EXPECT_EQ(g.variantCount, 2) << g.channel.id.toStdString();
            shown += g.channel.id;
        }
    }
    EXPECT_EQ(shown.size(), 65);
    // A group shown on both pages would shrink the list here, even if the total of 65 had been
    // right by chance.
    shown.removeDuplicates();
    EXPECT_EQ(shown.size(), 65);
    EXPECT_EQ(test::waitFor(f.repo().countLiveGroupsAcrossCategories({}, SourceScope::allSources())), 0);
    EXPECT_TRUE(test::waitFor(f.repo().findLiveGroupedAcrossCategories({}, 60, 0, SourceScope::allSources()))
                    .empty());
    // Category "x" has 66 linked rows, the 65 odd ones and c000, but c000 and c001 share g0.
    EXPECT_EQ(test::waitFor(f.repo().countLiveCategoryGroups("x", SourceScope::allSources())), 65);
}

// by-search matches through its search key and by-name through its name regardless of case. The
// film has the lowest order and the exact group key, but it is not a live row. Over all sources
// order 2 beats 7; within source A only by-name is left.
TEST_F(SearchAndLive, FindByLiveGroupKeyMatchesThreeColumnsLowestOrderFirst) {
    f.add("by-search", "B", "live", "Zzz", 2, [](auto& r) {
        r.searchName = QString("ete plus");
        r.liveGroupKey = QString("other");
    });
    f.add("by-name", "A", "live", "ETE PLUS", 7);
    f.add("film", "A", "movie", "ete plus", 0, [](auto& r) { r.liveGroupKey = QString("ete plus"); });
    EXPECT_EQ(test::waitFor(f.repo().findByLiveGroupKey("ete plus", SourceScope::allSources()))->id,
              "by-search");
    EXPECT_EQ(test::waitFor(f.repo().findByLiveGroupKey("ete plus", QStringList{"A"}))->id, "by-name");
    EXPECT_FALSE(test::waitFor(f.repo().findByLiveGroupKey("", SourceScope::allSources())).has_value());
}

// s1 and s1hd fold to the same key, so both hits lead to one group, which is listed once under
// s1hd because its order 1 is below 2. The row "raw" has neither key, so it is found by its plain
// name and stands for itself.
TEST_F(SearchAndLive, LiveSearchGroupsMatchesAndDropsRepeatedRepresentatives) {
    keyed("s1", "A", "live", "Sport 1", 2);
    keyed("s1hd", "B", "live", "Sport 1", 1);
    keyed("s2", "A", "live", "Sport 2", 3);
    f.add("raw", "A", "live", "Sport raw", 4);
    const auto groups = test::waitFor(f.repo().searchLiveGroupedByName("sport", {"A", "B"}));
    QStringList reps;
    for (const auto& g : groups)
        reps += g.channel.id;
    // An assertion that ends the test is needed here, since last() must not be called on an empty
    // list.
    ASSERT_EQ(reps.size(), 3);
    EXPECT_TRUE(reps.contains("s1hd"));
    EXPECT_FALSE(reps.contains("s1"));
    EXPECT_EQ(reps.last(), "raw");
    for (const auto& g : groups)
        EXPECT_EQ(g.variantCount, g.channel.id == "s1hd" ? 2 : 1);
}

// The full-text index holds each row's type beside its name: typed searches
// match on it, and no search takes it for a word of the name.
TEST_F(SearchAndLive, ARowsTypeFiltersTypedSearchesAndIsNoWordOfItsName) {
    keyed("sportsLive", "A", "live", "Live Sports", 1);
    keyed("arte", "A", "live", "Arte", 2);
    keyed("night", "A", "movie", "Movie Night", 3);
    keyed("sportsFilm", "A", "movie", "Sports Day", 4);
    keyed("drama", "A", "series", "Drama", 5);
    struct Case {
        const char* query;
        std::optional<QString> type;
        QStringList expected;
    };
    // "live" finds sportsLive by its name but not arte, which is live only by type; "series" finds
    // nothing although drama is one. A quote inside a type is plain text that matches no row, and
    // must not upset the full-text query. An empty type is still a filter, unlike nullopt, so it
    // finds nothing.
    const std::vector<Case> cases{
        {"live", std::nullopt, {"sportsLive"}},
        {"movie", std::nullopt, {"night"}},
        {"series", std::nullopt, {}},
        {"sports", std::nullopt, {"sportsLive", "sportsFilm"}},
        {"sports", QString("live"), {"sportsLive"}},
        {"sports", QString("movie"), {"sportsFilm"}},
        {"drama", QString("movie"), {}},
        {"drama", QString("series"), {"drama"}},
        {"sports", QString("sp\"orts"), {}},
        {"sports", QString("\"quoted"), {}},
        {"sports", QString(""), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 / %2").arg(c.query, c.type.value_or("any")).toStdString());
        EXPECT_EQ(ids(test::waitFor(f.repo().searchByName(std::nullopt, c.query, {"A"}, c.type))),
                  c.expected);
    }
    // The grouped live search takes no type but must behave like a search typed "live": "sports"
    // leaves out the film, and "movie" finds nothing although night has that word in its name.
    const auto liveNames = [&](const char* query) {
        return ids(test::waitFor(f.repo().searchLiveGroupedByName(query, {"A"})));
    };
    EXPECT_EQ(liveNames("live"), QStringList{"sportsLive"});
    EXPECT_EQ(liveNames("sports"), QStringList{"sportsLive"});
    EXPECT_TRUE(liveNames("movie").isEmpty());
}

TEST_F(SearchAndLive, VariantsOfAFilm) {
    // The other rows each differ from this one in one respect. copy shares the tmdbId but has no
    // year, nameonly shares name and year but has no id, otherid matches in name and year but has
    // a conflicting id, and foreign has the right id in a source outside the scope.
    f.add("own", "A", "movie", "Matrix", 1, [](auto& r) {
        r.tmdbId = 603;
        r.year = 1999;
        r.quality = QString("HD");
        r.streamUrl = QString("http://a/1");
    });
    f.add("copy", "B", "movie", "Matrix", 2, [](auto& r) { r.tmdbId = 603; });
    f.add("nameonly", "B", "movie", "Matrix", 3, [](auto& r) { r.year = 1999; });
    f.add("otherid", "B", "movie", "Matrix", 4, [](auto& r) {
        r.tmdbId = 604;
        r.year = 1999;
    });
    f.add("foreign", "C", "movie", "Matrix", 5, [](auto& r) { r.tmdbId = 603; });
    const LocalChannel own = *test::waitFor(f.repo().findById("own"));
    auto variants = ids(test::waitFor(f.repo().findVariantsForContent(own, {"A", "B"})));
    // Sorting keeps the order of the lookup out of the comparison. The result includes the film
    // that was asked about.
    variants.sort();
    EXPECT_EQ(variants, (QStringList{"copy", "nameonly", "own"}));
    EXPECT_TRUE(test::waitFor(f.repo().findVariantsForContent(own, {})).empty());

    // This lookup starts from an id and is narrower: two rows where findVariantsForContent gave
    // three.
    const auto quality = test::waitFor(f.repo().getQualityVariants("own", QStringList{"A", "B"}));
    ASSERT_EQ(quality.size(), 2u);
    for (const auto& v : quality)
        EXPECT_TRUE(v.groupTitle.isEmpty());
    // Even with all sources open, nameonly gets only itself, so an equal name and year do not join
    // films here. Fields that were never set come back as empty strings.
    const auto single = test::waitFor(f.repo().getQualityVariants("nameonly", SourceScope::allSources()));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0], (QualityVariantRow{"nameonly", "", "Matrix", "", "", "Matrix"}));
    EXPECT_TRUE(test::waitFor(f.repo().getQualityVariants("missing", SourceScope::allSources())).empty());
}

}  // namespace
}  // namespace tavix

namespace tavix {
namespace {
// A lookup names the sources it covers: leaving them out does not compile.
template <typename Repo>
concept FindsCopiesUnscoped = requires(const Repo& r) {
    // The call depends on the template parameter, so a missing overload makes the concept false
    // instead of stopping the build. Giving the sources parameter a default value would make it
    // true and fail the assertion below.
    r.findByTmdbId(1, QString());
};
template <typename Repo>
concept ListsVariantsUnscoped = requires(const Repo& r) {
    r.getQualityVariants(QString());
};
template <typename Repo>
concept FindsStationUnscoped = requires(const Repo& r) {
    r.findByLiveGroupKey(QString());
};
template <typename Repo>
concept FindsCopiesInSources = requires(const Repo& r) {
    // This is the counterpart to the first concept: the same arguments plus a source list must
    // compile. It shows that the unscoped call is refused for its missing sources and not for a
    // renamed method or a changed argument type.
    r.findByTmdbId(1, QString(), QStringList());
};
static_assert(!FindsCopiesUnscoped<LocalChannelRepository>);
static_assert(!ListsVariantsUnscoped<LocalChannelRepository>);
static_assert(!FindsStationUnscoped<LocalChannelRepository>);
static_assert(FindsCopiesInSources<LocalChannelRepository>);
}  // namespace
}  // namespace tavix
