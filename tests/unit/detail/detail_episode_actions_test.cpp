/*
 * Drives a detail page's play controller through a harness and checks how a series or film page
 * picks a season, plays episodes, marks titles watched and handles downloads. Tests seed the
 * harness with async values keyed by channel id, build a page and call refresh() so it reads them.
 * After changing a seeded value under an existing page they refresh again. Effects are read back
 * from what the harness recorded: route pushes, history writes, batches, notices and started or
 * cancelled downloads. Deferred writes are read only after settle() or after waiting on the
 * returned task.
 */
#include <gtest/gtest.h>
#include <QJsonObject>
#include <QSignalSpy>

#include "core/playback/play_launcher.h"
#include "core/router/episode_chain.h"
#include "detail_play_harness.h"

namespace tavix::test {
namespace {

// Builds one season per entry of counts, where the entry is the number of episodes. Prefix "o"
// with {3, 6} gives o1-1 to o1-3 and o2-1 to o2-6, nine in all. Tests name episodes by these ids,
// so changing the scheme breaks their literals.
QList<EpisodeSeason> actionSeasons(const QString& prefix, const QList<int>& counts) {
    QList<EpisodeSeason> seasons;
    for (int s = 0; s < counts.size(); ++s) {
        EpisodeSeason season;
        season.seasonNumber = s + 1;
        for (int n = 1; n <= counts[s]; ++n) {
            EpisodeDetail e;
            // Chained arg() calls fill the lowest marker still left, so a prefix must not contain
            // a percent sign followed by a digit.
            e.id = QStringLiteral("%1%2-%3").arg(prefix).arg(s + 1).arg(n);
            e.title = QStringLiteral("Episode %1").arg(n);
            e.seasonNumber = s + 1;
            e.episodeNumber = n;
            e.streamUrl = QStringLiteral("http://panel.example/series/u/p/%1.mkv").arg(e.id);
            // The same length as in the seeded progress records, so 400 seconds is 0.4 of an
            // episode.
            e.durationSeconds = 1000;
            season.episodes.append(e);
        }
        seasons.append(season);
    }
    return seasons;
}

// The default state is a series with nine episodes, o2-5 stopped at 400 of 1000 seconds, and only
// the first episode watched. The test framework builds a new fixture for each test, so a test may
// overwrite any seed without affecting the next one.
class DetailEpisodeActionsTest : public ::testing::Test {
protected:
    DetailEpisodeActionsTest() {
        h.episodes.insert("show", AsyncValue<QList<EpisodeSeason>>::data(actionSeasons("o", {3, 6})));
        h.progress.insert("show", AsyncValue<ChannelProgress>::data(
                                      ChannelProgress({.progressSeconds = 400,
                                                       .durationSeconds = 1000,
                                                       .lastEpisodeId = QStringLiteral("o2-5"),
                                                       .lastSeason = 2,
                                                       .lastEpisode = 5})));
        // Watched episodes are keyed "season:episode", not by episode id, so "1:1" stands for
        // o1-1.
        h.watched.insert("show", AsyncValue<QSet<QString>>::data({"1:1"}));
        // An empty value that has loaded, which differs from loading: the page knows there is no
        // other copy to choose.
        h.copies = AsyncValue<ChannelQualityVariants>::data(ChannelQualityVariants{});
    }

    // Refreshes once before returning, so a test that wants different initial data must replace
    // the seeds before calling this.
    std::unique_ptr<DetailPlayController> seriesPage() {
        auto page = h.make(DetailPlayHarness::pageChannel("show", "series", "Show", 1399, 77), true);
        page->refresh();
        return page;
    }

    // Pages are locals of the test bodies, so they are destroyed before this harness is.
    DetailPlayHarness h;
};

// The season is decided by the first refresh that has a progress record, and from then on only
// chooseSeason() moves it here, even though the record keeps naming season 2.
TEST_F(DetailEpisodeActionsTest, TheListOpensOnceOnTheSeasonUnderWayAndMarksItsEpisodes) {
    // Replaces the fixture's record, so the first refresh has the episode list but not yet the
    // episode under way.
    h.progress.insert("show", AsyncValue<ChannelProgress>::loading());
    auto page = seriesPage();
    // Index 0 is only a placeholder here. Had it counted as the decision, the refresh after the
    // record arrives would not move the page to season 2.
    EXPECT_EQ(page->seasonIndex(), 0) << "undecided while the record loads";
    h.progress.insert(
        "show", AsyncValue<ChannelProgress>::data(ChannelProgress({.progressSeconds = 400,
                                                                   .durationSeconds = 1000,
                                                                   .lastEpisodeId = QStringLiteral("o2-5"),
                                                                   .lastSeason = 2,
                                                                   .lastEpisode = 5})));
    page->refresh();
    EXPECT_EQ(page->episodesState(), QStringLiteral("ready"));
    EXPECT_EQ(page->seasonNumber(), 2);
    EXPECT_EQ(page->seasonNumbers(), (QVariantList{1, 2}));
    EXPECT_EQ(page->episodeCountText(), QStringLiteral("6 episodes"));
    // A zero-based index within the shown season: episode 5 is row 4.
    EXPECT_EQ(page->targetEpisodeIndex(), 4);
    const QVariantList rows = page->episodes();
    ASSERT_EQ(rows.size(), 6);
    const QVariantMap fifth = rows[4].toMap();
    EXPECT_EQ(fifth.value("tag").toString(), QStringLiteral("S02 \u00B7 E05"));
    EXPECT_TRUE(fifth.value("inProgress").toBool());
    EXPECT_DOUBLE_EQ(fifth.value("progress").toDouble(), 0.4);
    // The built episodes carry no picture of their own, so the row shows the backdrop of the
    // title.
    EXPECT_EQ(fifth.value("thumbnail").toString(), QStringLiteral("http://img.example/backdrop.jpg"));

    // A later record does not move the season; a season the copy lacks does nothing.
    page->chooseSeason(1);
    EXPECT_EQ(page->seasonNumber(), 1);
    EXPECT_EQ(page->episodeCountText(), QStringLiteral("3 episodes"));
    page->refresh();
    EXPECT_EQ(page->seasonNumber(), 1);
    page->chooseSeason(7);
    EXPECT_EQ(page->seasonNumber(), 1);

    // The new list has no season 2, but the chosen season 1 still exists and stays selected. Its
    // single episode also checks the singular wording.
    h.episodes.insert("show", AsyncValue<QList<EpisodeSeason>>::data(actionSeasons("o", {1})));
    page->refresh();
    EXPECT_EQ(page->episodeCountText(), QStringLiteral("1 episode"));
}

TEST_F(DetailEpisodeActionsTest, AFailedListSaysWhyAndItsRetryReloadsTheActiveCopy) {
    h.episodes.insert(
        "show", AsyncValue<QList<EpisodeSeason>>::error(std::make_exception_ptr(std::runtime_error("x")),
                                                        "The panel did not answer."));
    auto page = seriesPage();
    EXPECT_EQ(page->episodesState(), QStringLiteral("error"));
    EXPECT_EQ(page->episodesErrorText(), QStringLiteral("Failed to load: The panel did not answer."));
    // The button does not mirror the error: with no episode list it has nothing to play and stays
    // in its loading state.
    EXPECT_EQ(page->seriesButtonState(), QStringLiteral("loading"));
    page->retryEpisodes();
    // The harness only records which channel was invalidated. The state changes below come from
    // new seeds, not from this retry.
    EXPECT_EQ(h.invalidated, QStringList{"show"});

    h.episodes.insert("show", AsyncValue<QList<EpisodeSeason>>::loading());
    page->refresh();
    EXPECT_EQ(page->episodesState(), QStringLiteral("loading"));
    // A loaded list without seasons is "empty", a state distinct from both loading and error.
    h.episodes.insert("show", AsyncValue<QList<EpisodeSeason>>::data({}));
    page->refresh();
    EXPECT_EQ(page->episodesState(), QStringLiteral("empty"));
    EXPECT_TRUE(page->episodes().isEmpty());
}

// A season choice belongs to the copy it was made on. The user picks season 1 on the page's own
// copy, and switching must drop that choice.
TEST_F(DetailEpisodeActionsTest, AnotherCopyDecidesItsSeasonAnew) {
    h.copies = AsyncValue<ChannelQualityVariants>::data(
        ChannelQualityVariants{{QualityVariant{.channelId = QStringLiteral("copy"),
                                               .quality = QStringLiteral("SD"),
                                               .name = QStringLiteral("Show"),
                                               .sourceId = QStringLiteral("src-b")}},
                               {},
                               {}});
    // Three seasons make the outcome telling: season 2 is neither the earlier choice, nor the
    // first season, nor the last.
    h.episodes.insert("copy", AsyncValue<QList<EpisodeSeason>>::data(actionSeasons("c", {2, 6, 1})));
    auto page = seriesPage();
    page->chooseSeason(1);
    // There is no refresh() before the check, so chooseQuality() itself has to settle the season
    // of the new copy.
    page->chooseQuality(QStringLiteral("copy"));
    EXPECT_EQ(page->seasonNumber(), 2) << "the copy's season of the episode under way";
}

TEST_F(DetailEpisodeActionsTest,
       PlayingAnEpisodeChainsTheCopyUnderThePageChannelAndResumesOnlyTheOneUnderWay) {
    auto page = seriesPage();
    page->playEpisode(QStringLiteral("o2-5"));
    page->playEpisode(QStringLiteral("o2-6"));
    // An id that is in no season is ignored, which is why three calls leave only two pushes.
    page->playEpisode(QStringLiteral("nothing"));
    ASSERT_EQ(h.pushes.size(), 2);
    EXPECT_EQ(h.pushes[0].first, QStringLiteral("/player"));
    // The record's lastEpisodeId is o2-5, so that launch carries its 400 seconds. The launch of
    // o2-6 leaves the key out altogether instead of sending 0.
    EXPECT_EQ(h.pushes[0].second.value("resumeSeconds").toLongLong(), 400);
    EXPECT_EQ(h.pushes[0].second.value("channelId").toString(), QStringLiteral("show"));
    // Counts the episodes of all seasons, 3 + 6, not just those of the season being played.
    EXPECT_EQ(h.pushes[0].second.value("seriesTotalEpisodeCount").toLongLong(), 9);
    EXPECT_FALSE(h.pushes[1].second.contains("resumeSeconds"));
    EXPECT_EQ(linkedEpisodeMap(h.pushes[1].second.value("previousEpisode"))->value("episodeId").toString(),
              QStringLiteral("o2-5"));

    auto seasons = actionSeasons("o", {3, 6});
    // Both indexes are zero-based, so this clears the address of o2-6. The edit is made on a local
    // list, which has to be seeded again and refreshed before the page sees it.
    seasons[1].episodes[5].streamUrl.clear();
    h.episodes.insert("show", AsyncValue<QList<EpisodeSeason>>::data(seasons));
    page->refresh();
    page->playEpisode(QStringLiteral("o2-6"));
    EXPECT_EQ(h.pushes.size(), 2) << "no address, no play";
    EXPECT_FALSE(page->episodeActions(QStringLiteral("o2-6")).value("downloadOffered").toBool());
}

// Marking an episode asks a question only when an earlier one is unwatched. The question holds the
// write back until answerMarkPrevious(): 1 marks the earlier ones too, 0 marks just this one, and
// -1 drops the request.
TEST_F(DetailEpisodeActionsTest, MarkingALaterEpisodeAsksAboutTheEarlierOnes) {
    auto page = seriesPage();
    // The spy must be connected before the first toggle, or the check that no question was asked
    // would prove nothing.
    QSignalSpy asked(page.get(), &DetailPlayController::markPreviousAsked);

    page->toggleEpisodeWatched(QStringLiteral("o1-1"));
    page->toggleEpisodeWatched(QStringLiteral("o1-2"));  // 1:1 is watched: nothing earlier
    h.settle();
    // A recorded write reads "episode:id:season:number".
    EXPECT_EQ(h.writes, (QStringList{"episode:o1-1:1:1", "episode:o1-2:1:2"}));
    EXPECT_EQ(asked.size(), 0);

    // The recorded writes do not change the seeded watched set, so o1-2 still counts as unwatched
    // and season 1 has gaps before S02E02.
    page->toggleEpisodeWatched(QStringLiteral("o2-2"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0].toString(), QStringLiteral("Mark previous episodes as watched?"));
    EXPECT_EQ(asked[0][1].toString(),
              QStringLiteral("Do you also want to mark all episodes before S02E02 as watched?"));
    page->answerMarkPrevious(1);
    h.settle();
    ASSERT_EQ(h.batches.size(), 1);
    QStringList ids;
    for (const auto& entry : h.batches[0])
        ids.append(entry.toObject().value("episode_id").toString());
    // The batch holds the unwatched earlier episodes in playing order, across the season border,
    // and ends with the marked one. o1-1 is left out because "1:1" is already watched.
    EXPECT_EQ(ids, (QStringList{"o1-2", "o1-3", "o2-1", "o2-2"}));

    page->toggleEpisodeWatched(QStringLiteral("o2-2"));
    page->answerMarkPrevious(0);
    page->toggleEpisodeWatched(QStringLiteral("o2-3"));
    page->answerMarkPrevious(-1);
    // The -1 used up the pending request, so a late 1 must not send a second batch.
    page->answerMarkPrevious(1);  // nothing is pending any more
    h.settle();
    EXPECT_EQ(h.writes.last(), QStringLiteral("episode:o2-2:2:2"));
    // Two direct toggles plus the o2-2 released by answer 0. Neither the batch nor the dropped
    // o2-3 adds an entry.
    EXPECT_EQ(h.writes.size(), 3);
    EXPECT_EQ(h.batches.size(), 1);
}

// markWatched() works as a toggle on the whole title: it sends what is missing while something is
// unwatched, and deletes the history once everything is watched.
TEST_F(DetailEpisodeActionsTest, MarkWatchedSendsOnlyTheMissingEpisodesAndReportsWithoutOptimism) {
    // Eight of the nine keys, so exactly one episode is left to send.
    QSet<QString> allButOne;
    for (const auto& s : actionSeasons("o", {3, 6}))
        for (const auto& e : s.episodes)
            if (e.id != QStringLiteral("o2-4"))
                allButOne.insert(QStringLiteral("%1:%2").arg(e.seasonNumber).arg(e.episodeNumber));
    h.watched.insert("show", AsyncValue<QSet<QString>>::data(allButOne));
    auto page = seriesPage();
    EXPECT_FALSE(page->titleWatched());
    test::waitFor(page->markWatched());
    ASSERT_EQ(h.batches.size(), 1);
    ASSERT_EQ(h.batches[0].size(), 1);
    EXPECT_EQ(h.batches[0][0].toObject(),
              (QJsonObject{{"episode_id", "o2-4"}, {"season", 2}, {"episode_num", 4}}));
    ASSERT_EQ(h.snacks.size(), 1);
    EXPECT_EQ(h.snacks[0].text, QStringLiteral("Marked as watched"));
    // The success notice has its own duration, while the failure notice below keeps the default of
    // SnackBarMessage.
    EXPECT_EQ(h.snacks[0].duration, std::chrono::milliseconds(2000));
    EXPECT_FALSE(page->titleWatched()) << "no change before the holders reload";

    // With the ninth key present the title counts as watched, so the next press takes the delete
    // path.
    allButOne.insert(QStringLiteral("2:4"));
    h.watched.insert("show", AsyncValue<QSet<QString>>::data(allButOne));
    page->refresh();
    EXPECT_TRUE(page->titleWatched());
    // The harness still records an attempt that fails, so "delete:show" appears in the writes
    // although the notice reports failure.
    h.writesFail = true;
    test::waitFor(page->markWatched());
    EXPECT_EQ(h.writes.last(), QStringLiteral("delete:show"));
    EXPECT_EQ(h.snacks.last().text, QStringLiteral("Failed to mark as unwatched"));
    EXPECT_EQ(h.snacks.last().duration, SnackBarMessage{}.duration);

    // Still loading the first time: the press fails.
    h.writesFail = false;
    h.watched.insert("show", AsyncValue<QSet<QString>>::loading());
    h.progress.insert("show", AsyncValue<ChannelProgress>::loading());
    page->refresh();
    test::waitFor(page->markWatched());
    EXPECT_EQ(h.snacks.last().text, QStringLiteral("Failed to mark as watched"));
    // The count is unchanged: without a known watched set, no batch is sent.
    EXPECT_EQ(h.batches.size(), 1);

    // A page gone shows nothing.
    h.shown = false;
    test::waitFor(page->markWatched());
    // One success and two failures so far. The press made after the page is gone adds no fourth
    // notice.
    EXPECT_EQ(h.snacks.size(), 3);
}

// A film has no episodes, so its watched state comes from the share of its length played: 90 of
// 100 seconds counts as watched and 89 does not.
TEST_F(DetailEpisodeActionsTest, AFilmIsMarkedThroughItsRecord) {
    h.progress.insert("film", AsyncValue<ChannelProgress>::data(
                                  ChannelProgress({.progressSeconds = 90, .durationSeconds = 100})));
    auto page = h.make(DetailPlayHarness::pageChannel("film", "movie", "Film"), true);
    page->refresh();
    EXPECT_TRUE(page->titleWatched());
    test::waitFor(page->markWatched());
    EXPECT_EQ(h.writes, (QStringList{"delete:film"}));
    EXPECT_EQ(h.snacks.last().text, QStringLiteral("Marked as unwatched"));

    h.progress.insert("film", AsyncValue<ChannelProgress>::data(
                                  ChannelProgress({.progressSeconds = 89, .durationSeconds = 100})));
    page->refresh();
    test::waitFor(page->markWatched());
    // An unwatched film is marked by a single toggle of its id, where a series sends a batch of
    // episodes.
    EXPECT_EQ(h.writes.last(), QStringLiteral("toggle:film"));
    EXPECT_EQ(h.snacks.last().text, QStringLiteral("Marked as watched"));
}

TEST_F(DetailEpisodeActionsTest, DownloadsAreOfferedOnlyWithAManagerAndFollowItsItems) {
    const Channel film = DetailPlayHarness::pageChannel("film", "movie", "Film");
    auto without = h.make(film, true);
    without->refresh();
    EXPECT_FALSE(without->downloadOffered());
    EXPECT_FALSE(seriesPage()->episodeActions(QStringLiteral("o1-1")).value("downloadOffered").toBool());

    // The pages that should offer downloads are built after this, so they are created with the
    // manager in place.
    h.downloads = std::make_shared<RecordingDownloads>();
    auto page = h.make(film, true);
    page->refresh();
    EXPECT_TRUE(page->downloadOffered());
    // A series has no download for the page as a whole, even with a manager. Its episodes are
    // offered one by one in their own sheets.
    EXPECT_FALSE(h.make(DetailPlayHarness::pageChannel("s", "series", "S"), true)->downloadOffered());
    EXPECT_EQ(page->downloadState(), QStringLiteral("none"));
    test::waitFor(page->startOrCancelDownload());
    ASSERT_EQ(h.downloads->started.size(), 1);
    EXPECT_EQ(h.downloads->started[0].channelId, QStringLiteral("film"));
    EXPECT_EQ(h.downloads->started[0].streamUrl, QStringLiteral("http://cdn.example/film"));
    EXPECT_EQ(h.downloads->started[0].type, QStringLiteral("movie"));
    // The download takes the display title of the page, not the catalogue name "Film" the channel
    // was made with.
    EXPECT_EQ(h.downloads->started[0].title, QStringLiteral("The Title"));

    // The last two numbers are total size and bytes received. A total of 0 must give progress 0,
    // not a division by zero; 250 of 1000 below gives 0.25.
    h.downloads->current = {DownloadItem{"film", DownloadStatus::downloading, 0, 500}};
    page->refresh();
    EXPECT_EQ(page->downloadState(), QStringLiteral("downloading"));
    EXPECT_EQ(page->downloadProgress(), 0) << "0 until the size is known";
    h.downloads->current = {DownloadItem{"film", DownloadStatus::downloading, 1000, 250}};
    page->refresh();
    EXPECT_DOUBLE_EQ(page->downloadProgress(), 0.25);
    // The same call starts or cancels depending on the state: a running download is cancelled, and
    // a completed one is left alone further down.
    test::waitFor(page->startOrCancelDownload());
    EXPECT_EQ(h.downloads->cancelled, (QStringList{"film"}));

    h.downloads->current = {DownloadItem{"film", DownloadStatus::completed, 1000, 1000}};
    page->refresh();
    EXPECT_EQ(page->downloadState(), QStringLiteral("downloaded"));
    test::waitFor(page->startOrCancelDownload());
    EXPECT_EQ(h.downloads->started.size(), 1);
    EXPECT_EQ(h.downloads->cancelled.size(), 1);

    // No address anywhere: the notice, nothing started.
    const Channel bare(QStringLiteral("bare"), QStringLiteral("src-a"), QStringLiteral("Bare"), QString(),
                       QStringLiteral("movie"), QDateTime::fromSecsSinceEpoch(0));
    auto noAddress = h.make(bare, true);
    noAddress->refresh();
    test::waitFor(noAddress->startOrCancelDownload());
    EXPECT_EQ(h.downloads->started.size(), 1);
    EXPECT_EQ(h.snacks.last().text, PlayLauncher::unavailableNotice().text);
    // The same page is pressed again without a refresh, so the address must be looked up on each
    // press and an earlier miss must not stick.
    h.resolvedAddress = QStringLiteral("http://panel.example/movie/u/p/9.mkv");
    test::waitFor(noAddress->startOrCancelDownload());
    ASSERT_EQ(h.downloads->started.size(), 2);
    EXPECT_EQ(h.downloads->started[1].streamUrl, *h.resolvedAddress);
}

// Episode downloads are keyed "source:episode id", so equal episode ids from two sources do not
// collide.
TEST_F(DetailEpisodeActionsTest, EpisodeDownloadsAreKeptUnderTheirSourceAndEpisode) {
    h.downloads = std::make_shared<RecordingDownloads>();
    auto page = seriesPage();
    const QVariantMap sheet = page->episodeActions(QStringLiteral("o2-3"));
    EXPECT_EQ(sheet.value("heading").toString(), QStringLiteral("E3 - Episode 3"));
    EXPECT_EQ(sheet.value("watchedLabel").toString(), QStringLiteral("Mark as watched"));
    EXPECT_TRUE(sheet.value("downloadOffered").toBool());
    EXPECT_EQ(page->episodeActions(QStringLiteral("o1-1")).value("watchedLabel").toString(),
              QStringLiteral("Mark as unwatched"));
    // The call gives the test nothing to wait on, so settle() lets the download start before it is
    // checked.
    page->downloadEpisode(QStringLiteral("o2-3"));
    h.settle();
    ASSERT_EQ(h.downloads->started.size(), 1);
    EXPECT_EQ(h.downloads->started[0].channelId, QStringLiteral("src-a:o2-3"));
    EXPECT_EQ(h.downloads->started[0].type, QStringLiteral("series"));
    EXPECT_EQ(h.downloads->started[0].posterUrl, QStringLiteral("http://img.example/backdrop.jpg"));
}

}  // namespace
}  // namespace tavix::test
