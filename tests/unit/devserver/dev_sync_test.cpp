#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "core/player/skip_segments.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_channel_repository.h"
#include "dev_harness.h"
#include "models/kids_filter.h"

namespace tavix {
namespace {

using test::DevHarness;

qint64 count(AppDatabase& database, const QString& sql, const SqlArgs& args) {
    const SqlRows rows = test::waitFor(database.select(sql, args));
    return rows.empty() ? -1 : rows.front().at(0).toLongLong();
}

// The road `make run` takes after onboarding: the source the wizard created
// syncs through the real engine into a real catalogue file, with every item
// of the generated panel.
TEST(DevSyncTest, OnboardedSourceSyncsTheWholeGeneratedCatalogue) {
    DevHarness h;
    h.signIn();
    const QJsonObject created = h.createProfile(QStringLiteral("Ada"), h.wizardSource(), "road");
    const QString profileId = created.value("profile").toObject().value("id").toString();
    auto listing = h.backendClient->get(QStringLiteral("/profiles/%1/sources").arg(profileId));
    const QJsonArray sources = test::waitFor(std::move(listing)).json.toObject().value("sources").toArray();
    ASSERT_EQ(sources.size(), 1);
    const QString sourceId = sources.first().toObject().value("id").toString();

    QTemporaryDir folder;
    auto database = std::make_shared<AppDatabase>(folder.path());
    const DevHarness::CatalogueSync sync = h.catalogueSync(database);
    const SyncResult result = test::waitFor(sync.engine->syncSource(sourceId, std::nullopt, profileId));

    const auto& spec = h.environment->options().catalogue;
    const QString byType =
        QStringLiteral("SELECT COUNT(*) FROM local_channels WHERE source_id = ?1 AND type = ?2");
    EXPECT_EQ(count(*database, byType, {sourceId, QStringLiteral("live")}), spec.liveChannels);
    EXPECT_EQ(count(*database, byType, {sourceId, QStringLiteral("movie")}), spec.films);
    EXPECT_EQ(count(*database, byType, {sourceId, QStringLiteral("series")}), spec.series);
    EXPECT_EQ(result.items, spec.liveChannels + spec.films + spec.series);
    EXPECT_EQ(count(*database, QStringLiteral("SELECT COUNT(*) FROM local_categories WHERE source_id = ?1"),
                    {sourceId}),
              3 * spec.categoriesPerKind);

    // Every series has a TMDB identity once the enrichment after the sync has
    // asked the resolver, and the backend knows where the intro and outro of
    // each of its episodes lie.
    test::waitFor(sync.enrichment->backfillTmdbIds(profileId, sourceId));
    EXPECT_EQ(
        count(*database,
              QStringLiteral("SELECT COUNT(*) FROM local_channels WHERE source_id = ?1 AND type = 'series' "
                             "AND tmdb_id IS NOT NULL"),
              {sourceId}),
        spec.series);
    // The resolver rates the dev films across the ages, so a kids profile of
    // 8 has films to see and adult-rated ones that its filter keeps away.
    const QString films =
        QStringLiteral("SELECT COUNT(*) FROM local_channels WHERE source_id = ?1 AND type = 'movie'");
    EXPECT_GT(
        count(*database, films + QStringLiteral(" AND tmdb_certification_age = 18 AND tmdb_is_kids_safe = 0"),
              {sourceId}),
        0);
    const qint64 forEight = count(*database, films + QStringLiteral(" AND ") + kidsFilterSql(8), {sourceId});
    EXPECT_GT(forEight, 0);
    EXPECT_LT(forEight, spec.films);
    const SqlRows series = test::waitFor(database->select(
        QStringLiteral("SELECT tmdb_id FROM local_channels WHERE source_id = ?1 AND type = 'series'"),
        {sourceId}));
    ASSERT_FALSE(series.empty());
    const qint64 tmdbId = series.front().at(0).toLongLong();
    const SkipSegments last = test::waitFor(fetchSkipSegments(
        h.backendClient, SkipSegmentsKey{tmdbId, spec.seasonsPerSeries, spec.episodesPerSeason}));
    ASSERT_TRUE(last.intro && last.outro);
    EXPECT_EQ(last.intro->startMs, 0);
    EXPECT_EQ(last.outro->endMs, fakes::TestMedia::kFilmMs);
    EXPECT_LE(last.intro->endMs, last.outro->startMs);
    EXPECT_TRUE(test::waitFor(
                    fetchSkipSegments(h.backendClient, SkipSegmentsKey{tmdbId, spec.seasonsPerSeries + 1, 1}))
                    .isEmpty());
    test::waitFor(database->close());
}

}  // namespace
}  // namespace tavix
