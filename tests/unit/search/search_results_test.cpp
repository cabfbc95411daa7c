// The search's pure rules: merging, grouping, quality rank, reply reading.
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>

#include "core/search/search_results.h"
#include "core/search/search_state.h"
#include "models/json_read_error.h"

namespace tavix {
namespace {

// An absent TMDB id or year is passed as nullopt, which the merge cases rely on. The source and
// the date are the same for each channel, so they cannot cause a difference between two titles.
Channel title(const QString& id, const QString& name, std::optional<qint64> tmdbId,
              std::optional<qint64> year, const QString& type = QStringLiteral("movie"),
              bool remote = false) {
    Channel::Details details;
    details.tmdbId = tmdbId;
    details.tmdbYear = year;
    details.isRemote = remote;
    return Channel(id, QStringLiteral("A"), name, QString(), type, QDateTime::fromSecsSinceEpoch(0), details);
}

QStringList resultIds(const QList<Channel>& channels) {
    QStringList ids;
    for (const Channel& channel : channels)
        ids.append(channel.id());
    return ids;
}

// An equal TMDB id drops the local title whatever its type. A local title without an id is
// compared by exact name, type and year, and one with no year gives way to a namesake that has one
// on the server. The reverse does not hold: a server title without a year leaves the local one in.
TEST(MergeSearchResults, ServerFirstThenLocalTitlesTheServerLacks) {
    struct Case {
        const char* what;
        QList<Channel> server;
        QList<Channel> local;
        QStringList expected;
    };
    // Shared by the cases that do not bring a server list of their own.
    const QList<Channel> duneServer{title("tmdb:438631", "Dune", 438631, 2021, "movie", true)};
    // In the case of local repeats, l2 repeats TMDB id 348 and l4 repeats Heat from 1995, so both
    // go. l5 has no year and still stays beside l3: a missing year counts as a match against
    // server titles, not among local ones.
    const QList<Case> cases{
        {"same TMDB id: one result", duneServer, {title("l1", "Dune", 438631, 2021)}, {"tmdb:438631"}},
        {"TMDB ids compare without type",
         duneServer,
         {title("l1", "Dune", 438631, 2021, "series")},
         {"tmdb:438631"}},
        {"no TMDB id, same name and year: left out",
         duneServer,
         {title("l1", "Dune", std::nullopt, 2021)},
         {"tmdb:438631"}},
        {"no TMDB id, no year, server has a year: left out",
         duneServer,
         {title("l1", "Dune", std::nullopt, std::nullopt)},
         {"tmdb:438631"}},
        {"no TMDB id, another year: after the server",
         duneServer,
         {title("l1", "Dune", std::nullopt, 1984)},
         {"tmdb:438631", "l1"}},
        {"server without a year keeps the local namesake",
         {title("tmdb:5", "Dune", 5, std::nullopt, "movie", true)},
         {title("l1", "Dune", std::nullopt, 2021)},
         {"tmdb:5", "l1"}},
        {"names compare exactly",
         duneServer,
         {title("l1", "dune", std::nullopt, 2021), title("l2", "Düne", std::nullopt, 2021)},
         {"tmdb:438631", "l1", "l2"}},
        {"local repeats of an id or a name and year are taken once",
         {},
         {title("l1", "Alien", 348, 1979), title("l2", "Alien", 348, 1979),
          title("l3", "Heat", std::nullopt, 1995), title("l4", "Heat", std::nullopt, 1995),
          title("l5", "Heat", std::nullopt, std::nullopt)},
         {"l1", "l3", "l5"}},
        {"another type of the same name is kept",
         duneServer,
         {title("l1", "Dune", std::nullopt, 2021, "series")},
         {"tmdb:438631", "l1"}},
    };
    // The local list is the first argument and the server list the second, the opposite of their
    // order in the result.
    for (const Case& c : cases)
        EXPECT_EQ(resultIds(mergeSearchResults(c.local, c.server)), c.expected) << c.what;
}

// Only the start of the text counts, in any letter case. "FullHD" contains HD but starts with no
// known mark, so it ranks 0, and so do "HEVC" and an empty quality. "FHD" must rank 3 and not fall
// to the 2 of "HD".
TEST(SearchQualityRank, RanksByUpperCasePrefix) {
    const QList<std::pair<QString, int>> cases{{"uhd", 4}, {"4K HDR", 4}, {"FHD", 3}, {"1080p", 3},
                                               {"hd", 2},  {"720p", 2},   {"SD", 1},  {"FullHD", 0},
                                               {"", 0},    {"HEVC", 0}};
    for (const auto& [quality, rank] : cases)
        EXPECT_EQ(searchQualityRank(quality), rank) << quality.toStdString();
}

// Type and source are fixed, so the rows differ only in what the tests pass in. The name goes into
// cleanedName, which is the name the grouping is tested on.
LocalChannel row(const QString& id, const QString& name, std::optional<qint64> tmdbId, const QString& quality,
                 qint64 order, std::optional<qint64> year = std::nullopt) {
    LocalChannel r;
    r.id = id;
    r.sourceId = QStringLiteral("A");
    r.type = QStringLiteral("movie");
    r.cleanedName = name;
    r.tmdbId = tmdbId;
    r.quality = quality;
    r.sourceOrder = order;
    r.year = year;
    return r;
}

// The Dune rows share a TMDB id and rank 3, 4 and 3, so the 4K copy stands for all three. The Heat
// rows have no id and are grouped by name and year: for 1995 "HD" (2) beats an empty quality (0),
// and the 2020 film forms a group of its own.
TEST(GroupVodSearchRows, OneEntryPerTitleWithItsBestCopy) {
    const auto groups = groupVodSearchRows({
        row("dune-1080", "Dune", 438631, "1080p", 1),
        row("heat", "Heat", std::nullopt, "", 2, 1995),
        row("dune-4k", "Dune", 438631, "4K", 5),
        row("heat-again", "Heat", std::nullopt, "HD", 3, 1995),
        row("heat-other-year", "Heat", std::nullopt, "HD", 4, 2020),
        row("dune-fhd-early", "Dune", 438631, "FHD", 0),
    });
    // The groups stand in the order in which their titles first occur in the input, so the later
    // Dune rows do not move their title. The size is asserted first because the lines below index
    // into the list.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].first.id, "dune-4k");
    // The count includes the copy that was chosen: one shown and two behind it.
    EXPECT_EQ(groups[0].second, 3);
    EXPECT_EQ(groups[1].first.id, "heat-again");
    EXPECT_EQ(groups[1].second, 2);
    EXPECT_EQ(groups[2].first.id, "heat-other-year");
    EXPECT_EQ(groups[2].second, 1);
}

// "HD" and "720p" both rank 2, so source order decides: 2 beats 7, although "b" comes first in the
// input.
TEST(GroupVodSearchRows, EqualRanksGoToTheLowestSourceOrder) {
    const auto groups = groupVodSearchRows({row("b", "X", 1, "HD", 7), row("a", "X", 1, "720p", 2)});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].first.id, "a");
}

// Follows three items of different completeness: a film known by its TMDB id, a live channel with
// its own id, and an item with hardly any fields, which shows the defaults.
TEST(SearchItemToChannel, ReadsTheItemAsARemoteTitle) {
    // JSON numbers may be doubles, so the id is given as one here. It must come out as a whole
    // number, with no decimals in the id or the route.
    const Channel film = searchItemToChannel(QJsonObject{{"tmdb_id", 438631.0},
                                                         {"type", "movie"},
                                                         {"title", "Dune"},
                                                         {"title_fr", "Dune (VF)"},
                                                         {"poster_url", "http://img/p.jpg"},
                                                         {"year", 2021},
                                                         {"rating", 7.9}});
    EXPECT_EQ(film.id(), "tmdb:438631");
    EXPECT_EQ(film.name(), "Dune");
    EXPECT_EQ(film.tmdbTitleFr(), "Dune (VF)");
    EXPECT_EQ(film.tmdbYear(), 2021);
    EXPECT_DOUBLE_EQ(film.tmdbRating().value_or(0), 7.9);
    EXPECT_TRUE(film.isRemote());
    EXPECT_EQ(film.qualityVariantCount(), 1);
    // The route is built from the type and the bare TMDB id, without the "tmdb:" prefix that the
    // channel's own id carries.
    EXPECT_EQ(film.detailRoute(), "/detail/movie/438631");

    // When both are present, channel_id wins over id, and the number 42 becomes the text "42".
    const Channel live = searchItemToChannel(QJsonObject{
        {"channel_id", 42}, {"id", "ignored"}, {"name", "News 24"}, {"type", "live"}, {"source_id", "A"}});
    EXPECT_EQ(live.id(), "42");
    EXPECT_EQ(live.name(), "News 24");
    EXPECT_EQ(live.sourceId(), "A");
    EXPECT_FALSE(live.tmdbId().has_value());

    // With an id of its own and a TMDB id of 0, the item goes by "x1". A missing type reads as
    // "movie", and a missing title and name give an empty text, not an error.
    const Channel bare = searchItemToChannel(QJsonObject{{"id", "x1"}, {"tmdb_id", 0}});
    EXPECT_EQ(bare.id(), "x1");
    EXPECT_EQ(bare.type(), "movie");
    EXPECT_EQ(bare.name(), "");
}

// A reply without "items" is an empty list, but "items" of the wrong kind, or a reply that is not
// an object, throws. An actor needs both an id and a name. The exception is what lets a caller
// tell a broken reply from one that found nothing.
TEST(SearchReplies, MalformedShapesFailTheLeg) {
    EXPECT_TRUE(searchItemsOf(QJsonObject{}).isEmpty());
    // Entries that are not objects are passed over, so of these three only the last one counts.
    EXPECT_EQ(searchItemsOf(QJsonObject{{"items", QJsonArray{1, "x", QJsonObject{{"title", "A"}}}}}).size(),
              1);
    EXPECT_THROW(searchItemsOf(QJsonObject{{"items", "nope"}}), JsonReadError);
    EXPECT_THROW(searchItemsOf(QJsonValue(QJsonArray{})), JsonReadError);
    // A single field of the wrong type, here a year given as text, fails the whole list and not
    // just its own item.
    EXPECT_THROW(searchItemsOf(QJsonObject{{"items", QJsonArray{QJsonObject{{"year", "2021"}}}}}),
                 JsonReadError);
    EXPECT_THROW(searchActorsOf(QJsonObject{{"actors", QJsonArray{QJsonObject{{"name", "No id"}}}}}),
                 JsonReadError);
    EXPECT_THROW(searchActorsOf(QJsonObject{{"actors", QJsonArray{QJsonObject{{"id", 1}}}}}), JsonReadError);
    const auto actors = searchActorsOf(
        QJsonObject{{"actors", QJsonArray{QJsonObject{{"id", 7}, {"name", "Ada"}, {"known_for", "Dune"}}}}});
    ASSERT_EQ(actors.size(), 1);
    EXPECT_EQ(actors[0].knownFor, "Dune");
    // A photo missing from the reply stays absent and does not become an empty text.
    EXPECT_FALSE(actors[0].profileUrl.has_value());
}

// The filter is handed to copyWith as a function because two cases must stay apart: no function
// keeps the present filter, while a function that returns nullopt removes it.
TEST(SearchStateCopy, FilterCanBeSetBackToNone) {
    SearchState state;
    state = state.copyWith({.typeFilter = [] { return std::optional<QString>(QStringLiteral("movie")); }});
    EXPECT_EQ(state.typeFilter, "movie");
    // Only the query is named here, so the filter "movie" has to survive the copy.
    state = state.copyWith({.query = QStringLiteral("x")});
    EXPECT_EQ(state.typeFilter, "movie");
    state = state.copyWith({.typeFilter = [] { return std::optional<QString>(); }});
    EXPECT_FALSE(state.typeFilter.has_value());
}

}  // namespace
}  // namespace tavix
