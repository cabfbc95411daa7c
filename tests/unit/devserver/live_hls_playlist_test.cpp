/*
 * Checks the text of a live HLS playlist that loops a fixed list of segments for ever. Rendering
 * takes the time as an argument and nothing else changes between calls, so each case gives a
 * moment and the exact playlist expected for it. The table walks the window from the start, over
 * the first wrap and on to a late loop.
 */
#include <gtest/gtest.h>

#include "fakes/dev/live_hls_playlist.h"

namespace tavix {
namespace {

using fakes::LiveHlsPlaylist;

// Four segments, a step of 2000 ms and a window of three. The window moves by the fixed step, even
// past the segment that lasts only 1.5 seconds.
LiveHlsPlaylist loopOfFour() {
    return LiveHlsPlaylist({{"/hls/a.ts", 2.0}, {"/hls/b.ts", 2.0}, {"/hls/c.ts", 1.5}, {"/hls/d.ts", 2.0}},
                           2000, 3);
}

TEST(LiveHlsPlaylistTest, WindowSlidesAndWrapsWithDiscontinuities) {
    struct Case {
        const char* name;
        qint64 nowMs;
        const char* expected;
    };
    // The sequence number is nowMs / 2000 and its remainder by 4 picks the first segment. At 10000
    // ms that is 5, remainder 1, so b leads. A discontinuity marks each return to a, and its
    // counter rises only once that mark has left the window: 0 at sequence 4, 1 at 5. At sequence
    // 41 the wraps at 4, 8, up to 40 have passed, which makes 10.
    const Case cases[] = {
        {"start", 0,
         "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n"
         "#EXT-X-DISCONTINUITY-SEQUENCE:0\n#EXTINF:2.000,\n/hls/a.ts\n#EXTINF:2.000,\n/hls/b.ts\n"
         "#EXTINF:1.500,\n/hls/c.ts\n"},
        {"inside the first segment's time", 1999,
         "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n"
         "#EXT-X-DISCONTINUITY-SEQUENCE:0\n#EXTINF:2.000,\n/hls/a.ts\n#EXTINF:2.000,\n/hls/b.ts\n"
         "#EXTINF:1.500,\n/hls/c.ts\n"},
        {"window reaches the wrap", 4000,
         "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:2\n"
         "#EXT-X-DISCONTINUITY-SEQUENCE:0\n#EXTINF:1.500,\n/hls/c.ts\n#EXTINF:2.000,\n/hls/d.ts\n"
         "#EXT-X-DISCONTINUITY\n#EXTINF:2.000,\n/hls/a.ts\n"},
        {"wrap is the oldest listed", 8000,
         "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:4\n"
         "#EXT-X-DISCONTINUITY-SEQUENCE:0\n#EXT-X-DISCONTINUITY\n#EXTINF:2.000,\n/hls/a.ts\n"
         "#EXTINF:2.000,\n/hls/b.ts\n#EXTINF:1.500,\n/hls/c.ts\n"},
        {"wrap has slid out", 10000,
         "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:5\n"
         "#EXT-X-DISCONTINUITY-SEQUENCE:1\n#EXTINF:2.000,\n/hls/b.ts\n#EXTINF:1.500,\n/hls/c.ts\n"
         "#EXTINF:2.000,\n/hls/d.ts\n"},
        {"many loops later", 2000 * 41,
         "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:41\n"
         "#EXT-X-DISCONTINUITY-SEQUENCE:10\n#EXTINF:2.000,\n/hls/b.ts\n#EXTINF:1.500,\n/hls/c.ts\n"
         "#EXTINF:2.000,\n/hls/d.ts\n"},
    };
    const LiveHlsPlaylist playlist = loopOfFour();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(playlist.render(c.nowMs), QByteArray(c.expected));
    }
}

TEST(LiveHlsPlaylistTest, TargetDurationRoundsTheLongestSegmentUp) {
    // 2.04 must become 3: rounding to the nearest would give 2, less than the longest segment
    // lasts.
    const LiveHlsPlaylist playlist({{"x.ts", 2.04}, {"y.ts", 1.0}}, 2000, 1);
    EXPECT_TRUE(playlist.render(0).contains("#EXT-X-TARGETDURATION:3\n"));
    // With no segments there is nothing to loop, so the result is empty rather than a header
    // without entries.
    EXPECT_TRUE(LiveHlsPlaylist({}, 2000).render(0).isEmpty());
}

}  // namespace
}  // namespace tavix
