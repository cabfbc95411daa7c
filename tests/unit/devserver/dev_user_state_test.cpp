/*
 * Checks the favorites and watch history that the dev backend gives a new profile, and that they
 * refer to real entries of the generated panel. A profile is created with a source, then both
 * lists are read over HTTP and matched against the panel's rows. Finally the favorites are emptied
 * behind the API and read again, to show that reading does not fill them anew.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "dev_harness.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_favorite_routes.h"
#include "fakes/backend/fake_source_routes.h"
#include "fakes/backend/fake_sync_routes.h"
#include "wait_for.h"

namespace tavix {
namespace {

// Waits for a GET through the signed-in client; anything but a JSON object turns into an empty
// one.
QJsonObject devAnswerOf(test::DevHarness& h, const QString& path) {
    auto request = h.backendClient->get(path);
    return test::waitFor(std::move(request)).json.toObject();
}

TEST(DevUserStateTest, TheDemoProfileGetsFavoritesAndHistoryOfThePanelOnceItHasASource) {
    test::DevHarness h;
    h.signIn();
    const QJsonObject created = h.createProfile(QStringLiteral("Ada"), h.wizardSource(), "key-1");
    const QString profileId = created.value("profile").toObject().value("id").toString();
    ASSERT_FALSE(profileId.isEmpty());
    const QString sourceId =
        h.environment->backend().sources(profileId).first().toObject().value("id").toString();

    const QJsonObject favorites = devAnswerOf(h, QStringLiteral("/profiles/%1/favorites").arg(profileId));
    const QJsonArray virtuals = favorites.value("virtual_favorites").toArray();
    // The checks below index into this array by position, so both its length and its order matter.
    ASSERT_EQ(virtuals.size(), 4);
    EXPECT_EQ(virtuals[0].toObject().value("content_type").toString(), QStringLiteral("movie"));
    EXPECT_EQ(virtuals[2].toObject().value("content_type").toString(), QStringLiteral("series"));
    const QJsonObject series = h.environment->panel().seriesList().first().toObject();
    // A series favorite carries the resolved TMDB id, the fixed base plus the panel's series_id,
    // and not the panel's id itself.
    EXPECT_EQ(virtuals[2].toObject().value("tmdb_id").toInteger(),
              fakes::FakeSyncRoutes::kResolvedTmdbBase + series.value("series_id").toVariant().toLongLong());
    // A live channel has no TMDB id here to go by; it is identified by its source together with
    // the panel's stream_id, so both halves are checked.
    EXPECT_TRUE(h.environment->sources().profileSourceIds(profileId).contains(
        virtuals[3].toObject().value("source_id").toString()));
    EXPECT_EQ(
        virtuals[3].toObject().value("source_local_ref").toString(),
        h.environment->panel().liveStreams().first().toObject().value("stream_id").toVariant().toString());

    const QJsonObject history = devAnswerOf(h, QStringLiteral("/profiles/%1/history").arg(profileId));
    const QJsonArray rows = history.value("virtual_items").toArray();
    ASSERT_EQ(rows.size(), 4);
    int inProgress = 0;
    int finished = 0;
    int seriesWithEpisodes = 0;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        // Progress as a share of the running time: 5400 of 6000 seconds gives 0.9 and counts as
        // finished, 5399 does not.
        const double ratio =
            row.value("progress_seconds").toDouble() / row.value("duration_seconds").toDouble();
        // Series are sorted out first, by watched episodes, so their ratio never puts them among
        // the finished or started titles.
        if (row.value("content_type") == QLatin1String("series"))
            seriesWithEpisodes += row.value("watched_episode_count").toInt() > 0 ? 1 : 0;
        else if (ratio >= 0.9)
            ++finished;
        else
            ++inProgress;
    }
    // 2 + 1 + 1 accounts for all four rows; a series row without watched episodes would be counted
    // nowhere and leave the sum short.
    EXPECT_EQ(inProgress, 2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(seriesWithEpisodes, 1);

    // Seeded once: the viewer's own changes are not undone.
    h.environment->backend().favorites().setVirtualFavorites(profileId, QJsonArray());
    // An empty list must count as the viewer's choice, not as a profile still waiting for its
    // seed.
    EXPECT_TRUE(devAnswerOf(h, QStringLiteral("/profiles/%1/favorites").arg(profileId))
                    .value("virtual_favorites")
                    .toArray()
                    .isEmpty());
}

}  // namespace
}  // namespace tavix
