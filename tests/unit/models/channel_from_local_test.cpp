/*
 * Checks how a row of the local channel table becomes a channel record: which columns are taken,
 * which are left out and what stands in for missing ones. A fully filled film row covers the
 * copied and derived values, while a sparse live row covers the nulls. The rating text and the use
 * of the mapping as a plain function pointer have tests of their own.
 */
#include <gtest/gtest.h>

#include "data/local/channel_from_local.h"
#include "data/local/tables/local_channel.h"
#include "models/channel.h"

namespace tavix {
namespace {

// Also fills columns the mapping leaves out, such as container extension and genres, so their
// absence from the result is due to the mapping and not to empty input.
LocalChannel filmRow() {
    LocalChannel row;
    row.id = QStringLiteral("0b7c2a51-5a8e-4f43-9d3c-7e1f0a2b3c4d");
    row.sourceId = QStringLiteral("src-1");
    row.sourceLocalRef = QStringLiteral("1234");
    row.xtreamId = 1234;
    row.type = QStringLiteral("movie");
    row.rawName = QStringLiteral("FR| Dune 4K HEVC DDP 5.1 (2021)");
    // Without the year and prefix of the raw name, so the test can tell which of the two becomes
    // the channel name. The expected labels H.265 and E-AC3 correspond to HEVC and DDP in it.
    row.cleanedName = QStringLiteral("Dune 4K HEVC DDP 5.1");
    row.searchName = QStringLiteral("dune");
    row.year = 2021;
    row.quality = QStringLiteral("4K");
    row.sourcePosterUrl = QStringLiteral("http://panel/dune.jpg");
    row.sourceRating = 7.0;
    row.tmdbId = 438631;
    row.tmdbValidatedAt = QDateTime::fromSecsSinceEpoch(1700000000);
    row.sourceOrder = 12;
    row.containerExtension = QStringLiteral("mkv");
    row.addedAt = QDateTime::fromSecsSinceEpoch(1690000000);
    row.tmdbCertificationAge = 12;
    row.tmdbIsKidsSafe = false;
    row.tmdbGenres = QStringLiteral("[878,12]");
    // 100 seconds after the added time, which lets the test tell the two columns apart.
    row.createdAt = QDateTime::fromSecsSinceEpoch(1690000100);
    row.updatedAt = QDateTime::fromSecsSinceEpoch(1690000200);
    return row;
}

TEST(ChannelFromLocal, TakesTheCatalogueColumns) {
    const Channel c = channelFromLocal(filmRow());
    EXPECT_EQ(c.id(), QStringLiteral("0b7c2a51-5a8e-4f43-9d3c-7e1f0a2b3c4d"));
    EXPECT_EQ(c.sourceId(), QStringLiteral("src-1"));
    EXPECT_EQ(c.name(), QStringLiteral("Dune 4K HEVC DDP 5.1"));
    EXPECT_EQ(c.tmdbTitle(), QStringLiteral("Dune 4K HEVC DDP 5.1"));
    EXPECT_EQ(c.streamUrl(), QString());
    // The one poster column serves as logo, poster and cover.
    EXPECT_EQ(c.logoUrl(), QStringLiteral("http://panel/dune.jpg"));
    EXPECT_EQ(c.tmdbPosterUrl(), QStringLiteral("http://panel/dune.jpg"));
    EXPECT_EQ(c.coverUrl(), QStringLiteral("http://panel/dune.jpg"));
    EXPECT_EQ(c.type(), QStringLiteral("movie"));
    EXPECT_EQ(c.tmdbId(), 438631);
    EXPECT_EQ(c.tmdbYear(), 2021);
    EXPECT_EQ(c.tmdbRating(), 7.0);
    EXPECT_EQ(c.ratingValue(), QStringLiteral("7.0"));
    // Comes from the added time, not from the row's own creation time.
    EXPECT_EQ(c.createdAt(), QDateTime::fromSecsSinceEpoch(1690000000));
    EXPECT_EQ(c.xtreamId(), 1234);
    EXPECT_EQ(c.quality(), QStringLiteral("4K"));
    EXPECT_FALSE(c.isRemote());
    // The row has no stream URL, yet that alone does not make it TMDB-only.
    EXPECT_FALSE(c.isTmdbOnly());
    EXPECT_EQ(c.qualityVariantCount(), 1);
    // A local channel is routed by its own id even though it has a TMDB id.
    EXPECT_EQ(c.detailRoute(), QStringLiteral("/channel/0b7c2a51-5a8e-4f43-9d3c-7e1f0a2b3c4d"));
    // Columns the record does not take.
    EXPECT_FALSE(c.containerExtension().has_value());
    EXPECT_FALSE(c.tmdbGenres().has_value());
    EXPECT_FALSE(c.tmdbCertification().has_value());
    EXPECT_FALSE(c.groupTitle().has_value());
    EXPECT_FALSE(c.plot().has_value());
    EXPECT_FALSE(c.epg().has_value());
    // Without the container extension the labels begin with the quality.
    EXPECT_EQ(c.playerMediaInfo(), (QStringList{"4K", "H.265", "5.1", "E-AC3"}));
}

TEST(ChannelFromLocal, NullColumnsAndLiveRows) {
    LocalChannel row;
    row.id = QStringLiteral("live-1");
    row.sourceId = QStringLiteral("src-2");
    row.sourceLocalRef = QStringLiteral("cnn.us");
    row.type = QStringLiteral("live");
    row.rawName = QStringLiteral("US: CNN HD");
    row.cleanedName = QStringLiteral("CNN HD");
    row.liveGroupKey = QStringLiteral("cnn");
    row.tvgId = QStringLiteral("cnn.us");
    row.streamUrl = QStringLiteral("http://host/live/cnn.m3u8");
    row.tvArchive = true;
    row.tvArchiveDuration = 3;
    // One second past the epoch: falling back to this column would give 1000 ms instead of the 0
    // expected below.
    row.createdAt = QDateTime::fromSecsSinceEpoch(1);
    row.updatedAt = QDateTime::fromSecsSinceEpoch(1);

    const Channel c = channelFromLocal(row);
    EXPECT_EQ(c.streamUrl(), QStringLiteral("http://host/live/cnn.m3u8"));
    EXPECT_EQ(c.tvgId(), QStringLiteral("cnn.us"));
    EXPECT_TRUE(c.tvArchive());
    EXPECT_EQ(c.tvArchiveDuration(), 3);
    EXPECT_EQ(c.liveGroupKey(), QStringLiteral("cnn"));
    EXPECT_EQ(c.effectiveLiveGroupKey(), QStringLiteral("cnn"));
    EXPECT_FALSE(c.ratingValue().has_value());
    EXPECT_FALSE(c.tmdbRating().has_value());
    EXPECT_FALSE(c.logoUrl().has_value());
    EXPECT_FALSE(c.tmdbYear().has_value());
    // A missing quality reads as empty text, whereas a missing rating, logo or year has no value
    // at all.
    EXPECT_EQ(c.quality(), QString());
    EXPECT_TRUE(c.playerMediaInfo().isEmpty());
    // No added time: the Unix epoch in local time.
    EXPECT_EQ(c.createdAt().toMSecsSinceEpoch(), 0);
    // Comparing instants says nothing about the time zone setting, so it is checked separately.
    EXPECT_EQ(c.createdAt().timeSpec(), Qt::LocalTime);
}

// The text has the fewest digits that read back as the same double, but keeps at least one
// decimal: 7 gives "7.0", while 0.1 + 0.2 needs all 17 digits. A rating of 0 is a value, not a
// missing one.
TEST(ChannelFromLocal, RatingTextIsTheShortestRoundTrip) {
    struct Case {
        double rating;
        const char* text;
    };
    for (const Case& c : {Case{7.0, "7.0"}, Case{6.85, "6.85"}, Case{0.0, "0.0"}, Case{10.0, "10.0"},
                          Case{0.1 + 0.2, "0.30000000000000004"}}) {
        LocalChannel row = filmRow();
        row.sourceRating = c.rating;
        EXPECT_EQ(channelFromLocal(row).ratingValue(), QString::fromLatin1(c.text));
    }
}

// Works only while channelFromLocal has one parameter and no overloads; a second overload would
// leave the compiler unable to choose an address for the algorithm.
TEST(ChannelFromLocal, MapsListsAsAFunctionValue) {
    const QList<LocalChannel> rows{filmRow(), filmRow()};
    QList<Channel> channels;
    std::transform(rows.begin(), rows.end(), std::back_inserter(channels), &channelFromLocal);
    EXPECT_EQ(channels.size(), 2);
}

}  // namespace
}  // namespace tavix
