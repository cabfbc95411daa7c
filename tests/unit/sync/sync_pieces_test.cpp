/*
 * Checks small parts of the sync one at a time, with no server and no database. Plain functions
 * get literal input, and their output is compared with literal results: byte counts as text,
 * credentials, the hidden-category filter and the resolve reply. The progress throttle and the
 * timed wait run on a ManualClock, so a time limit passes only when the test advances it and can
 * be checked to the millisecond.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "core/sync/hidden_category_filter.h"
#include "core/sync/sync_credentials.h"
#include "core/sync/sync_diagnostics.h"
#include "core/sync/sync_progress_throttle.h"
#include "core/sync/timed_wait.h"
#include "core/sync/tmdb_resolve_reply.h"
#include "fakes/time/manual_clock.h"
#include "models/sync_failure.h"
#include "wait_for.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;

TEST(SyncBytes, UnitsAndTotals) {
    // Units step at 1024: 1536 / 1024 gives 1.5KB, and 3145728 is 3 * 1048576, so 3.0MB. A total
    // of 0 or -1 counts as unknown and drops the part after the slash, while a received count of 0
    // is still shown.
    const std::tuple<qint64, qint64, const char*> cases[] = {
        {1023, 0, "1023B"}, {1024, -1, "1.0KB"}, {1048576, 0, "1.0MB"}, {1536, 3145728, "1.5KB/3.0MB"},
        {0, 10, "0B/10B"},
    };
    for (const auto& [received, total, text] : cases)
        EXPECT_EQ(formatSyncBytes(received, total), QLatin1String(text));
}

TEST(SyncCredentials, DefaultsAndRejections) {
    // A null url is accepted like an absent one, and a missing source type means xtream.
    const SyncCredentials empty = SyncCredentials::fromJson(QJsonObject{{"url", QJsonValue::Null}});
    EXPECT_EQ(empty.sourceType, QStringLiteral("xtream"));
    EXPECT_FALSE(empty.isM3u());
    EXPECT_FALSE(empty.catchupUrlMode.has_value());
    EXPECT_TRUE(SyncCredentials::fromJson(QJsonObject{{"source_type", "m3u"}}).isM3u());
    // The type is compared case-sensitively, so "M3U" is not taken for an M3U source.
    EXPECT_FALSE(SyncCredentials::fromJson(QJsonObject{{"source_type", "M3U"}}).isM3u());
    EXPECT_THROW(SyncCredentials::fromJson(QJsonArray{}), SyncFailure);
    // A number where text is expected is refused, not converted.
    EXPECT_THROW(SyncCredentials::fromJson(QJsonObject{{"xtream_password", 1234}}), SyncFailure);
}

// The id also fills the other text values, as the filter test looks at ids alone.
LocalChannelsCompanion channel(const QString& id) {
    return LocalChannelsCompanion::insert(id, "s", id, "movie", id, id, 0);
}

// The four channels cover the cases: linked to a hidden and a visible category, to the hidden one
// only, to the visible one only, and to none. Only the second goes. A channel without links stays,
// although no visible category speaks for it.
TEST(HiddenCategoryFilter, DropsOnlyChannelsWhoseEveryCategoryIsHidden) {
    XtreamV3ParseResult parsed;
    for (const char* id : {"both", "onlyHidden", "visible", "unlinked"})
        parsed.channels.push_back(channel(QLatin1String(id)));
    parsed.categories.push_back(LocalCategoriesCompanion::insert("H", "s", "Hidden", "movie"));
    parsed.categories.push_back(LocalCategoriesCompanion::insert("V", "s", "Visible", "movie"));
    parsed.links = {LocalChannelCategoriesCompanion::insert("both", "H"),
                    LocalChannelCategoriesCompanion::insert("onlyHidden", "H"),
                    LocalChannelCategoriesCompanion::insert("both", "V"),
                    LocalChannelCategoriesCompanion::insert("visible", "V")};

    EXPECT_EQ(HiddenCategoryFilter::apply(parsed, {}), 0);
    EXPECT_EQ(parsed.channels.size(), 4u);
    // The filter edits the parse result in place and returns the number of channels it dropped.
    EXPECT_EQ(HiddenCategoryFilter::apply(parsed, {"H"}), 1);
    QStringList left;
    for (const auto& c : parsed.channels)
        left << c.id.value();
    EXPECT_EQ(left, (QStringList{"both", "visible", "unlinked"}));
    EXPECT_EQ(parsed.categories.size(), 2u);
    // Of four links, only the one of the dropped channel goes. The link from "both" to H stays,
    // and so does the category row of H.
    EXPECT_EQ(parsed.links.size(), 3u);
    for (const auto& link : parsed.links)
        EXPECT_NE(link.channelId.value(), QStringLiteral("onlyHidden"));

    const QJsonObject reply{
        {"hidden", QJsonArray{QJsonObject{{"local_category_id", "a"}, {"source_id", "s"}},
                              QJsonObject{{"local_category_id", ""}, {"source_id", "s"}},
                              QJsonObject{{"local_category_id", "b"}},
                              QJsonObject{{"local_category_id", "c"}, {"source_id", "t"}}}}};
    // Entries with an empty category id or without a source are skipped. "a" and "c" belong to
    // different sources and both are returned, so the set is not split by source.
    EXPECT_EQ(HiddenCategoryFilter::idsFromReply(reply), (QSet<QString>{"a", "c"}));
    EXPECT_TRUE(HiddenCategoryFilter::idsFromReply(QJsonArray{}).isEmpty());
}

// Of six entries two count. The others fail on an id of 0, a reference that is a number, a
// fractional id, and an element that is no object; each is skipped without spoiling its
// neighbours.
TEST(TmdbResolveReply, CountsOnlyWellFormedEntriesAndEncodesGenres) {
    const QJsonObject reply{{"resolved", QJsonArray{
                                             QJsonObject{{"source_local_ref", "1"}, {"tmdb_id", 10}},
                                             QJsonObject{{"source_local_ref", "2"}, {"tmdb_id", 0}},
                                             QJsonObject{{"source_local_ref", 3}, {"tmdb_id", 30}},
                                             QJsonObject{{"source_local_ref", "4"}, {"tmdb_id", 4.5}},
                                             "not an object",
                                             QJsonObject{{"source_local_ref", "5"},
                                                         {"tmdb_id", 50},
                                                         {"certification_age", 16},
                                                         {"is_kids_safe", false},
                                                         {"genres", QJsonArray{"Action", "Drama"}}},
                                         }}};
    const TmdbHits hits = TmdbResolveReply::hits(reply);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].first, "1");
    // Genres are joined inside brackets without quotes, so the stored text is not valid JSON for
    // names.
    EXPECT_EQ(hits[1].second, (TmdbResolveHit{50, 16, false, QStringLiteral("[Action,Drama]")}));
    EXPECT_EQ(TmdbResolveReply::hits(reply, QStringLiteral("5")).size(), 1u);
    EXPECT_TRUE(TmdbResolveReply::hits(QJsonObject{{"resolved", QJsonObject{}}}).empty());
    // A wrong type in an optional field is treated more strictly than a bad reference or id: it
    // throws instead of skipping the entry.
    EXPECT_THROW(TmdbResolveReply::hits(QJsonObject{
                     {"resolved", QJsonArray{QJsonObject{
                                      {"source_local_ref", "1"}, {"tmdb_id", 1}, {"is_kids_safe", "yes"}}}}}),
                 std::exception);

    EXPECT_EQ(TmdbResolveReply::encodeGenresRaw(QJsonArray{28, 12}), QStringLiteral("[28,12]"));
    EXPECT_EQ(TmdbResolveReply::encodeGenresRaw(QStringLiteral("Drama")), QStringLiteral("Drama"));
    // An empty list gives no value at all, which keeps it apart from the text "[]".
    EXPECT_EQ(TmdbResolveReply::encodeGenresRaw(QJsonArray{}), std::nullopt);
    EXPECT_EQ(TmdbResolveReply::encodeGenresRaw(42), std::nullopt);

    auto hit = [](qint64 id) {
        TmdbResolveHit h;
        h.tmdbId = id;
        return h;
    };
    TmdbHits merged{{"a", hit(1)}, {"b", hit(2)}};
    // The second list wins on a shared reference: "a" changes from 1 to 3 in its old place, "b" is
    // untouched and "c" is added at the end.
    TmdbResolveReply::merge(merged, {{"a", hit(3)}, {"c", hit(4)}});
    EXPECT_EQ(merged, (TmdbHits{{"a", hit(3)}, {"b", hit(2)}, {"c", hit(4)}}));
}

SyncProgressEvent event(const QString& source, SyncPhase phase, qint64 processed = 0) {
    SyncProgressEvent e;
    e.sourceId = source;
    e.phase = phase;
    e.processed = processed;
    return e;
}

// The first event passes at once and opens an interval; during it, only the newest event of each
// source is held, and it is sent when the interval ends.
TEST(SyncProgressThrottle, PassesAboutTenPerSecondAndNeverLosesTheLastOfASource) {
    auto clock = std::make_shared<ManualClock>();
    SyncProgressThrottle throttle(clock);
    QList<SyncProgressEvent> out;
    QObject::connect(&throttle, &SyncProgressThrottle::progress,
                     [&](const SyncProgressEvent& e) { out << e; });

    // A burst of 500 byte-progress events at one instant: only the first passes.
    for (int i = 0; i < 500; ++i)
        throttle.push(event("a", SyncPhase::Download, i));
    throttle.push(event("b", SyncPhase::Parse));
    // The event of "b" waits too, although nothing from "b" has passed yet: the interval is shared
    // by all sources.
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].processed, 0);

    // At the end of the interval the newest of each source follows, in arrival order.
    clock->advance(99ms);
    // One millisecond short of the interval nothing is sent; the next millisecond reaches 100 and
    // releases the held events.
    EXPECT_EQ(out.size(), 1);
    clock->advance(1ms);
    ASSERT_EQ(out.size(), 3);
    // Events 1 to 498 were each replaced by the next one, so 499 is what remains.
    EXPECT_EQ(out[1].processed, 499);
    EXPECT_EQ(out[2].sourceId, "b");
    EXPECT_EQ(*throttle.latest(), out[2]);

    // Events spread over one second: at most one per interval, plus the last.
    for (int ms = 0; ms < 1000; ms += 5) {
        throttle.push(event("a", SyncPhase::Upsert, ms));
        clock->advance(5ms);
    }
    throttle.push(event("a", SyncPhase::Complete));
    clock->advance(200ms);
    // The three events seen so far are subtracted. 200 pushes at 5 ms apart span 1000 ms, about
    // ten intervals of 100 ms; the bounds leave room for the event at either end.
    const int sent = int(out.size()) - 3;
    EXPECT_LE(sent, 12);
    EXPECT_GE(sent, 9);
    EXPECT_EQ(out.last().phase, SyncPhase::Complete);

    // After a quiet interval the next event passes at once again.
    throttle.push(event("c", SyncPhase::Credentials));
    EXPECT_EQ(out.last().sourceId, "c");
}

TEST(TimedWait, ResultErrorOrTimeout) {
    auto clock = std::make_shared<ManualClock>();
    auto quick = []() -> QCoro::Task<int> { co_return 7; };
    EXPECT_EQ(test::waitFor(awaitWithin(quick(), *clock, 10ms, "quick")), 7);

    auto failing = []() -> QCoro::Task<int> {
        throw std::runtime_error("boom");
        // Never reached, but a co_ keyword is what makes the lambda a coroutine. Without it the
        // exception would leave the call itself, before awaitWithin had a task to wait for.
        co_return 0;
    };
    EXPECT_THROW(test::waitFor(awaitWithin(failing(), *clock, 10ms, "failing")), std::runtime_error);

    // The captured clock lives in the lambda object, not in the coroutine frame, so slow must stay
    // in scope while its coroutine is suspended.
    auto slow = [clock]() -> QCoro::Task<int> {
        auto sleep = clock->sleep(60s);
        co_await sleep;
        co_return 1;
    };
    auto waiting = awaitWithin(slow(), *clock, 3s, "slow");
    // The limit runs from the awaitWithin call, so advancing by exactly 3 s ends it, while the
    // sleeper still has 57 s to go.
    clock->advance(3s);
    EXPECT_THROW(test::waitFor(waiting), TimedOutError);
    // The late result changes nothing.
    clock->advance(60s);
}

}  // namespace
}  // namespace tavix
