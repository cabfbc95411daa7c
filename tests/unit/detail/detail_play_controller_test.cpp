/*
 * Exercises a DetailPlayController on film pages and checks which copy it launches, which label
 * the play button gets and what lands in the preferences. A test first puts copies and progress
 * into the harness, then builds a page with make and calls refresh, so the controller starts from
 * those states. Work that runs as a task or on a later turn of the loop shows up only after
 * settle, which is why the recorded launches and stored keys are checked behind it. The stored
 * keys end in movie_603, the type and TMDB id of the page channel.
 */
#include <gtest/gtest.h>

#include "detail_play_harness.h"
#include "wait_for.h"

namespace tavix::test {
namespace {

QualityVariant controllerCopy(const QString& id, const QString& name, const QString& quality = QString(),
                              std::optional<QString> tag = {}) {
    QualityVariant copy;
    copy.channelId = id;
    copy.name = name;
    copy.rawName = name;
    copy.quality = quality;
    copy.languageTag = std::move(tag);
    copy.sourceId = QStringLiteral("src-b");
    copy.streamUrl = QStringLiteral("http://cdn.example/") + id;
    return copy;
}

// The length is fixed at 6000 seconds, so tests vary only the position.
ChannelProgress filmProgress(qint64 seconds) {
    return ChannelProgress({.progressSeconds = seconds, .durationSeconds = 6000});
}

class DetailPlayControllerTest : public ::testing::Test {
protected:
    // Replaces the state that the harness hands out through a callback, so a controller built
    // earlier can see the new copies too.
    void giveCopies(QList<QualityVariant> variants) {
        h.copies =
            AsyncValue<ChannelQualityVariants>::data(ChannelQualityVariants{std::move(variants), {}, {}});
    }
    DetailPlayHarness h;
};

TEST_F(DetailPlayControllerTest, PlayingResumesAboveTenSecondsAndRemembersTheChosenCopyBeforeTheSwap) {
    const Channel film = DetailPlayHarness::pageChannel("own", "movie", "The Film 2160p HDR");
    giveCopies({controllerCopy("x264", "The Film 1080p x264"), controllerCopy("hd", "The Film 720p")});
    // Eleven is the first whole second above the resume limit; the next test pins ten as still too
    // little.
    h.progress.insert("own", AsyncValue<ChannelProgress>::data(filmProgress(11)));
    auto page = h.make(film, /*fromQuality=*/true);
    page->refresh();
    EXPECT_TRUE(page->resumeOffered());
    EXPECT_EQ(page->playLabel(), QStringLiteral("11s"));

    page->play();
    h.settle();
    ASSERT_EQ(h.launches.size(), 1);
    EXPECT_EQ(h.launches[0].first, QStringLiteral("own")) << "the launcher gets the page channel";
    // The swap is visible only in this map: the page is a 2160p HDR copy, yet the map names x264,
    // while the channel beside it stays own.
    const QVariantMap map = h.launches[0].second;
    EXPECT_EQ(map.value("channelId").toString(), QStringLiteral("x264"));
    EXPECT_EQ(map.value("streamUrl").toString(), QStringLiteral("http://cdn.example/x264"));
    EXPECT_EQ(map.value("resumeSeconds").toLongLong(), 11);
    EXPECT_EQ(map.value("title").toString(), QStringLiteral("The Title"));
    // The remembered copy is the page's own, not the x264 one that was played. The page channel
    // has no quality set, so the label 4K HDR comes from its name, 2160p HDR.
    EXPECT_EQ(h.preference("last_variant_movie_603"), QStringLiteral("own"));
    EXPECT_EQ(h.preference("last_quality_movie_603"), QStringLiteral("4K HDR"));

    // In the TV layout the same page plays its own copy, so the second launch has no swap.
    page->setTvLayout(true);
    page->play();
    h.settle();
    ASSERT_EQ(h.launches.size(), 2);
    EXPECT_EQ(h.launches[1].second.value("channelId").toString(), QStringLiteral("own"));
}

TEST_F(DetailPlayControllerTest, TenSecondsOrAFailedLookupOfferPlay) {
    const Channel film = DetailPlayHarness::pageChannel("own", "movie", "The Film");
    h.progress.insert("own", AsyncValue<ChannelProgress>::data(filmProgress(10)));
    auto page = h.make(film, true);
    page->refresh();
    EXPECT_FALSE(page->resumeOffered());
    EXPECT_EQ(page->playLabel(), QStringLiteral("Play"));
    page->play();
    h.settle();
    ASSERT_EQ(h.launches.size(), 1);
    // Without a resume the key is left out of the map altogether; it is not sent as 0.
    EXPECT_FALSE(h.launches[0].second.contains("resumeSeconds"));

    // 500 seconds would be enough to resume, so the Play label here can come only from the error
    // state.
    h.progress.insert("own", AsyncValue<ChannelProgress>::data(filmProgress(500))
                                 .toError(std::make_exception_ptr(std::runtime_error("x")), "x"));
    page->refresh();
    EXPECT_EQ(page->playLabel(), QStringLiteral("Play"));
}

TEST_F(DetailPlayControllerTest, APickInTheVersionBoxBecomesActiveIsStoredAndPlaysWithoutSwap) {
    const Channel film = DetailPlayHarness::pageChannel("own", "movie", "The Film 1080p");
    giveCopies({controllerCopy("uhd", "The Film 2160p HDR", "4K HDR", "VOSTFR"),
                controllerCopy("hd", "The Film 720p")});
    h.progress.insert("uhd", AsyncValue<ChannelProgress>::data(filmProgress(3725)));
    auto page = h.make(film, true);
    page->refresh();
    // Two other copies plus the page's own make three entries. A null selected value stands for
    // the page's own copy.
    ASSERT_EQ(page->qualityItems().size(), 3);
    EXPECT_TRUE(page->selectedQualityValue().isNull());

    page->chooseQuality(QStringLiteral("uhd"));
    h.settle();
    EXPECT_EQ(page->activeChannelId(), QStringLiteral("uhd"));
    EXPECT_EQ(page->selectedQualityValue().toString(), QStringLiteral("uhd"));
    EXPECT_EQ(h.preference("last_variant_movie_603"), QStringLiteral("uhd"));
    // The stored label joins quality and language tag with a middle dot.
    EXPECT_EQ(h.preference("last_quality_movie_603"), QStringLiteral("4K HDR \u00B7 VOSTFR"));
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the label drops the seconds and pads the
    // minutes.
    EXPECT_EQ(page->playLabel(), QStringLiteral("1h 02min")) << "the chosen copy's own progress";

    page->play();
    h.settle();
    ASSERT_EQ(h.launches.size(), 1);
    EXPECT_EQ(h.launches[0].second.value("channelId").toString(), QStringLiteral("uhd"));

    // A null pick returns to the page's own copy and is stored like any other pick, replacing uhd
    // and its label.
    page->chooseQuality(QVariant());
    h.settle();
    EXPECT_EQ(page->activeChannelId(), QStringLiteral("own"));
    EXPECT_EQ(h.preference("last_variant_movie_603"), QStringLiteral("own"));
    EXPECT_EQ(h.preference("last_quality_movie_603"), QStringLiteral("1080p"));

    // An id that is not among the copies leaves the active copy as it was.
    page->chooseQuality(QStringLiteral("no-such-copy"));
    EXPECT_EQ(page->activeChannelId(), QStringLiteral("own"));
}

TEST_F(DetailPlayControllerTest, ATitleWithoutTmdbIdRemembersNothingAndAHiddenPageIgnoresPicks) {
    // The preference keys contain the TMDB id, so without one neither the pick nor the launch may
    // write a key.
    const Channel film = DetailPlayHarness::pageChannel("own", "movie", "Home video", std::nullopt);
    giveCopies({controllerCopy("hd", "Home video 720p")});
    auto page = h.make(film, true);
    page->refresh();
    page->chooseQuality(QStringLiteral("hd"));
    page->play();
    h.settle();
    EXPECT_EQ(h.launches.size(), 1);
    EXPECT_TRUE(h.preferences->keys().isEmpty());

    // The controller asks for this flag through a callback, so changing it affects the page
    // already built. The pick back to the own copy is then dropped and hd stays active.
    h.shown = false;
    page->chooseQuality(QVariant());
    EXPECT_EQ(page->activeChannelId(), QStringLiteral("hd"));
}

TEST_F(DetailPlayControllerTest, TheAutomaticChoiceRunsOnceUnstoredAndNeverFromAQualityLink) {
    const Channel film = DetailPlayHarness::pageChannel("own", "movie", "The Film", 603);
    // pageChannel leaves the quality unset, so the channel is rebuilt with 1080p in its details.
    const Channel withQuality =
        Channel(film.id(), film.sourceId(), film.name(), film.streamUrl(), film.type(), film.createdAt(), [] {
            Channel::Details d;
            d.tmdbId = 603;
            d.quality = QStringLiteral("1080p");
            return d;
        }());
    giveCopies(
        {controllerCopy("uhd", "The Film 4K HDR", "4K HDR"), controllerCopy("sd", "The Film SD", "SD")});
    // The save must be finished before the keys are listed, or its own key would look like one
    // written by the automatic choice.
    test::waitFor(h.tokens->savePreferredQuality(QStringLiteral("4K")));
    const QStringList keysBefore = h.preferences->keys();

    auto fromLink = h.make(withQuality, /*fromQuality=*/true);
    fromLink->refresh();
    h.settle();
    EXPECT_EQ(fromLink->activeChannelId(), QStringLiteral("own"));

    auto page = h.make(withQuality);
    page->refresh();
    EXPECT_EQ(page->activeChannelId(), QStringLiteral("own")) << "chosen after the frame, not during it";
    h.settle();
    EXPECT_EQ(page->activeChannelId(), QStringLiteral("uhd")) << "the best of the preferred family";
    EXPECT_EQ(h.preferences->keys(), keysBefore) << "the automatic choice stores nothing";

    // Once per page: a later pick stands.
    page->chooseQuality(QVariant());
    page->refresh();
    h.settle();
    EXPECT_EQ(page->activeChannelId(), QStringLiteral("own"));

    // A stored copy wins on the next visit; a hidden page chooses nothing.
    auto next = h.make(withQuality);
    next->refresh();
    h.settle();
    EXPECT_EQ(next->activeChannelId(), QStringLiteral("own"));
    test::waitFor(
        h.tokens->saveLastWatchedVariantForTmdb(603, QStringLiteral("movie"), QStringLiteral("sd")));
    auto hidden = h.make(withQuality);
    hidden->refresh();
    // Hidden after refresh but before settle, so the choice is still waiting for the next turn
    // when the page goes away.
    h.shown = false;
    h.settle();
    EXPECT_EQ(hidden->activeChannelId(), QStringLiteral("own"));
    h.shown = true;
    // The same stored copy on a visible page does take effect, and sd beats the preferred 4K that
    // would lead to uhd.
    auto stored = h.make(withQuality);
    stored->refresh();
    h.settle();
    EXPECT_EQ(stored->activeChannelId(), QStringLiteral("sd"));
}

}  // namespace
}  // namespace tavix::test
