// The live catalogue view over the real catalogue holders, a real catalogue
// file and the fake backend: the effective selection leaves the run's stored
// choice alone, a merged category pages through the merged page holder and a
// plain one through its own, and live categories beyond the first batch
// become reachable as the chip row nears its end.

#include <QCoreApplication>

#include "catalogue_test_support.h"
#include "core/catalogue/category_batch_limit.h"
#include "providers/catalogue_providers.h"
#include "providers/category_page_providers.h"
#include "providers/live_catalogue_view_models.h"
#include "providers/live_merge_providers.h"
#include "providers/live_tv_providers.h"

namespace tavix {
namespace {

class LiveCatalogueHolders : public test::CatalogueHoldersTest {
protected:
    std::unique_ptr<LiveCatalogueViewModel> makeView() {
        return std::unique_ptr<LiveCatalogueViewModel>(
            makeLiveCatalogueViewModel(*container, true, QStringLiteral("en"), nullptr));
    }
    bool waitFor(const std::function<bool()>& done) {
        return QTest::qWaitFor(
            [&] {
                settle();
                return done();
            },
            10000);
    }
    QStringList chipIds(const LiveCatalogueViewModel& view) {
        QStringList ids;
        for (const QVariant& chip : view.chips())
            ids << chip.toMap().value("id").toString();
        return ids;
    }
};

TEST_F(LiveCatalogueHolders, SelectionAndTheMergedOrPlainPageHolder) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    const QString s2 = addSource(profileA, QStringLiteral("Two"));
    addCategory("l-fr", s1, "FR | Sports", "live", 1);
    addCategory("l-uk", s2, "UK | Sports", "live", 2);
    addCategory("l-tv", s1, "TV", "live", 3);
    for (int i = 0; i < 70; ++i) {
        const QString key = QStringLiteral("group-%1").arg(i, 2, 10, QLatin1Char('0'));
        auto withKey = [key](LocalChannelsCompanion& row) { row.liveGroupKey = std::optional<QString>(key); };
        addChannel(QStringLiteral("a-%1").arg(i, 2, 10, QLatin1Char('0')), s1, "live", i, "l-fr", withKey);
        addChannel(QStringLiteral("b-%1").arg(i, 2, 10, QLatin1Char('0')), s2, "live", i, "l-uk", withKey);
    }
    for (int i = 1; i <= 20; ++i)
        addChannel(QStringLiteral("tv-%1").arg(i, 2, 10, QLatin1Char('0')), s1, "live", i, "l-tv");
    makeContainer();

    auto view = makeView();
    ASSERT_TRUE(waitFor([&] { return view->status() == QLatin1String("ready"); }));
    EXPECT_EQ(chipIds(*view), (QStringList{"__live_favorites__", "merged:sports", "l-tv"}));
    EXPECT_EQ(view->selectedId(), "merged:sports") << "nothing stored: the first category";
    EXPECT_EQ(container->read(liveBrowseProvider).selectedCategoryId, std::nullopt) << "not written back";

    // The merged category's first page: 60 groups of the two members, more to come.
    ASSERT_TRUE(waitFor([&] { return view->channelList().size() == 60; }));
    EXPECT_TRUE(view->hasMore());
    EXPECT_EQ(view->liveCategoryId(), "");
    EXPECT_TRUE(container->read(mergedLiveCategoryPageProvider("l-fr,l-uk")).hasValue());
    view->listScrolled(100);
    ASSERT_TRUE(waitFor([&] { return view->channelList().size() == 70; }));
    EXPECT_FALSE(view->hasMore());

    view->selectCategory("l-tv");
    EXPECT_EQ(container->read(liveBrowseProvider).selectedCategoryId, QString("l-tv"));
    ASSERT_TRUE(waitFor([&] {
        return container->read(categoryPageProvider(CategoryPageKey{"l-tv", "live"})).hasValue();
    }));
    EXPECT_EQ(view->liveCategoryId(), "l-tv");
    // The page's 20 channels, not the catalogue's first 15 standing in.
    ASSERT_TRUE(waitFor([&] { return view->channelList().size() == 20; })) << view->channelList().size();
    EXPECT_EQ(view->channelList().first().id(), "tv-01");
}

TEST_F(LiveCatalogueHolders, CategoriesBeyondTheFirstBatchBecomeReachable) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    const int total = kInitialCategoryBatch + 12;
    for (int i = 0; i < total; ++i) {
        const QString id = QStringLiteral("l-%1").arg(i, 3, 10, QLatin1Char('0'));
        addCategory(id, s1, QStringLiteral("Cat %1").arg(i, 3, 10, QLatin1Char('0')), "live", i);
        addChannel(QStringLiteral("c-%1").arg(i), s1, "live", 1, id);
    }
    makeContainer();

    auto view = makeView();
    ASSERT_TRUE(waitFor([&] { return view->status() == QLatin1String("ready"); }));
    ASSERT_EQ(view->chips().size(), kInitialCategoryBatch + 1);
    view->chipsShownUpTo(3);
    settle();
    EXPECT_EQ(container->read(categoryBatchLimitProvider(QStringLiteral("live"))), kInitialCategoryBatch);

    view->chipsShownUpTo(kInitialCategoryBatch);
    ASSERT_TRUE(waitFor([&] { return view->chips().size() == total + 1; }))
        << "chips: " << view->chips().size();
    EXPECT_EQ(chipIds(*view).last(), QStringLiteral("l-%1").arg(total - 1, 3, 10, QLatin1Char('0')));

    // Everything is listed now: the chip row asks at most once more, and
    // not again once a growth brought nothing new.
    view->chipsShownUpTo(total);
    awaitSettled(mergedLiveCatalogueProvider);
    settle();
    const int limit = container->read(categoryBatchLimitProvider(QStringLiteral("live")));
    view->chipsShownUpTo(total);
    settle();
    EXPECT_EQ(container->read(categoryBatchLimitProvider(QStringLiteral("live"))), limit);
    EXPECT_EQ(view->chips().size(), total + 1);
}

}  // namespace
}  // namespace tavix
