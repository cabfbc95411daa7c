/*
 * Compares the order of the repository's name search with SQLite's own bm25 order over the same
 * names. The fixture writes a generated catalogue, then copies its folded names under the same
 * rowids into a second full-text table, names_fts, which serves as the reference. What is asked
 * depends on the number of matches: the exact order up to the search limit, the exact first page
 * up to 500, and beyond that a full page of true matches in rank order. One more test compares the
 * rank expression itself, without the repository.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <optional>

#include "base/text/search_fold.h"
#include "catalogue_fixture.h"
#include "data/local/repositories/channel_query_support.h"
#include "data/local/sql/sql_batch.h"
#include "models/kids_filter.h"

namespace tavix {
namespace {

using test::ids;

constexpr int kRows = 6000;
const QStringList kWords{"Amélie", "Château", "Noël", "Crème", "Forêt",  "Niño", "Straße",
                         "Sport",  "Night",   "News", "Ocean", "Matrix", "Œuvre"};

// A catalogue file whose names differ in length and in repeated words, so
// that ranks differ and tie: common words in hundreds of names, "Zébra" in
// every 67th, "Brûlée" in every 97th.
class SearchRanking : public ::testing::Test {
protected:
    test::CatalogueFixture f;

    void SetUp() override {
        SqlBatch batch;
        // The word picks are the base-13 digits of i. Row 16 takes word 3, then word 1 since 16 is
        // no multiple of 3, then word 0 since it is one of 4: "Crème Château Amélie 16", a movie
        // of source s1.
        for (int i = 0; i < kRows; ++i) {
            QStringList words{kWords[i % kWords.size()]};
            if (i % 3 != 0)
                words += kWords[(i / 13) % kWords.size()];
            if (i % 4 == 0)
                words += kWords[(i / 169) % kWords.size()];
            // Odd multiples of 67 hold the word twice and even ones once, so ranks differ by term
            // count too. Of 6000 rows 90 qualify, which keeps "zebra" below the search limit.
            if (i % 67 == 0)
                words += i % 2 ? QStringLiteral("Zébra Zébra") : QStringLiteral("Zébra");
            // 62 rows qualify. Row 0 is the one row that also holds "Zébra", since 67 times 97 is
            // already 6499.
            if (i % 97 == 0)
                words += QStringLiteral("Brûlée");
            // The row number is a searchable word of its own, which the numeric queries below rely
            // on.
            words += QString::number(i);
            const QString name = words.join(' ');
            const QString id = QStringLiteral("r%1").arg(i);
            const QString type = i % 5 == 0 ? QStringLiteral("series") : QStringLiteral("movie");
            auto row =
                LocalChannelsCompanion::insert(id, QStringLiteral("s%1").arg(i % 3), id, type, name, name, i);
            // The reference table is filled from this column, so it must hold the same folded form
            // that the query terms get.
            row.searchName = searchFold(name);
            // A quarter of the rows are rated 16 and the others 6, so a maximum age of 12 has rows
            // on both sides.
            const bool adult = i % 4 == 1;
            row.tmdbCertificationAge = std::optional<qint64>(adult ? 16 : 6);
            row.tmdbIsKidsSafe = std::optional<bool>(!adult);
            batch.insert(f.db().localChannels(), row);
        }
        test::waitFor(f.db().batch(std::move(batch)));
        // SQLite's own bm25 over the names alone, to rank against: the
        // catalogue's index also holds each row's type.
        test::waitFor(
            f.db().execute("CREATE VIRTUAL TABLE names_fts USING fts5(channel_id UNINDEXED, search_name, "
                           "tokenize='unicode61', prefix='2 3 4')"));
        // Keeping the rowids lets a match be joined back to its channel, and lets ties be broken
        // alike in both tables.
        test::waitFor(f.db().execute(
            "INSERT INTO names_fts(rowid, channel_id, search_name) SELECT rowid, id, search_name FROM "
            "local_channels WHERE search_name IS NOT NULL"));
    }

    // The matching ids in rank order, and the bm25 value of each. FTS5 gives better matches lower
    // values, so ascending order is best first.
    struct Ranked {
        QStringList ids;
        QHash<QString, double> rank;
    };

    // Every full-text match passing the filters, ranked as a whole the way
    // the search ranked them before it bounded its candidates.
    Ranked rankEveryMatch(const QString& query, std::optional<qint64> maxAge, const QStringList& sources,
                          std::optional<QString> type) {
        // SQLite does not reorder a CROSS JOIN, so the full-text match drives the query and
        // channels are looked up by rowid.
        QString sql = QStringLiteral(
            "SELECT c.id, fts.rank AS r FROM names_fts fts CROSS JOIN local_channels c ON c.rowid = "
            "fts.rowid WHERE names_fts MATCH ?");
        // The arguments must be added in the order of their placeholders in the text: terms, then
        // type, then sources.
        SqlArgs args{buildFts5Query(query.trimmed())};
        if (type) {
            sql += " AND c.type = ?";
            args += *type;
        }
        sql += " AND c.source_id IN (" + channel_queries::placeholders(sources.size()) + ")";
        for (const QString& source : sources)
            args += source;
        const QString kids = kidsFilterSql(maxAge, "c.");
        // An empty filter text must add nothing, as a dangling AND would be a syntax error.
        if (!kids.isEmpty())
            sql += " AND " + kids;
        sql += " ORDER BY fts.rank";
        Ranked ranked;
        for (const SqlRow& row : test::waitFor(f.db().select(sql, args))) {
            const QString id = row.value("id").toString();
            ranked.ids += id;
            ranked.rank.insert(id, row.value("r").toDouble());
        }
        return ranked;
    }
};

struct Case {
    const char* query;
    std::optional<qint64> maxAge;
    QStringList sources;
    std::optional<QString> type;
};

// For example, "123" matches row 123 and rows 1230 to 1239, 11 in all, and "brulee zebra" matches
// row 0 alone.
TEST_F(SearchRanking, UpToAHundredMatchesTheOrderIsThatOfRankingEveryMatch) {
    const QStringList all{"s0", "s1", "s2"};
    const std::vector<Case> cases{
        {"zébra", std::nullopt, all, std::nullopt},
        {"ZEBRA", std::nullopt, all, std::nullopt},
        {"zeb", std::nullopt, all, QString("movie")},
        {"brûlée", std::nullopt, all, std::nullopt},
        {"brulee zebra", std::nullopt, all, std::nullopt},
        {"zebra", 12, all, std::nullopt},
        {"zebra", std::nullopt, {"s1"}, std::nullopt},
        {"night 12", std::nullopt, all, std::nullopt},
        {"123", std::nullopt, all, std::nullopt},
        {"château 40", std::nullopt, all, std::nullopt},
        {"news sport", 12, {"s0", "s2"}, QString("series")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const Ranked expected = rankEveryMatch(c.query, c.maxAge, c.sources, c.type);
        // These two checks hold each case to the test's premise: an empty result would prove
        // nothing, and one above the limit would be cut short.
        ASSERT_FALSE(expected.ids.isEmpty());
        ASSERT_LE(expected.ids.size(), LocalChannelRepository::kSearchLimit);
        const auto found = test::waitFor(f.repo().searchByName(c.maxAge, c.query, c.sources, c.type));
        EXPECT_EQ(ids(found), expected.ids);
    }
}

TEST_F(SearchRanking, UpToFiveHundredMatchesTheHundredShownAreTheBestOfEveryMatch) {
    const QStringList all{"s0", "s1", "s2"};
    // Prefixes of numbers: "12" is held by 12, 120-129 and 1200-1299 (111 rows).
    const std::vector<Case> cases{
        {"12", std::nullopt, all, std::nullopt},
        {"45", std::nullopt, all, std::nullopt},
        {"30", std::nullopt, all, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const Ranked expected = rankEveryMatch(c.query, c.maxAge, c.sources, c.type);
        ASSERT_GT(expected.ids.size(), LocalChannelRepository::kSearchLimit);
        ASSERT_LE(expected.ids.size(), 500);
        const auto found = test::waitFor(f.repo().searchByName(c.maxAge, c.query, c.sources, c.type));
        // Each of these prefixes matches 111 rows, as "45" does with 45, 450-459 and 4500-4599, so
        // the search has to leave out exactly the worst of them.
        EXPECT_EQ(ids(found), expected.ids.mid(0, LocalChannelRepository::kSearchLimit));
    }
}

// The name search ranks with its own function: over every match, it must
// give the order of bm25 over the names exactly, ties included.
TEST_F(SearchRanking, TheOneTermRankOrdersEveryMatchAsBm25Does) {
    for (const char* query : {"ni", "night", "zeb", "zébra", "12", "château", "œuvre", "brûl", "night 12",
                              "château 40", "brulee zebra", "ni sp 1"}) {
        SCOPED_TRACE(query);
        // One-character tokens give no term, so "ni sp 1" becomes "ni* sp*" here.
        const QString terms = buildFts5Query(QString::fromUtf8(query));
        QStringList byBm25;
        // Both queries break ties by rowid. Without that, rows of equal rank could come in a
        // different order on each side and the lists would not be comparable.
        for (const SqlRow& row : test::waitFor(f.db().select(
                 "SELECT rowid FROM names_fts fts WHERE names_fts MATCH ? ORDER BY fts.rank, rowid",
                 {terms})))
            byBm25 += row.at(0).toString();
        QStringList byTermRank;
        for (const SqlRow& row : test::waitFor(f.db().select(
                 QStringLiteral("SELECT rowid FROM local_channels_fts fts WHERE local_channels_fts "
                                "MATCH ? ORDER BY %1, rowid")
                     .arg(channel_queries::searchRankSql(terms, "fts")),
                 {channel_queries::searchMatchText(terms, std::nullopt)})))
            byTermRank += row.at(0).toString();
        ASSERT_FALSE(byBm25.isEmpty());
        EXPECT_EQ(byTermRank, byBm25);
    }
}

TEST_F(SearchRanking, BeyondAHundredMatchesAHundredMatchesComeBestFirst) {
    const QStringList all{"s0", "s1", "s2"};
    const std::vector<Case> cases{
        {"ne", std::nullopt, all, std::nullopt},     {"news", std::nullopt, all, std::nullopt},
        {"no", std::nullopt, all, QString("movie")}, {"ni", std::nullopt, {"s0", "s2"}, std::nullopt},
        {"ni", 12, all, QString("movie")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // With more than 500 matches the test does not ask for the best hundred overall, just for
        // true matches in rank order.
        const Ranked every = rankEveryMatch(c.query, c.maxAge, c.sources, c.type);
        ASSERT_GT(every.ids.size(), 500);
        const auto found = test::waitFor(f.repo().searchByName(c.maxAge, c.query, c.sources, c.type));
        ASSERT_EQ(found.size(), static_cast<size_t>(LocalChannelRepository::kSearchLimit));
        // Starts below every bm25 value, so the first row passes. Equal neighbours pass as well.
        double previous = -1e300;
        for (const LocalChannel& row : found) {
            // Only matches passing the filters, never an unranked fill-up row.
            ASSERT_TRUE(every.rank.contains(row.id)) << row.id.toStdString();
            EXPECT_GE(every.rank.value(row.id), previous) << row.id.toStdString();
            previous = every.rank.value(row.id);
        }
    }
}

}  // namespace
}  // namespace tavix
