/*
 * Checks two parts that together decide which sources to sync: the due rule and the tracker of
 * profile and source pairs. The rule tests pass source records, optional local inputs and a fixed
 * current time to sourcesDueForSync and look at which sources come back. The tracker tests write
 * pairs through ProfileSyncTracker into an in-memory preference store, then read them back as sets
 * of ids or as the raw stored JSON.
 */
#include <gtest/gtest.h>

#include "base/storage/memory_preference_store.h"
#include "core/sources/profile_sync_tracker.h"
#include "core/sources/sync_due_rule.h"
#include "source_test_support.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::iso;
using test::makeSource;

// Ages are counted back from this instant, which is also passed to the rule as the current time,
// so the outcome does not depend on the clock of the machine.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-03-10T12:00:00.000Z"), Qt::ISODateWithMs);

QDateTime ago(qint64 seconds) {
    return kNow.addSecs(-seconds);
}

constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 86400;

// One row of the rule table. The fields go into the JSON of the source, the inputs hold what is
// known locally, and the name labels a failure.
struct DueCase {
    const char* name;
    QJsonObject fields;
    DueRuleInputs inputs;
    bool due;
};

// Fills all four inputs for a source s that has a local row. An empty map here means that nothing
// was recorded, whereas std::nullopt in the table means that the input is not available at all. By
// default the profile already has its pair with s, so a row tests a missing pair by passing
// another set.
DueRuleInputs known(QHash<QString, QDateTime> lastSync = {}, QHash<QString, QDateTime> lastError = {},
                    QSet<QString> pairs = {QStringLiteral("s")}) {
    DueRuleInputs inputs;
    inputs.locallyKnownIds = QSet<QString>{QStringLiteral("s")};
    inputs.localLastSync = lastSync;
    inputs.localLastError = lastError;
    inputs.profileSyncedIds = pairs;
    return inputs;
}

TEST(SyncDueRule, DecidesEachSourceByTheFirstRuleThatApplies) {
    const QString s = QStringLiteral("s");
    const QJsonObject weekly{{QStringLiteral("auto_sync_every_days"), 7}};
    // This stamp and the next lie one second on either side of the limit: at 599 s the running
    // flag still blocks the sync, at 600 s it is ignored and the source counts as never synced,
    // hence due.
    const QJsonObject syncingFresh{{QStringLiteral("content_sync_in_progress"), true},
                                   {QStringLiteral("sync_updated_at"), iso(ago(599))}};
    const QJsonObject syncingStale{{QStringLiteral("content_sync_in_progress"), true},
                                   {QStringLiteral("sync_updated_at"), iso(ago(600))}};
    const QJsonObject liveSyncing{{QStringLiteral("live_sync_in_progress"), true},
                                  {QStringLiteral("sync_updated_at"), iso(ago(10))}};
    // The backend synced 0 whole days ago against an interval of 7, so its age alone says not due.
    // A row that expects due with these fields must get that from the local inputs.
    QJsonObject backendSyncedHourAgo = weekly;
    backendSyncedHourAgo.insert(QStringLiteral("last_synced_at"), iso(ago(kHour)));
    // Even 400 days without a sync do not make a source due when it has no interval.
    QJsonObject neverAuto{{QStringLiteral("last_synced_at"), iso(ago(400 * kDay))}};

    // The interval rows compare whole days: 7 days less an hour is 601200 s, which is 6 days and
    // not due, while 604800 s is 7 and due. With interval 0, an age of 1 s gives 0 days, which is
    // enough. The row with an error exactly 6 h old has no pair for the profile and so ends as
    // due; the one with an error 7 h old has the pair and does not. Inputs written out in braces
    // are positional and depend on the field order of DueRuleInputs.
    const std::vector<DueCase> cases = {
        {"inactive source is never due", {{QStringLiteral("is_active"), false}}, DueRuleInputs{}, false},
        {"backend content sync with a fresh stamp", syncingFresh, DueRuleInputs{}, false},
        {"stale running flag is ignored", syncingStale, DueRuleInputs{}, true},
        {"backend live sync with a fresh stamp", liveSyncing, DueRuleInputs{}, false},
        {"error 5h59m ago holds the source back", weekly, known({}, {{s, ago(6 * kHour - 60)}}, {}), false},
        {"error exactly 6h ago lets the rule go on", weekly, known({}, {{s, ago(6 * kHour)}}, {}), true},
        {"no local row: due although the backend synced an hour ago", backendSyncedHourAgo,
         DueRuleInputs{std::nullopt, QHash<QString, QDateTime>{}, QHash<QString, QDateTime>{},
                       QSet<QString>{}},
         true},
        {"local row but no pair for this profile", weekly,
         known({{s, ago(60)}}, {}, {QStringLiteral("other")}), true},
        {"6 days 23 h since the local sync, interval 7", weekly, known({{s, ago(7 * kDay - kHour)}}), false},
        {"7 days since the local sync, interval 7", weekly, known({{s, ago(7 * kDay)}}), true},
        {"only an error time once the back-off passed", weekly, known({}, {{s, ago(7 * kHour)}}), false},
        {"known with a pair and no interval", {}, known({{s, ago(900 * kDay)}}), false},
        {"interval 0 is due at every evaluation",
         {{QStringLiteral("auto_sync_every_days"), 0}},
         known({{s, ago(1)}}),
         true},
        {"a local sync time in the future is not due", weekly, known({{s, kNow.addSecs(kDay)}}), false},
        {"without local inputs: never synced is due", {}, DueRuleInputs{}, true},
        {"without local inputs: no interval is never due", neverAuto, DueRuleInputs{}, false},
        {"known ids absent: backend age decides", backendSyncedHourAgo,
         DueRuleInputs{QSet<QString>{}, QHash<QString, QDateTime>{{s, ago(30 * kDay)}}, std::nullopt,
                       std::nullopt},
         false},
    };
    for (const DueCase& c : cases) {
        const Source source = makeSource(s, c.fields);
        // With a single source going in, the list has size 1 when it is due and 0 when it is not.
        const auto due = sourcesDueForSync({source}, c.inputs, kNow);
        EXPECT_EQ(due.size() == 1, c.due) << c.name;
    }
}

TEST(SyncDueRule, KeepsInputOrderAndReturnsOnlyDueSources) {
    // None of the three was ever synced, so only the inactive one drops out. Having c ahead of b
    // tells input order from sorting by id.
    const QList<Source> sources{makeSource(QStringLiteral("c")),
                                makeSource(QStringLiteral("a"), {{QStringLiteral("is_active"), false}}),
                                makeSource(QStringLiteral("b"))};
    const auto due = sourcesDueForSync(sources, DueRuleInputs{}, kNow);
    ASSERT_EQ(due.size(), 2);
    EXPECT_EQ(due.at(0).id(), QStringLiteral("c"));
    EXPECT_EQ(due.at(1).id(), QStringLiteral("b"));
}

TEST(SyncDueRule, WholeDaysTruncateTowardsZero) {
    // 86399 s is one second short of a day and gives 0. The last check lies 86405 s in the future
    // and gives -1, where rounding down would give -2.
    EXPECT_EQ(wholeDaysSince(ago(kDay - 1), kNow), 0);
    EXPECT_EQ(wholeDaysSince(ago(2 * kDay), kNow), 2);
    EXPECT_EQ(wholeDaysSince(kNow.addSecs(kDay + 5), kNow), -1);
}

class ProfileSyncTrackerTest : public ::testing::Test {
protected:
    void mark(const QString& profile, const QString& source) {
        test::waitFor(tracker.markSyncedForProfile(profile, source));
    }
    QSet<QString> idsOf(const QString& profile) {
        return test::waitFor(tracker.getSyncedSourceIdsForProfile(profile));
    }
    // Reads the entry past the tracker, so tests can check the exact stored text; a missing entry
    // reads as an empty string.
    QString stored() const {
        return preferences->getString(QString::fromLatin1(ProfileSyncTracker::kPreferenceKey))
            .value_or(QString());
    }

    // Must stay above the tracker, since members are initialised in declaration order and the
    // tracker is built from this pointer.
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    ProfileSyncTracker tracker{preferences};
};

TEST_F(ProfileSyncTrackerTest, RecordsPairsOnceInInsertionOrder) {
    mark(QStringLiteral("p1"), QStringLiteral("a"));
    mark(QStringLiteral("p2"), QStringLiteral("b"));
    // Repeats the first pair, which must neither add a second entry nor move the existing one.
    mark(QStringLiteral("p1"), QStringLiteral("a"));
    mark(QStringLiteral("p1"), QStringLiteral("c"));
    EXPECT_EQ(stored(), QStringLiteral(R"(["p1:a","p2:b","p1:c"])"));
    EXPECT_EQ(idsOf(QStringLiteral("p1")), (QSet<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(idsOf(QStringLiteral("p2")), (QSet<QString>{QStringLiteral("b")}));
    EXPECT_TRUE(idsOf(QStringLiteral("p3")).isEmpty());
}

TEST_F(ProfileSyncTrackerTest, APrefixOfAnotherProfileIdDoesNotMatch) {
    // The stored entry abc1:x begins with abc, so a lookup that left the colon out of its
    // comparison would hand this source to the wrong profile.
    mark(QStringLiteral("abc1"), QStringLiteral("x"));
    EXPECT_TRUE(idsOf(QStringLiteral("abc")).isEmpty());
    EXPECT_EQ(idsOf(QStringLiteral("abc1")), (QSet<QString>{QStringLiteral("x")}));
}

TEST_F(ProfileSyncTrackerTest, MalformedEntryReadsAsNoneAndIsReplaced) {
    // The first value does not parse, the second is valid JSON but an object instead of an array.
    // Each round overwrites what the last one stored, and only the new pair may remain afterwards,
    // so the p1:a key of the object must not survive.
    for (const QString& bad : {QStringLiteral("not json"), QStringLiteral(R"({"p1:a":1})")}) {
        test::waitFor(preferences->setString(QString::fromLatin1(ProfileSyncTracker::kPreferenceKey), bad));
        EXPECT_TRUE(idsOf(QStringLiteral("p1")).isEmpty()) << bad.toStdString();
        mark(QStringLiteral("p1"), QStringLiteral("b"));
        EXPECT_EQ(stored(), QStringLiteral(R"(["p1:b"])"));
    }
    // Non-text elements are dropped, text ones kept.
    test::waitFor(preferences->setString(QString::fromLatin1(ProfileSyncTracker::kPreferenceKey),
                                         QStringLiteral(R"([1,"p1:a",null])")));
    EXPECT_EQ(idsOf(QStringLiteral("p1")), (QSet<QString>{QStringLiteral("a")}));
}

TEST_F(ProfileSyncTrackerTest, TwoRecordsStartedTogetherBothLand) {
    // Both calls are made before either is waited for. If each read the old list before the other
    // had written, the later write would lose a pair.
    auto first = tracker.markSyncedForProfile(QStringLiteral("p"), QStringLiteral("a"));
    auto second = tracker.markSyncedForProfile(QStringLiteral("p"), QStringLiteral("b"));
    test::waitFor(first);
    test::waitFor(second);
    EXPECT_EQ(idsOf(QStringLiteral("p")), (QSet<QString>{QStringLiteral("a"), QStringLiteral("b")}));
}

}  // namespace
}  // namespace tavix
