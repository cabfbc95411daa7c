/*
 * Checks how a backend history reply becomes a list of history items, and what the list helpers
 * derive from it. Small builders make JSON rows, read runs the reply through readHistoryReply and
 * blocks until its coroutine ends, and idsOf reduces the result to channel ids, so one string list
 * comparison checks both membership and order. Virtual rows carry no channel of their own, so the
 * loader asks a resolver for one; the later tests supply resolvers that suspend, fail or answer at
 * once. Those resolvers capture test locals by reference, so each reading has to end before its
 * test returns.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>

#include "core/history/history_lists.h"
#include "core/history/history_loader.h"
#include "core/sources/one_shot_event.h"
#include "models/json_read_error.h"
#include "wait_for.h"

namespace tavix {
namespace {

QJsonObject listChannelJson(const QString& id, const QString& type, std::optional<qint64> tmdbId) {
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("source_id"), QStringLiteral("src")},
                     {QStringLiteral("name"), id},
                     {QStringLiteral("type"), type},
                     {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}};
    // Without an id the key is left out entirely, which is a different input from an id of 0; the
    // folding test covers both.
    if (tmdbId)
        json.insert(QStringLiteral("tmdb_id"), *tmdbId);
    return json;
}

// A history row watched `hour` o'clock on 1 February.
QJsonObject row(const QString& id, const QString& type, std::optional<qint64> tmdbId, int hour,
                qint64 progress = 50, qint64 duration = 100) {
    // The hour is padded to two digits, so 9 gives 2026-02-01T09:00:00Z and stays a valid ISO
    // time. The hour alone decides the order of rows built here.
    return QJsonObject{{QStringLiteral("channel"), listChannelJson(id, type, tmdbId)},
                       {QStringLiteral("progress_seconds"), progress},
                       {QStringLiteral("duration_seconds"), duration},
                       {QStringLiteral("watched_at"),
                        QStringLiteral("2026-02-01T%1:00:00Z").arg(hour, 2, 10, QLatin1Char('0'))}};
}

QStringList idsOf(const QList<WatchHistoryItem>& items) {
    QStringList ids;
    for (const auto& it : items)
        ids << it.channel().id();
    return ids;
}

QList<WatchHistoryItem> read(const QJsonObject& reply, HistoryListKind kind = HistoryListKind::Whole,
                             VirtualHistoryResolver resolve = {}) {
    // An empty std::function would throw when called, so the default is a resolver that finds
    // nothing, and virtual rows then drop out of the list.
    if (!resolve)
        resolve = [](VirtualHistoryRef) -> QCoro::Task<std::optional<Channel>> { co_return std::nullopt; };
    return test::waitFor(readHistoryReply(reply, kind, resolve));
}

TEST(HistoryListsTest, NewestFirstAndOneItemPerTitleWithLiveRowsKept) {
    // The rows are deliberately not in time order, so the expected list proves sorting as well as
    // folding. film-a (08:00) and film-b (12:00) share id 603 and type movie, and only film-b
    // stays; show-a has 603 too, but as a series.
    const QJsonObject reply{
        {"items",
         QJsonArray{
             row("film-a", "movie", 603, 8), row("film-b", "movie", 603, 12),  // same title, newer copy: wins
             row("show-a", "series", 603, 9),  // same id, other type: its own title
             row("live-1", "live", 77, 10), row("live-2", "live", 77, 11),  // live rows are never folded
             row("plain-1", "movie", std::nullopt, 7), row("plain-2", "movie", std::nullopt, 6),
             row("zero-1", "movie", 0, 5), row("zero-2", "movie", 0, 4),  // an id of 0 names no title
         }}};
    EXPECT_EQ(idsOf(read(reply)), (QStringList{"film-b", "live-2", "live-1", "show-a", "plain-1", "plain-2",
                                               "zero-1", "zero-2"}));
}

TEST(HistoryListsTest, ContinueWatchingKeepsOnlyItemsToResume) {
    // 95 of 100 is past the 90 % completion mark, and 10 seconds watched is not yet more than the
    // 10 second minimum, so "done" and "barely" go. The live row has no duration and qualifies on
    // its 11 seconds alone.
    const QJsonObject reply{{"items", QJsonArray{
                                          row("done", "movie", 1, 9, 95, 100),
                                          row("half", "movie", 2, 8, 50, 100),
                                          row("barely", "movie", 3, 7, 10, 1000),
                                          row("live", "live", std::nullopt, 6, 11, 0),
                                      }}};
    EXPECT_EQ(idsOf(read(reply, HistoryListKind::ContinueWatching)), (QStringList{"half", "live"}));
    // The same reply read as a whole list keeps all four rows, so the two losses above come from
    // the list kind and not from parsing.
    EXPECT_EQ(idsOf(read(reply)), (QStringList{"done", "half", "barely", "live"}));
}

TEST(HistoryListsTest, MapsAndRecentlyWatched) {
    const auto items = read(QJsonObject{{"items", QJsonArray{
                                                      row("x", "movie", 5, 9, 95, 100),
                                                      row("live-1", "live", 9, 8, 95, 100),
                                                      row("s", "series", 6, 7, 11, 3000),
                                                      row("y", "movie", 7, 6, 99, 100),
                                                  }}});
    // Finished items of any of these types qualify, live included: 95, 95 and 99 of 100. The
    // series at 11 of 3000 seconds is left out, and the order of the input is kept.
    EXPECT_EQ(idsOf(recentlyWatchedOf(items)), (QStringList{"x", "live-1", "y"}));

    // Keys have the form id:type. The live row carries id 9 but gets no key, which leaves three
    // entries for four items.
    const auto byTitle = historyByTitleKey(items);
    EXPECT_EQ(byTitle.size(), 3);
    EXPECT_TRUE(byTitle.contains(QStringLiteral("5:movie")));
    EXPECT_TRUE(byTitle.contains(QStringLiteral("6:series")));
    EXPECT_FALSE(byTitle.contains(QStringLiteral("9:live")));

    // The same channel id twice: the later item replaces the earlier one in
    // the id map, the earlier one stays in the title map.
    QList<WatchHistoryItem> twice = items;
    // This copy of x has 20 seconds against 95 in the first one, so the position read back tells
    // which of the two each map holds.
    twice.append(WatchHistoryItem::fromJson(row("x", "movie", 5, 1, 20, 100)));
    EXPECT_EQ(historyByChannelId(twice).constFind(QStringLiteral("x"))->progressSeconds(), 20);
    EXPECT_EQ(historyByTitleKey(twice).constFind(QStringLiteral("5:movie"))->progressSeconds(), 95);
}

TEST(HistoryLoaderTest, MalformedRepliesFailTheLoad) {
    struct Case {
        const char* name;
        QJsonObject reply;
    };
    QJsonObject badRow = row("a", "movie", 1, 9);
    // Inserting under an existing key replaces its value, so the row stays complete and only the
    // fraction can make it fail.
    badRow.insert(QStringLiteral("progress_seconds"), 2.5);
    const std::vector<Case> cases = {
        {"no items", {{"virtual_items", QJsonArray{}}}},
        {"items not a list", {{"items", QJsonObject{}}}},
        {"an item that is no object", {{"items", QJsonArray{1}}}},
        {"a fractional position", {{"items", QJsonArray{badRow}}}},
        {"virtual items not a list", {{"items", QJsonArray{}}, {"virtual_items", QStringLiteral("x")}}},
        {"a virtual reference of the wrong type",
         {{"items", QJsonArray{}},
          {"virtual_items", QJsonArray{QJsonObject{{"tmdb_id", QStringLiteral("5")}}}}}},
    };
    // Each of these replies must fail as a whole; a bad row is not skipped to save the rest.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(read(c.reply), JsonReadError);
    }
    // An explicit null for the virtual rows counts as having none, unlike the string in the cases
    // above.
    EXPECT_NO_THROW(read(QJsonObject{{"items", QJsonArray{}}, {"virtual_items", QJsonValue::Null}}));
    // The empty resolver does no harm here, because a reply that is not an object is refused
    // before a lookup is needed.
    EXPECT_THROW(test::waitFor(readHistoryReply(QJsonArray{}, HistoryListKind::Whole, {})), JsonReadError);
}

Channel placeholder(const QString& id, const QString& type) {
    return Channel(id, QString(), id, QString(), type, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
}

// Every lookup starts before any finishes; they finish in reverse order, and
// the list still follows the rows.
TEST(HistoryLoaderTest, VirtualRowsResolveTogetherAndKeepTheirRowOrder) {
    // The default initializer runs for each new entry, so every lookup gets its own event and can
    // be released separately.
    struct Pending {
        VirtualHistoryRef ref;
        std::shared_ptr<OneShotEvent> done = std::make_shared<OneShotEvent>();
    };
    std::vector<Pending> started;
    VirtualHistoryResolver resolve =
        [&started](VirtualHistoryRef ref) -> QCoro::Task<std::optional<Channel>> {
        started.push_back({ref});
        // The coroutine keeps its own shared pointer across the suspension. A reference into the
        // vector would dangle once a later lookup makes it grow.
        auto done = started.back().done;
        co_await *done;
        if (ref.tmdbId == 2)
            co_return std::nullopt;
        co_return placeholder(QStringLiteral("tmdb:") + QString::number(ref.tmdbId), ref.contentType);
    };
    const QString at = QStringLiteral("2026-02-01T10:00:00Z");
    // Five virtual entries lead to four lookups, since the string is skipped. The id 1.9 is cut to
    // 1, a missing id becomes 0, and a null source_id reads as no source.
    const QJsonObject reply{
        {"items", QJsonArray{}},
        {"virtual_items",
         QJsonArray{
             QJsonObject{{"tmdb_id", 1.9}, {"content_type", "movie"}, {"watched_at", at}},
             QJsonObject{{"tmdb_id", 2}, {"content_type", "movie"}},  // resolves to nothing
             QStringLiteral("not an object"),
             QJsonObject{{"tmdb_id", 3},
                         {"content_type", "series"},
                         {"source_id", "S"},
                         {"source_local_ref", "77"},
                         {"watched_at", at}},
             QJsonObject{{"content_type", "live"}, {"source_id", QJsonValue::Null}, {"watched_at", at}}}}};
    // The task is held without waiting, so the lookups can be inspected while they are all
    // suspended on their events.
    auto reading = readHistoryReply(reply, HistoryListKind::Whole, resolve);
    ASSERT_EQ(started.size(), 4u) << "all lookups are under way at once";
    EXPECT_EQ(started[0].ref, (VirtualHistoryRef{1, "movie", std::nullopt, std::nullopt}));
    EXPECT_EQ(started[2].ref, (VirtualHistoryRef{3, "series", QStringLiteral("S"), QStringLiteral("77")}));
    EXPECT_EQ(started[3].ref, (VirtualHistoryRef{0, "live", std::nullopt, std::nullopt}));
    for (auto it = started.rbegin(); it != started.rend(); ++it)
        it->done->fire();
    const auto items = test::waitFor(reading);
    // The three resolved rows share one watch time, so sorting cannot separate them and row order
    // decides. Row 2 resolved to nothing and vanishes, and its missing watch time causes no error.
    EXPECT_EQ(idsOf(items), (QStringList{"tmdb:1", "tmdb:3", "tmdb:0"}));
}

TEST(HistoryLoaderTest, AFailedLookupFailsTheLoadAfterEveryLookupEnded) {
    int finished = 0;
    VirtualHistoryResolver resolve =
        [&finished](VirtualHistoryRef ref) -> QCoro::Task<std::optional<Channel>> {
        // Counting comes before the throw, so a final count of 2 shows that the failure of the
        // first lookup did not keep the second from running.
        ++finished;
        if (ref.tmdbId == 1)
            throw std::runtime_error("database closed");
        co_return std::nullopt;
    };
    const QJsonObject reply{
        {"items", QJsonArray{}},
        {"virtual_items", QJsonArray{QJsonObject{{"tmdb_id", 1}}, QJsonObject{{"tmdb_id", 2}}}}};
    EXPECT_THROW(read(reply, HistoryListKind::Whole, resolve), std::runtime_error);
    EXPECT_EQ(finished, 2);
}

TEST(HistoryLoaderTest, AResolvedVirtualRowNeedsItsWatchTime) {
    VirtualHistoryResolver resolve = [](VirtualHistoryRef) -> QCoro::Task<std::optional<Channel>> {
        co_return placeholder(QStringLiteral("tmdb:1"), QStringLiteral("movie"));
    };
    // The row resolves to a channel but has no watched_at, and without that time it has no place
    // in a newest-first list, so the load fails.
    const QJsonObject reply{{"items", QJsonArray{}},
                            {"virtual_items", QJsonArray{QJsonObject{{"tmdb_id", 1}}}}};
    EXPECT_THROW(read(reply, HistoryListKind::Whole, resolve), JsonReadError);
}

}  // namespace
}  // namespace tavix
