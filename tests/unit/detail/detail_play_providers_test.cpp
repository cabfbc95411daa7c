/*
 * Checks that one container hands out a single memory of sent resume pointers and that signing out
 * empties it.
 */
#include "detail_test_support.h"
#include "providers/auth_providers.h"
#include "providers/detail_play_providers.h"

namespace tavix::test {
namespace {

class DetailPlayProvidersTest : public DetailHoldersTest {};

TEST_F(DetailPlayProvidersTest, SignOutForgetsTheSentResumePointers) {
    makeContainer();
    const auto keep = container->listen(resumePointerMemoryProvider, [] {});
    const auto before = container->read(resumePointerMemoryProvider);
    // The first claim of a value succeeds and a repeat is refused.
    ASSERT_TRUE(before->claim(profileId, QStringLiteral("show"), QStringLiteral("1:5:0:24")));
    EXPECT_EQ(container->read(resumePointerMemoryProvider), before) << "one memory for every page of the run";
    EXPECT_FALSE(container->read(resumePointerMemoryProvider)->claim(profileId, "show", "1:5:0:24"));

    // Once logout has finished, the same claim succeeds again, which shows that the old entry is
    // gone.
    tavix::test::waitFor(container->notifier(authProvider).logout());
    EXPECT_TRUE(container->read(resumePointerMemoryProvider)->claim(profileId, "show", "1:5:0:24"));
}

}  // namespace
}  // namespace tavix::test
