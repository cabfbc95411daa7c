/*
 * Runs the TMDB id check on a synced film against a fake backend, then reads the database and the
 * recorded requests to see what it did. A row whose check is due leads to one resolve request; a
 * usable answer stamps the row and may replace its id, while an unusable or late one leaves the
 * stamp NULL. The harness clock supplies both the age of a stamp and the time limit for an answer,
 * so tests move that clock instead of waiting. The last tests go through the provider container
 * and compare the matched fraction with direct counts.
 */
#include <gtest/gtest.h>

#include "core/sync/tmdb_enrichment_progress.h"
#include "core/sync/tmdb_validation.h"
#include "message_capture.h"
#include "models/profile.h"
#include "providers/api_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/profile_providers.h"
#include "providers/sync_providers.h"
#include "sync_harness.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;
using test::SyncHarness;

// One synced panel, a film row with a TMDB id, and the check built over it.
struct ValidationFixture {
    // The harness comes first because the source, the check and the constructor body all use it;
    // members are initialised in declaration order and destroyed in reverse.
    SyncHarness h{{.seed = 71, .films = 12, .liveChannels = 4, .series = 2, .categoriesPerKind = 2}};
    QString source = h.addXtreamSource();
    QString filmId;
    QString filmRef;
    qint64 filmTmdb = 0;
    // The lambda keeps the fixture's own address and reads the profile id when it is called, so a
    // fixture must stay where it was built and not be copied or moved.
    TmdbValidation check{{h.channels, h.database, h.backendClient, h.clock, [this]() -> QCoro::Task<QString> {
                              // A copy: g++ 12 would move a member out through co_return.
                              QString id = h.profileId;
                              co_return id;
                          }}};

    ValidationFixture() {
        h.sync(source);
        // The fixed order and the limit make the same film the subject each time. At least one
        // film must have received an id in the sync, since the first row is read without a check.
        const SqlRows rows =
            test::waitFor(h.database->select("SELECT id, source_local_ref, tmdb_id FROM local_channels WHERE "
                                             "type = 'movie' AND tmdb_id IS NOT NULL "
                                             "ORDER BY source_order LIMIT 1"));
        filmId = rows.at(0).at(0).toString();
        filmRef = rows.at(0).at(1).toString();
        filmTmdb = rows.at(0).at(2).toLongLong();
    }
    QString resolvePath() const {
        return "/profiles/" + h.profileId + "/sources/" + source + "/tmdb-resolve";
    }
    int resolveCalls() { return h.backend->requestCount("POST", resolvePath()); }
    // Backdates the stamp relative to the harness clock, in seconds. The clock itself stays put,
    // so a later stamp can be compared with the current time exactly.
    void validatedAgo(std::chrono::seconds age) {
        test::waitFor(h.database->execute("UPDATE local_channels SET tmdb_validated_at = ?1 WHERE id = ?2",
                                          {h.clock->nowSeconds() - age.count(), filmId}));
    }
    bool ensure(const QString& id) { return test::waitFor(check.ensureTmdbValidated(id)); }
};

TEST(EnsureTmdbValidated, RowsThatNeedNoCheckAskNothing) {
    ValidationFixture f;
    const QString live = f.h.scalar("SELECT id FROM local_channels WHERE type = 'live' LIMIT 1").toString();
    // Films without an id exist in the seeded panel too; here the missing id, not the type, is the
    // reason for skipping.
    const QString noTmdb =
        f.h.scalar("SELECT id FROM local_channels WHERE type = 'movie' AND tmdb_id IS NULL LIMIT 1")
            .toString();
    EXPECT_FALSE(f.ensure(live));
    EXPECT_FALSE(f.ensure(noTmdb));
    EXPECT_FALSE(f.ensure(QStringLiteral("no-such-row")));
    // Six days is still fresh, while the tests below use eight days to make a row due, so the
    // limit lies between the two.
    f.validatedAgo(6 * 24h);
    EXPECT_FALSE(f.ensure(f.filmId));
    // Counted once at the end, so it covers the four calls above together.
    EXPECT_EQ(f.resolveCalls(), 0);
}

TEST(EnsureTmdbValidated, ConfirmationStampsTheRow) {
    ValidationFixture f;
    f.validatedAgo(8 * 24h);
    f.h.routes->setResolution(f.filmRef,
                              QJsonObject{{"tmdb_id", f.filmTmdb}, {"genres", QJsonArray{28, 12}}});
    // True means the answer was applied, even though the id stayed the same.
    EXPECT_TRUE(f.ensure(f.filmId));
    ASSERT_EQ(f.resolveCalls(), 1);
    // Taking the first request and first item relies on the assertion above; with no request
    // recorded, first() would be called on an empty list.
    const QJsonObject item = f.h.backend->requests(f.resolvePath())
                                 .first()
                                 .json()
                                 .object()
                                 .value("items")
                                 .toArray()
                                 .first()
                                 .toObject();
    // The request carries the id the row holds now, so the backend can confirm or correct it.
    EXPECT_EQ(item.value("current_tmdb_id").toInteger(), f.filmTmdb);
    EXPECT_EQ(item.value("live"), true);
    // The clock has not moved since the stamp was backdated, so the new stamp must equal the
    // present second exactly.
    EXPECT_EQ(f.h.count("SELECT tmdb_validated_at FROM local_channels WHERE id = ?1", {f.filmId}),
              f.h.clock->nowSeconds());
    // Genres are kept as compact JSON text, without spaces, in the order the answer gave them.
    EXPECT_EQ(f.h.scalar("SELECT tmdb_genres FROM local_channels WHERE id = ?1", {f.filmId}).toString(),
              "[28,12]");
    // An unchanged id leaves no history to move, so the migration endpoint must stay untouched.
    EXPECT_EQ(f.h.backend->requestCount("POST", "/profiles/" + f.h.profileId + "/history/migrate-tmdb"), 0);
}

TEST(EnsureTmdbValidated, CorrectionRewritesTheIdAndMigratesHistoryEvenIfThatFails) {
    // Both rounds expect the same row and the same request; only the log line differs. A failed
    // migration must not undo the corrected id or turn the result into false.
    for (const bool migrationFails : {false, true}) {
        ValidationFixture f;
        const QString migrate = "/profiles/" + f.h.profileId + "/history/migrate-tmdb";
        if (migrationFails)
            f.h.backend->injectFailure("POST", "/profiles/{p}/history/migrate-tmdb",
                                       fakes::InjectedFailure::status(500));
        f.h.routes->setResolution(f.filmRef, QJsonObject{{"tmdb_id", 999001}});
        // Capturing has to start before the check runs, or the failure message would be missed.
        test::MessageCapture capture;
        EXPECT_TRUE(f.ensure(f.filmId));
        EXPECT_EQ(f.h.count("SELECT tmdb_id FROM local_channels WHERE id = ?1", {f.filmId}), 999001);
        // The backend records the request even when it answers 500, so the count is one in both
        // rounds.
        ASSERT_EQ(f.h.backend->requests(migrate).size(), 1);
        EXPECT_EQ(f.h.backend->requests(migrate).first().json().object().value("migrations").toArray(),
                  (QJsonArray{QJsonObject{
                      {"old_tmdb_id", f.filmTmdb}, {"new_tmdb_id", 999001}, {"content_type", "movie"}}}));
        EXPECT_EQ(capture.linesWith("migrate-tmdb failed").size(), migrationFails ? 1 : 0);
    }
}

TEST(EnsureTmdbValidated, UnusableOrLateAnswersWriteNothing) {
    struct Case {
        const char* name;
        QJsonObject answer;
    };
    const Case cases[] = {
        {"empty", {}},
        {"zero id", QJsonObject{{"tmdb_id", 0}}},
        {"bad kids flag", QJsonObject{{"tmdb_id", 5}, {"is_kids_safe", "no"}}},
    };
    // Each case gets a fresh fixture, so the call count starts at zero and the stamp at NULL. A
    // row that was never stamped is due, which is why no backdating is needed here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValidationFixture f;
        if (!c.answer.isEmpty())
            f.h.routes->setResolution(f.filmRef, c.answer);
        // The third case has a valid id and a flag of the wrong type: one bad field rejects the
        // whole answer.
        EXPECT_FALSE(f.ensure(f.filmId));
        EXPECT_EQ(f.resolveCalls(), 1);
        EXPECT_TRUE(
            f.h.scalar("SELECT tmdb_validated_at FROM local_channels WHERE id = ?1", {f.filmId}).isNull());
    }

    // A backend that does not answer within 3 s: skipped, nothing written.
    ValidationFixture f;
    f.h.backend->injectFailure("POST", "/profiles/{p}/sources/{s}/tmdb-resolve",
                               fakes::InjectedFailure::hanging());
    test::MessageCapture capture;
    // The task is started but not awaited, because it can finish only after the clock is moved
    // below.
    auto check = f.check.ensureTmdbValidated(f.filmId);
    // The request must have reached the backend before the clock moves; otherwise the advance
    // could pass before the wait for an answer has begun.
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return f.resolveCalls() == 1; }));
    f.h.clock->advance(TmdbValidation::kAnswerWait);
    EXPECT_FALSE(test::waitFor(check));
    EXPECT_EQ(capture.linesWith("[tmdb-validate] skipped for " + f.filmId).size(), 1);
    EXPECT_TRUE(
        f.h.scalar("SELECT tmdb_validated_at FROM local_channels WHERE id = ?1", {f.filmId}).isNull());
}

TEST(EnsureTmdbValidated, TheContainersCheckAsksForTheCurrentProfile) {
    ValidationFixture f;
    f.validatedAgo(8 * 24h);
    f.h.routes->setResolution(f.filmRef, QJsonObject{{"tmdb_id", f.filmTmdb}});
    // Builds a container around the fixture's own services, so that requests and rows stay visible
    // through the fixture. Only the current profile varies.
    const auto containerFor = [&f](std::optional<QString> profileId) {
        return std::make_unique<ProviderContainer>(
            f.h.clock, std::vector<ProviderOverride>{
                           clockProvider.overrideWithValue(f.h.clock),
                           apiClientProvider.overrideWithValue(f.h.backendClient),
                           appDatabaseProvider.overrideWithValue(f.h.database),
                           localChannelRepositoryProvider.overrideWithValue(f.h.channels),
                           currentProfileProvider.overrideWith([profileId](Ref&) -> QCoro::Task<Profile> {
                               // Thrown inside a coroutine, so the error reaches whoever awaits
                               // the profile and not the code that creates the task.
                               if (!profileId)
                                   throw std::runtime_error("no profile");
                               co_return Profile::fromJson(QJsonObject{
                                   {QStringLiteral("id"), *profileId},
                                   {QStringLiteral("name"), QStringLiteral("Ada")},
                                   {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}});
                           }),
                       });
    };

    // Without a profile nothing is asked and nothing written.
    auto none = containerFor(std::nullopt);
    EXPECT_FALSE(test::waitFor(ensureTmdbValidated(*none, f.filmId)));
    EXPECT_EQ(f.resolveCalls(), 0);

    // The refused attempt left the row stale, so the same film can be used again without
    // backdating.
    auto current = containerFor(f.h.profileId);
    EXPECT_TRUE(test::waitFor(ensureTmdbValidated(*current, f.filmId)));
    EXPECT_EQ(f.resolveCalls(), 1);
    EXPECT_EQ(f.h.count("SELECT tmdb_validated_at FROM local_channels WHERE id = ?1", {f.filmId}),
              f.h.clock->nowSeconds());
}

TEST(TmdbEnrichmentFraction, SharesOfMatchedFilmsAndSeries) {
    ValidationFixture f;
    EXPECT_EQ(test::waitFor(tmdbEnrichmentFraction(f.h.channels, {})), 1.0);
    EXPECT_EQ(test::waitFor(tmdbEnrichmentFraction(f.h.channels, {"unknown-source"})), 1.0);
    // Stored as double so that the division below keeps its fraction; two integers would give 0
    // unless every row matched.
    const double total = f.h.count("SELECT COUNT(*) FROM local_channels WHERE type IN ('movie','series')");
    const double matched = f.h.count(
        "SELECT COUNT(*) FROM local_channels WHERE type IN ('movie','series') AND tmdb_id IS NOT NULL");
    EXPECT_DOUBLE_EQ(test::waitFor(tmdbEnrichmentFraction(f.h.channels, {f.source})), matched / total);
}

}  // namespace
}  // namespace tavix
