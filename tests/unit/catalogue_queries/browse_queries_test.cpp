/*
 * Runs the repository's browse, lookup, category and count queries on a database filled by the
 * test, and checks grouping, order, paging and filtering. Each test writes channels with add and,
 * where needed, category links with link, then asks the repository and waits for the answer with
 * test::waitFor. Source order, quality, dates and ids are chosen so that a wrong sort key gives a
 * visibly different list. The last test instead listens to a watched query and runs the event loop
 * until new lists arrive.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <map>

#include "catalogue_fixture.h"
#include "fakes/time/manual_clock.h"

namespace tavix {
namespace {

using test::ids;

// Runs the event loop until `done` holds; the database thread's answers are
// events, so this waits on work. Bounded by a generous deadline rather than
// a number of rounds: on a loaded machine a round can return at once many
// thousand times before the answer comes.
template <typename Pred>
void spinUntil(Pred done) {
    // When the time is up the loop just ends without reporting a failure, so callers must assert
    // the condition again afterwards.
    const QDeadlineTimer deadline(30'000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

class BrowseQueries : public ::testing::Test {
protected:
    // GoogleTest builds a new test object for each test, so each one starts with its own fixture.
    test::CatalogueFixture f;
};

TEST_F(BrowseQueries, RepresentativeIsHighestQualityThenLowestSourceOrder) {
    struct Case {
        const char* label;
        QString qualityA, qualityB;
        QString expectedRep;
    };
    const std::vector<Case> cases = {
        {"4K in B beats HD in A", "HD", "4K", "b"},
        {"equal quality: lower source order", "HD", "HD", "a"},
        {"1080p beats 720p", "720p", "1080p", "b"},
        {"unknown ranks below SD", "weird", "SD", "b"},
    };
    for (const Case& c : cases) {
        // Every case reuses the ids "a" and "b", so each needs a fixture of its own.
        test::CatalogueFixture fx;
        // The arguments are id, source, type, name and source order; the callback fills in the
        // remaining columns.
        fx.add("a", "A", "movie", "Film A", 1, [&](auto& r) {
            r.quality = c.qualityA;
            r.tmdbId = 603;
            r.year = 1999;
            r.sourceRating = 8.0;
            r.sourcePosterUrl = QString("posterA");
        });
        fx.add("b", "B", "movie", "Film B", 9, [&](auto& r) {
            r.quality = c.qualityB;
            // The shared id puts both films in one group despite different names and years.
            r.tmdbId = 603;
            r.year = 2001;
            r.sourceRating = 6.5;
            r.sourcePosterUrl = QString("posterB");
        });
        // Both browse queries must choose the same representative, along with its title and
        // poster.
        for (const bool deduped : {true, false}) {
            const auto page =
                deduped ? test::waitFor(fx.repo().browseDedupedByTmdb(std::nullopt, {"A", "B"}, "movie"))
                        : test::waitFor(fx.repo().browseLocalCatalogue(std::nullopt, 0, {"A", "B"}, "movie"));
            ASSERT_EQ(page.size(), 1u) << c.label;
            EXPECT_EQ(page[0].representativeChannelId, c.expectedRep) << c.label;
            EXPECT_EQ(page[0].title, c.expectedRep == "a" ? "Film A" : "Film B") << c.label;
            EXPECT_EQ(page[0].posterUrl, c.expectedRep == "a" ? "posterA" : "posterB") << c.label;
            // Year and rating are the group's largest, not the representative's.
            EXPECT_EQ(page[0].year, 2001) << c.label;
            EXPECT_EQ(page[0].rating, 8.0) << c.label;
        }
        // Looking up by id is a third route to the group and must agree on the representative.
        const auto byIds =
            test::waitFor(fx.repo().browseByTmdbIds({603}, "movie", SourceScope::allSources()));
        ASSERT_EQ(byIds.size(), 1u);
        EXPECT_EQ(byIds[0].representativeChannelId, c.expectedRep) << c.label;
    }
}

TEST_F(BrowseQueries, CatalogueGroupsNamelessRowsByNameAndYear) {
    // x1 and x2 share name and year and form one group, represented by x1 with the lower source
    // order. x3 has no year and stands alone.
    f.add("x1", "A", "movie", "Alpha", 1, [](auto& r) { r.year = 2001; });
    f.add("x2", "B", "movie", "Alpha", 2, [](auto& r) { r.year = 2001; });
    f.add("x3", "A", "movie", "Alpha", 3);
    f.add("x4", "C", "movie", "Alpha", 4);  // another profile's source
    // Only A and B are asked for. Without that limit x4 would share the name and missing year of
    // x3.
    const auto page = test::waitFor(f.repo().browseLocalCatalogue(std::nullopt, 0, {"A", "B"}, "movie"));
    ASSERT_EQ(page.size(), 2u);
    // Sorted because this test is about which groups exist, not about their order.
    QStringList reps{page[0].representativeChannelId, page[1].representativeChannelId};
    reps.sort();
    EXPECT_EQ(reps, (QStringList{"x1", "x3"}));
    EXPECT_FALSE(page[0].tmdbId.has_value());
    // This query leaves out rows without a TMDB id, so nothing is left here, although the sources
    // match.
    EXPECT_TRUE(test::waitFor(f.repo().browseDedupedByTmdb(std::nullopt, {"A", "B"}, "movie")).empty());
    // An empty source list means no sources, not all of them.
    EXPECT_TRUE(test::waitFor(f.repo().browseLocalCatalogue(std::nullopt, 0, {}, "movie")).empty());
}

TEST_F(BrowseQueries, CataloguePagesOfSixtyNeitherRepeatNorSkip) {
    // Each title gets its own TMDB id, so no rows merge and 125 rows give 125 groups.
    for (int i = 0; i < 125; ++i)
        f.add(QString("m%1").arg(i, 3, 10, QChar('0')), "A", "movie", QString("Title %1").arg(i), i,
              [i](auto& r) { r.tmdbId = 1000 + i; });
    QStringList seen;
    std::vector<size_t> sizes;
    for (int page = 1; page <= 3; ++page) {
        // The second argument is a row offset, not a page number: 0, 60 and 120.
        const auto rows =
            test::waitFor(f.repo().browseLocalCatalogue(std::nullopt, (page - 1) * 60, {"A"}, "movie"));
        sizes.push_back(rows.size());
        for (const auto& row : rows)
            seen += row.representativeChannelId;
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{60, 60, 5}));
    // Counted before and after removing duplicates: a repeated row could otherwise make up for a
    // skipped one.
    EXPECT_EQ(seen.size(), 125);
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 125);
}

TEST_F(BrowseQueries, DedupedOrderIsRankThenNewestWithUndatedLast) {
    f.add("old", "A", "movie", "Old", 1, [](auto& r) {
        r.tmdbId = 1;
        r.quality = QString("HD");
        r.addedAt = QDateTime::fromSecsSinceEpoch(1000);
    });
    f.add("new", "A", "movie", "New", 2, [](auto& r) {
        r.tmdbId = 2;
        r.quality = QString("HD");
        r.addedAt = QDateTime::fromSecsSinceEpoch(2000);
    });
    f.add("undated", "A", "movie", "Undated", 3, [](auto& r) {
        r.tmdbId = 3;
        r.quality = QString("HD");
    });
    // The newest row by far, at 9000, yet expected last: quality is compared before the date. The
    // date only decides among the three HD rows.
    f.add("sd", "A", "movie", "Sd", 4, [](auto& r) {
        r.tmdbId = 4;
        r.quality = QString("SD");
        r.addedAt = QDateTime::fromSecsSinceEpoch(9000);
    });
    const auto rows = test::waitFor(f.repo().browseDedupedByTmdb(std::nullopt, {"A"}, "movie"));
    QStringList order;
    for (const auto& row : rows)
        order += row.representativeChannelId;
    // "old" has a lower source order than "new", so a sort by source order would fail here.
    EXPECT_EQ(order, (QStringList{"new", "old", "undated", "sd"}));
}

TEST_F(BrowseQueries, ByTmdbIdsFollowsInputOrderAcrossChunks) {
    // Creates just five rows, with ids 1, 301, 601, 901 and 1201, spread over the whole input so
    // that the matches lie far apart.
    for (int id = 1; id <= 1201; id += 300)
        f.add(QString("t%1").arg(id), "A", "series", QString("S%1").arg(id), id,
              [id](auto& r) { r.tmdbId = id; });
    QList<qint64> input;
    // Descending, the reverse of insertion and of source order, so the expected sequence can only
    // come from the input.
    for (qint64 id = 1201; id >= 1; --id)
        input += id;
    // A repeated input id is answered each time it occurs, hence the two final ones in the result.
    input += 1;  // repeated
    const auto rows = test::waitFor(f.repo().browseByTmdbIds(input, "series", SourceScope::allSources()));
    QList<qint64> got;
    for (const auto& row : rows)
        got += *row.tmdbId;
    EXPECT_EQ(got, (QList<qint64>{1201, 901, 601, 301, 1, 1}));
    EXPECT_TRUE(test::waitFor(f.repo().browseByTmdbIds({}, "series", SourceScope::allSources())).empty());
    // Scoped to the profile's sources.
    EXPECT_TRUE(test::waitFor(f.repo().browseByTmdbIds(input, "series", QStringList{"B"})).empty());
}

TEST_F(BrowseQueries, LookupsByIdentity) {
    f.add("a", "A", "movie", "Alpha", 1, [](auto& r) {
        r.tmdbId = 7;
        r.year = 2001;
    });
    // Shares the TMDB id with the movie above but is a series, so the id lookup has to respect the
    // type.
    f.add("b", "B", "series", "Alpha (2001)", 1, [](auto& r) { r.tmdbId = 7; });
    f.add("c", "A", "movie", "Alpha (2001)", 2);
    f.add("d", "A", "movie", "Alpha (2002)", 3);
    EXPECT_EQ(test::waitFor(f.repo().findById("c"))->cleanedName, "Alpha (2001)");
    EXPECT_FALSE(test::waitFor(f.repo().findById("zz")).has_value());
    // An empty type leaves the type unchecked, while the next call with "movie" rejects the same
    // row because it is a series.
    EXPECT_EQ(test::waitFor(f.repo().findByLocalRef("B", "b", ""))->id, "b");
    EXPECT_FALSE(test::waitFor(f.repo().findByLocalRef("B", "b", "movie")).has_value());
    // With a year given, both the plain name and the name followed by "(2001)" match; "(2002)"
    // does not.
    auto named = ids(test::waitFor(f.repo().findByCleanedName("Alpha", "movie", 2001)));
    named.sort();
    EXPECT_EQ(named, (QStringList{"a", "c"}));
    // Without a year only the exact name matches, so "Alpha (2001)" is left out.
    EXPECT_EQ(ids(test::waitFor(f.repo().findByCleanedName("Alpha", "movie", std::nullopt))),
              QStringList{"a"});
    EXPECT_EQ(ids(test::waitFor(f.repo().findByTmdbId(7, "movie", SourceScope::allSources()))),
              QStringList{"a"});
    EXPECT_TRUE(test::waitFor(f.repo().findByTmdbId(7, "movie", QStringList{"B"})).empty());
}

TEST_F(BrowseQueries, KidsCategoryPagesNeitherRepeatNorSkip) {
    // 700 rows in one category; every third one is rated 16 and hidden for age 5.
    for (int i = 0; i < 700; ++i) {
        const QString id = QString("k%1").arg(i, 3, 10, QChar('0'));
        f.add(id, "A", "movie", id, i, [i](auto& r) {
            // Indices 0 to 699 hold 234 multiples of three, which leaves 700 - 234 = 466 rows
            // visible at age 5.
            if (i % 3 == 0)
                r.tmdbCertificationAge = 16;
            else
                r.tmdbIsKidsSafe = true;
        });
        f.link(id, "cat");
    }
    QStringList seen;
    for (int page = 1;; ++page) {
        // The age filter has to act before the page is cut. The first 60 raw rows hold 20 hidden
        // ones, so filtering afterwards would give a page of 40 and end the loop too early.
        const auto rows = test::waitFor(
            f.repo().findByCategory("cat", 5, (page - 1) * 60, QString("movie"), SourceScope::allSources()));
        for (const auto& row : rows) {
            EXPECT_FALSE(row.tmdbCertificationAge.has_value());
            seen += row.id;
        }
        // A short page marks the end: seven full pages make 420 rows and the eighth brings the
        // last 46.
        if (rows.size() < 60)
            break;
    }
    EXPECT_EQ(seen.size(), 466);
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 466);
    // Without an age the hidden rows count as well, so the total is all 700.
    EXPECT_EQ(
        test::waitFor(f.repo().countByCategory("cat", std::nullopt, std::nullopt, SourceScope::allSources())),
        700);
    EXPECT_EQ(test::waitFor(f.repo().countByCategory("cat", 5, QString("movie"), SourceScope::allSources())),
              466);
    // Without a kids age the page is the plain window.
    const auto page2 = test::waitFor(
        f.repo().findByCategory("cat", std::nullopt, 60, std::nullopt, SourceScope::allSources()));
    ASSERT_EQ(page2.size(), 60u);
    // Source order equals the index here, so offset 60 starts exactly at k060.
    EXPECT_EQ(page2.front().id, "k060");
}

// A category page lists its channels by their listing positions, also after
// a position changes and for a link written before its channel.
TEST_F(BrowseQueries, CategoryPagesFollowTheChannelsListingPositions) {
    f.add("a", "A", "movie", "A", 30);
    f.add("b", "A", "movie", "B", 10);
    f.add("c", "A", "movie", "C", 20);
    // Has the same position as "c", so that the order of equal positions is checked too.
    f.add("tie", "A", "movie", "Tie", 20);
    for (const char* id : {"a", "b", "c", "tie"})
        f.link(id, "cat");
    // Queries again on each call, so the same check can follow every change.
    const auto page = [this] {
        return ids(test::waitFor(
            f.repo().findByCategory("cat", std::nullopt, 0, std::nullopt, SourceScope::allSources())));
    };
    EXPECT_EQ(page(), (QStringList{"b", "c", "tie", "a"}));

    // Changes only the channel row and leaves the link untouched. The category page must still
    // move "a" from last to first.
    test::waitFor(f.db().execute(QStringLiteral("UPDATE local_channels SET source_order = 5 WHERE id = 'a'"),
                                 {}, {QStringLiteral("local_channels")}));
    EXPECT_EQ(page(), (QStringList{"a", "b", "c", "tie"}));

    // No channel "late" exists yet. Once it is added at position 15, it must appear between "b" at
    // 10 and "c" at 20.
    f.link("late", "cat");
    f.add("late", "A", "movie", "Late", 15);
    EXPECT_EQ(page(), (QStringList{"a", "b", "late", "c", "tie"}));
}

TEST_F(BrowseQueries, GroupedByCategoryKeepsFifteenPerCategoryAndHonoursTheLimit) {
    const QStringList cats{"c1", "c2", "c3", "c4"};
    for (int c = 0; c < cats.size(); ++c) {
        auto cat = LocalCategoriesCompanion::insert(cats[c], "A", QString("Cat %1").arg(c), "movie");
        // Gives c1 to c4 the display orders 10, 9, 8 and 7, so choosing by display order differs
        // from choosing by id.
        cat.displayOrder = 10 - c;  // reverse display order
        test::waitFor(f.db().insert(f.db().localCategories(), cat));
        for (int i = 0; i < 20; ++i) {
            const QString id = QString("%1-%2").arg(cats[c]).arg(i);
            // Source order falls as the index rises: the last row written, 19, gets 81 and must
            // lead its category.
            f.add(id, "A", "movie", id, 100 - i);
            f.link(id, cats[c]);
        }
    }
    // A limit of 0 returns every category, each cut from 20 rows to 15.
    const auto all = test::waitFor(f.repo().findGroupedByCategory(0, {}, std::nullopt, "A", "movie"));
    EXPECT_EQ(all.keys(), cats);
    for (const auto& list : all) {
        ASSERT_EQ(list.size(), 15u);
        EXPECT_TRUE(list.front().id.endsWith("-19"));  // lowest source order first
    }
    // With c4 excluded, the two lowest display orders are c3 at 8 and c2 at 9. The limit picks by
    // display order, while the keys are listed as c2, c3.
    const auto limited = test::waitFor(f.repo().findGroupedByCategory(2, {"c4"}, std::nullopt, "A", "movie"));
    EXPECT_EQ(limited.keys(), (QStringList{"c2", "c3"}));
    const auto excluded =
        test::waitFor(f.repo().findGroupedByCategory(0, {"c1", "c2"}, std::nullopt, "A", "movie"));
    EXPECT_EQ(excluded.keys(), (QStringList{"c3", "c4"}));
}

// The first rows of chosen categories come from the links' stored listing
// positions: they must match a ranking of every row, whichever of links and
// channels was written first and after positions change in a re-sync.
TEST_F(BrowseQueries, GroupedCategoryRowsFollowTheChannelsPositions) {
    auto cat = LocalCategoriesCompanion::insert("g1", "A", "Films", "movie");
    test::waitFor(f.db().insert(f.db().localCategories(), cat));
    // Maps each original position to its id. It is not updated by the later move, so it can be
    // used to build the expected list.
    std::map<qint64, QString> byOrder;
    for (int i = 0; i < 40; ++i) {
        const QString id = QString("g1-%1").arg(i, 2, 10, QLatin1Char('0'));
        // 17 and 40 have no common factor, so each position from 0 to 39 occurs once, in an order
        // unlike that of insertion: 0, 17, 34, 11 and so on.
        const qint64 order = (i * 17) % 40;
        // Half the links are written before their channel.
        if (i % 2 == 0)
            f.link(id, "g1");
        f.add(id, "A", "movie", id, order, [i](LocalChannelsCompanion& row) {
            // Every third row is rated 16 and not marked safe for kids; the others are rated 6 and
            // pass for age 8.
            row.tmdbCertificationAge = std::optional<qint64>(i % 3 == 0 ? 16 : 6);
            row.tmdbIsKidsSafe = std::optional<bool>(i % 3 != 0);
        });
        if (i % 2 == 1)
            f.link(id, "g1");
        byOrder[order] = id;
    }
    // A re-sync moves the last ten rows to the front.
    for (int order = 30; order < 40; ++order) {
        // Positions 30 to 39 become -10 to -1, which puts these rows before position 0 and keeps
        // their order among themselves.
        test::waitFor(
            f.db().execute(QStringLiteral("UPDATE local_channels SET source_order = ? WHERE id = ?"),
                           {order - 40, byOrder[order]}));
    }
    QStringList expected;
    for (int order = 30; order < 40; ++order)
        expected << byOrder[order];
    // The ten moved rows come first, so the rows at original positions 0 to 4 fill the list up to
    // 15.
    for (int order = 0; expected.size() < 15; ++order)
        expected << byOrder[order];

    for (const std::optional<qint64> kidsAge : {std::optional<qint64>(), std::optional<qint64>(8)}) {
        // A trace of 0 stands for the round without a kids age.
        SCOPED_TRACE(kidsAge.value_or(0));
        // There is only one category, so a limit of 5 and no limit must return the same rows in
        // the same order.
        const auto chosen = test::waitFor(f.repo().findGroupedByCategory(5, {}, kidsAge, "A", "movie"));
        const auto ranked = test::waitFor(f.repo().findGroupedByCategory(0, {}, kidsAge, "A", "movie"));
        ASSERT_EQ(chosen.keys(), QStringList{"g1"});
        EXPECT_EQ(ids(chosen.value("g1")), ids(ranked.value("g1")));
        // The expected list ignores ratings, so it holds only without an age. With age 8, 26 of
        // the 40 rows remain, still enough for a full 15.
        if (!kidsAge)
            EXPECT_EQ(ids(chosen.value("g1")), expected);
        else
            EXPECT_EQ(chosen.value("g1").size(), 15u);
    }
}

TEST_F(BrowseQueries, LiveCatchupCountsAndBreakdown) {
    f.add("l1", "A", "live", "One", 2, [](auto& r) { r.tvArchive = true; });
    f.add("l2", "A", "live", "Two", 1);
    f.add("l3", "B", "live", "Three", 0, [](auto& r) { r.tvArchive = true; });
    f.add("m1", "A", "movie", "Film", 3, [](auto& r) { r.tmdbId = 5; });
    f.add("o1", "A", "radio", "Radio", 4);
    // "l2" comes first because its source order is 1 against 2, and "l3" is left out because it
    // belongs to source B.
    EXPECT_EQ(ids(test::waitFor(f.repo().liveChannels(0, {"A"}))), (QStringList{"l2", "l1"}));
    EXPECT_TRUE(test::waitFor(f.repo().liveChannels(0, {})).empty());
    // Only channels with an archive count, which removes "l2" even though it is live and in the
    // right source.
    EXPECT_EQ(ids(test::waitFor(f.repo().catchupChannels({"A"}))), QStringList{"l1"});
    // All types count: two live channels, one movie and one radio station.
    EXPECT_EQ(test::waitFor(f.repo().countBySource("A")), 4);
    EXPECT_EQ(test::waitFor(f.repo().countBySource("none")), 0);
    const auto breakdown = test::waitFor(f.repo().typeBreakdown("A"));
    // Compared as a list, so the order of the entries is part of the result, as are the zeros for
    // types without rows.
    const QList<std::pair<QString, qint64>> expected{
        {"movie", 1},           {"series", 0},           {"live", 2},
        {"movie_with_tmdb", 1}, {"series_with_tmdb", 0}, {"live_with_tmdb", 0},
        {"radio", 1},           {"radio_with_tmdb", 0}};
    EXPECT_EQ(breakdown, expected);
    const auto empty = test::waitFor(f.repo().typeBreakdown("none"));
    // A source without rows still gets six entries, against eight above.
    EXPECT_EQ(empty.size(), 6);
}

TEST_F(BrowseQueries, RecentlyAddedEmitsAndFollowsChanges) {
    // The window is measured from this clock, so the ages set below do not depend on when the test
    // runs.
    auto clock = std::make_shared<ManualClock>();
    const QDateTime now = clock->now();
    f.add("fresh", "A", "movie", "Fresh", 1, [&](auto& r) { r.addedAt = now.addSecs(-3600); });
    // Forty days lies outside the window. The row without a date is left out as well.
    f.add("old", "A", "movie", "Old", 2, [&](auto& r) { r.addedAt = now.addDays(-40); });
    f.add("undated", "A", "movie", "Undated", 3);
    std::vector<QStringList> emissions;
    auto watch = f.repo().watchRecentlyAdded(std::nullopt, 60, {"A"},
                                             LocalChannelRepository::kRecentlyAddedWindow, clock);
    // The listener writes into a vector declared before the watch, so the vector outlives it.
    watch->listen([&](const std::vector<LocalChannel>& rows) { emissions.push_back(ids(rows)); });
    spinUntil([&] { return !emissions.empty(); });
    ASSERT_GE(emissions.size(), 1u);
    EXPECT_EQ(emissions[0], QStringList{"fresh"});
    f.add("newer", "A", "movie", "Newer", 4, [&](auto& r) { r.addedAt = now.addSecs(-60); });
    // The write alone must cause a new emission; nothing here asks for one. More than one may
    // arrive, so the last is the one checked.
    spinUntil([&] { return emissions.size() >= 2; });
    ASSERT_GE(emissions.size(), 2u);
    // Newest first: one minute old comes before one hour old, although "newer" has the higher
    // source order.
    EXPECT_EQ(emissions.back(), (QStringList{"newer", "fresh"}));

    std::vector<QStringList> none;
    // With no sources the watch still has to emit one empty list, so a listener is not left
    // without an answer.
    auto empty = f.repo().watchRecentlyAdded(std::nullopt, 60, {});
    empty->listen([&](const std::vector<LocalChannel>& rows) { none.push_back(ids(rows)); });
    spinUntil([&] { return !none.empty(); });
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].isEmpty());
}

}  // namespace
}  // namespace tavix
