/*
 * Checks on a SQLite catalogue that sync state, account, vacuum and wipe each change only the data
 * that is theirs. The account repository also stores the time of the last vacuum: the maintenance
 * service reads it to decide whether a vacuum is due and renews it afterwards, so both work on the
 * same repository. Time comes from the fixture's clock and moves only when a test moves it, which
 * lets stored seconds be compared exactly and timers be fired on demand.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/database_maintenance_service.h"
#include "data/local/local_account_repository.h"
#include "data/local/local_data_wipe_service.h"
#include "data/local/repositories/local_source_sync_state_repository.h"
#include "writers_test_support.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;

class SyncState : public ::testing::Test, protected test::CatalogueFixture {
protected:
    SyncState() { m_repository.setClock(m_clock); }
    // Dereferences the result, so the source must already have a row; a test for a missing one
    // asks byId directly.
    LocalSourceSyncState state(const QString& source) { return *test::waitFor(m_repository.byId(source)); }

    LocalSourceSyncStateRepository m_repository{m_db};
};

// Each mark touches its own columns. An error leaves the sync columns alone, a finished sync
// clears the error, and neither changes the HLS flag.
TEST_F(SyncState, MarksKeepEachOthersColumns) {
    EXPECT_TRUE(test::waitFor(m_repository.getAllAsMap()).isEmpty());
    EXPECT_FALSE(test::waitFor(m_repository.byId("s1")).has_value());

    test::waitFor(m_repository.markError("s1", "boot_sync_timeout"));
    LocalSourceSyncState failed = state("s1");
    EXPECT_FALSE(failed.lastSyncAt.has_value());
    EXPECT_FALSE(failed.lastSyncDurationMs.has_value());
    EXPECT_FALSE(failed.supportsHls.has_value());
    EXPECT_EQ(failed.lastSyncErrorMsg, std::optional<QString>("boot_sync_timeout"));
    EXPECT_EQ(failed.lastSyncErrorAt->toSecsSinceEpoch(), m_clock->nowSeconds());

    test::waitFor(m_repository.updateSupportsHls("s1", true));
    // No value means no news: the stored true has to survive this call and the sync after it.
    test::waitFor(m_repository.updateSupportsHls("s1", std::nullopt));
    m_clock->advance(10s);
    // 2 minutes are 120000 ms and 3456700 µs are 3456.7 ms; the sum of 123456.7 ms is cut, not
    // rounded, to 123456.
    test::waitFor(m_repository.markSynced("s1", 2min + 3456700us, 42));
    LocalSourceSyncState synced = state("s1");
    EXPECT_EQ(synced.lastSyncDurationMs, std::optional<qint64>(123456));
    EXPECT_EQ(synced.lastSyncItemsCount, std::optional<qint64>(42));
    EXPECT_EQ(synced.lastSyncAt->toSecsSinceEpoch(), m_clock->nowSeconds());
    EXPECT_FALSE(synced.lastSyncErrorAt.has_value());
    EXPECT_FALSE(synced.lastSyncErrorMsg.has_value());
    EXPECT_EQ(synced.supportsHls, std::optional<bool>(true));

    // With the clock moved, a sync time rewritten by markError would differ from the one kept in
    // synced.
    m_clock->advance(10s);
    test::waitFor(m_repository.markError("s1", "network"));
    LocalSourceSyncState again = state("s1");
    EXPECT_EQ(again.lastSyncAt, synced.lastSyncAt);
    EXPECT_EQ(again.lastSyncItemsCount, std::optional<qint64>(42));
    EXPECT_EQ(again.lastSyncErrorMsg, std::optional<QString>("network"));

    test::waitFor(m_repository.updateSupportsHls("s1", false));
    EXPECT_EQ(state("s1").supportsHls, std::optional<bool>(false));
    test::waitFor(m_repository.markSynced("s2", 1ms, 1));
    // The repeated marks of s1 share one row, so only s1 and s2 are listed.
    EXPECT_EQ(test::waitFor(m_repository.getAllAsMap()).keys().size(), 2);
}

// The text has to name supports_hls, in either case, and also report a missing column or a logic
// error. The third text names the column but reports another failure, and the fourth misses a
// different column; neither counts.
TEST(SyncStateErrors, MissingColumnRecognition) {
    struct Case {
        const char* text;
        bool missing;
    };
    const Case cases[] = {
        {"table local_source_sync_states has no column named supports_hls", true},
        {"SUPPORTS_HLS: LOGIC ERROR", true},
        {"supports_hls: constraint failed", false},
        {"no column named last_sync_at", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalSourceSyncStateRepository::isMissingSupportsHls(c.text), c.missing) << c.text;
}

class Account : public ::testing::Test, protected test::CatalogueFixture {
protected:
    Account() { m_repository.setClock(m_clock); }
    // Needs a stored account row, which either setAccount or markVacuumComplete creates.
    LocalAccount account() { return *test::waitFor(m_repository.getAccount()); }

    LocalAccountRepository m_repository{m_db};
};

// A login time has to be later than the one before, even if the clock is not. The second login
// falls in the same second and is stored as first + 1; the third comes with the clock an hour back
// and is stored as first + 2. The first login time stays put for the same user.
TEST_F(Account, LoginTimesAreMonotonic) {
    EXPECT_FALSE(test::waitFor(m_repository.getStoredUserId()).has_value());
    test::waitFor(m_repository.setAccount("u1", "a@example.com"));
    const qint64 first = m_clock->nowSeconds();
    EXPECT_EQ(account().lastLoginAt->toSecsSinceEpoch(), first);

    // Same second, then the clock set an hour back.
    test::waitFor(m_repository.setAccount("u1", "b@example.com"));
    EXPECT_EQ(account().lastLoginAt->toSecsSinceEpoch(), first + 1);
    EXPECT_EQ(account().accountEmail, std::optional<QString>("b@example.com"));
    m_clock->advanceTo(m_clock->now().addSecs(-3600));
    test::waitFor(m_repository.setAccount("u1", "b@example.com"));
    EXPECT_EQ(account().lastLoginAt->toSecsSinceEpoch(), first + 2);
    EXPECT_EQ(account().firstLoginAt->toSecsSinceEpoch(), first);
}

// The account row can exist without a user, since a finished vacuum alone creates it. A change of
// user starts the login times afresh but keeps the vacuum time, which concerns the database and
// not the person.
TEST_F(Account, AnotherUserReplacesTheAccountButNotTheVacuumTime) {
    test::waitFor(m_repository.markVacuumComplete());
    const LocalAccount vacuumOnly = account();
    EXPECT_FALSE(vacuumOnly.userId.has_value());
    EXPECT_EQ(vacuumOnly.lastVacuumAt->toSecsSinceEpoch(), m_clock->nowSeconds());

    test::waitFor(m_repository.setAccount("u1", "a@example.com"));
    // The hour between the logins keeps the second user's first login from being mistaken for that
    // of the first user.
    m_clock->advance(1h);
    test::waitFor(m_repository.setAccount("u2", "z@example.com"));
    const LocalAccount replaced = account();
    EXPECT_EQ(replaced.userId, std::optional<QString>("u2"));
    EXPECT_EQ(replaced.firstLoginAt->toSecsSinceEpoch(), m_clock->nowSeconds());
    EXPECT_EQ(replaced.lastVacuumAt, vacuumOnly.lastVacuumAt);
    EXPECT_EQ(test::waitFor(m_repository.getLastVacuumAt()), vacuumOnly.lastVacuumAt);
}

class Maintenance : public ::testing::Test, protected test::CatalogueFixture {
protected:
    Maintenance() { m_accounts.setClock(m_clock); }
    std::optional<qint64> lastVacuum() {
        const auto at = test::waitFor(m_accounts.getLastVacuumAt());
        return at ? std::optional<qint64>(at->toSecsSinceEpoch()) : std::nullopt;
    }
    // Replaces the whole row, so a stored user would be lost with it. A negative value puts the
    // last vacuum into the future.
    void setLastVacuum(qint64 secondsAgo) {
        run("INSERT OR REPLACE INTO local_account_state (id, last_vacuum_at) VALUES (1, ?)",
            {m_clock->nowSeconds() - secondsAgo});
    }

    // Has to be declared before m_service, which is constructed with it.
    LocalAccountRepository m_accounts{m_db};
    DbMaintenanceService m_service{*m_db, m_accounts, m_clock};
};

// 604800 seconds are seven days. No stored time counts as due, an hour short of seven days does
// not, exactly seven days does, and a time 60 seconds ahead of the clock does not.
TEST_F(Maintenance, VacuumsWhenSevenDaysOrMoreHavePassed) {
    struct Case {
        std::optional<qint64> secondsAgo;
        bool vacuums;
    };
    const Case cases[] = {{std::nullopt, true}, {604800 - 3600, false}, {604800, true}, {-60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAgo.value_or(-1));
        run("DELETE FROM local_account_state");
        if (c.secondsAgo)
            setLastVacuum(*c.secondsAgo);
        const std::optional<qint64> before = lastVacuum();
        test::waitFor(m_service.runCheck());
        // A vacuum stores the current time, and in the due cases the old value is either missing
        // or a week back, so a changed value proves that it ran.
        EXPECT_EQ(lastVacuum() != before, c.vacuums);
        if (c.vacuums) {
            EXPECT_EQ(lastVacuum(), m_clock->nowSeconds());
        }
        EXPECT_FALSE(m_service.isRunning());
    }
}

// The second call finds a timer pending and adds none. The delay is 30 seconds: 31 would have
// fired the stopped timer, and later 29 are too few and one more is enough.
TEST_F(Maintenance, ScheduleArmsOneTimerAndStopCancelsIt) {
    m_service.scheduleIfDue();
    m_service.scheduleIfDue();
    EXPECT_EQ(m_clock->pendingTimers(), 1);
    m_service.stop();
    m_clock->advance(31s);
    EXPECT_FALSE(lastVacuum().has_value());

    m_service.scheduleIfDue();
    m_clock->advance(29s);
    EXPECT_FALSE(m_service.isRunning());
    m_clock->advance(1s);
    // The timer is used up at this point, while the check it started still waits for the event
    // loop to deliver its database results.
    EXPECT_FALSE(m_service.isScheduled());
    EXPECT_TRUE(m_service.isRunning());
    // Let the spawned check finish on the event loop.
    while (m_service.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(lastVacuum(), m_clock->nowSeconds());
}

TEST_F(Maintenance, ACheckOutlivingItsServiceStopsWithoutTouchingIt) {
    // Two weeks make the vacuum overdue, so an unchanged time later means that the check broke off
    // and not that nothing was due.
    setLastVacuum(604800 * 2);
    const std::optional<qint64> before = lastVacuum();
    auto service = std::make_unique<DbMaintenanceService>(*m_db, m_accounts, m_clock);
    // The check is awaiting its first read when the service goes.
    QCoro::Task<void> check = service->runCheck();
    // A QCoro task runs at once up to its first suspension, so the flag is already set when the
    // call returns.
    EXPECT_TRUE(service->isRunning());
    service.reset();
    // Resumes the check after its service is gone; it must notice this before using any member.
    test::waitFor(check);
    EXPECT_EQ(lastVacuum(), before);

    // The same through the timer: the spawned check finishes on its own.
    service = std::make_unique<DbMaintenanceService>(*m_db, m_accounts, m_clock);
    service->scheduleIfDue();
    m_clock->advance(DbMaintenanceService::kInitialDelay);
    ASSERT_TRUE(service->isRunning());
    service.reset();
    // Reads are answered in order, so the check's read is back before this
    // one; the check then ends without a vacuum.
    EXPECT_EQ(lastVacuum(), before);
    // Gives what is still queued a turn on the event loop before the time is read once more.
    QCoreApplication::processEvents();
    EXPECT_EQ(lastVacuum(), before);

    // A new service (the next start) vacuums as usual.
    DbMaintenanceService next(*m_db, m_accounts, m_clock);
    test::waitFor(next.runCheck());
    EXPECT_EQ(lastVacuum(), m_clock->nowSeconds());
}

TEST_F(Maintenance, AFailedVacuumKeepsTheOldTime) {
    setLastVacuum(604800 * 2);
    const std::optional<qint64> before = lastVacuum();
    // Closing the database first makes the check fail. runCheck has to end normally all the same
    // and reset its running flag.
    test::waitFor(m_db->close());
    test::waitFor(m_service.runCheck());
    EXPECT_FALSE(m_service.isRunning());
    // m_db can no longer be queried, so the value is read from the database file on its own.
    test::RawFile raw(test::databasePath(m_folder));
    EXPECT_EQ(raw.scalar("SELECT last_vacuum_at FROM local_account_state").toLongLong(), *before);
}

TEST_F(Maintenance, WipeClearsTheCatalogueButNotTheAccount) {
    run("INSERT INTO local_channels (id, source_id, source_local_ref, type, raw_name, cleaned_name, "
        "search_name, "
        "source_order, created_at, updated_at) VALUES ('a', 's1', '1', 'live', 'Alpha', 'Alpha', 'alpha', 0, "
        "0, 0)");
    run("INSERT INTO local_categories (id, source_id, name, type, display_order) VALUES ('k', 's1', 'K', "
        "'live', 0)");
    run("INSERT INTO local_channel_categories (channel_id, category_id) VALUES ('a', 'k')");
    run("INSERT INTO local_epg_programs (id, source_id, tvg_id, title, start_time, end_time) VALUES "
        "('p', 's1', 't', 'T', 0, 1)");
    run("INSERT INTO local_source_sync_states (source_id) VALUES ('s1')");
    test::waitFor(m_accounts.setAccount("u1", "a@example.com"));
    const QString digests = m_db->syncDigestFolder();
    // A folder with a file in it makes the wipe remove contents as well as the folder.
    ASSERT_TRUE(QDir().mkpath(digests));
    QFile digest(QDir(digests).filePath("s1.digest"));
    ASSERT_TRUE(digest.open(QIODevice::WriteOnly));
    // Closed before the wipe because Windows does not normally delete a file that is still open.
    digest.close();

    LocalDataWipeService wipe(m_db);
    test::waitFor(wipe.wipeCatalogue());

    EXPECT_FALSE(QFileInfo::exists(digests));
    // The tables are emptied but the database file stays, as m_db goes on using it.
    EXPECT_TRUE(QFileInfo::exists(m_db->path()));

    for (const char* table :
         {"local_channels", "local_categories", "local_channel_categories", "local_epg_programs",
          "local_source_sync_states", "local_detail_cache", "local_channels_fts"}) {
        // A table name cannot be bound as a parameter, so it is put into the text.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), 0) << table;
    }
    EXPECT_EQ(test::waitFor(m_accounts.getStoredUserId()), std::optional<QString>("u1"));
    // The triggers are back: a new row is searchable.
    run("INSERT INTO local_channels (id, source_id, source_local_ref, type, raw_name, cleaned_name, "
        "search_name, "
        "source_order, created_at, updated_at) VALUES ('b', 's1', '2', 'live', 'Beta', 'Beta', 'beta', 0, 0, "
        "0)");
    EXPECT_EQ(scalar("SELECT count(*) FROM local_channels_fts WHERE local_channels_fts MATCH 'beta'").toInt(),
              1);
}

}  // namespace
}  // namespace tavix
