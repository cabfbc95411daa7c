/*
 * Pins down the rules of the single history records: how each is read from JSON, and what it
 * derives from position, duration and episode counts. Builders produce a valid row and let a test
 * override single keys, so each case differs from a good record only where it means to.
 * WatchHistoryItem has a strict reader for normal rows and a lenient one for virtual rows, while
 * ChannelProgress and BatchProgressEntry read strictly. The completion rules of the three are
 * close but not equal, so a change to one should be checked against the tables of the others.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>

#include "core/history/batch_progress_entry.h"
#include "core/history/channel_progress.h"
#include "core/history/watch_history_item.h"
#include "core/l10n/app_localizations.h"
#include "models/json_read_error.h"

namespace tavix {
namespace {

QJsonObject recordChannelJson(const QString& id, const QString& type, QJsonObject extra = {}) {
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("source_id"), QStringLiteral("src")},
                     {QStringLiteral("name"), QStringLiteral("Name ") + id},
                     {QStringLiteral("type"), type},
                     {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}};
    // Extras go in last and replace defaults under the same key, so a test can change a standard
    // field as well as add one.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

// Position and duration are raw JSON values, not integers, so that malformed tests can pass a
// fraction or a string. An extra named channel replaces the whole channel object, including
// anything set through channelExtra.
QJsonObject rowJson(const QString& type, QJsonValue progress, QJsonValue duration, QJsonObject extra = {},
                    QJsonObject channelExtra = {}) {
    QJsonObject row{{QStringLiteral("channel"), recordChannelJson(QStringLiteral("c1"), type, channelExtra)},
                    {QStringLiteral("progress_seconds"), progress},
                    {QStringLiteral("duration_seconds"), duration},
                    {QStringLiteral("watched_at"), QStringLiteral("2026-02-01T10:00:00Z")}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// Takes whole numbers and goes through the strict reader, so tests of derived values start from a
// record that is known to parse.
WatchHistoryItem item(const QString& type, qint64 progress, qint64 duration, QJsonObject extra = {},
                      QJsonObject channelExtra = {}) {
    return WatchHistoryItem::fromJson(rowJson(type, progress, duration, extra, channelExtra));
}

// Completion starts at 90 % inclusive, and an item counts as started only above 10 seconds. For a
// series, known episode counts outrank the position.
TEST(WatchHistoryItemTest, CompletionAndContinueWatchingFollowTheThresholds) {
    struct Case {
        const char* name;
        QString type;
        qint64 progress;
        qint64 duration;
        QJsonObject extra;
        bool completed;
        bool inProgressSeries;
        bool continueWatching;
    };
    const QString movie = QStringLiteral("movie");
    const QString series = QStringLiteral("series");
    const QString live = QStringLiteral("live");
    // Neighbouring values mark the edges: 89 of 100 is unfinished and 90 is finished; 10 seconds
    // is not started and 11 is. A series with 4 of 5 episodes stays open even at 95 %, since that
    // position belongs to a single episode. The manual mark completes a series here but leaves a
    // half-watched film in the continue list.
    const std::vector<Case> cases = {
        {"film at 95 %", movie, 95, 100, {}, true, false, false},
        {"film at exactly 90 %", movie, 90, 100, {}, true, false, false},
        {"film at 89 % with 89 s watched", movie, 89, 100, {}, false, false, true},
        {"film at exactly 10 s", movie, 10, 1000, {}, false, false, false},
        {"film at 11 s", movie, 11, 1000, {}, false, false, true},
        {"film marked watched at 50 %", movie, 50, 100, {{"manually_watched", true}}, false, false, true},
        {"live with 11 s and no duration", live, 11, 0, {}, false, false, true},
        {"series without counts at 95 %", series, 95, 100, {}, true, false, false},
        {"series without total, one episode watched, 95 %",
         series,
         95,
         100,
         {{"watched_episode_count", 1}},
         false,
         true,
         true},
        {"series with every episode watched",
         series,
         0,
         0,
         {{"watched_episode_count", 5}, {"total_episode_count", 5}},
         true,
         false,
         false},
        {"series with 4 of 5 episodes watched at 95 %",
         series,
         95,
         100,
         {{"watched_episode_count", 4}, {"total_episode_count", 5}},
         false,
         true,
         true},
        {"series marked watched", series, 0, 0, {{"manually_watched", true}}, true, false, false},
        {"series started 11 s into an episode", series, 11, 3000, {}, false, true, true},
        {"series started 10 s into an episode", series, 10, 3000, {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WatchHistoryItem it = item(c.type, c.progress, c.duration, c.extra);
        // The three answers are checked together because they depend on each other: in this table
        // a completed item is never in progress and never offered for continuing.
        EXPECT_EQ(it.isCompleted(), c.completed);
        EXPECT_EQ(it.isSeriesInProgress(), c.inProgressSeries);
        EXPECT_EQ(it.shouldAppearInContinueWatching(), c.continueWatching);
    }
}

TEST(WatchHistoryItemTest, RemainingSecondsStayWithinTheDuration) {
    // The plain difference is limited at both ends. 100 - 130 would be -30 and becomes 0, and 100
    // - (-20) would be 120 and becomes 100. With a duration of 0 the result is 0, whatever the
    // position.
    EXPECT_EQ(item("movie", 30, 100).remainingSeconds(), 70);
    EXPECT_EQ(item("movie", 130, 100).remainingSeconds(), 0);
    EXPECT_EQ(item("movie", -20, 100).remainingSeconds(), 100);
    EXPECT_EQ(item("live", 11, 0).remainingSeconds(), 0);
}

TEST(WatchHistoryItemTest, RemainingTimeLabelInTheFourLanguages) {
    struct Case {
        qint64 progress;
        qint64 duration;
        qint64 watchedEpisodes;
        const char* en;
        const char* es;
        const char* fr;
        const char* tr;
    };
    // Hours and minutes are cut, not rounded: 3700 s is one hour and 100 s, shown as 1h 1min, and
    // 7322 s leaves 122 s, shown as 2min. A full hour drops the minutes, and 59 s falls under the
    // one minute label. With nothing left, the count of watched episodes is shown at positions 5
    // and 10, but at 30 the label is empty.
    const std::vector<Case> cases = {
        {0, 3700, 0, "1h 1min left", "1h 1min restantes", "1h 1min restantes", "1sa 1dk kaldı"},
        {0, 3600, 0, "1h left", "1h restantes", "1h restantes", "1sa kaldı"},
        {41, 100, 0, "<1min left", "<1min restante", "<1min restante", "<1dk kaldı"},
        {0, 7322, 0, "2h 2min left", "2h 2min restantes", "2h 2min restantes", "2sa 2dk kaldı"},
        {100, 400, 0, "5min left", "5min restantes", "5min restantes", "5dk kaldı"},
        {5, 5, 3, "3 ep. watched", "3 ep. vistos", "3 ép. vues", "3 bölüm izlendi"},
        {10, 10, 3, "3 ep. watched", "3 ep. vistos", "3 ép. vues", "3 bölüm izlendi"},
        {30, 30, 3, "", "", "", ""},
        {0, 0, 0, "", "", "", ""},
    };
    const auto en = AppLocalizations::lookup(QStringLiteral("en"));
    const auto es = AppLocalizations::lookup(QStringLiteral("es"));
    const auto fr = AppLocalizations::lookup(QStringLiteral("fr"));
    const auto tr = AppLocalizations::lookup(QStringLiteral("tr"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.en);
        // The rows are series without a total, so the episode count can appear only as a fallback
        // and cannot mark the series as complete.
        const auto it = item(QStringLiteral("series"), c.progress, c.duration,
                             {{"watched_episode_count", c.watchedEpisodes}});
        // The expected texts hold letters outside ASCII, such as those in the French and Turkish
        // labels, so they are decoded explicitly as UTF-8.
        EXPECT_EQ(it.remainingTimeLabel(en), QString::fromUtf8(c.en));
        EXPECT_EQ(it.remainingTimeLabel(es), QString::fromUtf8(c.es));
        EXPECT_EQ(it.remainingTimeLabel(fr), QString::fromUtf8(c.fr));
        EXPECT_EQ(it.remainingTimeLabel(tr), QString::fromUtf8(c.tr));
    }
}

TEST(WatchHistoryItemTest, EpisodeTagPrefersTheRowsEpisodeOverTheChannels) {
    struct Case {
        QJsonObject row;
        QJsonObject channel;
        std::optional<QString> tag;
    };
    // Numbers are padded to at least two digits but never cut, so 3 gives E03 and 100 gives E100.
    // An episode without a season still makes a tag, while a season alone does not. Each part
    // falls back separately: episode 9 from the row joins season 4 from the channel as S04E09.
    const std::vector<Case> cases = {
        {{{"last_season", 1}, {"last_episode", 12}}, {}, QStringLiteral("S01E12")},
        {{{"last_season", 10}, {"last_episode", 100}}, {}, QStringLiteral("S10E100")},
        {{{"last_episode", 3}}, {}, QStringLiteral("E03")},
        {{{"last_season", 2}}, {}, std::nullopt},
        {{}, {{"season_number", 4}, {"episode_number", 7}}, QStringLiteral("S04E07")},
        {{{"last_episode", 9}}, {{"season_number", 4}, {"episode_number", 7}}, QStringLiteral("S04E09")},
        {{}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag.value_or(QStringLiteral("none")).toStdString());
        EXPECT_EQ(item(QStringLiteral("series"), 0, 0, c.row, c.channel).episodeTag(), c.tag);
    }
}

TEST(WatchHistoryItemTest, MalformedRowsAreRefused) {
    struct Case {
        const char* name;
        QJsonObject row;
    };
    // Each of these starts as a valid row and loses one key, so the missing key is the only reason
    // for the refusal.
    QJsonObject noWatchedAt = rowJson("movie", 1, 2);
    noWatchedAt.remove(QStringLiteral("watched_at"));
    QJsonObject noChannel = rowJson("movie", 1, 2);
    noChannel.remove(QStringLiteral("channel"));
    QJsonObject noProgress = rowJson("movie", 1, 2);
    noProgress.remove(QStringLiteral("progress_seconds"));
    // Optional episode fields may be absent, but once present they must have the right type. The
    // array passed as channel replaces the valid object through the extras.
    const std::vector<Case> cases = {
        {"fractional progress", rowJson("movie", 1.5, 2)},
        {"text duration", rowJson("movie", 1, QStringLiteral("2"))},
        {"missing progress", noProgress},
        {"missing watched_at", noWatchedAt},
        {"missing channel", noChannel},
        {"channel of the wrong shape", rowJson("movie", 1, 2, {{"channel", QJsonArray{}}})},
        {"episode title of the wrong type", rowJson("movie", 1, 2, {{"last_episode_title", 4}})},
        {"episode id of the wrong type", rowJson("movie", 1, 2, {{"last_episode_id", true}})},
        {"stream address of the wrong type", rowJson("movie", 1, 2, {{"last_episode_stream_url", 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(WatchHistoryItem::fromJson(c.row), JsonReadError);
    }
    // Null is accepted for an optional text, so the wrong-type cases above fail because of their
    // type and not because the key is present.
    EXPECT_NO_THROW(WatchHistoryItem::fromJson(
        rowJson("movie", 1, 2,
                {{"last_episode_title", QJsonValue::Null}, {"last_episode_id", QStringLiteral("e")}})));
}

TEST(WatchHistoryItemTest, VirtualRowsAreReadLeniently) {
    const Channel channel =
        Channel::fromJson(recordChannelJson(QStringLiteral("tmdb:1"), QStringLiteral("series")));
    // Fractions are cut toward zero: 12.9 gives 12, 100.2 gives 100 and 2.7 gives 2. The strict
    // reader refuses such values, as the fractional progress case shows.
    const auto it = WatchHistoryItem::fromVirtualRow(
        channel, QJsonObject{{"progress_seconds", 12.9},
                             {"duration_seconds", 100.2},
                             {"last_season", 2.7},
                             {"watched_episode_count", 3.0},
                             {"watched_at", QStringLiteral("2026-02-01T10:00:00Z")}});
    EXPECT_EQ(it.progressSeconds(), 12);
    EXPECT_EQ(it.durationSeconds(), 100);
    EXPECT_EQ(it.lastSeason(), 2);
    // Absent fields differ in what they become: the episode number stays unset, while the total
    // count is 0 and the manual mark is false.
    EXPECT_EQ(it.lastEpisode(), std::nullopt);
    EXPECT_EQ(it.watchedEpisodeCount(), 3);
    EXPECT_EQ(it.totalEpisodeCount(), 0);
    EXPECT_FALSE(it.manuallyWatched());

    // The watch time is the one field that even the lenient reader insists on. With it alone the
    // row is valid and position and duration are 0; without it the read throws, although a
    // position is given.
    const auto bare = WatchHistoryItem::fromVirtualRow(
        channel, QJsonObject{{"watched_at", QStringLiteral("2026-02-01T10:00:00Z")}});
    EXPECT_EQ(bare.progressSeconds(), 0);
    EXPECT_EQ(bare.durationSeconds(), 0);
    EXPECT_THROW(WatchHistoryItem::fromVirtualRow(channel, QJsonObject{{"progress_seconds", 3}}),
                 JsonReadError);
}

// Spares the tables from naming the type, so a braced list of keys can be passed directly as the
// JSON object.
ChannelProgress progress(QJsonObject json) {
    return ChannelProgress::fromJson(json);
}

// No type enters this rule. The manual mark wins first, and then episode counts decide when there
// are any; the 90 % position counts only without them.
TEST(ChannelProgressTest, OneCompletionRuleForEveryType) {
    struct Case {
        const char* name;
        QJsonObject json;
        bool completed;
        bool anyHistory;
    };
    // One watched episode with no known total keeps 95 % from counting as complete, and 7 of 8
    // episodes stays incomplete at 99 %. 8 of 8 is complete even with position and duration at 0.
    // Any trace of watching gives a history, down to a single second without a duration.
    const std::vector<Case> cases = {
        {"manual mark at 50 %",
         {{"progress_seconds", 50}, {"duration_seconds", 100}, {"manually_watched", true}},
         true,
         true},
        {"90 % without episodes", {{"progress_seconds", 90}, {"duration_seconds", 100}}, true, true},
        {"95 % with one watched episode and no total",
         {{"progress_seconds", 95}, {"duration_seconds", 100}, {"watched_episode_count", 1}},
         false,
         true},
        {"every episode of the total",
         {{"progress_seconds", 0},
          {"duration_seconds", 0},
          {"watched_episode_count", 8},
          {"total_episode_count", 8}},
         true,
         true},
        {"part of the total at 99 %",
         {{"progress_seconds", 99},
          {"duration_seconds", 100},
          {"watched_episode_count", 7},
          {"total_episode_count", 8}},
         false,
         true},
        {"nothing watched", {{"progress_seconds", 0}, {"duration_seconds", 0}}, false, false},
        {"a first second", {{"progress_seconds", 1}, {"duration_seconds", 0}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(progress(c.json).isCompleted(), c.completed);
        EXPECT_EQ(progress(c.json).hasAnyHistory(), c.anyHistory);
    }
}

TEST(ChannelProgressTest, ProgressPercentIsNotClamped) {
    // The result is a fraction of 1, not a number out of 100: 25 of 100 gives 0.25. Values above 1
    // pass through, so a caller drawing a bar has to limit them itself. A duration of 0 yields 0.0
    // in place of a division by zero.
    EXPECT_DOUBLE_EQ(progress({{"progress_seconds", 130}, {"duration_seconds", 100}}).progressPercent(), 1.3);
    EXPECT_DOUBLE_EQ(progress({{"progress_seconds", 130}, {"duration_seconds", 0}}).progressPercent(), 0.0);
    EXPECT_DOUBLE_EQ(progress({{"progress_seconds", 25}, {"duration_seconds", 100}}).progressPercent(), 0.25);
}

TEST(ChannelProgressTest, ReadsEveryFieldAndRefusesMalformedRecords) {
    // The null stream address belongs to the check: an optional text may be null without making
    // the record malformed.
    const ChannelProgress full = progress({{"progress_seconds", 5},
                                           {"duration_seconds", 60},
                                           {"last_episode_id", QStringLiteral("ep-9")},
                                           {"last_season", 2},
                                           {"last_episode", 9},
                                           {"watched_episode_count", 3},
                                           {"total_episode_count", 10},
                                           {"manually_watched", false},
                                           {"last_episode_title", QStringLiteral("Pilot")},
                                           {"last_episode_stream_url", QJsonValue::Null}});
    EXPECT_EQ(full.lastEpisodeId(), QStringLiteral("ep-9"));
    EXPECT_EQ(full.lastSeason(), 2);
    EXPECT_EQ(full.lastEpisode(), 9);
    EXPECT_EQ(full.watchedEpisodeCount(), 3);
    EXPECT_EQ(full.totalEpisodeCount(), 10);

    // Position and duration are both required, here even when the other one is given. The last two
    // records have valid numbers and fail on an optional text of the wrong type.
    const std::vector<QJsonObject> malformed = {
        {{"duration_seconds", 60}},
        {{"progress_seconds", 5}},
        {{"progress_seconds", 5.5}, {"duration_seconds", 60}},
        {{"progress_seconds", 5}, {"duration_seconds", 60}, {"last_episode_title", 3}},
        {{"progress_seconds", 5}, {"duration_seconds", 60}, {"last_episode_stream_url", QJsonArray{}}},
    };
    for (const QJsonObject& json : malformed)
        EXPECT_THROW(progress(json), JsonReadError);
}

TEST(BatchProgressTest, EntriesAndKeys) {
    // A batch entry is judged here by position alone, with the same inclusive 90 % edge as the
    // other records. A duration of 0 cannot complete it, but a missing duration is an error.
    EXPECT_TRUE(
        BatchProgressEntry::fromJson({{"progress_seconds", 90}, {"duration_seconds", 100}}).isCompleted());
    EXPECT_FALSE(
        BatchProgressEntry::fromJson({{"progress_seconds", 89}, {"duration_seconds", 100}}).isCompleted());
    EXPECT_FALSE(
        BatchProgressEntry::fromJson({{"progress_seconds", 9}, {"duration_seconds", 0}}).isCompleted());
    EXPECT_THROW(BatchProgressEntry::fromJson({{"progress_seconds", 9}}), JsonReadError);

    // Ids are joined in the given order, neither sorted nor stripped of empty ones, so the same
    // ids in another order make a different key.
    EXPECT_EQ(batchProgressKey({QStringLiteral("b"), QStringLiteral("a"), QString(), QStringLiteral("c")}),
              QStringLiteral("b,a,,c"));
    EXPECT_EQ(batchProgressKey({}), QString());
    struct Case {
        const char* key;
        bool hasIds;
    };
    // A key has ids as soon as one piece between the commas is not empty, wherever it stands. The
    // batch provider answers keys without ids with an empty result and sends no request for them.
    for (const Case& c :
         {Case{"", false}, Case{",,", false}, Case{",", false}, Case{"a,,b", true}, Case{",x", true}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(batchKeyHasIds(QString::fromLatin1(c.key)), c.hasIds);
    }
}

}  // namespace
}  // namespace tavix
