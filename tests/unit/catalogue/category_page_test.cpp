/*
 * Checks how a category's channels are served page by page, sixty to a page, with live copies of
 * one channel counted as one group. The paging tests fill the catalogue, call makeContainer(),
 * take a holder by its key, wait for its first page and then compare the rows, total and hasMore,
 * most of them after loadMore() as well. One test builds the holder by hand instead, with a gate
 * in front of later pages, to drive it from the guide's key navigator while a load is still
 * running. A last one writes the live zapping state and reads it back.
 */
#include <QJsonArray>
#include <QPromise>
#include <utility>

#include <qcoro/qcorofuture.h>

#include "base/async/spawn.h"
#include "catalogue_test_support.h"
#include "core/guide/guide_key_navigator.h"
#include "fakes/backend/fake_sync_routes.h"
#include "providers/catalogue_providers.h"
#include "providers/category_page_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/live_tv_providers.h"

namespace tavix {
namespace {

class CategoryPageTest : public test::CatalogueHoldersTest {
protected:
    // Looks the holder up by id and type together on each call, so a caller gets the current one
    // even after a restart.
    PagedCategoryNotifier& plain(const QString& categoryId, std::optional<QString> type) {
        return container->notifier(categoryPageProvider(CategoryPageKey{categoryId, type}));
    }
    // Waits for the first page of a holder that was just created.
    CategoryPage firstPage(PagedCategoryNotifier& notifier) {
        // The helper returns a value, so it cannot use ASSERT_, which needs a void function;
        // EXPECT_ and ADD_FAILURE() record the trouble and go on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !notifier.state().isLoading(); }, 10000));
        if (notifier.state().hasError())
            ADD_FAILURE() << notifier.state().errorText().toStdString();
        return notifier.state().value();
    }
    // 130 live groups in one category; every tenth group has a second copy.
    void seedLiveGroups(const QString& categoryId, const QString& sourceId, const QString& prefix, int groups,
                        int firstOrder = 0) {
        addCategory(categoryId, sourceId, categoryId, "live", 0);
        for (int i = 0; i < groups; ++i) {
            const QString key = prefix + QString::number(i);
            // The original and its copy share this lambda and so the same liveGroupKey, which
            // makes them one group.
            auto withKey = [key](LocalChannelsCompanion& row) {
                row.liveGroupKey = std::optional<QString>(key);
            };
            const QString id = QStringLiteral("%1-%2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
            addChannel(id, sourceId, "live", firstOrder + i, categoryId, withKey);
            // Copies are ordered from 1000 up, behind the originals. With 130 groups there are 13
            // copies, so 143 rows must still count as 130.
            if (i % 10 == 0)
                addChannel(id + QStringLiteral("-copy"), sourceId, "live", 1000 + i, categoryId, withKey);
        }
    }
};

// A live category's pages over the catalogue file, counting the pages it is
// asked for; every page after the first waits until release() before it
// reads, so that the test decides when a load ends.
class GatedLivePages : public CategoryPageNotifier {
public:
    GatedLivePages(CategoryPageReaders readers, const QString& categoryId)
        : CategoryPageNotifier(std::move(readers), categoryId, QStringLiteral("live")) {}

    QList<int> requested;

    // The page that waits reads now; a later one waits again.
    void release() { std::exchange(m_gate, openGate())->finish(); }

protected:
    QCoro::Task<CategoryPage> fetch(int page) override {
        requested << page;
        if (page > 1) {
            // A copy of its own, because release() replaces m_gate while this call is waiting.
            const std::shared_ptr<QPromise<void>> gate = m_gate;
            auto waiting = gate->future();
            co_await waiting;
        }
        auto fetching = CategoryPageNotifier::fetch(page);
        co_return co_await fetching;
    }

private:
    static std::shared_ptr<QPromise<void>> openGate() {
        auto gate = std::make_shared<QPromise<void>>();
        // QFuture relies on start() to know that the work is running; the future then stays
        // unfinished until release().
        gate->start();
        return gate;
    }

    std::shared_ptr<QPromise<void>> m_gate = openGate();
};

TEST_F(CategoryPageTest, LiveCategoryPagesBySixtyGroups) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    seedLiveGroups("l-big", s1, "g", 130);
    makeContainer();
    auto& pages = plain("l-big", QStringLiteral("live"));
    const CategoryPage first = firstPage(pages);
    EXPECT_EQ(first.name, QStringLiteral("l-big"));
    EXPECT_EQ(first.channels.size(), 60);
    EXPECT_EQ(first.total, 130);
    EXPECT_TRUE(first.hasMore);
    // Group 0 is a multiple of ten and so has a copy; the two appear as one channel with two
    // variants.
    EXPECT_EQ(first.channels.first().qualityVariantCount(), 2);

    // Two calls while the first runs append one page. The first can also end
    // before it returns (its read was done by the time it looked): the second
    // then rightly asks for the page after.
    auto a = pages.loadMore();
    const bool overlapped = !a.isReady();
    auto b = pages.loadMore();
    tavix::test::waitFor(a);
    tavix::test::waitFor(b);
    // If the calls overlapped, page 2 is the last one read and a third call fetches page 3. If
    // not, a brought page 2 and b page 3. Both ways end at 130 channels.
    if (overlapped) {
        EXPECT_EQ(pages.state().value().channels.size(), 120);
        EXPECT_EQ(pages.page(), 2);
        EXPECT_TRUE(pages.state().value().hasMore);
        tavix::test::waitFor(pages.loadMore());
    }
    EXPECT_EQ(pages.state().value().channels.size(), 130);
    EXPECT_FALSE(pages.state().value().hasMore);
    tavix::test::waitFor(pages.loadMore());
    EXPECT_EQ(pages.page(), 3) << "the last page asks for nothing more";
    QSet<QString> distinct;
    for (const Channel& channel : pages.state().value().channels)
        distinct.insert(channel.id());
    EXPECT_EQ(distinct.size(), 130) << "no page appended twice";
}

TEST_F(CategoryPageTest, FilmPagesHiddenRowsKidsAndForeignCategories) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    const QString other = addSource(profileB, QStringLiteral("Other profile's"));
    addCategory("m-big", s1, "Big", "movie", 0);
    // 61 films, f-00 to f-60, leave one film alone on page 2.
    for (int i = 0; i < 61; ++i)
        addChannel(QStringLiteral("f-%1").arg(i, 2, 10, QLatin1Char('0')), s1, "movie", i, "m-big");
    addCategory("m-hide", s1, "Hide", "series", 0);
    // The film hangs in a second category that is hidden; that alone hides it, though m-big is
    // visible.
    link("f-60", "m-hide");
    addCategory("m-hidden", s1, "Hidden", "movie", 1);
    addChannel("h-1", s1, "movie", 1, "m-hidden");
    addCategory("m-foreign", other, "Foreign", "movie", 0);
    addChannel("x-1", other, "movie", 1, "m-foreign");
    backend.setProfileState(profileA, QStringLiteral("hidden"),
                            QJsonArray{fakes::FakeSyncRoutes::hiddenEntry("m-hide", s1),
                                       fakes::FakeSyncRoutes::hiddenEntry("m-hidden", s1)});
    makeContainer();

    auto& big = plain("m-big", QStringLiteral("movie"));
    const CategoryPage first = firstPage(big);
    EXPECT_EQ(first.channels.size(), 60);
    EXPECT_EQ(first.total, 61) << "the total counts hidden rows";
    EXPECT_TRUE(first.hasMore);
    tavix::test::waitFor(big.loadMore());
    // An empty page still counts as read: hasMore turns false instead of asking for it again.
    EXPECT_EQ(big.state().value().channels.size(), 60) << "the one row of page 2 is hidden";
    EXPECT_FALSE(big.state().value().hasMore);

    const CategoryPage hidden = firstPage(plain("m-hidden", QStringLiteral("movie")));
    // A hidden category keeps its name but reports a total of 0, unlike the single hidden film
    // above, which stays in the total.
    EXPECT_EQ(hidden.name, QStringLiteral("Hidden"));
    EXPECT_TRUE(hidden.channels.isEmpty());
    EXPECT_EQ(hidden.total, 0);
    EXPECT_FALSE(hidden.hasMore);

    const CategoryPage foreign = firstPage(plain("m-foreign", QStringLiteral("movie")));
    EXPECT_TRUE(foreign.channels.isEmpty()) << "another profile's category shows nothing";
    EXPECT_TRUE(foreign.name.isEmpty());

    // An unknown id gives an empty page and no error, which firstPage() would report.
    const CategoryPage missing = firstPage(plain("no-such", QStringLiteral("movie")));
    EXPECT_TRUE(missing.name.isEmpty());
    EXPECT_TRUE(missing.channels.isEmpty());
}

TEST_F(CategoryPageTest, KidsPagesCountWhatTheyShow) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    addCategory("m-mixed", s1, "Mixed", "movie", 0);
    for (int i = 0; i < 90; ++i) {
        // Every third film is for 18 and not safe for kids: 30 of 90 go and 60 stay, exactly one
        // page, so hasMore is false.
        const bool adult = i % 3 == 0;
        addChannel(QStringLiteral("f-%1").arg(i, 2, 10, QLatin1Char('0')), s1, "movie", i, "m-mixed",
                   [adult](LocalChannelsCompanion& row) {
                       row.tmdbCertificationAge = std::optional<qint64>(adult ? 18 : 6);
                       row.tmdbIsKidsSafe = std::optional<bool>(!adult);
                   });
    }
    kidsAge = 8;
    makeContainer();
    auto& pages = plain("m-mixed", QStringLiteral("movie"));
    const CategoryPage first = firstPage(pages);
    EXPECT_EQ(first.total, 60);
    EXPECT_EQ(first.channels.size(), 60);
    EXPECT_FALSE(first.hasMore);
}

TEST_F(CategoryPageTest, MergedLivePagesCountOnce) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    const QString s2 = addSource(profileA, QStringLiteral("Two"));
    seedLiveGroups("l-a", s1, "a", 70);
    // Orders 100 to 159 put these groups after those of l-a, at 0 to 69; with different prefixes
    // the keys never meet, so 70 + 60 = 130.
    seedLiveGroups("l-b", s2, "b", 60, 100);
    makeContainer();
    // The key sorts its ids, so the members give the same holder in either order.
    const QString key = mergedLivePageKey({"l-b", "l-a"});
    EXPECT_EQ(key, QStringLiteral("l-a,l-b"));
    auto& pages = container->notifier(mergedLiveCategoryPageProvider(key));
    const CategoryPage first = firstPage(pages);
    EXPECT_EQ(first.total, 130);
    EXPECT_EQ(first.channels.size(), 60);
    EXPECT_TRUE(first.name.isEmpty());
    const int counted = 130;
    EXPECT_EQ(static_cast<MergedLiveCategoryPageNotifier&>(pages).total(), counted);
    tavix::test::waitFor(pages.loadMore());
    tavix::test::waitFor(pages.loadMore());
    EXPECT_EQ(pages.state().value().channels.size(), 130);
    EXPECT_FALSE(pages.state().value().hasMore);
}

TEST_F(CategoryPageTest, HidingAChannelRestartsThePages) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    seedLiveGroups("l-big", s1, "g", 130);
    addCategory("l-hideme", s1, "Hide me", "series", 0);
    // A channel leaves l-big's pages when another category it belongs to is hidden, so g-000 is
    // linked to one.
    link("g-000", "l-hideme");
    makeContainer();
    ProviderSubscription watching =
        container->listen(categoryPageProvider(CategoryPageKey{"l-big", QStringLiteral("live")}), [] {});
    // This pointer serves only until the hiding; after it the holder is looked up again, as the
    // restart may have put another in its place.
    auto* pages = &plain("l-big", QStringLiteral("live"));
    firstPage(*pages);
    tavix::test::waitFor(pages->loadMore());
    ASSERT_EQ(pages->state().value().channels.size(), 120);

    const auto actions = container->read(hiddenCategoryActionsProvider);
    tavix::test::waitFor(actions->hideByLocal("l-hideme", "Hide me", s1, "series"));
    settle();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto& now = plain("l-big", QStringLiteral("live"));
            // 60 groups make a page and the hidden one is taken out afterwards without a
            // replacement, which gives 59.
            return now.state().hasValue() && !now.state().isLoading() &&
                   now.state().value().channels.size() == 59;
        },
        10000));
    EXPECT_EQ(plain("l-big", QStringLiteral("live")).page(), 1)
        << "back to page 1 without the hidden channel";
}

// The guide asks for more rows every time a test passes and keeps no record:
// focus in its last five rows and a scroll to its end, both while one page
// loads, fetch that page once, and it is appended once.
TEST_F(CategoryPageTest, TheGuideAskingAgainDuringALoadGetsOnePageAppendedOnce) {
    const QString s1 = addSource(profileA, QStringLiteral("One"));
    seedLiveGroups("l-big", s1, "g", 130);
    makeContainer();
    ProviderContainer* scope = container.get();
    // No provider makes this holder, so its readers are filled in here and start() is called by
    // hand.
    CategoryPageReaders readers;
    readers.channels = container->read(localChannelRepositoryProvider);
    readers.categories = container->read(localCategoryRepositoryProvider);
    readers.epg = container->read(localEpgRepositoryProvider);
    readers.clock = clock;
    // The captured pointer lives in the lambda object and not in the coroutine's frame, so it is
    // read before the first co_await.
    readers.hiddenCategoryLocalIds = [scope]() -> QCoro::Task<QSet<QString>> {
        auto waiting = scope->future(hiddenCategoryLocalIdsProvider);
        co_return co_await waiting;
    };
    readers.hiddenChannelIds = []() -> QCoro::Task<QSet<QString>> { co_return QSet<QString>(); };
    readers.sourceIds = [scope] { return profileSourceIds(*scope); };
    GatedLivePages pages(std::move(readers), QStringLiteral("l-big"));
    pages.start();
    ASSERT_EQ(firstPage(pages).channels.size(), 60);

    GuideWindow window(clock);
    GuideKeyNavigator::Callbacks callbacks;
    callbacks.loadMore = [&pages] { spawn(pages.loadMore(), QStringLiteral("guide page")); };
    GuideKeyNavigator navigator(clock, window, std::move(callbacks));
    // The rows the grid shows: the pages so far, 64 px each in a 640 px view.
    double endOffset = 0;
    const auto showPages = [&] {
        const CategoryPage& shown = pages.state().value();
        navigator.setRows(int(shown.channels.size()), shown.hasMore, [](int) { return QList<EpgProgram>(); });
        // The furthest scroll offset: for 60 rows 64 times 60 less 640 is 3200 px, and for 120
        // rows it is 7040.
        endOffset = 64.0 * double(shown.channels.size()) - 640;
    };
    const auto distinctIds = [&] {
        QSet<QString> ids;
        for (const Channel& channel : pages.state().value().channels)
            ids.insert(channel.id());
        return ids.size();
    };
    showPages();

    // Row 55 is the first of the last five of 60.
    navigator.rowFocused(55);
    navigator.scrolled(endOffset, endOffset);
    navigator.rowFocused(56);
    settle();
    EXPECT_EQ(pages.requested, (QList<int>{1, 2})) << "one page asked for while it loads";
    EXPECT_TRUE(pages.isLoadingMore());
    // Only now does page 2 read. The repeated requests were not queued, so no page 3 follows.
    pages.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pages.isLoadingMore(); }, 10000));
    settle();
    EXPECT_EQ(pages.requested, (QList<int>{1, 2}));
    EXPECT_EQ(pages.page(), 2);
    EXPECT_EQ(pages.state().value().channels.size(), 120);
    EXPECT_EQ(distinctIds(), 120) << "the page appended once";

    // The next page the same way; then there is nothing more to ask for.
    showPages();
    navigator.scrolled(endOffset, endOffset);
    navigator.rowFocused(119);
    settle();
    EXPECT_EQ(pages.requested, (QList<int>{1, 2, 3}));
    pages.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pages.isLoadingMore(); }, 10000));
    // hasMore is false from here, so neither the last row nor the end offset may ask again.
    showPages();
    navigator.rowFocused(129);
    navigator.scrolled(endOffset, endOffset);
    settle();
    EXPECT_EQ(pages.requested, (QList<int>{1, 2, 3}));
    EXPECT_EQ(pages.state().value().channels.size(), 130);
    EXPECT_EQ(distinctIds(), 130);
    EXPECT_FALSE(pages.state().value().hasMore);
}

// Nothing listens to these holders, yet what is written through the notifier is there at the next
// read.
TEST_F(CategoryPageTest, ZappingHoldersLiveForTheRun) {
    makeContainer();
    auto& zapping = container->notifier(liveTvStateProvider);
    EXPECT_TRUE(container->read(liveTvStateProvider).channels.isEmpty());
    zapping.replace(LiveTvState::opening({Channel("a", "s", "A", "", "live", QDateTime())}, "a"));
    zapping.updateIndex(0);
    EXPECT_EQ(container->read(liveTvStateProvider).channels.size(), 1);
    container->notifier(liveBrowseProvider).setCategory(QStringLiteral("__live_favorites__"));
    EXPECT_EQ(container->read(liveBrowseProvider).selectedCategoryId, QStringLiteral("__live_favorites__"));
}

}  // namespace
}  // namespace tavix
