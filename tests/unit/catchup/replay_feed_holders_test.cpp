/*
 * Runs the Replay model over the real providers and seeded rows, to check what stubs cannot: how
 * requests and page loads interleave. Each test seeds first, then makes the container and reads
 * from it. Loads finish in the event loop, so tests wait for a condition and then settle before
 * they compare sizes.
 */
#include "unit/catalogue/catalogue_test_support.h"

#include "data/local/tables/local_channels_companion.h"
#include "providers/catalogue_providers.h"
#include "providers/catchup_providers.h"
#include "providers/catchup_view_models.h"
#include "providers/category_page_providers.h"
#include "providers/hidden_category_providers.h"

namespace tavix {
namespace {

// The Replay view's feed over the real catalogue holders: one live category
// of 130 channels of which only the first is archived.
class ReplayFeedHoldersTest : public test::CatalogueHoldersTest {
protected:
    void seed() {
        source = addSource(profileA, QStringLiteral("One"));
        addCategory("l-big", source, "Big", "live", 0);
        for (int i = 0; i < 130; ++i) {
            // Padded to three digits, c-000 to c-129, so that the ids sort as text in the same
            // order as by number.
            const QString id = QStringLiteral("c-%1").arg(i, 3, 10, QLatin1Char('0'));
            addChannel(id, source, "live", i, "l-big", [i, id](LocalChannelsCompanion& row) {
                row.liveGroupKey = std::optional<QString>(id);
                row.xtreamId = std::optional<qint64>(1000 + i);
                row.tvArchive = i == 0;
                row.tvArchiveDuration = i == 0 ? 3 : 0;
            });
        }
        addCategory("l-hide", source, "Hide me", "live", 1);
        addChannel("c-hidden", source, "live", 500, "l-hide", [](LocalChannelsCompanion& row) {
            row.xtreamId = std::optional<qint64>(9);
            row.tvArchive = true;
        });
    }
    // Gives -1 while the page has no value, so a wait for a minimum size simply goes on.
    qsizetype pageSize() {
        const auto state =
            container->read(categoryPageProvider(CategoryPageKey{"l-big", QStringLiteral("live")}));
        return state.hasValue() ? state.value().channels.size() : -1;
    }

    QString source;
};

TEST_F(ReplayFeedHoldersTest, ScrollEndsDuringALoadAppendOnePage) {
    seed();
    makeContainer();
    std::unique_ptr<ReplayChannelsModel> model(
        makeReplayChannelsModel(*container, QStringLiteral("en"), nullptr));
    // hasMore() stays false until the first page is there, which makes it the sign that paging can
    // begin.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->hasMore(); }, 10000));
    EXPECT_EQ(model->selectedName(), QStringLiteral("Big"));
    EXPECT_EQ(pageSize(), 60);
    // Three scroll ends while the second page is on its way.
    model->scrollEnded(0);
    // Two requests come before the event loop runs again and the third after it has. If more than
    // one of them were served, the 130 channels would all be loaded.
    model->scrollEnded(0);
    settle();
    model->scrollEnded(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageSize() >= 120; }, 10000));
    // Gives a surplus page time to arrive; without this, 120 could be seen just before it grows to
    // 130.
    settle();
    EXPECT_EQ(pageSize(), 120);
    EXPECT_EQ(model->feedChannels().size(), 1);
    EXPECT_TRUE(model->hasMore());
}

TEST_F(ReplayFeedHoldersTest, ShortListLoadsOnUntilNoPageIsLeft) {
    seed();
    makeContainer();
    std::unique_ptr<ReplayChannelsModel> model(
        makeReplayChannelsModel(*container, QStringLiteral("en"), nullptr));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->hasMore(); }, 10000));
    // The one archived tile leaves the view unfilled after every page.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each round reports the unfilled view and lets the load finish: 60, 120, then 130
            // channels with the last, short page.
            model->viewportUnfilled();
            settle();
            return !model->hasMore();
        },
        10000));
    EXPECT_EQ(pageSize(), 130);
    EXPECT_EQ(model->feedChannels().size(), 1);
}

TEST_F(ReplayFeedHoldersTest, CatchupChannelsLeaveHiddenOnesOut) {
    seed();
    makeContainer();
    QStringList ids;
    for (const Channel& c : await(catchupChannelsProvider))
        ids.append(c.id());
    EXPECT_EQ(ids, (QStringList{"c-000", "c-hidden"}));
    // Held to the end of the test, so the provider has a listener while the category is being
    // hidden. The callback itself has nothing to do.
    ProviderSubscription keep = container->listen(catchupChannelsProvider, [] {});
    const auto actions = container->read(hiddenCategoryActionsProvider);
    test::waitFor(actions->hideByLocal("l-hide", "Hide me", source, "live"));
    ids.clear();
    // Lets the hide reach the provider before the list is read again.
    settle();
    for (const Channel& c : awaitSettled(catchupChannelsProvider))
        ids.append(c.id());
    EXPECT_EQ(ids, QStringList{"c-000"});
}

}  // namespace
}  // namespace tavix
