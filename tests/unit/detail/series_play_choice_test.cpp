/*
 * Checks what a series page's play button offers and what follows from that offer.
 * chooseSeriesEpisode combines the seasons, the watched keys and the progress record into a
 * choice; seriesLaunchMap turns the choice into the player's input, and resumePointerDue decides
 * whether the stored position must be updated. Other tests cover the links between episodes, the
 * order in which other copies are searched, and the memory of pointers already claimed. The
 * builders produce predictable ids, so a record can point at an episode by literal id, season and
 * number.
 */
#include <gtest/gtest.h>

#include "core/detail/series_play_choice.h"
#include "core/router/player_launch.h"

namespace tavix {
namespace {

// Ids are built as prefix, season, dash, number, so season 2, episode 5 is "e2-5"; the records in
// the tests rely on that form. The duration of 1200 seconds puts the 90 % limit at 1080.
EpisodeDetail seriesEpisode(qint64 season, qint64 number, const QString& prefix = QStringLiteral("e")) {
    EpisodeDetail e;
    e.id = QStringLiteral("%1%2-%3").arg(prefix).arg(season).arg(number);
    e.title = QStringLiteral("Episode %1.%2").arg(season).arg(number);
    e.seasonNumber = season;
    e.episodeNumber = number;
    e.streamUrl = QStringLiteral("http://panel.example/series/user/pass/%1.mkv").arg(e.id);
    e.durationSeconds = 1200;
    return e;
}

// Seasons of `counts[i]` episodes each, numbered from season 1.
QList<EpisodeSeason> seriesSeasons(const QList<int>& counts, const QString& prefix = QStringLiteral("e")) {
    QList<EpisodeSeason> seasons;
    for (int s = 0; s < counts.size(); ++s) {
        EpisodeSeason season;
        season.seasonNumber = s + 1;
        for (int n = 1; n <= counts[s]; ++n)
            season.episodes.append(seriesEpisode(s + 1, n, prefix));
        seasons.append(season);
    }
    return seasons;
}

// Watched keys have the form season:episode, so 2 becomes "1:2". Other seasons need their keys
// written out, as "2:5" is further down.
QSet<QString> keysOf(std::initializer_list<int> episodesOfSeasonOne) {
    QSet<QString> keys;
    for (int n : episodesOfSeasonOne)
        keys.insert(QStringLiteral("1:%1").arg(n));
    return keys;
}

// The optional lets a record be passed wherever none may exist. Callers use designated
// initialisers, which C++ accepts only in the order in which Fields declares its members.
std::optional<ChannelProgress> seriesRecord(ChannelProgress::Fields fields) {
    return ChannelProgress(std::move(fields));
}

TEST(SeriesPlayChoiceTest, TheFirstUnwatchedFollowsTheLastWatchedAndWrapsRound) {
    const auto five = seriesSeasons({5});
    struct Case {
        QSet<QString> watched;
        std::optional<qint64> expected;
    };
    // The search starts after the last watched episode, not at the first gap: with 2 and 4 watched
    // the answer is 5, not 1 or 3. With 2, 4 and 5 watched nothing follows, so it wraps round to
    // 1. With 1, 2 and 5 it wraps too, skips 1 and 2 and stops at 3. With everything watched there
    // is no result.
    const std::vector<Case> cases{{keysOf({}), 1},
                                  {keysOf({2, 4}), 5},
                                  {keysOf({2, 4, 5}), 1},
                                  {keysOf({1, 2, 5}), 3},
                                  {keysOf({1, 2, 3, 4, 5}), std::nullopt}};
    for (const Case& c : cases) {
        const auto found = findFirstUnwatched(five, c.watched, std::nullopt);
        EXPECT_EQ(found ? std::optional<qint64>(found->episodeNumber) : std::nullopt, c.expected)
            << QStringList(c.watched.values()).join(',').toStdString();
    }
    // An episode played to 90 % counts as watched even before its mark.
    const auto finished = seriesRecord(
        {.progressSeconds = 1080, .durationSeconds = 1200, .lastEpisodeId = QStringLiteral("e1-3")});
    // 1080 of 1200 is exactly 0.9, so episode 3 counts as watched and 4 follows. At 1079 nothing
    // counts as watched, and the search gives episode 1.
    EXPECT_EQ(findFirstUnwatched(five, keysOf({}), finished)->episodeNumber, 4);
    const auto almost = seriesRecord(
        {.progressSeconds = 1079, .durationSeconds = 1200, .lastEpisodeId = QStringLiteral("e1-3")});
    EXPECT_EQ(findFirstUnwatched(five, keysOf({}), almost)->episodeNumber, 1);
}

TEST(SeriesPlayChoiceTest, TheButtonResumesOnlyAStartedUnfinishedUnwatchedEpisode) {
    const auto seasons = seriesSeasons({3, 6});
    // The record sits on season 2, episode 5 of 6, so there is always a next episode to offer when
    // this one turns out to be finished or watched.
    const auto underWay = [](qint64 seconds, qint64 duration = 1200) {
        return seriesRecord({.progressSeconds = seconds,
                             .durationSeconds = duration,
                             .lastEpisodeId = QStringLiteral("e2-5"),
                             .lastSeason = 2,
                             .lastEpisode = 5});
    };
    struct Case {
        const char* what;
        std::optional<ChannelProgress> record;
        QSet<QString> watched;
        QString label;
        bool resuming;
    };
    // Resuming needs more than 10 seconds and less than 0.9 of the duration. At 10 seconds nothing
    // counts as watched, so the offer is S01E01; at 1080 episode 5 counts as watched, so it is
    // S02E06. The label splits the position: 725 is 12 times 60 plus 5, and 1079 is 17 times 60
    // plus 59. Season and number without an episode id are not enough to resume.
    const std::vector<Case> cases{
        {"no record", std::nullopt, {}, QStringLiteral("S01E01"), false},
        {"10 s: first unwatched", underWay(10), {}, QStringLiteral("S01E01"), false},
        {"11 s resumes", underWay(11), {}, QStringLiteral("S02E05 11s"), true},
        {"725 s", underWay(725), {}, QStringLiteral("S02E05 12min 05s"), true},
        {"exactly 0.9 is finished", underWay(1080), {}, QStringLiteral("S02E06"), false},
        {"just under 0.9 resumes", underWay(1079), {}, QStringLiteral("S02E05 17min 59s"), true},
        {"its episode watched", underWay(600), {"2:5"}, QStringLiteral("S02E06"), false},
        {"no episode id",
         seriesRecord({.progressSeconds = 600, .durationSeconds = 1200, .lastSeason = 2, .lastEpisode = 5}),
         {},
         QStringLiteral("S01E01"),
         false},
    };
    for (const Case& c : cases) {
        const auto choice = chooseSeriesEpisode(seasons, c.watched, c.record);
        ASSERT_TRUE(choice) << c.what;
        EXPECT_EQ(choice->label(), c.label) << c.what;
        EXPECT_EQ(choice->resuming, c.resuming) << c.what;
        EXPECT_FALSE(choice->lookupPending) << c.what;
        EXPECT_TRUE(choice->enabled()) << c.what;
    }
    // Without any episodes there is no choice at all, which differs from a series watched to the
    // end.
    EXPECT_EQ(chooseSeriesEpisode({}, {}, std::nullopt), std::nullopt);

    QSet<QString> all;
    for (const auto& e : flatEpisodes(seasons))
        all.insert(QStringLiteral("%1:%2").arg(e.seasonNumber).arg(e.episodeNumber));
    const auto done = chooseSeriesEpisode(seasons, all, std::nullopt);
    // With everything watched the button starts over at the first episode, and allWatched tells
    // this apart from a series not yet begun.
    EXPECT_TRUE(done->allWatched);
    EXPECT_EQ(done->label(), QStringLiteral("S01E01"));
}

TEST(SeriesPlayChoiceTest, AnEpisodeMissingFromTheCopyIsLookedForElsewhereAndNeverPlayedAsTheFirst) {
    const auto seasons = seriesSeasons({3});
    // The copy ends at episode 3, and the id "x" matches none of its episodes, so the record's
    // season 1, episode 4 cannot be found here.
    const auto record = seriesRecord({.progressSeconds = 300,
                                      .durationSeconds = 1200,
                                      .lastEpisodeId = QStringLiteral("x"),
                                      .lastSeason = 1,
                                      .lastEpisode = 4});
    const auto choice = chooseSeriesEpisode(seasons, {}, record);
    ASSERT_TRUE(choice);
    // The label comes from the record, with 300 seconds shown as "5min 00s", and the button stays
    // enabled. The empty episode id marks that there is nothing to play yet.
    EXPECT_TRUE(choice->lookupPending);
    EXPECT_TRUE(choice->resuming);
    EXPECT_EQ(choice->label(), QStringLiteral("S01E04 5min 00s"));
    EXPECT_EQ(choice->episodeId, std::nullopt);
    EXPECT_TRUE(choice->enabled());
    // A pending lookup gives no launch map, so a caller cannot start a different episode by
    // mistake.
    EXPECT_EQ(seriesLaunchMap(seasons, *choice, QStringLiteral("page")), std::nullopt);
}

TEST(SeriesPlayChoiceTest, ChainsLinkEveryEpisodeBothWaysUnderOneChannelAndTotal) {
    const auto seasons = seriesSeasons({2, 3});
    const auto chain = episodeChainOf(seasons, QStringLiteral("page"));
    ASSERT_EQ(chain->size(), 5);
    const QVariantMap first = EpisodeChain::launchMap(chain, 0);
    EXPECT_FALSE(first.contains("previousEpisode"));
    QVariantMap map = first;
    QStringList walked;
    // The walk follows the next links until there is none. At each step the next map must lead
    // back to the current episode, and the total must be 5, counted over both seasons and not per
    // season. The change from e1-2 to e2-1 shows that links cross the season boundary.
    while (true) {
        walked.append(map.value("episodeId").toString());
        EXPECT_EQ(map.value("channelId").toString(), QStringLiteral("page"));
        EXPECT_EQ(map.value("seriesTotalEpisodeCount").toLongLong(), 5);
        EXPECT_EQ(map.value("expectedDurationSeconds").toLongLong(), 1200);
        const auto next = linkedEpisodeMap(map.value("nextEpisode"));
        if (!next)
            break;
        const auto back = linkedEpisodeMap(next->value("previousEpisode"));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->value("episodeId"), map.value("episodeId"));
        map = *next;
    }
    EXPECT_EQ(walked, (QStringList{"e1-1", "e1-2", "e2-1", "e2-2", "e2-3"}));

    // The player reads the linked next episode as a map.
    const auto launch = PlayerLaunch::fromExtra(EpisodeChain::launchMap(chain, 3));
    ASSERT_TRUE(launch && launch->nextEpisode);
    EXPECT_EQ(launch->nextEpisode->value("episodeId").toString(), QStringLiteral("e2-3"));
    EXPECT_EQ(launch->seriesTotalEpisodeCount, 5);
    EXPECT_FALSE(PlayerLaunch::fromExtra(EpisodeChain::launchMap(chain, 4))->nextEpisode);

    // An episode without a duration carries no expected duration.
    auto noDuration = seasons;
    // The edit affects only this copy of the seasons, because a Qt list detaches when it is
    // written to.
    noDuration[0].episodes[0].durationSeconds.reset();
    EXPECT_FALSE(
        EpisodeChain::launchMap(episodeChainOf(noDuration, "page"), 0).contains("expectedDurationSeconds"));
}

TEST(SeriesPlayChoiceTest, LaunchMapsResumeAboveFiveSecondsOnly) {
    const auto seasons = seriesSeasons({3});
    SeriesPlayChoice choice = *chooseSeriesEpisode(seasons, {}, std::nullopt);
    // Resuming is set by hand so that the position alone decides. This limit of 5 seconds is
    // separate from the 10 seconds chooseSeriesEpisode requires before it offers to resume.
    choice.resuming = true;
    for (const auto& [seconds, present] : std::vector<std::pair<qint64, bool>>{{5, false}, {6, true}}) {
        choice.resumeSeconds = seconds;
        const auto map = seriesLaunchMap(seasons, choice, QStringLiteral("page"));
        ASSERT_TRUE(map);
        EXPECT_EQ(map->contains("resumeSeconds"), present) << seconds;
        EXPECT_EQ(map->value("episodeId").toString(), QStringLiteral("e1-1"));
    }
}

TEST(SeriesPlayChoiceTest, OtherCopiesAreSearchedBestFirstWithinThePreferredFamily) {
    const auto copy = [](const char* id, const char* quality) {
        QualityVariant v;
        v.channelId = QString::fromLatin1(id);
        v.quality = QString::fromLatin1(quality);
        v.name = QStringLiteral("Show");
        return v;
    };
    // The input is deliberately out of order, and the two 1080p copies check that equal qualities
    // keep their input order.
    const QList<QualityVariant> copies{copy("sd", "SD"), copy("uhd", "4K"), copy("fhd-a", "1080p"),
                                       copy("fhd-b", "1080p")};
    const auto idsOf = [](const QList<QualityVariant>& list) {
        QStringList ids;
        for (const auto& v : list)
            ids.append(v.channelId);
        return ids;
    };
    EXPECT_EQ(idsOf(copiesForEpisodeLookup(copies, std::nullopt)),
              (QStringList{"uhd", "fhd-a", "fhd-b", "sd"}));
    // The preferred family moves to the front, and the other copies still follow, best first. A
    // preference changes the order but removes nothing.
    EXPECT_EQ(idsOf(copiesForEpisodeLookup(copies, QStringLiteral("1080p"))),
              (QStringList{"fhd-a", "fhd-b", "uhd", "sd"}));
}

TEST(SeriesPlayChoiceTest, ResumePointersFollowWhatTheButtonOffers) {
    const auto seasons = seriesSeasons({24});
    // The pointer is derived from the choice the button would show, so both rest on the same
    // record and watched keys. The choice is dereferenced unchecked, which needs a season list
    // that is not empty. 24 is the number of episodes this copy has.
    const auto offer = [&](const std::optional<ChannelProgress>& record, const QSet<QString>& watched) {
        const auto choice = chooseSeriesEpisode(seasons, watched, record);
        return resumePointerDue(*choice, record, watched, 24, QStringLiteral("page"));
    };
    // With no record, or only 10 seconds without a known episode, there is no position worth
    // moving.
    EXPECT_EQ(offer(std::nullopt, {}), std::nullopt);
    EXPECT_EQ(offer(seriesRecord({.progressSeconds = 10}), {}), std::nullopt);

    // Episode 4 finished: the pointer moves to 5 at 0.
    auto due = offer(seriesRecord({.progressSeconds = 1150,
                                   .durationSeconds = 1200,
                                   .lastEpisodeId = QStringLiteral("e1-4"),
                                   .lastSeason = 1,
                                   .lastEpisode = 4,
                                   .totalEpisodeCount = 24}),
                     keysOf({1, 2, 3, 4}));
    ASSERT_TRUE(due);
    // The signature joins season, episode, position in seconds and the copy's episode total.
    EXPECT_EQ(due->signature, QStringLiteral("1:5:0:24"));
    EXPECT_EQ(due->pointer.seriesChannelId, QStringLiteral("page"));
    EXPECT_EQ(due->pointer.episode, 5);
    EXPECT_EQ(due->pointer.progressSeconds, 0);
    // An episode that has not been started is sent with duration 0, although the copy knows its
    // 1200 seconds. The resuming case further down sends the real 1200.
    EXPECT_EQ(due->pointer.durationSeconds, 0);
    EXPECT_EQ(due->pointer.episodeId, QStringLiteral("e1-5"));
    EXPECT_EQ(due->pointer.episodeTitle, QStringLiteral("Episode 1.5"));
    EXPECT_FALSE(due->pointer.markComplete);

    // Resuming where the record says, with the total known: nothing to say.
    const auto resuming = seriesRecord({.progressSeconds = 300,
                                        .durationSeconds = 1200,
                                        .lastEpisodeId = QStringLiteral("e1-5"),
                                        .lastSeason = 1,
                                        .lastEpisode = 5,
                                        .totalEpisodeCount = 24});
    EXPECT_EQ(offer(resuming, {}), std::nullopt);
    // The backend knows fewer episodes than the copy has.
    due = offer(seriesRecord({.progressSeconds = 300,
                              .durationSeconds = 1200,
                              .lastEpisodeId = QStringLiteral("e1-5"),
                              .lastSeason = 1,
                              .lastEpisode = 5,
                              .totalEpisodeCount = 20}),
                {});
    ASSERT_TRUE(due);
    EXPECT_EQ(due->signature, QStringLiteral("1:5:300:24"));
    EXPECT_EQ(due->pointer.durationSeconds, 1200);

    QSet<QString> all;
    for (int n = 1; n <= 24; ++n)
        all.insert(QStringLiteral("1:%1").arg(n));
    // Every episode is watched, but the record has neither a total nor the manual mark, so
    // completion still has to be reported. The pointer names the last episode, and its signature
    // has a form of its own.
    due = offer(seriesRecord({.progressSeconds = 1200,
                              .durationSeconds = 1200,
                              .lastSeason = 1,
                              .lastEpisode = 24,
                              .watchedEpisodeCount = 24}),
                all);
    ASSERT_TRUE(due);
    EXPECT_EQ(due->signature, QStringLiteral("complete:24"));
    EXPECT_TRUE(due->pointer.markComplete);
    EXPECT_EQ(due->pointer.episode, 24);
    // Once the record holds the full total and the manual mark, nothing is due, so completion is
    // not reported again on each visit.
    EXPECT_EQ(offer(seriesRecord({.progressSeconds = 1200,
                                  .durationSeconds = 1200,
                                  .watchedEpisodeCount = 24,
                                  .totalEpisodeCount = 24,
                                  .manuallyWatched = true}),
                    all),
              std::nullopt);
}

TEST(SeriesPlayChoiceTest, ThePointerMemoryKeepsOneSignaturePerProfileAndSeries) {
    // claim returns true when a signature is new for the profile and series, and false while that
    // same signature is remembered.
    ResumePointerMemory memory;
    EXPECT_TRUE(memory.claim("p1", "show", "1:5:0:24"));
    EXPECT_FALSE(memory.claim("p1", "show", "1:5:0:24"));
    EXPECT_TRUE(memory.claim("p2", "show", "1:5:0:24")) << "another profile has its own pointer";
    // release takes the signature as well and forgets it only on a match, so a late release of an
    // older pointer cannot undo a newer claim.
    memory.release("p1", "show", "other");
    EXPECT_FALSE(memory.claim("p1", "show", "1:5:0:24")) << "a stale release forgets nothing";
    memory.release("p1", "show", "1:5:0:24");
    EXPECT_TRUE(memory.claim("p1", "show", "1:5:0:24"));
    // The earlier claim of p2 was not released, so its success below shows that clear empties the
    // memory for other profiles too.
    memory.clear();
    EXPECT_TRUE(memory.claim("p2", "show", "1:5:0:24"));
}

}  // namespace
}  // namespace tavix
