/*
 * Takes one body with a limit of 8 through empty, full and over the limit, then asks it about
 * announced lengths.
 */
#include <gtest/gtest.h>

#include "core/images/capped_body.h"

namespace tavix {
namespace {

TEST(CappedBody, KeepsABodyUpToTheLimitAndDropsALargerOneWhole) {
    CappedBody body(8);
    EXPECT_TRUE(body.append("1234"));
    EXPECT_TRUE(body.append("5678"));
    EXPECT_EQ(body.bytes(), QByteArray("12345678"));
    EXPECT_FALSE(body.exceeded());

    // Eight bytes are held, so a ninth empties the body instead of being cut off.
    EXPECT_FALSE(body.append("9"));
    EXPECT_TRUE(body.exceeded());
    EXPECT_TRUE(body.bytes().isEmpty());
    EXPECT_FALSE(body.append("")) << "nothing more is taken once over";

    // A negative length passes, and so does 8; 9 is the first refused.
    EXPECT_FALSE(body.refusesLength(-1));
    EXPECT_FALSE(body.refusesLength(8));
    EXPECT_TRUE(body.refusesLength(9));
}

}  // namespace
}  // namespace tavix
