/*
 * Drives the detail page's series button end to end against DetailPlayHarness, checking its label
 * and state, the player launch it pushes, the notice it shows and the pointer it sends. The
 * fixture seeds the harness with a record at episode 4 of a copy that has three, so a press has to
 * look in other copies. Tests change harness values, build the page with seriesPage() or call
 * refresh() to have them taken up, then act. Launches, notices and pointers are read after
 * h.settle(), because that work finishes on later turns of the event loop.
 */
#include <gtest/gtest.h>

#include "core/playback/play_launcher.h"
#include "core/router/episode_chain.h"
#include "detail_play_harness.h"

namespace tavix::test {
namespace {

// Builds one season with episodes numbered from 1 to count. The prefix goes into the ids, so a
// launched id tells which copy it came from: ("fhd", 5) gives fhd-1 to fhd-5.
QList<EpisodeSeason> buttonSeasons(const QString& prefix, int count) {
    EpisodeSeason season;
    season.seasonNumber = 1;
    for (int n = 1; n <= count; ++n) {
        EpisodeDetail e;
        e.id = QStringLiteral("%1-%2").arg(prefix).arg(n);
        e.title = QStringLiteral("Episode %1").arg(n);
        e.seasonNumber = 1;
        e.episodeNumber = n;
        e.streamUrl = QStringLiteral("http://panel.example/series/u/p/%1.mkv").arg(e.id);
        season.episodes.append(e);
    }
    return {season};
}

QualityVariant seriesCopy(const QString& id, const QString& source, const QString& quality) {
    QualityVariant copy;
    copy.channelId = id;
    copy.sourceId = source;
    copy.quality = quality;
    copy.name = QStringLiteral("Show");
    copy.rawName = QStringLiteral("Show ") + quality;
    return copy;
}

class DetailSeriesButtonTest : public ::testing::Test {
protected:
    DetailSeriesButtonTest() {
        // The page's own copy has three episodes; the record stands in episode 4.
        h.episodes.insert("show", AsyncValue<QList<EpisodeSeason>>::data(buttonSeasons("own", 3)));
        // The id "gone" matches no episode built here, so the record can be placed only by season
        // 1, episode 4. Its 300 of 1200 seconds leave the episode unfinished, which gives the
        // "5min 00s" in the label.
        h.progress.insert("show", AsyncValue<ChannelProgress>::data(
                                      ChannelProgress({.progressSeconds = 300,
                                                       .durationSeconds = 1200,
                                                       .lastEpisodeId = QStringLiteral("gone"),
                                                       .lastSeason = 1,
                                                       .lastEpisode = 4,
                                                       .totalEpisodeCount = 3})));
        h.watched.insert("show", AsyncValue<QSet<QString>>::data({}));
        // SD stands before 1080p on purpose: a search that simply took the first copy in the list
        // would give sd-4 where fhd-4 is expected.
        h.copies = AsyncValue<ChannelQualityVariants>::data(ChannelQualityVariants{
            {seriesCopy("sd-copy", "src-c", "SD"), seriesCopy("fhd-copy", "src-b", "1080p")}, {}, {}});
    }

    // Harness values for the first state must be in place before this call, since it refreshes
    // once. The 1399 comes back in the preference key last_variant_series_1399. The page is a
    // local of the test and h a fixture member, so the page is destroyed first.
    std::unique_ptr<DetailPlayController> seriesPage() {
        auto page = h.make(DetailPlayHarness::pageChannel("show", "series", "Show", 1399, 77), true);
        page->refresh();
        return page;
    }

    DetailPlayHarness h;
};

// Both other copies hold episode 4, so the result depends on their ranking and not on which one
// has the episode.
TEST_F(DetailSeriesButtonTest, AMissingEpisodeIsFoundInTheBestOtherCopyAndSavedUnderThePageChannel) {
    h.copyEpisodes.insert("sd-copy", buttonSeasons("sd", 4));
    h.copyEpisodes.insert("fhd-copy", buttonSeasons("fhd", 5));
    auto page = seriesPage();
    // The button is ready although the page's own copy lacks episode 4: the label comes from the
    // record, and the search waits for the press.
    EXPECT_EQ(page->seriesButtonState(), QStringLiteral("ready"));
    EXPECT_EQ(page->seriesLabel(), QStringLiteral("S01E04 5min 00s"));
    EXPECT_TRUE(page->seriesEnabled());

    page->pressSeriesButton();
    h.settle();
    ASSERT_EQ(h.pushes.size(), 1);
    EXPECT_EQ(h.pushes[0].first, QStringLiteral("/player"));
    const QVariantMap map = h.pushes[0].second;
    EXPECT_EQ(map.value("episodeId").toString(), QStringLiteral("fhd-4")) << "the 1080p copy ranks first";
    EXPECT_EQ(map.value("channelId").toString(), QStringLiteral("show"));
    // Five is the episode count of the copy that was found, not the three of the page's own copy
    // or of the record.
    EXPECT_EQ(map.value("seriesTotalEpisodeCount").toLongLong(), 5);
    EXPECT_EQ(map.value("resumeSeconds").toLongLong(), 300);
    // The following episode comes from the same copy, but is also filed under the page's channel,
    // so progress stays with one title while copies change.
    const auto next = linkedEpisodeMap(map.value("nextEpisode"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->value("channelId").toString(), QStringLiteral("show"));
    EXPECT_EQ(next->value("episodeId").toString(), QStringLiteral("fhd-5"));
    // Finding the episode in fhd-copy does not make that copy the active one, so the page's own
    // channel is what gets remembered.
    EXPECT_EQ(h.preference("last_variant_series_1399"), QStringLiteral("show"))
        << "the active copy, before play";
}

TEST_F(DetailSeriesButtonTest, AnEpisodeNoCopyHoldsLaunchesNothingAndSaysSo) {
    h.copyEpisodes.insert("sd-copy", buttonSeasons("sd", 3));
    // fhd-copy's episodes fail to load: skipped.
    auto page = seriesPage();
    page->pressSeriesButton();
    h.settle();
    EXPECT_TRUE(h.pushes.isEmpty());
    ASSERT_EQ(h.snacks.size(), 1);
    EXPECT_EQ(h.snacks[0].text, PlayLauncher::unavailableNotice().text);
    EXPECT_EQ(h.snacks[0].duration, std::chrono::milliseconds(3000));

    // Now the list of copies itself fails to load. The press ends in a notice again, and since
    // h.snacks keeps the earlier one, the count goes from 1 to 2.
    h.copiesFail = true;
    page->pressSeriesButton();
    h.settle();
    EXPECT_TRUE(h.pushes.isEmpty());
    EXPECT_EQ(h.snacks.size(), 2);

    // A page closed meanwhile shows and pushes nothing.
    h.copiesFail = false;
    // With this copy episode 4 can be found, so a visible page would launch it. That leaves
    // h.shown as the reason why nothing is pushed.
    h.copyEpisodes.insert("fhd-copy", buttonSeasons("fhd", 5));
    h.shown = false;
    page->pressSeriesButton();
    h.settle();
    EXPECT_TRUE(h.pushes.isEmpty());
    EXPECT_EQ(h.snacks.size(), 2);
}

TEST_F(DetailSeriesButtonTest, ThePointerIsSentOncePerSignatureAndProfileAfterTheFrameAndAgainAfterAFailure) {
    // The first episode is finished (1200 of 1200 seconds) and marked watched as "1:1", so the
    // offer moves on to episode 2 and its label carries no time.
    h.progress.insert(
        "show", AsyncValue<ChannelProgress>::data(ChannelProgress({.progressSeconds = 1200,
                                                                   .durationSeconds = 1200,
                                                                   .lastEpisodeId = QStringLiteral("own-1"),
                                                                   .lastSeason = 1,
                                                                   .lastEpisode = 1,
                                                                   .totalEpisodeCount = 3})));
    h.watched.insert("show", AsyncValue<QSet<QString>>::data({"1:1"}));
    auto page = seriesPage();
    EXPECT_EQ(page->seriesLabel(), QStringLiteral("S01E02"));
    EXPECT_TRUE(h.pointers.isEmpty()) << "sent on the next turn of the event loop";
    h.settle();
    ASSERT_EQ(h.pointers.size(), 1);
    EXPECT_EQ(h.pointers[0].second.seriesChannelId, QStringLiteral("show"));
    EXPECT_EQ(h.pointers[0].second.episode, 2);

    // One refresh of the same page and one new page make the same offer. The count stays at 1, so
    // the memory of what was sent does not live in a single page object.
    page->refresh();
    auto again = seriesPage();
    h.settle();
    EXPECT_EQ(h.pointers.size(), 1) << "the same offer is not sent twice in a run";

    h.profileId = QStringLiteral("profile-2");
    page->refresh();
    h.settle();
    EXPECT_EQ(h.pointers.size(), 2) << "another profile's pointer is its own";

    // A new profile makes the send due again. The failing attempt is still counted in h.pointers
    // (3), and because it is not remembered as sent, the next refresh tries once more (4).
    h.profileId = QStringLiteral("profile-3");
    h.pointersFail = true;
    page->refresh();
    h.settle();
    EXPECT_EQ(h.pointers.size(), 3);
    page->refresh();
    h.settle();
    EXPECT_EQ(h.pointers.size(), 4) << "a failed send is forgotten";
}

TEST_F(DetailSeriesButtonTest, UnsettledHistoryTreatsTheRecordAsAbsentAndSendsNothing) {
    // Replaces the fixture's record with one still loading. The label falls back to S01E01 instead
    // of S01E04, and no pointer goes out that the real record might contradict.
    h.progress.insert("show", AsyncValue<ChannelProgress>::loading());
    auto page = seriesPage();
    EXPECT_EQ(page->seriesLabel(), QStringLiteral("S01E01"));
    h.settle();
    EXPECT_TRUE(h.pointers.isEmpty());

    // Episodes still loading and episodes loaded but empty are different states of the button. A
    // refresh is needed after each change of the harness for the page to see it.
    h.episodes.insert("show", AsyncValue<QList<EpisodeSeason>>::loading());
    page->refresh();
    EXPECT_EQ(page->seriesButtonState(), QStringLiteral("loading"));
    h.episodes.insert("show", AsyncValue<QList<EpisodeSeason>>::data({}));
    page->refresh();
    EXPECT_EQ(page->seriesButtonState(), QStringLiteral("empty"));
}

TEST_F(DetailSeriesButtonTest, ThePressPlaysTheChosenCopysEpisodesUnderThePageChannel) {
    h.copyEpisodes.insert("fhd-copy", buttonSeasons("fhd", 5));
    // The chosen copy needs a settled list here as well, since the button is worked out from the
    // active copy's episodes once chooseQuality() has run.
    h.episodes.insert("fhd-copy", AsyncValue<QList<EpisodeSeason>>::data(buttonSeasons("fhd", 5)));
    auto page = seriesPage();
    page->chooseQuality(QStringLiteral("fhd-copy"));
    EXPECT_EQ(page->activeChannelId(), QStringLiteral("fhd-copy"));
    EXPECT_EQ(page->seriesLabel(), QStringLiteral("S01E04 5min 00s"));
    page->pressSeriesButton();
    h.settle();
    ASSERT_EQ(h.pushes.size(), 1);
    EXPECT_EQ(h.pushes[0].second.value("episodeId").toString(), QStringLiteral("fhd-4"));
    EXPECT_EQ(h.pushes[0].second.value("channelId").toString(), QStringLiteral("show"));
    // Here the viewer picked the copy, so that copy is remembered, while the launch is still filed
    // under "show".
    EXPECT_EQ(h.preference("last_variant_series_1399"), QStringLiteral("fhd-copy"));
}

TEST_F(DetailSeriesButtonTest, WithAnotherCopyActiveThePagesOwnCopyIsSearchedToo) {
    // The chosen copy lacks episode 4; only the page's own copy has it.
    h.episodes.insert("show", AsyncValue<QList<EpisodeSeason>>::data(buttonSeasons("own", 4)));
    h.episodes.insert("sd-copy", AsyncValue<QList<EpisodeSeason>>::data(buttonSeasons("sd", 3)));
    h.copyEpisodes.insert("show", buttonSeasons("own", 4));
    h.copyEpisodes.insert("sd-copy", buttonSeasons("sd", 3));
    // The copy that ranks first also lacks episode 4, so the search has to pass over it and go on
    // to the page's own copy.
    h.copyEpisodes.insert("fhd-copy", buttonSeasons("fhd", 2));
    auto page = seriesPage();
    page->chooseQuality(QStringLiteral("sd-copy"));
    // Guards the setup: the active copy must lack the episode, or the press would launch without
    // any search and prove nothing about it.
    ASSERT_TRUE(page->seriesChoice()->lookupPending);
    page->pressSeriesButton();
    h.settle();
    ASSERT_EQ(h.pushes.size(), 1);
    EXPECT_EQ(h.pushes[0].second.value("episodeId").toString(), QStringLiteral("own-4"));
    EXPECT_EQ(h.pushes[0].second.value("channelId").toString(), QStringLiteral("show"));
}

}  // namespace
}  // namespace tavix::test
