/*
 * Checks a registry that files QObjects under string tags and answers a tag with the item
 * registered last. Each test builds its own registry, so nothing carries over but the constant
 * tag. The tests add and remove items, then read the outcome through lookup, contains, tags and
 * size; two of them count emissions of the changed signal as well. The tests own the items, and
 * the registry has to drop them by itself when they are destroyed.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "core/widgets/shared_element_registry.h"

namespace tavix {
namespace {

const QString kTag = QStringLiteral("channel-7");

TEST(SharedElementRegistryTest, LookupAnswersTheMostRecentLiveRegistration) {
    SharedElementRegistry registry;
    QObject first;
    QObject second;
    EXPECT_EQ(registry.lookup(kTag), nullptr);

    registry.add(kTag, &first);
    EXPECT_EQ(registry.lookup(kTag), &first);
    registry.add(kTag, &second);
    EXPECT_EQ(registry.lookup(kTag), &second);

    // Registering again moves an item back to the front.
    registry.add(kTag, &first);
    EXPECT_EQ(registry.lookup(kTag), &first);
    // Three add calls give a size of 2: an item counts once for a tag however often it is added.
    EXPECT_EQ(registry.size(), 2);

    // Taking back the newest one uncovers the older one.
    registry.remove(kTag, &first);
    EXPECT_EQ(registry.lookup(kTag), &second);
    EXPECT_FALSE(registry.contains(kTag, &first));
    registry.remove(kTag, &second);
    EXPECT_EQ(registry.lookup(kTag), nullptr);
    EXPECT_EQ(registry.size(), 0);
}

TEST(SharedElementRegistryTest, RegistrationsAreKeptApartByTag) {
    SharedElementRegistry registry;
    QObject poster;
    QObject other;
    registry.add(kTag, &poster);
    registry.add(QStringLiteral("channel-8"), &poster);
    // This tag begins with the whole of kTag, and the "channel-" looked up below is a prefix of
    // all three, so a match on anything but the full string fails here.
    registry.add(QStringLiteral("channel-70"), &other);

    EXPECT_EQ(registry.lookup(kTag), &poster);
    EXPECT_EQ(registry.lookup(QStringLiteral("channel-70")), &other);
    EXPECT_EQ(registry.lookup(QStringLiteral("channel-")), nullptr);

    // Removing one tag of an item leaves its others, and a tag it never had
    // changes nothing.
    registry.remove(kTag, &other);
    registry.remove(kTag, &poster);
    EXPECT_EQ(registry.lookup(kTag), nullptr);
    EXPECT_EQ(registry.lookup(QStringLiteral("channel-8")), &poster);
    EXPECT_EQ(registry.lookup(QStringLiteral("channel-70")), &other);
}

TEST(SharedElementRegistryTest, EmptyTagOrNullItemRegistersNothing) {
    SharedElementRegistry registry;
    QObject item;
    QSignalSpy changes(&registry, &SharedElementRegistry::changed);
    registry.add(QString(), &item);
    registry.add(kTag, nullptr);
    registry.remove(kTag, &item);
    EXPECT_EQ(registry.size(), 0);
    EXPECT_EQ(changes.count(), 0);
}

TEST(SharedElementRegistryTest, DestroyedItemsDisappear) {
    SharedElementRegistry registry;
    QObject survivor;
    auto doomed = std::make_unique<QObject>();
    registry.add(kTag, &survivor);
    registry.add(kTag, doomed.get());
    registry.add(QStringLiteral("channel-9"), doomed.get());
    ASSERT_EQ(registry.lookup(kTag), doomed.get());

    // The spy starts after the three adds, so its count covers the destruction alone: one signal
    // although the item held two tags.
    QSignalSpy changes(&registry, &SharedElementRegistry::changed);
    doomed.reset();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(registry.lookup(kTag), &survivor);
    EXPECT_EQ(registry.lookup(QStringLiteral("channel-9")), nullptr);
    EXPECT_EQ(registry.size(), 1);
}

TEST(SharedElementRegistryTest, ItemShownAgainAfterRemovalStillDisappearsWhenDestroyed) {
    SharedElementRegistry registry;
    auto item = std::make_unique<QObject>();
    // Hidden and shown again (a page covered and uncovered), then destroyed.
    registry.add(kTag, item.get());
    registry.remove(kTag, item.get());
    // The second registration must be watched for destruction as the first was, or lookup would
    // return a dangling pointer.
    registry.add(kTag, item.get());
    item.reset();
    EXPECT_EQ(registry.lookup(kTag), nullptr);
    EXPECT_EQ(registry.size(), 0);
}

TEST(SharedElementRegistryTest, FilterLimitsLookupsAndTags) {
    SharedElementRegistry registry;
    QObject belowPage;
    // Parents are declared before their children, so the children are destroyed first and detach
    // themselves; the other way round a parent would delete an object on the stack.
    QObject onBelow(&belowPage);
    QObject topPage;
    QObject onTop(&topPage);
    QObject onTopOther(&topPage);
    registry.add(kTag, &onBelow);
    registry.add(QStringLiteral("channel-1"), &onBelow);
    registry.add(QStringLiteral("channel-2"), &onTopOther);
    registry.add(kTag, &onTop);

    const auto within = [](const QObject* page) {
        return [page](QObject* item) { return item->parent() == page; };
    };
    // The newest registration of the tag is on the top page; the page below
    // still answers for its own.
    EXPECT_EQ(registry.lookup(kTag), &onTop);
    EXPECT_EQ(registry.lookup(kTag, within(&belowPage)), &onBelow);
    EXPECT_EQ(registry.lookup(QStringLiteral("channel-2"), within(&belowPage)), nullptr);

    EXPECT_EQ(registry.tags(within(&topPage)), (QStringList{kTag, QStringLiteral("channel-2")}));
    EXPECT_EQ(registry.tags(within(&belowPage)), (QStringList{QStringLiteral("channel-1"), kTag}));
    // Newest first, with a tag listed once at its newest registration: kTag was added first and
    // fourth and leads because of the fourth.
    EXPECT_EQ(registry.tags(), (QStringList{kTag, QStringLiteral("channel-2"), QStringLiteral("channel-1")}));
}

}  // namespace
}  // namespace tavix
