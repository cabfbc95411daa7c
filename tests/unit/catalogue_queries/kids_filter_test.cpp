/*
 * Checks the rule that decides which titles a kids profile may see, in its two forms: a test on
 * values in memory and a condition added to SQL. One table of sample rows feeds both, first passed
 * straight to the function and later written to a real database and selected. The two forms do not
 * agree on every row, so the table holds separate expectations for each. Further tests cover the
 * age limits, the parsing of genre texts and the wording of the SQL.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/local/app_database.h"
#include "models/kids_filter.h"
#include "wait_for.h"

namespace tavix {
namespace {

// An empty optional stands for a NULL column, so `kidsSafe` has three states: yes, no and unknown.
struct KidsRow {
    const char* label;
    std::optional<qint64> certificationAge;
    std::optional<bool> kidsSafe;
    std::optional<QString> genres;
    QString type;
};

// Ages 5, 8 and 12 stand for the bands 1-6, 7-9 and 10+.
struct KidsCase {
    // The `memory` fields are the answers of `passesKidsFilter`, the `sql` fields those of
    // `kidsFilterSql`. The number in a field's name is the age asked for.
    KidsRow row;
    bool memory5, memory8, memory12;
    bool sql5, sql8, sql12;
};

// A flag of false blocks even certification 0, while true does not lift a certification of 12 for
// ages 5 and 8. For an unrated horror animation the SQL passes at age 5, where it has no genre
// condition, and the in-memory test refuses. An unrated live row without genres goes the other way
// at age 8.
const std::vector<KidsCase> kCases = {
    {{"not kids safe, cert 0", 0, false, std::nullopt, "movie"}, false, false, false, false, false, false},
    {{"cert 12, safe", 12, true, QString("[27]"), "movie"}, false, false, true, false, false, true},
    {{"cert 6", 6, std::nullopt, std::nullopt, "movie"}, false, true, true, false, true, true},
    {{"safe, no cert, horror", std::nullopt, true, QString("[27]"), "movie"},
     true,
     true,
     true,
     true,
     true,
     true},
    {{"unrated horror animation", std::nullopt, std::nullopt, QString("[27,16]"), "movie"},
     false,
     false,
     false,
     true,
     false,
     false},
    {{"unrated live, no genres", std::nullopt, std::nullopt, std::nullopt, "live"},
     true,
     true,
     true,
     true,
     false,
     true},
    {{"unrated comedy", std::nullopt, std::nullopt, QString("[35]"), "movie"},
     false,
     true,
     true,
     true,
     true,
     true},
    {{"unrated film, no genres", std::nullopt, std::nullopt, QString("[]"), "movie"},
     false,
     false,
     true,
     true,
     false,
     true},
    {{"unrated family", std::nullopt, std::nullopt, QString("[10751]"), "series"},
     true,
     true,
     true,
     true,
     true,
     true},
    {{"unrated drama", std::nullopt, std::nullopt, QString("[18]"), "movie"},
     false,
     false,
     true,
     true,
     false,
     true},
};

TEST(KidsFilter, InMemoryTestByAgeBand) {
    for (const KidsCase& c : kCases) {
        const KidsRow& r = c.row;
        EXPECT_EQ(passesKidsFilter(r.certificationAge, r.kidsSafe, r.genres, 5, r.type), c.memory5)
            << r.label;
        EXPECT_EQ(passesKidsFilter(r.certificationAge, r.kidsSafe, r.genres, 8, r.type), c.memory8)
            << r.label;
        EXPECT_EQ(passesKidsFilter(r.certificationAge, r.kidsSafe, r.genres, 12, r.type), c.memory12)
            << r.label;
        // An age of zero or below switches the filter off, so even the row marked as not kids safe
        // passes.
        for (const qint64 off : {0, -3})
            EXPECT_TRUE(passesKidsFilter(r.certificationAge, r.kidsSafe, r.genres, off, r.type)) << r.label;
    }
}

// Each pair sits on both sides of a limit. A certification equal to the age passes. Without one,
// genre 35 passes from age 7 and an empty genre list from age 10.
TEST(KidsFilter, CertificationDecidesAtTheBoundary) {
    EXPECT_FALSE(passesKidsFilter(12, true, std::nullopt, 10, "movie"));
    EXPECT_TRUE(passesKidsFilter(12, true, std::nullopt, 12, "movie"));
    EXPECT_FALSE(passesKidsFilter(std::nullopt, std::nullopt, QString("[35]"), 6, "movie"));
    EXPECT_TRUE(passesKidsFilter(std::nullopt, std::nullopt, QString("[35]"), 7, "movie"));
    EXPECT_FALSE(passesKidsFilter(std::nullopt, std::nullopt, QString("[]"), 9, "movie"));
    EXPECT_TRUE(passesKidsFilter(std::nullopt, std::nullopt, QString("[]"), 10, "movie"));
}

TEST(KidsFilter, ParsesGenreTexts) {
    EXPECT_TRUE(parseKidsFilterGenres(std::nullopt).isEmpty());
    EXPECT_TRUE(parseKidsFilterGenres(QString()).isEmpty());
    EXPECT_TRUE(parseKidsFilterGenres(QString("null")).isEmpty());
    EXPECT_TRUE(parseKidsFilterGenres(QString("[]")).isEmpty());
    // An item that is no number becomes -1 and the rest of the list is kept.
    EXPECT_EQ(parseKidsFilterGenres(QString("[16, x]")), (QSet<qint64>{16, -1}));
    EXPECT_EQ(parseKidsFilterGenres(QString("[35,35,12]")), (QSet<qint64>{35, 12}));
}

TEST(KidsFilter, SqlIsEmptyWithoutAnAgeAndPrefixesEveryColumn) {
    EXPECT_TRUE(kidsFilterSql(std::nullopt).isEmpty());
    EXPECT_TRUE(kidsFilterSql(0).isEmpty());
    EXPECT_TRUE(kidsFilterSql(-1, "c.").isEmpty());
    // `IS NOT 0` lets a NULL flag through, which `<> 0` would not. At this age the condition looks
    // at no genres.
    EXPECT_EQ(kidsFilterSql(5),
              "tmdb_is_kids_safe IS NOT 0 AND (tmdb_certification_age IS NULL OR "
              "tmdb_certification_age <= 5)");
    const QString eight = kidsFilterSql(8, "c.");
    EXPECT_TRUE(eight.contains(
        "json_each(c.tmdb_genres) WHERE value IN (16,10751,10762,35,12,99,14,10402,10765,10759)"));
    EXPECT_TRUE(eight.contains("json_each(c.tmdb_genres) WHERE value = 27"));
    // Every column reference carries the prefix.
    QString stripped = eight;
    // Once the prefixed names are removed, a remaining "tmdb_" would be a column written without
    // its prefix.
    stripped.replace("c.tmdb_", "");
    EXPECT_FALSE(stripped.contains("tmdb_"));
    // From the oldest band on, the list of accepted genres is dropped and only the exclusion of
    // genre 27 stays.
    EXPECT_FALSE(kidsFilterSql(12).contains("value IN"));
    EXPECT_TRUE(kidsFilterSql(12).contains("value = 27"));
}

TEST(KidsFilter, SqlFormAgainstRealRows) {
    QTemporaryDir folder;
    AppDatabase db(folder.path());
    // The index in `kCases` serves as the row's id, so the ids selected below lead straight back
    // to their expectations.
    for (size_t i = 0; i < kCases.size(); ++i) {
        const KidsRow& r = kCases[i].row;
        auto row = LocalChannelsCompanion::insert(QString::number(i), "s", QString::number(i), r.type,
                                                  r.label, r.label, qint64(i));
        row.tmdbCertificationAge = r.certificationAge;
        row.tmdbIsKidsSafe = r.kidsSafe;
        row.tmdbGenres = r.genres;
        test::waitFor(db.insert(db.localChannels(), row));
    }
    for (const qint64 age : {5, 8, 12}) {
        const SqlRows rows =
            test::waitFor(db.select("SELECT id FROM local_channels c WHERE " + kidsFilterSql(age, "c.")));
        QSet<int> passing;
        for (const SqlRow& row : rows)
            passing.insert(row.value("id").toInt());
        // Goes through the whole table rather than the selected rows, so a row that is wrongly
        // missing fails as well as one wrongly present.
        for (size_t i = 0; i < kCases.size(); ++i) {
            const bool expected = age == 5 ? kCases[i].sql5 : age == 8 ? kCases[i].sql8 : kCases[i].sql12;
            EXPECT_EQ(passing.contains(int(i)), expected) << kCases[i].row.label << " at " << age;
        }
    }
}

}  // namespace
}  // namespace tavix
