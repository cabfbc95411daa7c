/*
 * Runs the OpenSubtitles notifier against a fake HTTP service and in-memory stores, and checks the
 * login state and the anonymous download quota through starts, downloads, login and logout.
 * startRun builds new storage, client and notifier over the stores and clock kept by the fixture,
 * so what a second run knows has to come from the stores or the service. Calls on the notifier are
 * asynchronous, and waitFor has to finish before the state is read. Several tests write the
 * preference and secure store keys directly to set up an earlier run.
 */
#include <gtest/gtest.h>

#include "base/logging/app_logger.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/opensubtitles/open_subtitles_account.h"
#include "fakes/subtitles/fake_subtitle_service.h"
#include "fakes/time/manual_clock.h"
#include "support/wait_for.h"

namespace tavix {
namespace {

using fakes::FakeSubtitleService;

class OpenSubtitlesAccountTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // service that didn't start.
    void SetUp() override { ASSERT_TRUE(service.start()); }

    // A fresh run over the same stores: new memory copies, a new notifier.
    std::unique_ptr<OpenSubtitlesNotifier> startRun() {
        auto storage = std::make_shared<OpenSubtitlesStorage>(preferences, secure, clock);
        auto client = std::make_shared<OpenSubtitlesClient>(
            OpenSubtitlesClient::Settings{
                .baseUrl = service.apiUrl(), .apiKey = FakeSubtitleService::kApiKey, .clock = clock},
            storage);
        auto notifier = std::make_unique<OpenSubtitlesNotifier>(client);
        // Waiting here means tests start from the restored state, not from the defaults that
        // precede it.
        test::waitFor(notifier->restore());
        return notifier;
    }

    // Matches by tag and prefix, since the rest of a message can vary. The logger is shared by the
    // whole process, so clear it before the run whose entries are to be counted.
    int warningsStartingWith(const QString& text) {
        int count = 0;
        for (const LogEntry& entry : AppLogger::instance().entries())
            count += entry.tag() == "os" && entry.message().startsWith(text);
        return count;
    }

    FakeSubtitleService service;
    // Shared by the runs of one test: advancing this clock also moves time for storages that
    // already exist.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secure = std::make_shared<MemorySecureStore>();
};

TEST_F(OpenSubtitlesAccountTest, FirstStartIsAnonymousFiveOfFive) {
    const auto account = startRun();
    // With empty stores the restored state equals a default one, and without a token there is
    // nothing to ask the service for.
    EXPECT_EQ(account->state(), OsAuthState{});
    EXPECT_FALSE(account->state().isLoggedIn);
    EXPECT_EQ(account->state().anonRemaining, 5);
    EXPECT_EQ(account->state().anonAllowed, 5);
    EXPECT_TRUE(service.server().requests().isEmpty());
}

TEST_F(OpenSubtitlesAccountTest, StoredTokenStartsConnectedAndReadsTheUser) {
    // Just the token is stored, as if the name had been lost. The user record comes from the
    // service, the name from preferences, so one can be present without the other.
    test::waitFor(secure->write("os_jwt", service.token));
    const auto account = startRun();
    EXPECT_TRUE(account->state().isLoggedIn);
    EXPECT_EQ(account->state().username, std::nullopt);
    ASSERT_TRUE(account->state().user);
    EXPECT_EQ(account->state().user->remainingDownloads, 18);
}

TEST_F(OpenSubtitlesAccountTest, ARejectedTokenStaysConnectedWithoutUser) {
    // The fake service doesn't accept this token. Being logged in depends on a token being stored,
    // so the failed user request costs the record and leaves a log entry, but doesn't disconnect.
    test::waitFor(secure->write("os_jwt", "expired"));
    test::waitFor(preferences->setString("os_username", "ann"));
    AppLogger::instance().clear();
    const auto account = startRun();
    EXPECT_TRUE(account->state().isLoggedIn);
    EXPECT_EQ(account->state().username, QString("ann"));
    EXPECT_EQ(account->state().user, std::nullopt);
    EXPECT_EQ(warningsStartingWith("quota refresh failed: "), 1);
    // The token never reaches the log.
    for (const LogEntry& entry : AppLogger::instance().entries())
        EXPECT_FALSE(entry.message().contains("expired")) << entry.message().toStdString();
}

TEST_F(OpenSubtitlesAccountTest, AnonymousDownloadIsStoredAndEndsWithItsPeriod) {
    auto account = startRun();
    const QDateTime reset = clock->now().addSecs(3600);
    test::waitFor(account->onDownloadCompleted(3, reset));
    EXPECT_EQ(account->state().anonRemaining, 3);
    EXPECT_EQ(account->state().anonResetTime, reset);
    EXPECT_EQ(preferences->getString("os_anon_remaining"), "3");
    EXPECT_EQ(preferences->getString("os_anon_allowed"), "5");
    // The stored text includes milliseconds; without them the parsed time could differ from the
    // one that was saved.
    EXPECT_EQ(QDateTime::fromString(*preferences->getString("os_anon_reset"), Qt::ISODateWithMs), reset);

    // A download without a reset time keeps the known one.
    test::waitFor(account->onDownloadCompleted(2, std::nullopt));
    EXPECT_EQ(account->state().anonResetTime, reset);

    // The count of 2 survives the new run because it was written to preferences.
    account = startRun();
    EXPECT_EQ(account->state().anonRemaining, 2);
    // Two hours pass the reset time, which was one hour ahead, so the next run drops the stored 2
    // and starts a new period with 5 of 5.
    clock->advance(std::chrono::hours(2));
    account = startRun();
    EXPECT_EQ(account->state().anonRemaining, 5);
    EXPECT_EQ(account->state().anonAllowed, 5);
    EXPECT_EQ(account->state().anonResetTime, std::nullopt);
}

TEST_F(OpenSubtitlesAccountTest, ConnectedDownloadsTouchOnlyTheUserRecord) {
    auto account = startRun();
    test::waitFor(account->login(service.username, service.password));
    EXPECT_TRUE(account->state().isLoggedIn);
    EXPECT_EQ(account->state().username, service.username);
    const QDateTime reset = clock->now().addSecs(60);
    test::waitFor(account->onDownloadCompleted(9, reset));
    ASSERT_TRUE(account->state().user);
    EXPECT_EQ(account->state().user->remainingDownloads, 9);
    EXPECT_EQ(account->state().user->allowedDownloads, 20);
    EXPECT_EQ(account->state().user->resetTimeUtc, reset);
    // While connected, a download counts against the account, so the anonymous keys must stay
    // unwritten.
    EXPECT_FALSE(preferences->getString("os_anon_remaining"));

    // Connected without a user record: it stays without one.
    test::waitFor(secure->write("os_jwt", "expired"));
    // The new run finds a token the service rejects, which gives a connected state without a user
    // record.
    account = startRun();
    test::waitFor(account->onDownloadCompleted(1, std::nullopt));
    EXPECT_EQ(account->state().user, std::nullopt);
    EXPECT_FALSE(preferences->getString("os_anon_remaining"));
}

TEST_F(OpenSubtitlesAccountTest, AFailedLoginChangesNothing) {
    auto account = startRun();
    const OsAuthState before = account->state();
    EXPECT_THROW(test::waitFor(account->login(service.username, "wrong")), std::runtime_error);
    // Comparing the whole state also catches a name or a quota that changed before the login
    // failed.
    EXPECT_EQ(account->state(), before);
    EXPECT_EQ(test::waitFor(secure->read("os_jwt")), std::nullopt);
}

TEST_F(OpenSubtitlesAccountTest, LogoutResetsTheAnonymousQuota) {
    auto account = startRun();
    test::waitFor(account->onDownloadCompleted(1, clock->now().addSecs(3600)));
    test::waitFor(account->login(service.username, service.password));
    // Login leaves the anonymous count as it was; it is the logout that brings it back to 5.
    EXPECT_EQ(account->state().anonRemaining, 1);
    test::waitFor(account->logout());
    EXPECT_EQ(account->state(), OsAuthState{});
    EXPECT_EQ(test::waitFor(secure->read("os_jwt")), std::nullopt);
    EXPECT_EQ(service.server().requests(QStringLiteral("/api/v1/logout")).size(), 1);
}

TEST_F(OpenSubtitlesAccountTest, ALoginDuringTheRestoreIsNotOverwritten) {
    test::waitFor(preferences->setString("os_anon_remaining", "2"));
    auto storage = std::make_shared<OpenSubtitlesStorage>(preferences, secure, clock);
    auto client = std::make_shared<OpenSubtitlesClient>(
        OpenSubtitlesClient::Settings{
            .baseUrl = service.apiUrl(), .apiKey = FakeSubtitleService::kApiKey, .clock = clock},
        storage);
    OpenSubtitlesNotifier account(client);
    // Both operations are started before either is waited for, so the login overlaps the restore.
    // A restore that simply replaced the state could put back the logged-out one.
    auto restoring = account.restore();
    auto connecting = account.login(service.username, service.password);
    test::waitFor(connecting);
    test::waitFor(restoring);
    EXPECT_TRUE(account.state().isLoggedIn);
    EXPECT_EQ(account.state().username, service.username);
    // The restore still has to deliver the stored quota; protecting the login must not mean
    // dropping everything it read.
    EXPECT_EQ(account.state().anonRemaining, 2);
}

TEST(OsAuthStateTest, CopyWithKeepsWhatIsNotGiven) {
    OsAuthState state;
    state.username = "a";
    state.anonAllowed = 9;
    // nullopt means keep, not clear: the name stays "a". The last parameter is omitted, so
    // anonAllowed stays 9.
    const OsAuthState copy = state.copyWith(true, std::nullopt, std::nullopt, 4);
    EXPECT_TRUE(copy.isLoggedIn);
    EXPECT_EQ(copy.username, QString("a"));
    EXPECT_EQ(copy.anonRemaining, 4);
    EXPECT_EQ(copy.anonAllowed, 9);
}

}  // namespace
}  // namespace tavix
