#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include "base/text/search_fold.h"
#include "catalogue_fixture.h"
#include "data/local/repositories/channel_query_support.h"
#include "data/local/sql/sql_batch.h"

namespace tavix {
namespace {

const QStringList kStationSources{"s0", "s1", "s2"};
const QStringList kStationWords{"Night", "News", "Sport", "Château", "Ocean", "Matrix", "Noël"};

// Live stations written source by source, most of them in two or three
// sources. The last source lists its copies first (lowest source order), so
// a group's representative is usually the copy written last, beyond the first
// few hundred matches of a common word. "Zébra" stations are few.
class LiveSearchGrouping : public ::testing::Test {
protected:
    test::CatalogueFixture f;

    void SetUp() override {
        SqlBatch batch;
        for (int s = 0; s < kStationSources.size(); ++s) {
            for (int n = 0; n < 1500; ++n) {
                if (n % 3 == 1 && s == 1)
                    continue;  // in two sources only
                if (n % 5 == 2 && s != 0)
                    continue;  // in one source only
                QString name = kStationWords[n % kStationWords.size()] + " " +
                               kStationWords[(n / 7) % kStationWords.size()] + " " + QString::number(n);
                if (n % 50 == 0)
                    name += " Zébra";
                const QString id = QStringLiteral("%1-%2").arg(kStationSources[s]).arg(n);
                auto row = LocalChannelsCompanion::insert(id, kStationSources[s], id, "live", name, name,
                                                          (2 - s) * 10000 + n);
                row.searchName = searchFold(name);
                row.liveGroupKey = searchFold(name);
                batch.insert(f.db().localChannels(), row);
            }
        }
        // A station whose name folds to nothing keeps an empty group key: it
        // is a group of its own.
        auto lone = LocalChannelsCompanion::insert("lone", "s0", "lone", "live", "Night Zébra solo",
                                                   "Night Zébra solo", 5);
        lone.searchName = searchFold("Night Zébra solo");
        lone.liveGroupKey = QString();
        batch.insert(f.db().localChannels(), lone);
        test::waitFor(f.db().batch(std::move(batch)));
    }

    struct Group {
        QString firstId;
        qint64 count = 0;
    };

    // Every match grouped at once, best rank first (ties by the
    // representative's row), the way the search grouped before it bounded
    // its candidates.
    std::vector<Group> groupEveryMatch(const QString& query, const QStringList& sources) {
        const QString key = channel_queries::liveGroupKeySql("c.");
        const QString sql = "SELECT id, _vcount FROM (SELECT c.*, ROW_NUMBER() OVER (PARTITION BY " + key +
                            " ORDER BY c.source_order, c.id) AS _rn, COUNT(*) OVER (PARTITION BY " + key +
                            ") AS _vcount FROM (SELECT lc.*, fts.rank AS _rank, lc.rowid AS _row FROM "
                            "local_channels_fts fts CROSS JOIN local_channels lc ON lc.rowid = fts.rowid "
                            "WHERE local_channels_fts MATCH ? AND lc.type = 'live' AND lc.source_id IN (" +
                            channel_queries::placeholders(sources.size()) +
                            ")) c) WHERE _rn = 1 ORDER BY _rank, _row";
        SqlArgs args{buildFts5Query(query)};
        for (const QString& source : sources)
            args += source;
        std::vector<Group> groups;
        for (const SqlRow& row : test::waitFor(f.db().select(sql, args)))
            groups.push_back({row.value("id").toString(), row.value("_vcount").toLongLong()});
        return groups;
    }
};

TEST_F(LiveSearchGrouping, FewMatchesGroupAsWhenEveryMatchIsGrouped) {
    const std::vector<std::pair<QString, QStringList>> cases{
        {"zébra", kStationSources}, {"ZEBRA 1", kStationSources}, {"night zebra", kStationSources},
        {"zebra", {"s1", "s2"}},    {"news 12", kStationSources}, {"château 14", {"s0"}},
    };
    for (const auto& [query, sources] : cases) {
        SCOPED_TRACE(query.toStdString());
        const std::vector<Group> expected = groupEveryMatch(query, sources);
        ASSERT_FALSE(expected.empty());
        ASSERT_LE(expected.size(), static_cast<size_t>(LocalChannelRepository::kSearchLimit));
        const auto found = test::waitFor(f.repo().searchLiveGroupedByName(query, sources));
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].channel.id, expected[i].firstId) << i;
            EXPECT_EQ(found[i].variantCount, expected[i].count) << i;
        }
    }
}

TEST_F(LiveSearchGrouping, ManyMatchesShowWholeGroupsBestFirst) {
    for (const QStringList& sources : {kStationSources, QStringList{"s0", "s2"}}) {
        for (const QString query : {"ni", "news", "no"}) {
            SCOPED_TRACE(query.toStdString() + " in " + sources.join(',').toStdString());
            const std::vector<Group> every = groupEveryMatch(query, sources);
            qint64 matchingRows = 0;
            for (const Group& group : every)
                matchingRows += group.count;
            ASSERT_GT(matchingRows, 500) << "more matching rows than the search groups at once";
            ASSERT_GT(every.size(), static_cast<size_t>(LocalChannelRepository::kSearchLimit));
            QHash<QString, std::pair<qint64, size_t>> place;  // representative -> count, position
            for (size_t i = 0; i < every.size(); ++i)
                place.insert(every[i].firstId, {every[i].count, i});
            const auto found = test::waitFor(f.repo().searchLiveGroupedByName(query, sources));
            ASSERT_EQ(found.size(), static_cast<size_t>(LocalChannelRepository::kSearchLimit));
            QSet<QString> seen;
            double previousRank = -1e300;
            for (const LiveCategoryGroup& group : found) {
                // The representative is the group's first copy by source
                // order, even when that copy lies beyond the candidates, and
                // the count covers every copy.
                ASSERT_TRUE(place.contains(group.channel.id)) << group.channel.id.toStdString();
                EXPECT_EQ(group.variantCount, place.value(group.channel.id).first)
                    << group.channel.id.toStdString();
                EXPECT_FALSE(seen.contains(group.channel.id));
                seen.insert(group.channel.id);
                const auto rank = test::waitFor(f.db().select(
                    "SELECT fts.rank AS r FROM local_channels_fts fts WHERE local_channels_fts MATCH ? AND "
                    "fts.rowid = (SELECT rowid FROM local_channels WHERE id = ?)",
                    {buildFts5Query(query), group.channel.id}));
                ASSERT_EQ(rank.size(), 1u);
                EXPECT_GE(rank.front().value("r").toDouble(), previousRank) << group.channel.id.toStdString();
                previousRank = rank.front().value("r").toDouble();
            }
        }
    }
}

// A newer keystroke cancels the search it replaces: both searches stop on
// the reader instead of running to their end.
TEST_F(LiveSearchGrouping, ACancelledSearchStopsWithCancelledError) {
    const CancelToken cancel;
    cancel.cancel();
    EXPECT_THROW(test::waitFor(f.repo().searchLiveGroupedByName("ni", kStationSources, cancel)),
                 CancelledError);
    EXPECT_THROW(
        test::waitFor(f.repo().searchByName(std::nullopt, "ni", kStationSources, std::nullopt, cancel)),
        CancelledError);
    EXPECT_FALSE(
        test::waitFor(f.repo().searchLiveGroupedByName("ni", kStationSources, CancelToken())).empty());
}

}  // namespace
}  // namespace tavix
