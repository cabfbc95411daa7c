/*
 * Checks how the channel repository stores, re-validates and borrows film database ids, against a
 * real catalogue file. Each test seeds rows with raw SQL, calls the repository, then reads columns
 * back with raw SQL, so the repository's own reading code cannot hide a wrong write. Repository
 * and tests share one manual clock, which makes validation stamps and age limits exact to the
 * second.
 */
#include <gtest/gtest.h>

#include "data/local/repositories/local_channel_repository.h"
#include "writers_test_support.h"

namespace tavix {
namespace {

class TmdbWrites : public ::testing::Test, protected test::CatalogueFixture {
protected:
    // Without the shared clock, the validation stamps could not be compared with
    // m_clock->nowSeconds().
    TmdbWrites() { m_repository.setClock(m_clock); }

    void seed(const QString& ref, const QString& type, const QString& name, QVariant year, QVariant tmdbId,
              QVariant validatedAt = {}, const QString& source = QStringLiteral("s1")) {
        run("INSERT INTO local_channels (id, source_id, source_local_ref, type, raw_name, cleaned_name, "
            "year, "
            "tmdb_id, tmdb_validated_at, source_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, "
            "?, ?, 0, "
            "0, 0)",
            {source + ref, source, ref, type, name, name, year, tmdbId, validatedAt});
    }
    // Looks rows up by local ref alone, without the source, and takes the first, so the ref must
    // exist. Tests read columns by position: 0 id, 1 validation stamp, 2 age, 4 genres.
    SqlRow stored(const QString& ref) {
        return test::waitFor(
                   m_db->select("SELECT tmdb_id, tmdb_validated_at, tmdb_certification_age, "
                                "tmdb_is_kids_safe, tmdb_genres, updated_at FROM local_channels WHERE "
                                "source_local_ref = ?",
                                {ref}))
            .front();
    }

    LocalChannelRepository m_repository{m_db};
};

TEST_F(TmdbWrites, MatchesGroupByIdAndOnlyFillRowsWithoutOne) {
    seed("r1", "movie", "A", {}, {});
    seed("r2", "movie", "B", {}, {});
    seed("r3", "movie", "C", {}, 99);
    seed("live", "live", "L", {}, {});
    // r3 already has an id and the live row does not count, which leaves r1 and r2.
    EXPECT_EQ(test::waitFor(m_repository.nullTmdbChannels("s1")).size(), 2u);

    // r1 and r2 share id 680 but disagree on the rest; r1's age 12 and genre 18 must win for both.
    const TmdbHits hits{{"r1", TmdbResolveHit{680, 12, false, QString("[18]")}},
                        {"r2", TmdbResolveHit{680, 6, true, QString("[16]")}},
                        {"r3", TmdbResolveHit{5, {}, {}, {}}}};
    EXPECT_EQ(test::waitFor(m_repository.applyTmdbMatches("s1", hits, "movie")), 2);
    for (const char* ref : {"r1", "r2"}) {
        const SqlRow row = stored(ref);
        EXPECT_EQ(row.at(0).toLongLong(), 680);
        EXPECT_EQ(row.at(1).toLongLong(), m_clock->nowSeconds());
        EXPECT_EQ(row.at(2).toLongLong(), 12) << "the first hit of an id classifies the group";
        EXPECT_EQ(row.at(4).toString(), "[18]");
    }
    EXPECT_EQ(stored("r3").at(0).toLongLong(), 99);
    EXPECT_EQ(test::waitFor(m_repository.applyTmdbMatches("s1", {}, "movie")), 0);
}

TEST_F(TmdbWrites, StaleRowsAndCorrections) {
    const qint64 now = m_clock->nowSeconds();
    const qint64 day = 86400;
    // The limit is seven days, exclusive: exactly 7 * 86400 s is still fresh. An id without a
    // stamp is stale, and a row without an id has nothing to re-check.
    seed("fresh", "movie", "F", {}, 1, now - 6 * day);
    seed("edge", "movie", "E", {}, 2, now - 7 * day);
    seed("old", "movie", "O", {}, 3, now - 8 * day);
    seed("never", "series", "N", {}, 4);
    seed("noid", "movie", "X", {}, {});
    QStringList stale;
    for (const auto& row : test::waitFor(m_repository.staleValidatedTmdbChannels("s1")))
        stale << row.sourceLocalRef;
    stale.sort();
    EXPECT_EQ(stale, (QStringList{"never", "old"}));

    // Gives every row old values, so a confirmation that clears a field differs from one that
    // leaves it alone.
    run("UPDATE local_channels SET tmdb_certification_age = 18, tmdb_genres = '[27]'");
    const TmdbHits corrections{{"old", TmdbResolveHit{30, 0, true, QString("[16]")}}};
    const TmdbHits confirmations{{"fresh", TmdbResolveHit{1, 7, {}, {}}},
                                 {"edge", TmdbResolveHit{2, {}, {}, {}}}};
    // Only the changed id is counted, though confirmed rows are stamped and reclassified too:
    // fresh goes from 18 to 7, edge from 18 to null.
    EXPECT_EQ(test::waitFor(m_repository.applyTmdbCorrections("s1", confirmations, corrections, "movie")), 1);
    EXPECT_EQ(stored("old").at(0).toLongLong(), 30);
    EXPECT_EQ(stored("old").at(2).toLongLong(), 0);
    EXPECT_EQ(stored("fresh").at(2).toLongLong(), 7);
    EXPECT_TRUE(stored("edge").at(2).isNull());
    for (const char* ref : {"old", "fresh", "edge"})
        EXPECT_EQ(stored(ref).at(1).toLongLong(), now) << ref;
    EXPECT_EQ(test::waitFor(m_repository.applyTmdbCorrections("s1", {}, {}, "movie")), 0);
    EXPECT_EQ(test::waitFor(m_repository.applyTmdbCorrections(
                  "s1", {}, {{"gone", TmdbResolveHit{1, {}, {}, {}}}}, "movie")),
              0);
}

TEST_F(TmdbWrites, ResolveBorrowsFromATwinWithTheSameYear) {
    seed("twin", "movie", "Heat", 2019, 949, {}, "s2");
    seed("plain", "movie", "Heat", {}, 111, {}, "s3");
    LocalChannel row;
    row.type = "movie";
    row.cleanedName = "Heat";
    // A missing year matches only the twin that also lacks one, not the 2019 row.
    EXPECT_EQ(test::waitFor(m_repository.resolveTmdbForContent(row)), std::optional<qint64>(111));
    row.year = 2019;
    EXPECT_EQ(test::waitFor(m_repository.resolveTmdbForContent(row)), std::optional<qint64>(949));
    row.year = 2020;
    EXPECT_FALSE(test::waitFor(m_repository.resolveTmdbForContent(row)).has_value());
    // The row's own id wins, even though 2020 has no twin.
    row.tmdbId = 5;
    EXPECT_EQ(test::waitFor(m_repository.resolveTmdbForContent(row)), std::optional<qint64>(5));
}

}  // namespace
}  // namespace tavix
