// RecentSearchesNotifier over the real preference facade on a memory store.
#include <gtest/gtest.h>
#include <memory>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "base/time/clock.h"
#include "core/auth/token_storage.h"
#include "core/search/recent_searches_notifier.h"
#include "wait_for.h"

namespace tavix::test {
namespace {

// Holds a notifier and the storage beneath it, so a test can compare the list in memory with the
// one that was saved. The two may differ in length.
class RecentSearchesTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    // Must be declared before the notifier, which is constructed from it.
    std::shared_ptr<TokenStorage> storage =
        std::make_shared<TokenStorage>(preferences, std::make_shared<MemorySecureStore>(), systemClock());
    RecentSearchesNotifier recents{storage};

    // Reads past the notifier, straight from storage.
    QStringList stored(const QString& profileId) {
        return tavix::test::waitFor(storage->getRecentSearches(profileId));
    }
};

TEST_F(RecentSearchesTest, TrimsAndMovesARepeatToTheFront) {
    tavix::test::waitFor(recents.loadFor(QStringLiteral("p1")));
    // The spaces are removed before comparing, so the later "Dune" counts as a repeat: it moves
    // ahead of "Alien" and does not add a third entry.
    tavix::test::waitFor(recents.add(QStringLiteral(" Dune ")));
    tavix::test::waitFor(recents.add(QStringLiteral("Alien")));
    tavix::test::waitFor(recents.add(QStringLiteral("Dune")));
    EXPECT_EQ(recents.state(), (QStringList{"Dune", "Alien"}));
    EXPECT_EQ(stored(QStringLiteral("p1")), (QStringList{"Dune", "Alien"}));
    // Blank after trimming, so it is ignored and the list keeps its two entries.
    tavix::test::waitFor(recents.add(QStringLiteral("   ")));
    EXPECT_EQ(recents.state().size(), 2);
}

TEST_F(RecentSearchesTest, CaseMakesTwoEntries) {
    tavix::test::waitFor(recents.loadFor(QStringLiteral("p1")));
    tavix::test::waitFor(recents.add(QStringLiteral("Dune")));
    tavix::test::waitFor(recents.add(QStringLiteral("dune")));
    // Repeats are compared with case, so both spellings stay, the newest first.
    EXPECT_EQ(recents.state(), (QStringList{"dune", "Dune"}));
}

TEST_F(RecentSearchesTest, RemoveForgetsOneAndClearRemovesThePreference) {
    tavix::test::waitFor(recents.loadFor(QStringLiteral("p1")));
    for (const char* query : {"a1", "b2", "c3"})
        tavix::test::waitFor(recents.add(QString::fromLatin1(query)));
    // Adding a1, b2 and c3 gives c3, b2, a1; taking out the middle one must keep the order of the
    // others, in memory and in storage.
    tavix::test::waitFor(recents.remove(QStringLiteral("b2")));
    EXPECT_EQ(recents.state(), (QStringList{"c3", "a1"}));
    EXPECT_EQ(stored(QStringLiteral("p1")), (QStringList{"c3", "a1"}));
    tavix::test::waitFor(recents.clear());
    EXPECT_TRUE(recents.state().isEmpty());
    // Clearing deletes the key itself and does not leave an empty list behind.
    EXPECT_FALSE(preferences->getString(TokenStorage::recentSearchesKey(QStringLiteral("p1"))).has_value());
}

TEST_F(RecentSearchesTest, TwelveQueriesShowTwelveUntilReadAgain) {
    tavix::test::waitFor(recents.loadFor(QStringLiteral("p1")));
    for (int i = 1; i <= 12; ++i)
        tavix::test::waitFor(recents.add(QStringLiteral("query %1").arg(i)));
    // The limit of ten applies to what is saved, not to the list in memory, so the two differ
    // until the profile is loaded again.
    EXPECT_EQ(recents.state().size(), 12);
    EXPECT_EQ(stored(QStringLiteral("p1")).size(), 10);
    // Loading another profile replaces the list, so nothing of p1 shows under p2, and the return
    // to p1 has to read from storage.
    tavix::test::waitFor(recents.loadFor(QStringLiteral("p2")));
    EXPECT_TRUE(recents.state().isEmpty());
    tavix::test::waitFor(recents.loadFor(QStringLiteral("p1")));
    ASSERT_EQ(recents.state().size(), 10);
    EXPECT_EQ(recents.state().first(), "query 12");
    // Of queries 1 to 12, newest first, the ten saved are 12 down to 3; the two oldest are gone.
    EXPECT_EQ(recents.state().last(), "query 3");
}

TEST_F(RecentSearchesTest, NothingIsRecordedBeforeAProfileLoads) {
    // Without a profile there is no key to save under. The three calls still complete, so a caller
    // may await them, but they leave no entry and no profile id.
    tavix::test::waitFor(recents.add(QStringLiteral("Dune")));
    tavix::test::waitFor(recents.remove(QStringLiteral("Dune")));
    tavix::test::waitFor(recents.clear());
    EXPECT_TRUE(recents.state().isEmpty());
    EXPECT_FALSE(recents.profileId().has_value());
}

TEST_F(RecentSearchesTest, UnreadableStoredValuesReadAsEmpty) {
    // Broken JSON, an object and an empty text all read as an empty list. In the mixed array the
    // number and the null are skipped and the one string is kept.
    for (const char* text : {"not json", "{\"a\":1}", "", "[1, \"kept\", null]"}) {
        tavix::test::waitFor(preferences->setString(TokenStorage::recentSearchesKey(QStringLiteral("p9")),
                                                    QString::fromUtf8(text)));
        // A new notifier for each text, so that no list from the round before can hide a failed
        // read.
        RecentSearchesNotifier fresh{storage};
        tavix::test::waitFor(fresh.loadFor(QStringLiteral("p9")));
        EXPECT_EQ(fresh.state(),
                  QString::fromUtf8(text).contains("kept") ? QStringList{"kept"} : QStringList())
            << text;
    }
}

}  // namespace
}  // namespace tavix::test
