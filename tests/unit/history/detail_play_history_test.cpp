/*
 * Runs the detail page's controller against real history providers and a fake backend, to check
 * what marking a series watched and moving its resume pointer actually send. The controller reads
 * progress and watched episodes through callbacks, decides on refresh(), and writes through the
 * history service or the watched episodes notifier. Its reads don't wait, so a test calls loaded()
 * before refresh(), and again after a write has changed the history. Pointer sends run in the
 * background and are counted, which lets tests and teardown wait for them.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QJsonObject>
#include <QTest>

#include "core/detail/detail_play_controller.h"
#include "history_harness.h"
#include "providers/history_providers.h"
#include "providers/history_write_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::InjectedFailure;

// One season with ids "ep-1" to "ep-10". The history names the same episodes by season and number,
// so "ep-10" there is "1:10".
QList<EpisodeSeason> tenEpisodes() {
    EpisodeSeason season;
    season.seasonNumber = 1;
    for (int n = 1; n <= 10; ++n) {
        EpisodeDetail e;
        e.id = QStringLiteral("ep-%1").arg(n);
        e.title = QStringLiteral("Episode %1").arg(n);
        e.seasonNumber = 1;
        e.episodeNumber = n;
        e.streamUrl = QStringLiteral("http://panel.example/series/u/p/%1.mkv").arg(n);
        season.episodes.append(e);
    }
    return {season};
}

// The detail page's decisions over the real history holders and writes of a
// FakeBackend on loopback.
class DetailPlayHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.makeContainer();
        // The catalogue row supplies "ref-show", which the delete request later has to carry as
        // source_local_ref.
        h.addRow(QStringLiteral("show"), QStringLiteral("A"), QStringLiteral("ref-show"),
                 QStringLiteral("series"), QStringLiteral("Show"), 1399);
        service = h.container->read(watchHistoryServiceProvider);
        // Listening keeps both holders alive between the controller's reads, so a write can reload
        // them and the next refresh() sees the new value.
        keep.push_back(h.container->listen(channelProgressProvider("show"), [] {}));
        keep.push_back(h.container->listen(watchedEpisodesProvider("show"), [] {}));
    }

    // Each call builds a new controller, as if the page were opened again, while the service, the
    // pointer memory and the counters belong to the fixture and are shared.
    std::unique_ptr<DetailPlayController> page() {
        Channel::Details details;
        details.tmdbId = 1399;
        details.xtreamId = 12;
        const Channel show(QStringLiteral("show"), QStringLiteral("A"), QStringLiteral("Show"), QString(),
                           QStringLiteral("series"), QDateTime::fromSecsSinceEpoch(0), details);
        DetailPlayInputs inputs;
        // Copies and episodes are given as already loaded, which leaves progress and watched
        // episodes as the only inputs that arrive over the network.
        inputs.copies = [] { return AsyncValue<ChannelQualityVariants>::data({}); };
        inputs.episodes = [](const QString&) {
            return AsyncValue<QList<EpisodeSeason>>::data(tenEpisodes());
        };
        inputs.progress = [this](const QString& id) {
            return h.container->read(channelProgressProvider(id));
        };
        inputs.watchedEpisodes = [this](const QString& id) {
            return h.container->read(watchedEpisodesProvider(id));
        };
        DetailPlayServices services;
        services.profileId = [this] { return h.profileId; };
        // Shared by every page of a test, so a pointer sent from one page is known to the next.
        services.resumePointers = memory;
        services.setResumePointer = [this](ResumePointer p) { return trackedPointer(p); };
        services.deleteHistory = [this](QString id) { return service->deleteHistory(id); };
        services.toggleMarkAsWatched = [this](QString id) { return service->toggleMarkAsWatched(id); };
        services.markEpisodesBatch = [this](QJsonArray batch) {
            return h.container->notifier(watchedEpisodesProvider("show")).markBatch(batch);
        };
        services.showSnackBar = [this](SnackBarMessage m) { snacks.append(m.text); };
        return std::make_unique<DetailPlayController>(DetailPlayController::Page{show, show, "Show", {}, {}},
                                                      inputs, services, QStringLiteral("en"), true,
                                                      [] { return true; });
    }

    // The sends outlive the page: the test waits for them before the
    // container goes.
    void TearDown() override {
        EXPECT_TRUE(QTest::qWaitFor([&] { return pointersInFlight == 0; }, 5000));
        h.settle();
    }
    // Takes the pointer by value so that it lives in the coroutine frame across the suspension.
    // The count drops on success and on failure alike, otherwise the waits for zero would time
    // out. The exception is passed on because the controller must learn that the send failed
    // before it may offer the pointer again.
    QCoro::Task<void> trackedPointer(ResumePointer pointer) {
        ++pointersInFlight;
        try {
            co_await service->setResumePointer(pointer);
        } catch (...) {
            --pointersInFlight;
            throw;
        }
        --pointersInFlight;
    }

    // Waits for the first load or a running reload of both holders, then lets the remaining events
    // run.
    void loaded() {
        test::waitFor(h.container->future(channelProgressProvider("show")));
        test::waitFor(h.container->future(watchedEpisodesProvider("show")));
        h.settle();
    }
    // The recorder selects by path alone, and one path can receive several methods, such as the
    // DELETE on the item itself.
    QList<fakes::RecordedRequest> requestsTo(const QByteArray& method, const QString& path) const {
        QList<fakes::RecordedRequest> matching;
        for (const auto& request : h.requests(path))
            if (request.method == method)
                matching.append(request);
        return matching;
    }
    QString itemPath() const { return h.historyPath() + QStringLiteral("/show"); }

    test::HistoryHarness h;
    std::shared_ptr<WatchHistoryService> service;
    std::shared_ptr<ResumePointerMemory> memory = std::make_shared<ResumePointerMemory>();
    std::vector<ProviderSubscription> keep;
    QStringList snacks;
    int pointersInFlight = 0;
};

TEST_F(DetailPlayHistoryTest, MarkingASeriesSendsItsOneMissingEpisodeThenUnmarkingDeletesByIdentity) {
    QStringList nine;
    for (int n = 1; n <= 9; ++n)
        nine.append(QStringLiteral("1:%1").arg(n));
    // Nine of the ten episodes are watched, so the series as a whole isn't, and exactly one
    // episode is missing.
    h.routes().setWatchedEpisodes(h.profileId, "show", nine);
    loaded();
    auto controller = page();
    controller->refresh();
    EXPECT_FALSE(controller->titleWatched());

    test::waitFor(controller->markWatched());
    const auto batches = requestsTo("POST", itemPath() + "/episodes/mark-watched-batch");
    ASSERT_EQ(batches.size(), 1);
    // The batch holds only the gap, "ep-10"; the nine episodes already watched are not sent again.
    EXPECT_EQ(batches[0].json().object().value("episodes").toArray(),
              (QJsonArray{QJsonObject{{"episode_id", "ep-10"}, {"season", 1}, {"episode_num", 10}}}));
    EXPECT_EQ(snacks, QStringList{"Marked as watched"});

    // The batch changed the history, so the holders are awaited again before the controller looks
    // at them. With 10 of 10 watched, the same markWatched() call now removes the mark.
    loaded();
    controller->refresh();
    EXPECT_TRUE(controller->titleWatched());
    test::waitFor(controller->markWatched());
    const auto deleted = requestsTo("DELETE", itemPath());
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].queryValue("tmdb_id"), "1399");
    EXPECT_EQ(deleted[0].queryValue("source_local_ref"), "ref-show");
    EXPECT_EQ(snacks.last(), QStringLiteral("Marked as unwatched"));
}

TEST_F(DetailPlayHistoryTest, OnePointerPostPerOfferAndAnotherAfterAFailedOne) {
    // Episode 3 stands at 1200 of 1200 seconds, so it is finished and the page offers the next
    // one: the pointer has to name episode 4 at 0 seconds.
    h.routes().setProgress(h.profileId, "show",
                           QJsonObject{{"progress_seconds", 1200},
                                       {"duration_seconds", 1200},
                                       {"last_episode_id", "ep-3"},
                                       {"last_season", 1},
                                       {"last_episode", 3},
                                       {"total_episode_count", 10}});
    h.routes().setWatchedEpisodes(h.profileId, "show", {"1:1", "1:2", "1:3"});
    // Only the first send is refused; the retry goes through.
    h.backend.injectFailure("POST", "/profiles/{p}/history/{c}/resume-pointer",
                            InjectedFailure::status(500).times(1));
    loaded();
    auto controller = page();
    const QString pointerPath = itemPath() + QStringLiteral("/resume-pointer");
    controller->refresh();
    // The second refresh comes while the first send is still under way and must not start another.
    controller->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo("POST", pointerPath).size() == 1; }, 5000));
    // A request is recorded before its failure gets back to the controller. Waiting for the
    // counter ensures that the next refresh happens after the failure was handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pointersInFlight == 0; }, 5000));
    EXPECT_EQ(requestsTo("POST", pointerPath).size(), 1) << "the refused send";

    controller->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo("POST", pointerPath).size() == 2; }, 5000));
    const QJsonObject body = requestsTo("POST", pointerPath)[1].json().object();
    EXPECT_EQ(body.value("last_episode").toInteger(), 4);
    EXPECT_EQ(body.value("last_episode_id").toString(), QStringLiteral("ep-4"));
    EXPECT_EQ(body.value("progress_seconds").toInteger(), 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return pointersInFlight == 0; }, 5000));
    // After the accepted send, neither this page nor a newly opened one may post again. Settling
    // gives an unwanted request time to show up before the count.
    controller->refresh();
    page()->refresh();
    h.settle();
    EXPECT_EQ(requestsTo("POST", pointerPath).size(), 2) << "sent once per run";
}

}  // namespace
}  // namespace tavix
