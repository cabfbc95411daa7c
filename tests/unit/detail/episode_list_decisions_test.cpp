/*
 * Checks the pure decisions behind the episode list: which season opens, which row is the target,
 * how an episode is marked, which episodes a batch contains and when a title counts as watched.
 * Helpers build seasons and records from plain numbers, and watched episodes are given as
 * "season:episode" keys. The expected results are indexes from 0, so season 2 is index 1 and
 * episode 5 is index 4.
 */
#include <gtest/gtest.h>
#include <QJsonObject>

#include "core/detail/episode_list_decisions.h"

namespace tavix {
namespace {

// The id repeats season and number, as in "e2-5", which lets keysIn() check that a batch entry's
// id and numbers belong together.
EpisodeDetail listEpisode(qint64 season, qint64 number) {
    EpisodeDetail e;
    e.id = QStringLiteral("e%1-%2").arg(season).arg(number);
    e.title = QStringLiteral("Episode");
    e.seasonNumber = season;
    e.episodeNumber = number;
    e.streamUrl = QStringLiteral("http://panel.example/") + e.id;
    return e;
}

// Position gives the season number: {3, 6, 2} makes seasons 1 to 3. A count of 0 keeps an empty
// season, so the numbers after it do not shift.
QList<EpisodeSeason> listSeasons(const QList<int>& counts) {
    QList<EpisodeSeason> seasons;
    for (int s = 0; s < counts.size(); ++s) {
        EpisodeSeason season;
        season.seasonNumber = s + 1;
        for (int n = 1; n <= counts[s]; ++n)
            season.episodes.append(listEpisode(s + 1, n));
        seasons.append(season);
    }
    return seasons;
}

// With the default duration of 1000, 300 seconds is 30 % and 950 is 95 %. Passing 0 gives a record
// without a usable duration.
std::optional<ChannelProgress> listRecord(qint64 seconds, qint64 season, qint64 episode,
                                          qint64 duration = 1000) {
    return ChannelProgress({.progressSeconds = seconds,
                            .durationSeconds = duration,
                            .lastEpisodeId = QStringLiteral("e%1-%2").arg(season).arg(episode),
                            .lastSeason = season,
                            .lastEpisode = episode});
}

// Turns a batch into "season:episode" keys in batch order, so callers check order as well as
// content. On the way it verifies that the id of an entry agrees with its numbers.
QStringList keysIn(const QJsonArray& batch) {
    QStringList keys;
    for (const auto& entry : batch) {
        const QJsonObject o = entry.toObject();
        EXPECT_EQ(
            o.value("episode_id").toString(),
            QStringLiteral("e%1-%2").arg(o.value("season").toInt()).arg(o.value("episode_num").toInt()));
        keys.append(
            QStringLiteral("%1:%2").arg(o.value("season").toInt()).arg(o.value("episode_num").toInt()));
    }
    return keys;
}

TEST(EpisodeListDecisionsTest, TheListOpensOnTheSeasonUnderWayElseTheFirstWithAnUnwatchedEpisode) {
    const auto seasons = listSeasons({3, 6, 2});
    EXPECT_EQ(initialSeasonIndex(seasons, listRecord(300, 2, 5), {}), 1);
    EXPECT_EQ(initialSeasonIndex(seasons, listRecord(10, 2, 5), {}), 0) << "10 s is not under way";
    // At 950 of 1000 seconds the record no longer counts as under way. Season 1 is fully watched,
    // so the first season with something left is season 2, index 1.
    EXPECT_EQ(initialSeasonIndex(seasons, listRecord(950, 2, 5), {"1:1", "1:2", "1:3"}), 1)
        << "a completed record: the first season with an unwatched episode";
    QSet<QString> all;
    for (const auto& s : seasons)
        for (const auto& e : s.episodes)
            all.insert(QStringLiteral("%1:%2").arg(e.seasonNumber).arg(e.episodeNumber));
    // With nothing left to watch there is no season to prefer, and the result is empty rather than
    // index 0.
    EXPECT_EQ(initialSeasonIndex(seasons, std::nullopt, all), std::nullopt);
    EXPECT_EQ(initialSeasonIndex(seasons, listRecord(300, 9, 1), {"1:1", "1:2", "1:3"}), 1)
        << "a season the copy lacks";
}

TEST(EpisodeListDecisionsTest, EpisodesShowWatchedInProgressAndTheirFraction) {
    const EpisodeDetail five = listEpisode(2, 5);
    struct Case {
        const char* what;
        std::optional<ChannelProgress> record;
        QSet<QString> watched;
        EpisodeMarks marks;
    };
    // Under way, the fraction is 250 / 1000 = 0.25. A duration of 0 keeps the episode in progress
    // but gives fraction 0 instead of a division by zero. A watched mark clears both progress and
    // fraction.
    const std::vector<Case> cases{
        {"nothing", std::nullopt, {}, {false, false, 0}},
        {"under way", listRecord(250, 2, 5), {}, {false, true, 0.25}},
        {"10 s is not", listRecord(10, 2, 5), {}, {false, false, 0}},
        {"no duration", listRecord(250, 2, 5, 0), {}, {false, true, 0}},
        {"watched wins", listRecord(250, 2, 5), {"2:5"}, {true, false, 0}},
        {"another episode", listRecord(250, 2, 4), {}, {false, false, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(episodeMarksOf(five, c.record, c.watched), c.marks) << c.what;
    // Numbers are padded to two digits but never cut, so episode 104 keeps all three.
    EXPECT_EQ(episodeTag(1, 3), QStringLiteral("S01 \u00B7 E03"));
    EXPECT_EQ(episodeTag(12, 104), QStringLiteral("S12 \u00B7 E104"));
    EpisodeDetail pictured = five;
    EXPECT_EQ(episodeThumbnail(pictured, "fallback"), QStringLiteral("fallback"));
    // The image is unset at first and a null string here; both lead to the fallback.
    pictured.imageUrl = QString();
    EXPECT_EQ(episodeThumbnail(pictured, "fallback"), QStringLiteral("fallback"));
    pictured.imageUrl = QStringLiteral("still.jpg");
    EXPECT_EQ(episodeThumbnail(pictured, "fallback"), QStringLiteral("still.jpg"));
}

TEST(EpisodeListDecisionsTest, TheTvTargetRowIsTheEpisodeUnderWayElseTheFirstUnwatched) {
    // The empty first season makes the six episodes belong to season 2, so a record for season 1
    // matches none of them.
    const auto season = listSeasons({0, 6})[1].episodes;
    EXPECT_EQ(targetEpisodeIndex(season, listRecord(300, 2, 5), {}), 4);
    EXPECT_EQ(targetEpisodeIndex(season, listRecord(300, 1, 5), {"2:1", "2:2"}), 2);
    // At 980 of 1000 seconds episode 5 is completed and loses its priority, although it is not in
    // the watched set. The first unwatched row is episode 2.
    EXPECT_EQ(targetEpisodeIndex(season, listRecord(980, 2, 5), {"2:1"}), 1) << "completed";
    // With all six watched the target is the first row, whereas initialSeasonIndex() gives no
    // result in that case.
    EXPECT_EQ(targetEpisodeIndex(season, std::nullopt, {"2:1", "2:2", "2:3", "2:4", "2:5", "2:6"}), 0);
}

TEST(EpisodeListDecisionsTest, EarlierUnwatchedEpisodesComeFromEarlierSeasonsAndNumbers) {
    const auto seasons = listSeasons({3, 6});
    // For episode 3 of season 2, earlier means the whole of season 1 and episodes 1 and 2 of
    // season 2. The episode itself is left out, and so are the watched 1:2 and 2:1.
    EXPECT_EQ(keysIn(earlierUnwatchedEpisodes(seasons, listEpisode(2, 3), {"1:2", "2:1"})),
              (QStringList{"1:1", "1:3", "2:2"}));
    EXPECT_TRUE(earlierUnwatchedEpisodes(seasons, listEpisode(1, 1), {}).isEmpty());
    EXPECT_EQ(keysIn(unwatchedEpisodes(seasons, {"1:1", "1:2", "1:3", "2:1", "2:2", "2:3", "2:4", "2:6"})),
              (QStringList{"2:5"}));
}

TEST(EpisodeListDecisionsTest, APanelSeriesIsWatchedWhenEveryEpisodeIsElseItsRecordDecides) {
    const auto ten = listSeasons({10});
    QSet<QString> nine;
    for (int n = 1; n <= 9; ++n)
        nine.insert(QStringLiteral("1:%1").arg(n));
    QSet<QString> all = nine;
    all.insert(QStringLiteral("1:10"));
    // 95 of 100 seconds counts as completed. It serves as the record that would decide if the
    // episodes did not.
    const auto completed =
        std::optional<ChannelProgress>(ChannelProgress({.progressSeconds = 95, .durationSeconds = 100}));
    EXPECT_TRUE(isTitleWatched(true, std::nullopt, ten, all));
    EXPECT_FALSE(isTitleWatched(true, completed, ten, nine)) << "the episodes decide, not the record";
    EXPECT_TRUE(isTitleWatched(true, completed, std::nullopt, nine)) << "still loading: the record";
    // An empty list that has loaded is not watched, although "every episode is watched" would hold
    // for it in the strict sense.
    EXPECT_FALSE(isTitleWatched(true, std::nullopt, QList<EpisodeSeason>{}, QSet<QString>{}));
    EXPECT_TRUE(isTitleWatched(false, completed, std::nullopt, std::nullopt));
    EXPECT_FALSE(isTitleWatched(false, std::nullopt, std::nullopt, std::nullopt));
}

}  // namespace
}  // namespace tavix
