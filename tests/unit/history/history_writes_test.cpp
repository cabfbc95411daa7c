#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTest>

#include "core/history/history_writes.h"
#include "core/offline/mutation_queue.h"
#include "fakes/backend/fake_history_routes.h"
#include "history_harness.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/history_providers.h"
#include "providers/history_write_providers.h"
#include "wait_for.h"

using namespace std::chrono_literals;

namespace tavix {
namespace {

using fakes::InjectedFailure;
using test::historyRow;

class HistoryWritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.makeContainer();
        // A series with a TMDB identity, and a film.
        h.addRow(QStringLiteral("show"), QStringLiteral("A"), QStringLiteral("ref-show"),
                 QStringLiteral("series"), QStringLiteral("Show"), 1399);
        h.addRow(QStringLiteral("film"), QStringLiteral("A"), QStringLiteral("ref-film"),
                 QStringLiteral("movie"), QStringLiteral("Film"), 603);
        service = h.container->read(watchHistoryServiceProvider);
    }

    QString itemPath(const QString& id) const { return h.historyPath() + QLatin1Char('/') + id; }
    QList<fakes::RecordedRequest> requestsTo(const QByteArray& method, const QString& path) const {
        QList<fakes::RecordedRequest> matching;
        for (const auto& request : h.requests(path))
            if (request.method == method)
                matching.append(request);
        return matching;
    }
    QList<PendingMutation> queued() {
        return test::waitFor(h.container->read(mutationQueueProvider)->entries());
    }
    // A real outage: every read fails as well, so none ends the degradation.
    void degrade() {
        h.backend.injectFailure("GET", "*", InjectedFailure::status(503));
        h.container->read(apiHealthTrackerProvider)->recordFailure();
    }

    ProgressWrite episodeSave(const QString& episodeId, qint64 position) const {
        ProgressWrite write;
        write.channelId = QStringLiteral("show");
        write.progressSeconds = position;
        write.durationSeconds = 1200;
        write.episodeId = episodeId;
        write.episodeSeason = 1;
        write.episodeNumber = 2;
        return write;
    }

    test::HistoryHarness h;
    std::shared_ptr<WatchHistoryService> service;
};

TEST_F(HistoryWritesTest, ProgressSavesPostOnlineAndWaitInTheQueueOnePerEpisodeWhileDegraded) {
    ProgressWrite save = episodeSave(QStringLiteral("e1"), 300);
    save.episodeTitle = QStringLiteral("Pilot");
    test::waitFor(service->updateProgress(save));
    const auto posted = requestsTo("POST", itemPath("show"));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].json().object(), (QJsonObject{{"progress_seconds", 300},
                                                      {"duration_seconds", 1200},
                                                      {"episode_id", "e1"},
                                                      {"episode_season", 1},
                                                      {"episode_number", 2},
                                                      {"episode_title", "Pilot"},
                                                      {"tmdb_id", 1399},
                                                      {"content_type", "series"},
                                                      {"source_id", "A"},
                                                      {"source_local_ref", "ref-show"}}));

    degrade();
    for (const qint64 position : {10, 20, 30})
        test::waitFor(service->updateProgress(episodeSave(QStringLiteral("e1"), position)));
    test::waitFor(service->updateProgress(episodeSave(QStringLiteral("e2"), 40)));
    EXPECT_EQ(requestsTo("POST", itemPath("show")).size(), 1) << "nothing goes out while degraded";

    const QList<PendingMutation> waiting = queued();
    ASSERT_EQ(waiting.size(), 2);
    EXPECT_EQ(waiting[0].dedupeKey, QStringLiteral("progress:show:e1"));
    EXPECT_EQ(waiting[0].body->value("progress_seconds").toInteger(), 30)
        << "the newest position of e1 stays";
    EXPECT_EQ(waiting[0].method, QStringLiteral("POST"));
    EXPECT_EQ(waiting[0].path, itemPath("show"));
    EXPECT_TRUE(waiting[0].id.endsWith(QStringLiteral("-show")));
    EXPECT_EQ(waiting[1].dedupeKey, QStringLiteral("progress:show:e2"));

    // Healthy again: each queued save goes out once.
    const auto replay = h.container->read(mutationReplayServiceProvider);
    replay->start(h.container->read(apiClientProvider));
    h.backend.clearFailures();
    h.container->read(apiHealthTrackerProvider)->recordSuccess();
    h.clock->advance(500ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo("POST", itemPath("show")).size() == 3; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return queued().isEmpty(); }, 5000));
    h.clock->advance(1s);
    h.settle();
    const auto sent = requestsTo("POST", itemPath("show"));
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1].json().object().value("progress_seconds").toInteger(), 30);
    EXPECT_EQ(sent[2].json().object().value("episode_id").toString(), QStringLiteral("e2"));
}

TEST_F(HistoryWritesTest, ASaveReloadsTheItemsHoldersOnlyWhileNoPlayerIsOpen) {
    h.routes().setHistory(h.profileId,
                          QJsonArray{historyRow("film", "movie", 603, 50, 100, "2026-02-01T09:00:00Z")});
    const QString batchKey = QStringLiteral("e1,e2");
    std::vector<ProviderSubscription> listening;
    listening.push_back(h.container->listen(watchHistoryProvider, [] {}));
    listening.push_back(h.container->listen(continueWatchingProvider, [] {}));
    listening.push_back(h.container->listen(channelProgressProvider("film"), [] {}));
    listening.push_back(h.container->listen(watchedEpisodesProvider("film"), [] {}));
    listening.push_back(h.container->listen(batchProgressProvider(batchKey), [] {}));
    test::waitFor(h.container->future(watchHistoryProvider));
    test::waitFor(h.container->future(continueWatchingProvider));
    test::waitFor(h.container->future(channelProgressProvider("film")));
    test::waitFor(h.container->future(watchedEpisodesProvider("film")));
    test::waitFor(h.container->future(batchProgressProvider(batchKey)));
    const auto reads = [&] {
        return QList<qsizetype>{h.requests(h.historyPath()).size(),
                                requestsTo("GET", itemPath("film")).size(),
                                h.requests(itemPath("film") + "/episodes/watched").size(),
                                h.requests(h.historyPath() + "/batch").size()};
    };
    const QList<qsizetype> before = reads();
    ASSERT_EQ(before, (QList<qsizetype>{2, 1, 1, 1}));

    ProgressWrite save;
    save.channelId = QStringLiteral("film");
    save.progressSeconds = 80;
    save.durationSeconds = 100;
    h.lifecycle.setPlayerActive(true);
    test::waitFor(service->updateProgress(save));
    h.settle();
    EXPECT_EQ(reads(), before) << "a player is open: nothing reloads";
    EXPECT_TRUE(h.watchNext->upserted.isEmpty());

    h.lifecycle.setPlayerActive(false);
    test::waitFor(service->updateProgress(save));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads() == QList<qsizetype>{4, 2, 2, 2}; }, 5000)) << reads()[0];
    const auto history = test::waitFor(h.container->future(watchHistoryProvider));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].progressSeconds(), 80) << "the reload shows the saved position";
    ASSERT_EQ(h.watchNext->upserted.size(), 1);
    EXPECT_EQ(h.watchNext->upserted[0].kind, QStringLiteral("continue"));
    EXPECT_EQ(h.watchNext->upserted[0].positionMs, 80000);
}

TEST_F(HistoryWritesTest, AFailedSaveFailsTheCallQueuesNothingAndReloadsNothing) {
    const auto listening = h.container->listen(channelProgressProvider("film"), [] {});
    test::waitFor(h.container->future(channelProgressProvider("film")));
    h.backend.injectFailure("POST", "/profiles/{p}/history/{c}", InjectedFailure::status(422));
    ProgressWrite save;
    save.channelId = QStringLiteral("film");
    save.progressSeconds = 20;
    save.durationSeconds = 100;
    EXPECT_ANY_THROW(test::waitFor(service->updateProgress(save)));
    h.settle();
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_EQ(requestsTo("GET", itemPath("film")).size(), 1);
}

TEST_F(HistoryWritesTest, ToggleWatchedClearsACompletedFilmAndMarksAnUnfinishedOne) {
    h.routes().setProgress(h.profileId, "film",
                           QJsonObject{{"progress_seconds", 95}, {"duration_seconds", 100}});
    test::waitFor(service->toggleMarkAsWatched(QStringLiteral("film")));
    const auto reset = requestsTo("POST", itemPath("film"));
    ASSERT_EQ(reset.size(), 1);
    const QJsonObject body = reset[0].json().object();
    EXPECT_EQ(body.value("progress_seconds").toInteger(-1), 0);
    EXPECT_EQ(body.value("duration_seconds").toInteger(-1), 0);
    EXPECT_EQ(body.value("manually_watched"), QJsonValue(false));
    EXPECT_TRUE(requestsTo("POST", itemPath("film") + "/mark-watched").isEmpty());

    // The reset reads back as unfinished: the next toggle marks it.
    test::waitFor(service->toggleMarkAsWatched(QStringLiteral("film")));
    const auto marked = requestsTo("POST", itemPath("film") + "/mark-watched");
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked[0].json().object(), (QJsonObject{{"tmdb_id", 603},
                                                      {"content_type", "movie"},
                                                      {"source_id", "A"},
                                                      {"source_local_ref", "ref-film"}}));
    EXPECT_TRUE(test::waitFor(h.container->future(channelProgressProvider("film"))).isCompleted());
    EXPECT_FALSE(h.watchNext->removed.isEmpty());
    EXPECT_EQ(h.watchNext->removed.filter("film").size(), h.watchNext->removed.size());
    EXPECT_TRUE(h.watchNext->upserted.isEmpty());
}

TEST_F(HistoryWritesTest, DeleteSendsTheIdentityAsQueryAndAnUnknownItemWithoutOne) {
    test::waitFor(service->deleteHistory(QStringLiteral("film")));
    const auto deleted = requestsTo("DELETE", itemPath("film"));
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].queryValue("tmdb_id"), "603");
    EXPECT_EQ(deleted[0].queryValue("source_local_ref"), "ref-film");

    test::waitFor(service->deleteHistory(QStringLiteral("tmdb:77")));
    const auto bare = requestsTo("DELETE", itemPath("tmdb:77"));
    ASSERT_EQ(bare.size(), 1);
    EXPECT_TRUE(bare[0].query.isEmpty());
}

TEST_F(HistoryWritesTest, EpisodeToggleUnmarksByQueryWithoutTypeAndMarksByBodyWithIt) {
    h.routes().setWatchedEpisodes(h.profileId, "show", {"1:1"});
    const auto listening = h.container->listen(watchedEpisodesProvider("show"), [] {});
    EXPECT_EQ(test::waitFor(h.container->future(watchedEpisodesProvider("show"))), QSet<QString>{"1:1"});
    const auto progressReads = [&] { return requestsTo("GET", itemPath("show")).size(); };
    const auto keepProgress = h.container->listen(channelProgressProvider("show"), [] {});
    test::waitFor(h.container->future(channelProgressProvider("show")));
    auto& episodes = h.container->notifier(watchedEpisodesProvider("show"));

    test::waitFor(episodes.toggle(QStringLiteral("e1"), 1, 1));
    const auto unmarked = requestsTo("DELETE", itemPath("show") + "/episodes/e1/mark-watched");
    ASSERT_EQ(unmarked.size(), 1);
    EXPECT_EQ(unmarked[0].queryValue("season"), "1");
    EXPECT_EQ(unmarked[0].queryValue("episode_num"), "1");
    EXPECT_EQ(unmarked[0].queryValue("tmdb_id"), "1399");
    EXPECT_EQ(unmarked[0].queryValue("source_id"), "A");
    EXPECT_EQ(unmarked[0].queryValue("source_local_ref"), "ref-show");
    EXPECT_FALSE(unmarked[0].query.hasQueryItem("content_type"));
    EXPECT_TRUE(h.container->read(watchedEpisodesProvider("show")).value().isEmpty())
        << "the new set shows at once";

    test::waitFor(episodes.toggle(QStringLiteral("e2"), 1, 2));
    const auto marked = requestsTo("POST", itemPath("show") + "/episodes/e2/mark-watched");
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked[0].json().object(), (QJsonObject{{"season", 1},
                                                      {"episode_num", 2},
                                                      {"tmdb_id", 1399},
                                                      {"content_type", "series"},
                                                      {"source_id", "A"},
                                                      {"source_local_ref", "ref-show"}}));
    EXPECT_EQ(h.container->read(watchedEpisodesProvider("show")).value(), QSet<QString>{"1:2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return progressReads() >= 3; }, 5000))
        << "every change reloads the series' progress";
    EXPECT_EQ(test::waitFor(h.container->future(watchedEpisodesProvider("show"))), QSet<QString>{"1:2"});
}

TEST_F(HistoryWritesTest, BatchMarksAddEveryKeyAndAnEmptyBatchOrAFailureChangesNothing) {
    const auto listening = h.container->listen(watchedEpisodesProvider("show"), [] {});
    test::waitFor(h.container->future(watchedEpisodesProvider("show")));
    auto& episodes = h.container->notifier(watchedEpisodesProvider("show"));
    const QString batchPath = itemPath("show") + "/episodes/mark-watched-batch";

    test::waitFor(episodes.markBatch(QJsonArray{}));
    EXPECT_TRUE(h.requests(batchPath).isEmpty());

    h.backend.injectFailure("POST", "/profiles/{p}/history/{c}/episodes/mark-watched-batch",
                            InjectedFailure::status(500).times(1));
    const QJsonArray two{QJsonObject{{"episode_id", "e3"}, {"season", 2}, {"episode_num", 3}},
                         QJsonObject{{"episode_id", "e4"}, {"season", 2}, {"episode_num", 4}}};
    EXPECT_ANY_THROW(test::waitFor(episodes.markBatch(two)));
    EXPECT_TRUE(h.container->read(watchedEpisodesProvider("show")).value().isEmpty());

    test::waitFor(episodes.markBatch(two));
    const auto sent = h.requests(batchPath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].json().object().value("episodes").toArray(), two);
    EXPECT_EQ(sent[1].json().object().value("content_type").toString(), QStringLiteral("series"));
    EXPECT_EQ(h.container->read(watchedEpisodesProvider("show")).value(), (QSet<QString>{"2:3", "2:4"}));
}

TEST_F(HistoryWritesTest, SeriesPointersAndCountsSendOnlyWhatTheyHave) {
    ResumePointer pointer;
    pointer.seriesChannelId = QStringLiteral("show");
    pointer.season = 2;
    pointer.episode = 5;
    pointer.progressSeconds = 60;
    pointer.durationSeconds = 1500;
    test::waitFor(service->setResumePointer(pointer));
    const auto pointers = h.requests(itemPath("show") + "/resume-pointer");
    ASSERT_EQ(pointers.size(), 1);
    const QJsonObject body = pointers[0].json().object();
    EXPECT_FALSE(body.contains("total_episode_count"));
    EXPECT_FALSE(body.contains("mark_complete"));
    EXPECT_EQ(body.value("last_episode").toInteger(), 5);
    EXPECT_EQ(body.value("content_type").toString(), QStringLiteral("series"));

    const QString countPath = "/total-episode-count";
    h.addRow(QStringLiteral("bare"), QString(), QString(), QStringLiteral("series"), QStringLiteral("Bare"),
             5);
    test::waitFor(service->pushTotalEpisodeCount(QStringLiteral("show"), 0));
    test::waitFor(service->pushTotalEpisodeCount(QStringLiteral("bare"), 8));    // no source
    test::waitFor(service->pushTotalEpisodeCount(QStringLiteral("tmdb:9"), 8));  // no source either
    EXPECT_TRUE(h.requests(itemPath("show") + countPath).isEmpty());
    EXPECT_TRUE(h.requests(itemPath("bare") + countPath).isEmpty());
    EXPECT_TRUE(h.requests(itemPath("tmdb:9") + countPath).isEmpty());

    h.backend.injectFailure("POST", "/profiles/{p}/history/{c}/total-episode-count",
                            InjectedFailure::status(500).times(1));
    EXPECT_NO_THROW(test::waitFor(service->pushTotalEpisodeCount(QStringLiteral("show"), 8)));
    test::waitFor(service->pushTotalEpisodeCount(QStringLiteral("show"), 8));
    const auto counts = h.requests(itemPath("show") + countPath);
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts[1].json().object(),
              (QJsonObject{{"count", 8}, {"source_id", "A"}, {"tmdb_id", 1399}, {"content_type", "series"}}));
}

TEST(HistoryWriteRules, WatchNextFollowsTheStrictNinetyPercentRule) {
    struct Case {
        const char* name;
        std::optional<QString> episodeId;
        qint64 progress;
        qint64 duration;
        WatchNextChange::Kind kind;
        QString entryKind;
        std::optional<qint64> episodeNumber;
    };
    const std::vector<Case> cases = {
        {"film at 91 %", std::nullopt, 91, 100, WatchNextChange::Kind::Remove, {}, {}},
        {"film at exactly 90 %", std::nullopt, 90, 100, WatchNextChange::Kind::Upsert, "continue", {}},
        {"film barely started", std::nullopt, 10, 100, WatchNextChange::Kind::Remove, {}, {}},
        {"episode at 91 %", QStringLiteral("e"), 91, 100, WatchNextChange::Kind::Upsert, "next", 5},
        {"episode at 50 %", QStringLiteral("e"), 50, 100, WatchNextChange::Kind::Upsert, "continue", 4},
        {"episode barely started", QStringLiteral("e"), 10, 100, WatchNextChange::Kind::Nothing, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressWrite write;
        write.channelId = QStringLiteral("x");
        write.progressSeconds = c.progress;
        write.durationSeconds = c.duration;
        write.episodeId = c.episodeId;
        write.episodeSeason = 1;
        write.episodeNumber = 4;
        const WatchNextChange change = watchNextChangeFor(write, {});
        EXPECT_EQ(change.kind, c.kind);
        if (c.kind != WatchNextChange::Kind::Upsert)
            continue;
        EXPECT_EQ(change.entry.kind, c.entryKind);
        EXPECT_EQ(change.entry.episodeNumber, c.episodeNumber);
        EXPECT_EQ(change.entry.positionMs, c.entryKind == "next" ? 0 : c.progress * 1000);
    }
}

TEST(HistoryWriteRules, AnEpisodeAddressWithCredentialsIsNeverSent) {
    const struct {
        const char* address;
        bool sent;
    } cases[] = {
        {"http://panel.example:8080/series/alice/s3cret/991.mkv", false},
        {"http://alice:s3cret@cdn.example/e.m3u8", false},
        {"https://cdn.example/show/e1.m3u8?token=abc", false},
        {"https://cdn.example/show/e1.m3u8", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        ProgressWrite write;
        write.episodeId = QStringLiteral("991");
        write.episodeStreamUrl = QString::fromLatin1(c.address);
        const QJsonObject body = progressBody(write, {});
        EXPECT_EQ(body.contains("episode_stream_url"), c.sent);
        EXPECT_EQ(body.value("episode_id").toString(), QStringLiteral("991"));
    }
}

}  // namespace
}  // namespace tavix
