// The grouped pages and the name search read far less than the whole
// catalogue; their answers must equal those of the plain statements that
// group and rank every row. Each case compares page by page against those
// statements over a catalogue full of ties (equal quality, missing added
// times, equal names, copies in several sources).

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>

#include "base/text/search_fold.h"
#include "catalogue_fixture.h"
#include "data/local/repositories/channel_query_support.h"
#include "data/local/sql/sqlite_connection.h"
#include "models/kids_filter.h"

namespace tavix {
namespace {

// Spelled out here instead of calling `channel_queries::qualityRankSql()`, so a mistake there
// cannot appear on both sides of a comparison. The match is case-sensitive, and an empty, NULL or
// unknown label ranks 0.
const QString kRank = QStringLiteral(
    "(CASE WHEN quality = '4K' THEN 4 WHEN quality IN ('FHD', '1080p') THEN 3 "
    "WHEN quality IN ('HD', '720p') THEN 2 WHEN quality = 'SD' THEN 1 ELSE 0 END)");
// Gives "t:142" for a row with TMDB id 142, and "n:Alpha Beta 7|1991" for one without. The two
// prefixes keep ids and names from meeting. `IFNULL` is needed because joining a NULL year would
// make the whole key NULL and throw all undated titles into one group.
const QString kNameGroupKey = QStringLiteral(
    "(CASE WHEN tmdb_id IS NOT NULL THEN 't:' || tmdb_id "
    "ELSE 'n:' || cleaned_name || '|' || IFNULL(CAST(year AS TEXT), '') END)");

// Every window over every row of the type and sources, as one statement.
QString plainBrowseSql(bool byName, int sourceCount, std::optional<qint64> maxAge) {
    // The outer query can group by the alias `grp_key`, but the inner one defines that alias and
    // must repeat the full expression.
    const QString partition = byName ? QStringLiteral("grp_key") : QStringLiteral("tmdb_id");
    QStringList marks;
    // Parameters ?1 to ?3 are type, limit and offset, so sources start at ?4: three sources give
    // ?4,?5,?6.
    for (int i = 0; i < sourceCount; ++i)
        marks += QStringLiteral("?%1").arg(4 + i);
    QString where = QStringLiteral("type = ?1");
    if (!byName)
        where += QStringLiteral(" AND tmdb_id IS NOT NULL");
    where += QStringLiteral(" AND source_id IN (") + marks.join(',') + QStringLiteral(")");
    // Without an age the condition is empty and must be left out, since a trailing AND would not
    // parse.
    const QString kids = kidsFilterSql(maxAge);
    if (!kids.isEmpty())
        where += QStringLiteral(" AND ") + kids;
    // The row shown for a group is its best copy by quality, then source order, then id, while
    // year, rating and added time are the maxima over all copies. A group with an old 4K copy and
    // a newer HD one is thus shown by the 4K copy but sorted with the HD copy's time. Window `w`
    // has no ORDER BY, so its aggregates cover the whole group and not a running part. SQLite puts
    // a NULL added time last in descending order.
    return QStringLiteral(
               "WITH tagged AS (SELECT type, tmdb_id, id, source_poster_url, cleaned_name, year, "
               "source_rating, source_order, added_at, %1 AS quality_rank%2, "
               "ROW_NUMBER() OVER (PARTITION BY %3, source_id) AS source_seq FROM local_channels WHERE %4), "
               "ranked AS (SELECT *, ROW_NUMBER() OVER (PARTITION BY %5 ORDER BY quality_rank DESC, "
               "source_order ASC, id ASC) AS rn, MAX(quality_rank) OVER w AS best_quality_rank, "
               "MAX(year) OVER w AS grp_year, MAX(source_rating) OVER w AS grp_rating, "
               "COUNT(*) OVER w AS variant_count, MAX(added_at) OVER w AS last_added_at "
               "FROM tagged WINDOW w AS (PARTITION BY %5)) "
               "SELECT id, tmdb_id, cleaned_name, grp_year, grp_rating FROM ranked WHERE rn = 1 "
               "ORDER BY best_quality_rank DESC, last_added_at DESC, id ASC LIMIT ?2 OFFSET ?3")
        .arg(kRank, byName ? QStringLiteral(", ") + kNameGroupKey + QStringLiteral(" AS grp_key") : QString(),
             byName ? kNameGroupKey : QStringLiteral("tmdb_id"), where, partition);
}

// Takes category, limit and offset as ?1 to ?3. Copies are counted before `_rn = 1` drops the
// others, so `_vcount` holds the size of the whole group.
QString plainLiveCategorySql() {
    // NULLIF turns an empty key into NULL, so a row with an empty or missing key falls back to its
    // own id and forms a group of one. Without it, rows with empty keys would merge.
    const QString key = QStringLiteral("COALESCE(NULLIF(c.live_group_key, ''), c.id)");
    return QStringLiteral("SELECT * FROM (SELECT c.*, ROW_NUMBER() OVER (PARTITION BY ") + key +
           QStringLiteral(" ORDER BY c.source_order ASC, c.id ASC) AS _rn, COUNT(*) OVER (PARTITION BY ") +
           key +
           QStringLiteral(
               ") AS _vcount FROM local_channels c INNER JOIN local_channel_categories lcc ON "
               "lcc.channel_id = c.id WHERE lcc.category_id = ?1 AND c.type = 'live') WHERE _rn = 1 "
               "ORDER BY source_order ASC, id ASC LIMIT ?2 OFFSET ?3");
}

// The marks are unnumbered, so the search text must be bound first and the sources after it. A
// lower bm25 value is a better match, hence the ascending order.
QString plainSearchSql(int sourceCount) {
    QStringList marks;
    for (int i = 0; i < sourceCount; ++i)
        marks += QStringLiteral("?");
    return QStringLiteral(
               "SELECT c.id FROM local_channels c INNER JOIN local_channels_fts fts ON c.rowid = fts.rowid "
               "WHERE local_channels_fts MATCH ? AND c.source_id IN (") +
           marks.join(',') + QStringLiteral(") ORDER BY bm25(local_channels_fts) LIMIT 100");
}

// A small deterministic generator, so a failure reproduces.
class Sequence {
public:
    // The unsigned product wraps at 64 bits, which is well defined. The shift drops the low bits,
    // which repeat quickly in such a generator, and leaves 31 bits. `bound` must be above zero.
    int next(int bound) {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((m_state >> 33) % static_cast<quint64>(bound));
    }

private:
    // With a fixed start the same calls give the same rows in every run. Adding, removing or
    // moving one call of `next` changes all data drawn after it.
    quint64 m_state = 0x5eed;
};

// Fills a new database with 900 rows for each test: 225 live ones and 675 films. `plainBrowse`
// gives the expected page and `described` turns the repository's answer into the same text form,
// so a page is compared as a list of strings.
class PagedGroups : public ::testing::Test {
protected:
    PagedGroups() {
        Sequence random;
        const QStringList sources{"A", "B", "C"};
        // The empty label is listed twice, so about a third of the rows have no quality and tie at
        // rank 0.
        const QStringList qualities{"4K", "FHD", "HD", "SD", "", ""};
        const QStringList words{"Alpha", "Beta", "Gamma", "Delta", "Noël", "Crème"};
        SqlBatch batch;
        for (int i = 0; i < 900; ++i) {
            // Padding to four digits, as in "r0007", makes the text order of ids match the order
            // in which they were written.
            const QString id = QStringLiteral("r%1").arg(i, 4, 10, QChar('0'));
            const QString source = sources[random.next(3)];
            const bool live = i % 4 == 0;
            const QString type = live ? QStringLiteral("live") : QStringLiteral("movie");
            // Few distinct names: many rows share a name group or a group key.
            const QString name = words[random.next(words.size())] + QLatin1Char(' ') +
                                 words[random.next(words.size())] + QLatin1Char(' ') +
                                 QString::number(random.next(40));
            auto row = LocalChannelsCompanion::insert(id, source, id, type, name, name, random.next(300));
            row.quality = qualities[random.next(qualities.size())];
            if (random.next(3) != 0)
                row.year = 1990 + random.next(4);
            // Half of the rows have no added time and the rest share five values, so the order
            // often has to be settled by id.
            if (random.next(2) == 0)
                row.addedAt = QDateTime::fromSecsSinceEpoch(1700000000 + random.next(5));
            // About a third of the rows stay without a search name.
            if (random.next(3) != 0)
                row.searchName = searchFold(name);
            if (live) {
                // One live row in five gets an empty group key and has to stay a group of its own,
                // even when its name equals another's.
                row.liveGroupKey = random.next(5) == 0 ? QString() : searchFold(name);
                // Each live row goes into one category named after its source, such as "A-live".
                // The live tests page through these categories.
                batch.insert(f.db().localChannelCategories(),
                             LocalChannelCategoriesCompanion::insert(id, source + QStringLiteral("-live")));
            } else if (random.next(2) == 0) {
                // Only films reach this draw. About half of the 675 share 120 ids, so roughly
                // three copies fall on each id.
                row.tmdbId = 100 + random.next(120);
            }
            if (random.next(4) == 0) {
                row.sourceRating = random.next(10) / 2.0;
                row.sourcePosterUrl = QStringLiteral("poster-%1").arg(id);
            }
            // At most one of the three kids fields is set per row. Draws 3 and 4 leave them all
            // empty, so unrated rows are common.
            switch (random.next(5)) {
                case 0:
                    row.tmdbCertificationAge = std::optional<qint64>(random.next(18));
                    break;
                case 1:
                    row.tmdbIsKidsSafe = std::optional<bool>(random.next(2) == 0);
                    break;
                case 2:
                    row.tmdbGenres = random.next(2) == 0 ? QStringLiteral("[27]") : QStringLiteral("[16,35]");
                    break;
                default:
                    break;
            }
            batch.insert(f.db().localChannels(), row);
        }
        test::waitFor(f.db().batch(std::move(batch)));
    }

    // Joins the five selected columns with bars, and a NULL becomes an empty part. The arguments
    // must keep this order, because the statement numbers type, limit and offset before the
    // sources.
    QStringList plainBrowse(bool byName, int limit, int offset, const QStringList& sources,
                            std::optional<qint64> maxAge) {
        SqlArgs args{QStringLiteral("movie"), limit, offset};
        for (const QString& source : sources)
            args += source;
        QStringList out;
        for (const SqlRow& row :
             test::waitFor(f.db().select(plainBrowseSql(byName, sources.size(), maxAge), args))) {
            out += QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
                            row.at(3).toString(), row.at(4).toString());
        }
        return out;
    }

    // Writes the same five fields in the same order as `plainBrowse`, for example "r0007|142|Alpha
    // Beta 3|1991|4.5". The rating goes through QVariant so that a double is spelled the same way
    // on both sides.
    static QStringList described(const std::vector<BrowseChannelRow>& rows) {
        QStringList out;
        for (const BrowseChannelRow& row : rows) {
            out +=
                QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(row.representativeChannelId, row.tmdbId ? QString::number(*row.tmdbId) : QString(),
                         row.title, row.year ? QString::number(*row.year) : QString(),
                         row.rating ? QVariant(*row.rating).toString() : QString());
        }
        return out;
    }

    test::CatalogueFixture f;
};

TEST_F(PagedGroups, BrowsePagesEqualThePlainStatementPageByPage) {
    // All sources, a single one, and two with a gap between them.
    const std::vector<QStringList> sourceSets{{"A", "B", "C"}, {"B"}, {"A", "C"}};
    const std::vector<std::optional<qint64>> ages{std::nullopt, 5, 8, 12};
    for (const QStringList& sources : sourceSets) {
        for (const std::optional<qint64>& age : ages) {
            SCOPED_TRACE(sources.join(',').toStdString() + " age " + std::to_string(age.value_or(0)));
            int total = 0;
            // `browseLocalCatalogue` takes an offset but no page size, so the step and the plain
            // statement's limit of 60 have to match its own. The loop ends at the first empty
            // page, which has been compared too.
            for (int offset = 0;; offset += 60) {
                SCOPED_TRACE(offset);
                const QStringList expected = plainBrowse(true, 60, offset, sources, age);
                const QStringList actual =
                    described(test::waitFor(f.repo().browseLocalCatalogue(age, offset, sources, "movie")));
                // The assertion also bounds the loop: past the last group the plain statement
                // returns nothing, so an answer that never ran dry would fail here and leave the
                // test.
                ASSERT_EQ(actual, expected);
                total += static_cast<int>(actual.size());
                if (actual.isEmpty())
                    break;
            }
            EXPECT_GT(total, 60) << "the catalogue spans several pages";
            const QStringList deduped =
                described(test::waitFor(f.repo().browseDedupedByTmdb(age, sources, "movie")));
            // Here groups are formed by TMDB id alone, rows without one are left out, and the
            // answer is a single list of at most 50.
            EXPECT_EQ(deduped, plainBrowse(false, 50, 0, sources, age));
        }
    }
}

TEST_F(PagedGroups, BrowseOffsetsThatCutThroughTies) {
    // Every offset, not only whole pages: the page edge falls inside runs of
    // groups with equal rank and added time.
    for (int offset = 0; offset < 200; offset += 7) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(described(test::waitFor(
                      f.repo().browseLocalCatalogue(std::nullopt, offset, {"A", "B"}, "movie"))),
                  plainBrowse(true, 60, offset, {"A", "B"}, std::nullopt));
    }
    // An offset far past the last group gives an empty page, not an error.
    EXPECT_TRUE(test::waitFor(f.repo().browseLocalCatalogue(std::nullopt, 100000, {"A"}, "movie")).empty());
}

TEST_F(PagedGroups, BrowseFollowsEveryCommitBetweenPages) {
    // The groups measured for one page serve the next pages only while the
    // catalogue stays as it was: each write below reorders or adds groups.
    const QStringList sources{"A", "B"};
    // Compares the first three pages. An ASSERT inside a lambda leaves only the lambda, and it
    // requires one that returns nothing.
    const auto pagesEqualThePlainStatement = [&] {
        for (int offset = 0; offset < 180; offset += 60) {
            SCOPED_TRACE(offset);
            ASSERT_EQ(described(test::waitFor(
                          f.repo().browseLocalCatalogue(std::nullopt, offset, sources, "movie"))),
                      plainBrowse(true, 60, offset, sources, std::nullopt));
        }
    };
    // This run before the first write matters: it lets the repository measure its groups, so that
    // a result kept too long would show up after the writes.
    pagesEqualThePlainStatement();
    // The writes build on each other. Catalogue rows were added at 1700000004 at the latest, so
    // the first write lifts its group to the top with rank 4 and a newer time. The second adds a
    // group that leads those whose best rank is 3. The third shrinks a group or removes it.
    const std::vector<std::pair<const char*, QString>> writes{
        {"a copy becomes 4K and newest",
         QStringLiteral("UPDATE local_channels SET quality = '4K', added_at = 1800000000 WHERE id = "
                        "(SELECT id FROM local_channels WHERE type = 'movie' AND source_id = 'B' "
                        "ORDER BY id DESC LIMIT 1)")},
        {"a new title without a TMDB id",
         QStringLiteral("INSERT INTO local_channels (id, source_id, source_local_ref, type, raw_name, "
                        "cleaned_name, source_order, quality, added_at) VALUES ('new', 'A', 'new', 'movie', "
                        "'Zeta', 'Zeta', 1, 'FHD', 1900000000)")},
        {"a title loses its copies in one source",
         QStringLiteral(
             "DELETE FROM local_channels WHERE source_id = 'A' AND tmdb_id = "
             "(SELECT tmdb_id FROM local_channels WHERE tmdb_id IS NOT NULL ORDER BY id LIMIT 1)")},
    };
    for (const auto& [what, sql] : writes) {
        SCOPED_TRACE(what);
        // A write that touches no row would leave the pages as they were and the comparison would
        // prove nothing.
        ASSERT_GT(test::waitFor(f.db().execute(sql)), 0);
        pagesEqualThePlainStatement();
    }
}

// Quality is ranked both by a C++ function and by an SQL expression, and the two must agree label
// by label. Variants such as "4k", "1080P" and " HD" check that they treat case and spaces alike.
TEST(QualityRank, RanksEveryLabelAsTheStatementsDo) {
    test::CatalogueFixture fixture;
    for (const char* label :
         {"4K", "4k", "FHD", "1080p", "1080P", "HD", "720p", "SD", "", "UHD", " HD", "Ultra"}) {
        SCOPED_TRACE(label);
        // Putting ?1 in place of the column name lets the expression run without a table. The
        // parameter is numbered, so one bound label serves each place where it appears.
        const SqlRows rows = test::waitFor(fixture.db().select(
            QStringLiteral("SELECT ") +
                channel_queries::qualityRankSql().replace(QStringLiteral("quality"), "?1"),
            {QString::fromUtf8(label)}));
        EXPECT_EQ(channel_queries::qualityRank(label), rows.front().at(0).toInt());
    }
}

TEST_F(PagedGroups, LiveCategoryPagesEqualThePlainStatement) {
    for (const QString& category : {QStringLiteral("A-live"), QStringLiteral("B-live")}) {
        // Steps of 13 with pages of 60 make neighbouring pages overlap, so page edges fall at many
        // different places among the groups.
        for (int offset = 0; offset < 120; offset += 13) {
            SCOPED_TRACE(category.toStdString() + " " + std::to_string(offset));
            QStringList expected;
            for (const SqlRow& row :
                 test::waitFor(f.db().select(plainLiveCategorySql(), {category, 60, offset}))) {
                // Id and number of copies go into one text, such as "r0008x2", so a wrong count
                // fails just like a wrong row or order.
                expected += row.value("id").toString() + QLatin1Char('x') + row.value("_vcount").toString();
            }
            QStringList actual;
            for (const LiveCategoryGroup& group : test::waitFor(
                     f.repo().findLiveCategoryGrouped(category, offset, SourceScope::allSources()))) {
                actual += group.channel.id + QLatin1Char('x') + QString::number(group.variantCount);
            }
            EXPECT_EQ(actual, expected);
        }
    }
}

// The first rows of each category of one source, ranked over whole rows.
QString plainCategoryRowsSql(const QString& kids) {
    // The parameters are source, type, excluded category, number of categories and rows per
    // category. The excluded category is removed before the limit applies, so it does not use up a
    // place. Sorting by category and then `rn` lets the caller append ids in rank order.
    return QStringLiteral(
               "SELECT * FROM (SELECT c.id AS id, lcc.category_id AS _cat_id, ROW_NUMBER() OVER (PARTITION "
               "BY "
               "lcc.category_id ORDER BY c.source_order ASC, c.id ASC) AS rn FROM local_channels c INNER "
               "JOIN "
               "local_channel_categories lcc ON lcc.channel_id = c.id WHERE c.source_id = ?1 AND c.type = ?2 "
               "AND "
               "lcc.category_id IN (SELECT id FROM local_categories WHERE source_id = ?1 AND type = ?2 AND "
               "id <> "
               "?3 ORDER BY display_order ASC, name ASC LIMIT ?4)%1) WHERE rn <= ?5 ORDER BY _cat_id, rn")
        .arg(kids.isEmpty() ? QString() : QStringLiteral(" AND ") + kids);
}

TEST_F(PagedGroups, CategoryRowsEqualThePlainStatement) {
    // Eight film categories per source, with equal display orders and films
    // in two categories at once.
    SqlBatch batch;
    for (const QString& source : {QStringLiteral("A"), QStringLiteral("B")}) {
        for (int k = 0; k < 8; ++k) {
            auto category =
                LocalCategoriesCompanion::insert(QStringLiteral("%1-m%2").arg(source).arg(k), source,
                                                 QStringLiteral("Films %1").arg(7 - k), "movie");
            // The display orders are 0,0,0,1,1,1,2,2, and the names run against the ids, so ties
            // must be settled by name. With m1 excluded and a limit of 3, the chosen categories
            // are m2 ("Films 5"), m0 ("Films 7") and m5 ("Films 2").
            category.displayOrder = k / 3;
            batch.insert(f.db().localCategories(), category);
        }
    }
    const SqlRows films = test::waitFor(
        f.db().select(QStringLiteral("SELECT id, source_id FROM local_channels WHERE type = 'movie'")));
    for (qsizetype i = 0; i < qsizetype(films.size()); ++i) {
        const QString id = films.at(i).at(0).toString();
        const QString source = films.at(i).at(1).toString();
        batch.insert(
            f.db().localChannelCategories(),
            LocalChannelCategoriesCompanion::insert(id, QStringLiteral("%1-m%2").arg(source).arg(i % 8)));
        // Some films get a second category. The second condition skips those whose two categories
        // would be the same: film 10 is in m2 and m1, but film 25 would be linked to m1 twice.
        if (i % 5 == 0 && i % 3 != i % 8)
            batch.insert(
                f.db().localChannelCategories(),
                LocalChannelCategoriesCompanion::insert(id, QStringLiteral("%1-m%2").arg(source).arg(i % 3)));
    }
    test::waitFor(f.db().batch(std::move(batch)));

    for (const QString& source : {QStringLiteral("A"), QStringLiteral("B")}) {
        for (const std::optional<qint64>& age : {std::optional<qint64>(), std::optional<qint64>(8)}) {
            // One category is excluded, so seven remain: limits 3 and 5 cut the list, while 8 asks
            // for more than there are.
            for (int limit : {3, 5, 8}) {
                SCOPED_TRACE(source.toStdString() + " limit " + std::to_string(limit) + " age " +
                             std::to_string(age.value_or(0)));
                const QString excluded = source + QStringLiteral("-m1");
                const int perCategory = age ? 45 : 15;
                QMap<QString, QStringList> expected;
                for (const SqlRow& row : test::waitFor(
                         f.db().select(plainCategoryRowsSql(kidsFilterSql(age, QStringLiteral("c."))),
                                       {source, QStringLiteral("movie"), excluded, limit, perCategory}))) {
                    QStringList& ids = expected[row.value("_cat_id").toString()];
                    ids += row.value("id").toString();
                }
                const auto grouped =
                    test::waitFor(f.repo().findGroupedByCategory(limit, {excluded}, age, source, "movie"));
                QMap<QString, QStringList> actual;
                for (auto it = grouped.cbegin(); it != grouped.cend(); ++it) {
                    for (const LocalChannel& channel : it.value())
                        actual[it.key()] += channel.id;
                }
                // Guards against two empty maps passing as equal.
                ASSERT_FALSE(expected.isEmpty());
                EXPECT_FALSE(actual.contains(excluded));
                if (!age) {
                    EXPECT_EQ(actual, expected);
                    continue;
                }
                // A kids age reads three times the rows and keeps the first
                // 15 that pass the in-memory test too.
                for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                    QStringList kept;
                    for (const QString& id : it.value()) {
                        // The row is read again because the plain statement returns only ids,
                        // while the in-memory test needs the certification, flag, genres and type.
                        const auto row = test::waitFor(f.db().selectSingle(
                            f.db().localChannels(), QStringLiteral("WHERE id = ?"), {id}));
                        if (row && kept.size() < 15 &&
                            passesKidsFilter(row->tmdbCertificationAge, row->tmdbIsKidsSafe, row->tmdbGenres,
                                             *age, row->type))
                            kept += id;
                    }
                    // `value` gives an empty list for a missing key, so a category in which no
                    // film passes matches whether or not the repository reports it.
                    EXPECT_EQ(actual.value(it.key()), kept) << it.key().toStdString();
                }
            }
        }
    }
}

// Live groups across several categories, ranked over whole rows.
QString plainMergedLiveSql(int categories) {
    // Limit and offset come first as ?1 and ?2, so categories start at ?3. The inner DISTINCT
    // reduces a row found through several categories to one before the windows run. Otherwise
    // `_vcount` would count it once per category.
    QStringList marks;
    for (int i = 0; i < categories; ++i)
        marks += QStringLiteral("?%1").arg(i + 3);
    const QString key = QStringLiteral("COALESCE(NULLIF(c.live_group_key, ''), c.id)");
    return QStringLiteral("SELECT * FROM (SELECT c.*, ROW_NUMBER() OVER (PARTITION BY ") + key +
           QStringLiteral(" ORDER BY c.source_order ASC, c.id ASC) AS _rn, COUNT(*) OVER (PARTITION BY ") +
           key +
           QStringLiteral(
               ") AS _vcount FROM (SELECT DISTINCT lc.* FROM local_channels lc INNER JOIN "
               "local_channel_categories lcc ON lcc.channel_id = lc.id WHERE lcc.category_id IN (") +
           marks.join(',') +
           QStringLiteral(
               ") AND lc.type = 'live') c) WHERE _rn = 1 ORDER BY source_order ASC, id ASC "
               "LIMIT ?1 OFFSET ?2");
}

TEST_F(PagedGroups, MergedLivePagesEqualThePlainStatement) {
    // Every third live row of A is also in a second category, so it is met
    // twice across the members and must count once.
    SqlBatch batch;
    // Sorted by id so that the positions picked below are the same rows in each run.
    const SqlRows live = test::waitFor(f.db().select(
        QStringLiteral("SELECT id FROM local_channels WHERE type = 'live' AND source_id = 'A' ORDER BY id")));
    for (qsizetype i = 0; i < qsizetype(live.size()); i += 3)
        batch.insert(f.db().localChannelCategories(),
                     LocalChannelCategoriesCompanion::insert(live.at(i).at(0).toString(), "A-extra"));
    test::waitFor(f.db().batch(std::move(batch)));

    // In the first set the second category lies wholly inside the first, so the groups and counts
    // must equal those of "A-live" alone. The second set joins three categories that share no
    // rows.
    const std::vector<QStringList> memberSets{{"A-live", "A-extra"}, {"A-live", "B-live", "C-live"}};
    for (const QStringList& members : memberSets) {
        for (int offset = 0; offset < 150; offset += 25) {
            SCOPED_TRACE(members.join(',').toStdString() + " " + std::to_string(offset));
            // The order follows the numbering in `plainMergedLiveSql`: limit, offset, then the
            // members.
            SqlArgs args{60, offset};
            for (const QString& member : members)
                args += member;
            QStringList expected;
            for (const SqlRow& row : test::waitFor(f.db().select(plainMergedLiveSql(members.size()), args)))
                expected += row.value("id").toString() + QLatin1Char('x') + row.value("_vcount").toString();
            QStringList actual;
            for (const LiveCategoryGroup& group : test::waitFor(f.repo().findLiveGroupedAcrossCategories(
                     members, 60, offset, SourceScope::allSources()))) {
                actual += group.channel.id + QLatin1Char('x') + QString::number(group.variantCount);
            }
            EXPECT_EQ(actual, expected);
        }
    }
}

TEST_F(PagedGroups, FullTextStageRanksAsThePlainStatement) {
    const QStringList sources{"A", "C"};
    // Covers a whole word, an unaccented spelling of "Noël" together with a number, two words, and
    // beginnings of words two letters long.
    for (const QString& query : {QStringLiteral("alpha"), QStringLiteral("noel 1"), QStringLiteral("cr"),
                                 QStringLiteral("beta gamma"), QStringLiteral("de")}) {
        SCOPED_TRACE(query.toStdString());
        SqlArgs args{buildFts5Query(query)};
        for (const QString& source : sources)
            args += source;
        QStringList expected;
        for (const SqlRow& row : test::waitFor(f.db().select(plainSearchSql(sources.size()), args)))
            expected += row.at(0).toString();
        // With nothing expected, the comparison of leading rows below would pass for any answer.
        ASSERT_FALSE(expected.isEmpty());
        QStringList actual;
        for (const LocalChannel& row :
             test::waitFor(f.repo().searchByName(std::nullopt, query, sources, std::nullopt))) {
            actual += row.id;
        }
        // The LIKE stage may append rows without a search key after them.
        EXPECT_EQ(actual.mid(0, expected.size()), expected);
    }
}

// Collects the statements run on the database's read connection, so a test can tell how many a
// call needed. The observer holds a pointer to this object, so the log must stay alive and in
// place while statements are run on that connection.
class StatementLog {
public:
    // Records what the read connection runs from now on.
    explicit StatementLog(AppDatabase& db) {
        std::function<bool(SqliteConnection&)> install = [this](SqliteConnection& connection) {
            connection.setStatementObserver([this](const QString& sql) {
                // The observer is called where the connection runs its statements while the test
                // reads the count, so both take the lock.
                QMutexLocker lock(&m_lock);
                m_statements += sql;
            });
            // `runOnReader<bool>` needs a result to hand back, and its value is not used.
            return true;
        };
        // Waiting here means the observer is in place before the constructor returns, so no later
        // statement is missed.
        test::waitFor(db.runOnReader<bool>(install));
    }
    // The total since the log was created. Callers take the difference of two readings to measure
    // one call.
    int count() {
        QMutexLocker lock(&m_lock);
        return static_cast<int>(m_statements.size());
    }

private:
    QMutex m_lock;
    QStringList m_statements;
};

TEST(NameSearchStatements, TheFillUpRunsOnlyWhenTheFullTextStageFallsShort) {
    test::CatalogueFixture f;
    // 120 matching rows are more than the search limit of 100, so the full-text stage alone can
    // fill an answer.
    for (int i = 0; i < 120; ++i) {
        f.add(QStringLiteral("k%1").arg(i), "A", "movie", QStringLiteral("Matrix %1").arg(i), i,
              [](auto& r) { r.searchName = searchFold(r.rawName.value()); });
    }
    // This row gets no search name, so it takes the second statement to find it.
    f.add("plain", "A", "movie", "Matrix Unkeyed", 500);
    // Created after the rows are written, so it records only what follows the setup.
    StatementLog log(f.db());
    struct Case {
        QString query;
        int statements;
        int rows;
    };
    // "matrix" fills all 100 places with one statement. "matrix 11" matches 11 and 110 to 119,
    // which is 11 rows, so the fill-up runs but adds nothing. "unkeyed" is found by the fill-up
    // alone.
    for (const Case& c : {Case{"matrix", 1, 100}, Case{"matrix 11", 2, 11}, Case{"unkeyed", 2, 1}}) {
        SCOPED_TRACE(c.query.toStdString());
        const int before = log.count();
        const auto rows = test::waitFor(f.repo().searchByName(std::nullopt, c.query, {"A"}, std::nullopt));
        EXPECT_EQ(log.count() - before, c.statements);
        EXPECT_EQ(static_cast<int>(rows.size()), c.rows);
    }
}

}  // namespace
}  // namespace tavix
