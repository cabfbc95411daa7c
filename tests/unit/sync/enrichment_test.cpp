/*
 * Runs the enrichment stages that follow a sync against the harness's fake backend and panel:
 * filling in missing TMDB ids, checking ids already stored, learning a source's HLS flag and
 * catch-up mode, and the timed loop that repeats the backfill. A test syncs a source first so that
 * local_channels has rows, scripts the resolver or the panel, runs a stage, and then reads the
 * rows, the recorded requests and the log lines. With true as the harness's second argument the
 * stages start by themselves after the sync and the test waits for their signals; otherwise it
 * calls a stage on an object from enrichmentOf.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/sync/sync_enrichment.h"
#include "message_capture.h"
#include "sync_harness.h"

namespace tavix {
namespace {

using fakes::FakeResponse;
using test::SyncHarness;

// One request to this path carries one chunk of titles, so counting requests counts chunks.
QString resolvePath(const SyncHarness& h, const QString& source) {
    return "/profiles/" + h.profileId + "/sources/" + source + "/tmdb-resolve";
}
// The sync itself already pushes here once. A test that counts pushes must wait for that one first
// and then either clear it or include it in its number.
QString pushPath(const SyncHarness& h, const QString& source) {
    return "/profiles/" + h.profileId + "/sources/" + source + "/user_catalog/sync_v3";
}

// Built from the harness's own database, clients and clock, so a stage changes the rows the test
// reads and sleeps on the clock the test advances.
std::shared_ptr<SyncEnrichment> enrichmentOf(SyncHarness& h) {
    return std::make_shared<SyncEnrichment>(SyncEnrichment::Dependencies{
        h.backendClient, h.providerClient, h.database, h.channels, h.syncStates, h.clock});
}

TEST(TmdbBackfill, ResolvesNullIdsInChunksOfAThousandPerTypeAndPushesTheHits) {
    // About a third of the films come without a TMDB id: more than one chunk.
    SyncHarness h({.seed = 51, .films = 3400, .liveChannels = 5, .series = 40, .categoriesPerKind = 3});
    const QString source = h.addXtreamSource();
    h.sync(source);
    const qint64 nullFilms =
        h.count("SELECT COUNT(*) FROM local_channels WHERE type = 'movie' AND tmdb_id IS NULL");
    const qint64 nullSeries =
        h.count("SELECT COUNT(*) FROM local_channels WHERE type = 'series' AND tmdb_id IS NULL");
    ASSERT_GT(nullFilms, 1000);
    ASSERT_GT(nullSeries, 0);
    h.routes->setResolveEverything(true);
    // The sync's push can arrive after h.sync has returned. If the log were cleared before that,
    // the late push would be taken for the backfill's own further down.
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return h.backend->requests(pushPath(h, source)).size() == 1; }));
    h.backend->server().clearRequests();

    test::waitFor(enrichmentOf(h)->backfillTmdbIds(h.profileId, source));

    const auto requests = h.backend->requests(resolvePath(h, source));
    // Rounds up for films and series apart, since a chunk never mixes types: 1130 films and 13
    // series give 2129 / 1000 = 2 and 1012 / 1000 = 1, so three requests.
    ASSERT_EQ(requests.size(), int((nullFilms + 999) / 1000 + (nullSeries + 999) / 1000));
    for (const auto& request : requests) {
        const QJsonArray items = request.json().object().value("items").toArray();
        EXPECT_LE(items.size(), 1000);
        EXPECT_FALSE(items.isEmpty());
        const QString type = items.first().toObject().value("type").toString();
        for (const auto& item : items) {
            EXPECT_EQ(item.toObject().value("type").toString(), type);
            // The backfill has no id to send along; the validation stage does and puts it under
            // this key.
            EXPECT_FALSE(item.toObject().contains("current_tmdb_id"));
        }
    }
    // Films were asked first.
    EXPECT_EQ(requests.first().json().object().value("items").toArray().first().toObject().value("type"),
              "movie");
    EXPECT_EQ(
        h.count("SELECT COUNT(*) FROM local_channels WHERE type IN ('movie','series') AND tmdb_id IS NULL"),
        0);
    // The resolver in this mode answers with 500000 plus the film's ref, for example 500042 for
    // ref 42, so a film above 500000 is taken as one the backfill filled.
    const QString someRef =
        h.scalar(
             "SELECT source_local_ref FROM local_channels WHERE type = 'movie' AND tmdb_id > "
             "500000 LIMIT 1")
            .toString();
    EXPECT_EQ(h.count("SELECT tmdb_id FROM local_channels WHERE type = 'movie' AND source_local_ref = ?1",
                      {someRef}),
              500000 + someRef.toInt());
    EXPECT_EQ(
        h.scalar("SELECT tmdb_genres FROM local_channels WHERE source_local_ref = ?1 AND type = 'movie'",
                 {someRef})
            .toString(),
        QStringLiteral("[28,12]"));
    // Live rows are never sent.
    for (const auto& asked : h.routes->askedItems())
        EXPECT_NE(asked.toObject().value("type"), "live");

    ASSERT_TRUE(SyncHarness::waitUntil([&] { return h.backend->requests(pushPath(h, source)).size() == 1; }));
    EXPECT_EQ(h.backend->requests(pushPath(h, source))
                  .last()
                  .json()
                  .object()
                  .value("items_matched")
                  .toArray()
                  .size(),
              nullFilms + nullSeries);
}

TEST(TmdbBackfill, NothingResolvedWritesTheLineAndPushesNothing) {
    // No answers are scripted for the resolver, so the chunks come back without a hit.
    SyncHarness h({.seed = 53, .films = 30, .liveChannels = 5, .series = 5, .categoriesPerKind = 2});
    const QString source = h.addXtreamSource();
    h.sync(source);
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return h.backend->requests(pushPath(h, source)).size() == 1; }));
    test::MessageCapture capture;
    test::waitFor(enrichmentOf(h)->backfillTmdbIds(h.profileId, source));
    EXPECT_EQ(capture.linesWith("0 cache hits this sync").size(), 1);
    EXPECT_EQ(h.backend->requests(pushPath(h, source)).size(), 1);
}

TEST(TmdbBackfill, AFailingChunkOnlySkipsThatChunkAndATypeErrorEndsTheStage) {
    SyncHarness h({.seed = 55, .films = 30, .liveChannels = 5, .series = 8, .categoriesPerKind = 2});
    const QString source = h.addXtreamSource();
    h.sync(source);
    h.routes->setResolveEverything(true);
    // The film chunk fails; the series chunk still resolves.
    h.backend->injectFailure("POST", "/profiles/{p}/sources/{s}/tmdb-resolve",
                             fakes::InjectedFailure::status(502).times(1));
    test::MessageCapture capture;
    test::waitFor(enrichmentOf(h)->backfillTmdbIds(h.profileId, source));
    EXPECT_EQ(capture.linesWith("tmdb-resolve chunk failed").size(), 1);
    EXPECT_GT(h.count("SELECT COUNT(*) FROM local_channels WHERE type = 'movie' AND tmdb_id IS NULL"), 0);
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channels WHERE type = 'series' AND tmdb_id IS NULL"), 0);

    // A certification age given as text is no HTTP error: the whole stage ends.
    h.routes->setResolveEverything(false);
    // The series have their ids by now, so the second run asks about films alone; one of those
    // still without an id gets the malformed answer.
    const QString ref =
        h.scalar(
             "SELECT source_local_ref FROM local_channels WHERE type = 'movie' AND tmdb_id IS NULL LIMIT 1")
            .toString();
    h.routes->setResolution(ref, QJsonObject{{"tmdb_id", 77}, {"certification_age", "twelve"}});
    test::waitFor(enrichmentOf(h)->backfillTmdbIds(h.profileId, source));
    EXPECT_EQ(capture.linesWith("tmdb backfill skipped").size(), 1);
    // The id beside the bad field is well formed, yet it is not stored: the answer is rejected
    // before its row is written.
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM local_channels WHERE tmdb_id = 77"), 0);
}

TEST(TmdbValidation, ConfirmsCorrectsAndMigratesHistory) {
    SyncHarness h({.seed = 57, .films = 20, .liveChannels = 3, .series = 3, .categoriesPerKind = 2});
    const QString source = h.addXtreamSource();
    h.sync(source);
    // Ordered by source_order so the same two films are picked on each run: the first will be
    // confirmed, the second corrected.
    const SqlRows rows = test::waitFor(h.database->select(
        "SELECT source_local_ref, tmdb_id FROM local_channels WHERE type = 'movie' AND tmdb_id IS NOT NULL "
        "ORDER BY source_order LIMIT 2"));
    ASSERT_EQ(rows.size(), 2u);
    const QString confirmedRef = rows[0].at(0).toString();
    const qint64 confirmedId = rows[0].at(1).toLongLong();
    const QString correctedRef = rows[1].at(0).toString();
    const qint64 oldId = rows[1].at(1).toLongLong();
    // An answer with the id the row already has is a confirmation; a different id, as in the next
    // line, is a correction.
    h.routes->setResolution(confirmedRef, QJsonObject{{"tmdb_id", confirmedId}, {"is_kids_safe", true}});
    h.routes->setResolution(correctedRef, QJsonObject{{"tmdb_id", 424242}, {"genres", "[18]"}});

    test::waitFor(enrichmentOf(h)->validateExistingTmdbIds(h.profileId, source));

    for (const auto& asked : h.routes->askedItems())
        EXPECT_TRUE(asked.toObject().contains("current_tmdb_id"));
    EXPECT_EQ(h.count("SELECT tmdb_id FROM local_channels WHERE type='movie' AND source_local_ref = ?1",
                      {confirmedRef}),
              confirmedId);
    // A confirmation leaves the id alone but still stamps the row as validated and stores the
    // extra fields of the answer.
    EXPECT_FALSE(
        h.scalar("SELECT tmdb_validated_at FROM local_channels WHERE type='movie' AND source_local_ref = ?1",
                 {confirmedRef})
            .isNull());
    EXPECT_EQ(
        h.count("SELECT tmdb_is_kids_safe FROM local_channels WHERE type='movie' AND source_local_ref = ?1",
                {confirmedRef}),
        1);
    EXPECT_EQ(h.count("SELECT tmdb_id FROM local_channels WHERE type='movie' AND source_local_ref = ?1",
                      {correctedRef}),
              424242);
    // History follows a corrected id through this request, so it must name the old id, which was
    // read before the validation overwrote the row.
    const QString migrate = "/profiles/" + h.profileId + "/history/migrate-tmdb";
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return h.backend->requests(migrate).size() == 1; }));
    EXPECT_EQ(h.backend->requests(migrate).first().json().object().value("migrations").toArray(),
              (QJsonArray{
                  QJsonObject{{"old_tmdb_id", oldId}, {"new_tmdb_id", 424242}, {"content_type", "movie"}}}));
    // Only the correction is pushed.
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return h.backend->requests(pushPath(h, source)).size() == 2; }));
    // The first of the two pushes is the sync's; the last lists 424242 and leaves out the
    // confirmed film, whose id did not change.
    EXPECT_EQ(
        h.backend->requests(pushPath(h, source)).last().json().object().value("items_matched").toArray(),
        (QJsonArray{QJsonObject{{"tmdb_id", 424242}, {"type", "movie"}}}));
}

// What the dev backend does: rows with an id are confirmed, so two copies of
// one film that the panel gives one id stay one title.
TEST(TmdbValidation, AResolverOfEverythingConfirmsTheIdsRowsAlreadyHave) {
    SyncHarness h({.seed = 58,
                   .films = 20,
                   .liveChannels = 3,
                   .series = 3,
                   .categoriesPerKind = 2,
                   .qualityCopies = 2});
    const QString source = h.addXtreamSource();
    h.sync(source);
    const qint64 named = h.count("SELECT COUNT(*) FROM local_channels WHERE type = 'movie' AND tmdb_id >= 1");
    ASSERT_GT(named, 0);
    // Counts ids that more than one film carries, an id once however many films share it: ids 7,
    // 7, 9 give 1.
    const qint64 sharedBefore = h.count(
        "SELECT COUNT(*) FROM (SELECT tmdb_id FROM local_channels WHERE type = 'movie' AND tmdb_id >= 1 "
        "GROUP BY tmdb_id HAVING COUNT(*) > 1)");
    ASSERT_EQ(sharedBefore, 2);
    // The copies of a film have refs of their own. If this mode answered rows that have an id by
    // ref, as it does for rows without one, the two copies would get different ids and the shared
    // count would drop.
    h.routes->setResolveEverything(true);

    test::MessageCapture capture;
    test::waitFor(enrichmentOf(h)->validateExistingTmdbIds(h.profileId, source));

    EXPECT_EQ(capture.linesWith("0 corrections").size(), 1);
    EXPECT_EQ(h.count("SELECT COUNT(*) FROM (SELECT tmdb_id FROM local_channels WHERE type = 'movie' AND "
                      "tmdb_id >= 1 GROUP BY tmdb_id HAVING COUNT(*) > 1)"),
              sharedBefore);
}

TEST(DeferredEnrichment, StoresTheHlsFlagAndSkipsWhatItCannotLearn) {
    struct Case {
        const char* name;
        QJsonValue formats;
        bool failAuth;
        QVariant stored;  // null: nothing stored
    };
    const Case cases[] = {
        {"m3u8 allowed", QJsonArray{"m3u8", "ts"}, false, 1},
        {"ts only", QJsonArray{"ts"}, false, 0},
        {"sign-in fails", QJsonArray{"m3u8"}, true, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncHarness h({.seed = 59, .films = 6, .liveChannels = 6, .series = 2, .categoriesPerKind = 2}, true);
        h.panel->userInfo()["allowed_output_formats"] = c.formats;
        // Four 500s are lined up so that up to four sign-in requests fail in a row.
        if (c.failAuth)
            h.panel->injectAction(QString(), {FakeResponse::empty(500), FakeResponse::empty(500),
                                              FakeResponse::empty(500), FakeResponse::empty(500)});
        // The spies must exist before the sync, because the deferred work starts from it and a
        // signal sent earlier would be missed.
        QSignalSpy finished(h.enrichment.get(), &SyncEnrichment::deferredFinished);
        QSignalSpy persisted(h.enrichment.get(), &SyncEnrichment::catchupModePersisted);
        const QString source = h.addSource(QJsonObject{{"xtream_host", h.panel->host()},
                                                       {"xtream_username", test::kPanelUser},
                                                       {"xtream_password", test::kPanelPass},
                                                       {"catchup_url_mode", "xtream_path"}});
        h.sync(source);
        ASSERT_TRUE(SyncHarness::waitUntil([&] { return finished.size() == 1; }));
        const QVariant stored =
            h.scalar("SELECT supports_hls FROM local_source_sync_states WHERE source_id = ?1", {source});
        // Checked apart because a null QVariant converts to 0, which would make a missing flag
        // look like the stored 0 of the case with ts only.
        if (c.stored.isNull())
            EXPECT_TRUE(stored.isNull());
        else
            EXPECT_EQ(stored.toInt(), c.stored.toInt());
        // The backend already knows the catch-up mode: nothing is asked.
        EXPECT_EQ(h.backend->requestCount(
                      "POST", "/profiles/" + h.profileId + "/sources/" + source + "/catchup-mode"),
                  0);
        EXPECT_TRUE(persisted.isEmpty());
    }
}

TEST(DeferredEnrichment, TheCatchupCheckAsksAboutTheFirstArchivedChannelOfTheSyncedListing) {
    SyncHarness h({.seed = 67, .films = 2, .liveChannels = 24, .series = 0, .categoriesPerKind = 4}, true);
    // The channel the check should pick: live categories in the order the
    // listing first shows them, the first that holds an archived channel.
    QStringList order;
    // Category order decides, not channel order: with rows in categories 5, 3, 5 and the archived
    // ones second and third, 3 holds the first archived row, yet the third row is expected because
    // category 5 appeared first.
    QHash<QString, QString> firstArchived;
    for (const QJsonValue& value : h.panel->liveStreams()) {
        const QJsonObject row = value.toObject();
        const QString category = row.value("category_id").toString();
        if (!order.contains(category))
            order << category;
        if (row.value("tv_archive").toInt() == 1 && !firstArchived.contains(category))
            firstArchived.insert(category, QString::number(row.value("stream_id").toVariant().toLongLong()));
    }
    QString expected;
    for (const QString& category : order) {
        if (firstArchived.contains(category)) {
            expected = firstArchived.value(category);
            break;
        }
    }
    ASSERT_FALSE(expected.isEmpty()) << "the seed gives no archived channel";

    QSignalSpy finished(h.enrichment.get(), &SyncEnrichment::deferredFinished);
    QSignalSpy persisted(h.enrichment.get(), &SyncEnrichment::catchupModePersisted);
    // No catchup_url_mode here, unlike the HLS cases above, so the mode is unknown and the check
    // runs.
    const QString source = h.addSource(QJsonObject{{"xtream_host", h.panel->host()},
                                                   {"xtream_username", test::kPanelUser},
                                                   {"xtream_password", test::kPanelPass}});
    h.sync(source);
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return finished.size() == 1; }));
    // Without listings for it the mode stays unknown and nothing is stored.
    EXPECT_TRUE(persisted.isEmpty());
    QStringList asked;
    for (const auto& request : h.panel->server().requests("/player_api.php")) {
        if (request.query.queryItemValue("action") == QLatin1String("get_simple_data_table"))
            asked << request.query.queryItemValue("stream_id");
    }
    // One entry also proves that the check gives up after this channel and does not go on to
    // others.
    EXPECT_EQ(asked, QStringList{expected});
}

// With listings for the probed channel the mode is found, stored on the
// backend, and announced once it is stored (the app reads its source list
// again on that).
TEST(DeferredEnrichment, AStoredCatchupModeIsAnnouncedAfterTheBackendTookIt) {
    SyncHarness h({.seed = 67, .films = 2, .liveChannels = 24, .series = 0, .categoriesPerKind = 4}, true);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A programme that ran from two hours to one hour ago and is marked as archived, so the probed
    // channel has something from the past to offer.
    const QJsonArray listing{QJsonObject{{"id", "1"},
                                         {"start_timestamp", QString::number(now - 7200)},
                                         {"stop_timestamp", QString::number(now - 3600)},
                                         {"has_archive", 1}}};
    // All archived channels get the listing, so this test does not depend on which one the check
    // picks.
    for (const QJsonValue& value : h.panel->liveStreams()) {
        const QJsonObject row = value.toObject();
        if (row.value("tv_archive").toInt() == 1)
            h.panel->setListing(QString::number(row.value("stream_id").toVariant().toLongLong()), listing);
    }
    QSignalSpy finished(h.enrichment.get(), &SyncEnrichment::deferredFinished);
    QSignalSpy persisted(h.enrichment.get(), &SyncEnrichment::catchupModePersisted);
    const QString source = h.addSource(QJsonObject{{"xtream_host", h.panel->host()},
                                                   {"xtream_username", test::kPanelUser},
                                                   {"xtream_password", test::kPanelPass}});
    h.sync(source);
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(
        h.backend->requestCount("POST", "/profiles/" + h.profileId + "/sources/" + source + "/catchup-mode"),
        1);
    QStringList modes;
    for (const auto& request : h.backend->server().requests()) {
        if (request.path.endsWith(QLatin1String("/catchup-mode")))
            modes << request.json().object().value("mode").toString();
    }
    EXPECT_EQ(modes, QStringList{QStringLiteral("xtream_path")});
    ASSERT_EQ(persisted.size(), 1);
    EXPECT_EQ(persisted.first().first().toString(), source);
}

TEST(DeferredEnrichment, AnM3uSourceNeverTouchesTheHlsFlag) {
    SyncHarness h({.seed = 61, .films = 4, .liveChannels = 4, .series = 0, .categoriesPerKind = 1}, true);
    // The playlist has a server of its own, so the panel's log stays empty unless something
    // contacts the Xtream API for this source. It is declared after h, whose panel its route reads
    // at request time.
    fakes::FakeHttpServer host;
    ASSERT_TRUE(host.start());
    host.route("GET", "/p.m3u", [&](const fakes::RecordedRequest&) {
        return FakeResponse::bytes(h.panel->m3uPlaylist(), "audio/x-mpegurl");
    });
    QSignalSpy finished(h.enrichment.get(), &SyncEnrichment::deferredFinished);
    const QString source =
        h.addSource(QJsonObject{{"source_type", "m3u"}, {"url", host.url("/p.m3u").toString()}});
    h.sync(source);
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return finished.size() == 1; }));
    // Null and not 0: a stored 0 would read like the answer of a panel that allows ts only.
    EXPECT_TRUE(h.scalar("SELECT supports_hls FROM local_source_sync_states WHERE source_id = ?1", {source})
                    .isNull());
    EXPECT_TRUE(h.panel->server().requests("/player_api.php").isEmpty());
}

TEST(ReactiveBackfill, RunsWhileManyTitlesRemainAndStopsBelowTheThreshold) {
    struct Case {
        int films;
        bool expectBackfills;
    };
    // ~1/3 of generated films lack an id: 450 films leave ~150, 240 leave ~80.
    const Case cases[] = {{450, true}, {240, false}};
    for (const Case& c : cases) {
        SyncHarness h({.seed = 63, .films = c.films, .liveChannels = 2, .series = 0, .categoriesPerKind = 1});
        const QString source = h.addXtreamSource();
        h.sync(source);
        const qint64 remaining = h.count("SELECT COUNT(*) FROM local_channels WHERE tmdb_id IS NULL");
        // 100 is the limit the cases are built around. This guards the counts the seed gives,
        // about 150 and 80, before the expectations below rest on them.
        ASSERT_EQ(remaining > 100, c.expectBackfills) << remaining;
        auto enrichment = enrichmentOf(h);
        QSignalSpy finished(enrichment.get(), &SyncEnrichment::reactiveLoopFinished);
        test::MessageCapture capture;
        auto loop = enrichment->runReactiveBackfillLoop(h.profileId, source);
        for (int i = 0; i < SyncEnrichment::kReactiveIterations; ++i) {
            // Advance only once the loop sleeps again (its 300 s timer is the next one due).
            ASSERT_TRUE(SyncHarness::waitUntil([&] {
                // A full wait left on the clock means the loop has just set a new timer. Advancing
                // sooner would move time on before the timer exists, and the loop would then sleep
                // on.
                return !finished.isEmpty() || h.clock->nextDueIn() == SyncEnrichment::kReactiveWait;
            }));
            if (!finished.isEmpty())
                break;
            h.clock->advance(SyncEnrichment::kReactiveWait);
        }
        ASSERT_TRUE(SyncHarness::waitUntil([&] { return !finished.isEmpty(); }));
        test::waitFor(loop);
        if (c.expectBackfills) {
            // The resolver finds nothing, so the same 150 or so titles remain and fit one chunk:
            // each wake sends exactly one request until the iterations are used up.
            EXPECT_EQ(h.backend->requestCount("POST", resolvePath(h, source)),
                      SyncEnrichment::kReactiveIterations);
            EXPECT_EQ(capture.linesWith("reactive backfill loop exhausted").size(), 1);
        } else {
            EXPECT_EQ(h.backend->requestCount("POST", resolvePath(h, source)), 0);
            EXPECT_EQ(capture.linesWith("reactive backfill done").size(), 1);
        }
    }
}

TEST(ReactiveBackfill, ADisposedEngineEndsItsLoopAtTheNextWakeWithoutAskingTheBackend) {
    // 450 films leave ~150 titles without an id: a live loop would ask again.
    SyncHarness h({.seed = 63, .films = 450, .liveChannels = 2, .series = 0, .categoriesPerKind = 1}, true);
    QSignalSpy deferred(h.enrichment.get(), &SyncEnrichment::deferredFinished);
    QSignalSpy finished(h.enrichment.get(), &SyncEnrichment::reactiveLoopFinished);
    const QString source = h.addXtreamSource();
    h.sync(source);
    // Once the deferred work is over and the loop is asleep, the request count stands still, so it
    // can be noted as the baseline.
    ASSERT_TRUE(SyncHarness::waitUntil(
        [&] { return deferred.size() == 1 && h.clock->nextDueIn() == SyncEnrichment::kReactiveWait; }));
    test::MessageCapture capture;
    const int requestsBefore = h.backend->requestCount("POST", resolvePath(h, source));

    // Disposing the engine marks the enrichment as disposed; the loop notices when the timer it
    // set before wakes it.
    h.engine->dispose();
    EXPECT_TRUE(h.enrichment->isDisposed());
    h.clock->advance(SyncEnrichment::kReactiveWait);

    ASSERT_TRUE(
        SyncHarness::waitUntil([&] { return capture.linesWith("reactive backfill stopped").size() == 1; }));
    // No timer left means the loop did not go to sleep again for another round.
    EXPECT_EQ(h.clock->pendingTimers(), 0);
    EXPECT_EQ(h.backend->requestCount("POST", resolvePath(h, source)), requestsBefore);
    // A loop that was stopped does not report itself as finished.
    EXPECT_TRUE(finished.isEmpty());
}

}  // namespace
}  // namespace tavix
