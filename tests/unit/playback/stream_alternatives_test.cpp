// The copies offered as alternatives when a stream starts, read from a real
// catalogue file.

#include <gtest/gtest.h>

#include "core/playback/stream_alternatives.h"
#include "data/local/channel_from_local.h"
#include "playback_harness.h"
#include "providers/database_providers.h"
#include "wait_for.h"

namespace tavix::test {
namespace {

class StreamAlternativesTest : public ::testing::Test {
protected:
    void SetUp() override { h.makeContainer(); }

    LocalChannel live(const QString& id, const QString& source, const QString& quality, qint64 order,
                      const QString& group = QStringLiteral("storm")) {
        LocalChannel row = PlaybackHarness::row(id, source, QStringLiteral("live"), QStringLiteral("Storm"));
        row.liveGroupKey = group;
        row.quality = quality;
        row.sourceOrder = order;
        return h.addRow(row);
    }
    LocalChannel film(const QString& id, const QString& source, std::optional<qint64> tmdb) {
        LocalChannel row = PlaybackHarness::row(id, source, QStringLiteral("movie"), QStringLiteral("Film"));
        row.tmdbId = tmdb;
        return h.addRow(row);
    }

    QStringList ids(const Channel& played, const QStringList& allowed) {
        const auto found = test::waitFor(
            buildAlternativeChannels(played, h.container->read(localChannelRepositoryProvider), allowed));
        QStringList list;
        for (const Channel& channel : found)
            list << channel.id();
        return list;
    }

    PlaybackHarness h;
};

TEST_F(StreamAlternativesTest, LiveCopiesOnePerOtherSourceSameQualityFirst) {
    const Channel played = channelFromLocal(live("a-hd", "A", "HD", 1));
    live("a-fhd", "A", "FHD", 2);  // the played channel's own source
    live("b-fhd", "B", "FHD", 3);
    live("b-hd", "B", "HD", 9);  // same quality as played: first for B
    live("c-sd", "C", "SD", 1);
    live("d-hd", "D", "HD", 5);  // same quality: before C's copy, though C's source order is lower
    live("other", "B", "HD", 0, QStringLiteral("river"));
    EXPECT_EQ(ids(played, {"A", "B", "C", "D"}), (QStringList{"d-hd", "b-hd", "c-sd"}));
    // Not allowed: left out. The played source never appears, allowed or not.
    EXPECT_EQ(ids(played, {"B", "C"}), (QStringList{"b-hd", "c-sd"}));
    EXPECT_EQ(ids(played, {}), QStringList());
}

TEST_F(StreamAlternativesTest, FilmsShareTheirTmdbId) {
    const Channel played = channelFromLocal(film("a-1", "A", 77));
    film("a-2", "A", 77);
    film("b-1", "B", 77);
    film("b-2", "B", 77);
    film("c-1", "C", 78);
    EXPECT_EQ(ids(played, {"A", "B", "C"}), (QStringList{"b-1"}));
}

TEST_F(StreamAlternativesTest, NothingWithoutAnIdentity) {
    film("b-1", "B", std::nullopt);
    const Channel untitled = channelFromLocal(film("a-1", "A", std::nullopt));
    EXPECT_EQ(ids(untitled, {"A", "B"}), QStringList());
    const Channel zero = channelFromLocal(film("a-0", "A", 0));
    EXPECT_EQ(ids(zero, {"A", "B"}), QStringList());
    // A live channel with neither a group key nor an id has no key at all.
    const Channel keyless(QString(), QStringLiteral("A"), QStringLiteral("X"), QString(),
                          QStringLiteral("live"), QDateTime::fromSecsSinceEpoch(0));
    EXPECT_EQ(ids(keyless, {"A", "B"}), QStringList());
}

}  // namespace
}  // namespace tavix::test
