#include <gtest/gtest.h>

#include "models/content_types.h"
#include "models/watch_progress_rules.h"

namespace tavix {
namespace {

TEST(ContentRules, EpisodeKey) {
    EXPECT_EQ(episodeKey(2, 5), QStringLiteral("2:5"));
    EXPECT_EQ(episodeKey(0, 12), QStringLiteral("0:12"));
}

TEST(ContentRules, ProgressThresholdsAtTheirEdges) {
    EXPECT_FALSE(watchProgress::isCompleted(0.899));
    EXPECT_TRUE(watchProgress::isCompleted(0.9));
    EXPECT_FALSE(watchProgress::isStarted(10.0));
    EXPECT_TRUE(watchProgress::isStarted(10.5));
    EXPECT_FALSE(watchProgress::passesResumePosition(5.0));
    EXPECT_TRUE(watchProgress::passesResumePosition(5.1));
}

}  // namespace
}  // namespace tavix
