/*
 * Checks a view model that lists, filters, uploads and clears the entries of a logger. The fixture
 * signs an account in against a local fake backend, start() builds a provider container over
 * in-memory stores, and each fixture test makes its model from that container and the fixture's
 * logger. Entries go from the logger through the model either to the shown rows or into the POST
 * body that the backend records. One ManualClock gives the entry times and drives the delay before
 * closing, so that delay passes when a test advances the clock.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "base/logging/app_logger.h"
#include "base/platform/platform_registry.h"
#include "base/platform/platform_services.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/cache/cache_service.h"
#include "core/auth/token_storage.h"
#include "core/debuglog/debug_log_view_model.h"
#include "core/profiles/current_profile_resolution.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/time/manual_clock.h"
#include "providers/api_providers.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"
#include "providers/firstrun_providers.h"
#include "providers/profile_providers.h"
#include "wait_for.h"

using namespace std::chrono_literals;

namespace tavix {
namespace {

using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;

// Shared by the profile that profile() builds and by the check of profile_id in the uploaded body.
const QString kProfileId = QStringLiteral("0b7e6a2c-1d3f-4e5a-9b8c-7d6e5f4a3b2c");
// Used both to install a reply on the backend and to look up the requests it recorded, so the two
// cannot drift apart.
const QString kUploadPath = QStringLiteral("/debug/logs");

// Fixed answers in place of the platform's package data. The upload joins version and build
// number, so these values must give "1.2.3 (45)" in the app_version field. The moc include at the
// end of the file belongs to the Q_OBJECT here.
class FakePackage : public QObject, public PackageInfoService {
    Q_OBJECT
    Q_INTERFACES(tavix::PackageInfoService)
public:
    QString appName() const override { return QStringLiteral("Tavix Player"); }
    QString packageName() const override { return QStringLiteral("app.tavix.player"); }
    QString version() const override { return QStringLiteral("1.2.3"); }
    QString buildNumber() const override { return QStringLiteral("45"); }
};

// Goes through fromJson with just three fields; the id is the one that comes back in the upload's
// body.
Profile profile() {
    return Profile::fromJson(
        QJsonObject{{QStringLiteral("id"), kProfileId},
                    {QStringLiteral("name"), QStringLiteral("Ada")},
                    {QStringLiteral("created_at"), QStringLiteral("2024-05-01T10:00:00Z")}});
}

// The page's model over its own logger (times from a ManualClock), the
// app's shared backend client against a FakeBackend, a signed-in account and
// a current profile.
class DebugLogTest : public ::testing::Test {
protected:
    // The order matters: the backend must run before its origin is copied into the config, and the
    // tokens must be in the stores before start() builds a container over them. If the backend
    // does not start, the assertion ends the setup and the test body is not run.
    void SetUp() override {
        ASSERT_TRUE(backend.start());
        const QString account =
            backend.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        tokens = backend.issueTokens(account);
        // A real TokenStorage writes into the same two stores that start() hands to the container,
        // so the app code finds the account signed in without a login request.
        TokenStorage storage(preferences, secrets, clock);
        auto saving = storage.saveTokens(tokens.accessToken, tokens.refreshToken);
        test::waitFor(saving);
        config.backendUrl = backend.origin();
        config.dataDir = dir.path();
        config.configDir = dir.path();
        // The registry owns what it is given.
        PlatformRegistry::registerService(QString::fromLatin1(platform::kPackageInfo), new FakePackage);
    }

    // The registry is reached through static calls, so a service left in it would still be there
    // for the next test.
    void TearDown() override { PlatformRegistry::clear(); }

    // Builds a container over the fixture's stores, config and clock. The caller owns it and keeps
    // it longer than the model made from it: the tests declare the container first, so it is
    // destroyed last. The logger is not part of it and is passed to the model separately.
    std::unique_ptr<ProviderContainer> start(std::optional<ProviderOverride> profileOverride = std::nullopt) {
        auto cache = std::make_shared<CacheService>(dir.path(), backend.apiBaseUrl(), clock);
        std::vector<ProviderOverride> overrides{appConfigProvider.overrideWithValue(config),
                                                preferenceStoreProvider.overrideWithValue(preferences),
                                                secureStoreProvider.overrideWithValue(secrets),
                                                cacheServiceProvider.overrideWithValue(cache)};
        // Without an argument the current profile is the fixed one. A test passes its own override
        // to make finding the profile fail.
        overrides.push_back(profileOverride ? *profileOverride
                                            : currentProfileProvider.overrideWithValue(profile()));
        return std::make_unique<ProviderContainer>(clock, std::move(overrides));
    }

    // Lets the logger deliver what it stored.
    void deliver() { QCoreApplication::processEvents(); }

    // The logger counts in microseconds and the clock in milliseconds: an advance of 1500 ms moves
    // this by 1,500,000.
    qint64 micros() const { return clock->nowMs() * 1000; }

    QTemporaryDir dir;
    // Declared before the backend and the logger, since members are built in this order: the
    // backend takes the clock in its initializer and the logger's time function reads it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FakeBackend backend{clock};
    // Kept after setup so that tests can compare the Authorization header with the access token,
    // and check that the token stays out of the status line.
    FakeBackend::Tokens tokens;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    AppConfig config;
    // The time function captures the fixture itself, so each entry gets the ManualClock's time at
    // the moment it is logged.
    AppLogger logger{[this] { return micros(); }};
};

// Reads the levels through the model's data() and role, as a view would, and returns them in row
// order, oldest entry first.
QStringList levelsShown(const DebugLogViewModel& model) {
    QStringList levels;
    const auto& rows = model.shownEntries();
    for (int row = 0; row < rows.rowCount(); ++row)
        levels << rows.data(rows.index(row), DebugLogListModel::LevelRole).toString();
    return levels;
}

// The filter is a lower bound: WRN shows warnings and errors. The total stays at 3 under each
// filter, because it counts the log and not the rows.
TEST_F(DebugLogTest, FiltersByMinimumLevelWhileTheCountKeepsTheWholeLog) {
    logger.info(QStringLiteral("app"), QStringLiteral("Tavix starting"));
    logger.warning(QStringLiteral("http"), QStringLiteral("GET /profiles → 500"));
    // The logger does not store this one, which is why DBG shows the same three rows as INF and
    // the total is 3 instead of 4.
    logger.debug(QStringLiteral("http"), QStringLiteral("dropped by the logger"));
    logger.error(QStringLiteral("os"), QStringLiteral("init failed: boom"));
    auto c = start();
    auto model = makeDebugLogViewModel(*c, &logger);
    EXPECT_EQ(model->levelFilter(), QStringLiteral("All"));

    struct Case {
        QString filter;
        QStringList shown;
    };
    const QList<Case> cases = {
        {QStringLiteral("ERR"), {"ERR"}},
        {QStringLiteral("WRN"), {"WRN", "ERR"}},
        {QStringLiteral("INF"), {"INF", "WRN", "ERR"}},
        {QStringLiteral("DBG"), {"INF", "WRN", "ERR"}},
        {QStringLiteral("All"), {"INF", "WRN", "ERR"}},
    };
    // Goes from the narrowest filter to the widest, so rows that an earlier step hid have to come
    // back, and in the log's order instead of at the end.
    for (const Case& c : cases) {
        model->setLevelFilter(c.filter);
        EXPECT_EQ(model->levelFilter(), c.filter);
        EXPECT_EQ(levelsShown(*model), c.shown) << c.filter.toStdString();
        EXPECT_EQ(model->shownCount(), c.shown.size()) << c.filter.toStdString();
        EXPECT_EQ(model->totalCount(), 3) << c.filter.toStdString();
    }
    model->setLevelFilter(QStringLiteral("VERBOSE"));
    EXPECT_EQ(model->levelFilter(), QStringLiteral("All")) << "an unknown level changes nothing";
}

// The model is made over an empty log here, so every row it shows comes from following the logger
// after construction.
TEST_F(DebugLogTest, FollowsTheLogAsItGrowsAndAsTheLoggerDropsItsOldest) {
    auto c = start();
    auto model = makeDebugLogViewModel(*c, &logger);
    EXPECT_EQ(model->shownCount(), 0);
    EXPECT_EQ(model->totalCount(), 0);

    // Set before anything is logged, so the info entry below has to be held back on arrival and
    // not by a later change of filter.
    model->setLevelFilter(QStringLiteral("WRN"));
    QSignalSpy changes(model.get(), &DebugLogViewModel::entriesChanged);
    logger.info(QStringLiteral("app"), QStringLiteral("Lifecycle: resumed"));
    // Gives the two entries different times, so the check of the time column can tell the warning
    // from the info entry before it.
    clock->advance(1500ms);
    logger.warning(QStringLiteral("http"), QStringLiteral("GET /announcement → 503"));
    // New entries reach the model through the event loop, so the counts are read after it has run.
    deliver();
    // At least one signal is asked for and not an exact number: both entries may be announced
    // together or one by one.
    EXPECT_GE(changes.size(), 1);
    EXPECT_EQ(model->shownCount(), 1) << "the filter applies to new entries too";
    EXPECT_EQ(model->totalCount(), 2);
    const auto& rows = model->shownEntries();
    // With the info entry filtered out, row 0 is the warning.
    const QModelIndex newest = rows.index(0);
    EXPECT_EQ(rows.data(newest, DebugLogListModel::LevelRole).toString(), QStringLiteral("WRN"));
    EXPECT_EQ(rows.data(newest, DebugLogListModel::TagRole).toString(), QStringLiteral("http"));
    EXPECT_EQ(rows.data(newest, DebugLogListModel::MessageRole).toString(),
              QStringLiteral("GET /announcement → 503"));
    // The clock has not moved since the warning was logged, so its present time is also the
    // entry's time. Both sides are in local time.
    EXPECT_EQ(rows.data(newest, DebugLogListModel::TimeRole).toString(),
              clock->now().toLocalTime().toString(QStringLiteral("HH:mm:ss")));

    model->setLevelFilter(QStringLiteral("All"));
    // The log already holds two entries, so filling it with kMaxEntries more pushes exactly those
    // two out. The new ones run from "entry 0" to "entry 1999", which makes the limit 2000.
    for (int i = 0; i < AppLogger::kMaxEntries; ++i)
        logger.info(QStringLiteral("app"), QStringLiteral("entry %1").arg(i));
    deliver();
    // Asserted and not just expected, because first() and last() below need a list that is not
    // empty.
    ASSERT_EQ(model->snapshot().size(), AppLogger::kMaxEntries);
    EXPECT_EQ(model->snapshot().first().message(), QStringLiteral("entry 0"))
        << "the two older entries left the page with the logger";
    EXPECT_EQ(model->snapshot().last().message(), QStringLiteral("entry 1999"));
}

TEST(DebugLogListModel, ShowsTheLocalTimeOfDayAndShortLevelNames) {
    // Built from a local date and time, so the expected text is the same in whatever time zone the
    // test runs. The factor 1000 turns milliseconds into microseconds.
    const qint64 tenOClock =
        QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
    struct Case {
        qint64 micros;
        QString time;
    };
    // Fractions are cut off, not rounded: 999,999 microseconds after ten still reads 10:00:00,
    // while a single microsecond before ten already reads 09:59:59.
    for (const Case& c :
         {Case{tenOClock, QStringLiteral("10:00:00")}, Case{tenOClock + 999'999, QStringLiteral("10:00:00")},
          Case{tenOClock - 1, QStringLiteral("09:59:59")}}) {
        EXPECT_EQ(DebugLogListModel::timeOfDay(c.micros), c.time) << c.micros;
    }
    // Before the epoch a part of a millisecond still belongs to the second before.
    EXPECT_EQ(DebugLogListModel::timeOfDay(-1), DebugLogListModel::timeOfDay(-1000));
    // Rounding towards zero would turn -1 microsecond into 0 milliseconds and show the second that
    // starts at the epoch. Rounding down gives -1 millisecond, the same as for -1000, which lies
    // in the second before.
    EXPECT_NE(DebugLogListModel::timeOfDay(-1), DebugLogListModel::timeOfDay(0));

    EXPECT_EQ(DebugLogListModel::shortLevelName(LogLevel::Debug), QStringLiteral("DBG"));
    EXPECT_EQ(DebugLogListModel::shortLevelName(LogLevel::Info), QStringLiteral("INF"));
    EXPECT_EQ(DebugLogListModel::shortLevelName(LogLevel::Warning), QStringLiteral("WRN"));
    EXPECT_EQ(DebugLogListModel::shortLevelName(LogLevel::Error), QStringLiteral("ERR"));
}

// Follows one upload from the press to the close request: the sending flag, the status line, the
// raw bytes, the parsed body, and then the delay.
TEST_F(DebugLogTest, UploadsTheWholeLogWithTheAppAndDeviceThenClosesAfter800Ms) {
    logger.info(QStringLiteral("app"), QStringLiteral("Tavix starting"));
    // The only entry with structured data. Its message value hides a password inside a longer
    // text, so the redaction has to look into data values too.
    logger.warning(QStringLiteral("http"), QStringLiteral("POST /auth/login → 401"),
                   {{QStringLiteral("type"), QStringLiteral("badResponse")},
                    {QStringLiteral("message"), QStringLiteral("retry with password=hunter2&x=1")},
                    {QStringLiteral("ms"), 42}});
    // Here the secret stands in the entry's own text, as a bearer token.
    logger.error(QStringLiteral("os"), QStringLiteral("init failed: Bearer abc.def-ghi"));
    auto c = start();
    auto model = makeDebugLogViewModel(*c, &logger);
    // The filter is the page's view only: the upload carries everything.
    model->setLevelFilter(QStringLiteral("ERR"));
    QSignalSpy closes(model.get(), &DebugLogViewModel::closeRequested);

    // The task runs until it first has to wait before upload() returns, so the sending flag can be
    // checked right after the call.
    auto uploading = model->upload();
    EXPECT_TRUE(model->sending());
    test::waitFor(uploading);
    EXPECT_FALSE(model->sending());
    // Three, although the ERR filter leaves a single row on the page.
    EXPECT_EQ(model->status(), QStringLiteral("Sent 3 entries"));
    EXPECT_FALSE(model->statusIsError());

    const auto requests = backend.requests(kUploadPath);
    ASSERT_EQ(requests.size(), 1);
    const auto& request = requests.first();
    EXPECT_EQ(request.method, QByteArray("POST"));
    // Shows that the request went out with the token SetUp stored, so the upload uses the
    // signed-in client.
    EXPECT_EQ(request.header("Authorization"), "Bearer " + tokens.accessToken.toUtf8());

    // Keys in their order, at the top and in each entry.
    const QByteArray raw = request.body;
    // The order must be checked on the raw bytes: QJsonObject sorts its keys, so the parsed body
    // no longer tells in which order they were sent.
    QList<qsizetype> positions;
    for (const char* key : {"\"app_version\"", "\"platform\"", "\"device\"", "\"profile_id\"", "\"entries\""})
        positions << raw.indexOf(key);
    // Position 1 is right behind the opening brace, so nothing comes before app_version. A missing
    // key gives -1, which breaks either the sorting or the check of the first position.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()) && positions.first() == 1) << raw.data();
    // Cut at the entries key so that the searches below find the keys of the first entry and not a
    // text from the top of the body.
    const QByteArray firstEntry = raw.mid(raw.indexOf("\"entries\""));
    QList<qsizetype> entryPositions;
    for (const char* key : {"\"ts\"", "\"level\"", "\"tag\"", "\"message\""})
        entryPositions << firstEntry.indexOf(key);
    EXPECT_TRUE(std::is_sorted(entryPositions.begin(), entryPositions.end()) && entryPositions.first() > 0)
        << firstEntry.data();

    const QJsonObject body = request.json().object();
    EXPECT_EQ(body.value("app_version").toString(), QStringLiteral("1.2.3 (45)"));
    EXPECT_EQ(body.value("platform").toString(), QStringLiteral("linux"));
    EXPECT_EQ(body.value("profile_id").toString(), kProfileId);
    // Values that are not known are sent as null instead of being left out. The whole object is
    // compared, so a missing or an extra key fails as well.
    const QJsonObject device{{"is_tv", false},
                             {"manufacturer", QJsonValue::Null},
                             {"model", QJsonValue::Null},
                             {"brand", QJsonValue::Null},
                             {"device", QJsonValue::Null},
                             {"memory_class_mb", QJsonValue::Null},
                             {"large_memory_class_mb", QJsonValue::Null},
                             {"total_memory_mb", QJsonValue::Null},
                             {"is_low_ram", false}};
    EXPECT_EQ(body.value("device").toObject(), device);
    const QJsonArray entries = body.value("entries").toArray();
    ASSERT_EQ(entries.size(), 3);
    const QJsonObject first = entries.at(0).toObject();
    EXPECT_EQ(first.value("level").toString(), QStringLiteral("info"));
    EXPECT_EQ(first.value("tag").toString(), QStringLiteral("app"));
    EXPECT_EQ(first.value("message").toString(), QStringLiteral("Tavix starting"));
    // The test has not advanced the clock since logging, so the current time is still the entry's
    // time.
    EXPECT_EQ(first.value("ts").toString(), LogEntry::formatTimestamp(micros()));
    // An entry logged without data leaves the key out instead of sending an empty object.
    EXPECT_FALSE(first.contains("data"));
    const QJsonObject data = entries.at(1).toObject().value("data").toObject();
    EXPECT_EQ(data.value("ms").toInt(), 42);
    EXPECT_EQ(data.value("type").toString(), QStringLiteral("badResponse"));
    EXPECT_EQ(entries.at(2).toObject().value("level").toString(), QStringLiteral("error"));
    // No secret leaves the device.
    EXPECT_FALSE(raw.contains("hunter2")) << raw.data();
    // The raw body is searched, so a secret left in any field would be found, whether it came from
    // an entry's text or from its data.
    EXPECT_FALSE(raw.contains("abc.def-ghi")) << raw.data();

    // Both sides of the 800 ms limit: at 799 nothing has happened, and one more millisecond brings
    // exactly one close request.
    clock->advance(799ms);
    EXPECT_EQ(closes.size(), 0);
    clock->advance(1ms);
    EXPECT_EQ(closes.size(), 1);
}

// Only 200 and 201 count as sent. Other replies, and no reply, leave an error on the page and keep
// it open, and the upload task still ends normally.
TEST_F(DebugLogTest, EveryReplyAndFailureEndsAsAStatusLine) {
    struct Case {
        const char* name;
        FakeResponse reply;
        QString status;  // the whole line, or its start when `prefixOnly`
        bool prefixOnly;
        // Also stands for success: the loop expects an error status exactly when this is false.
        bool closes;
    };
    // The status has no singular form, so one entry reads "Sent 1 entries". Status 202 is a
    // success in HTTP but an error here, with its number as the text. For the other failures only
    // the start of the line is fixed.
    const QList<Case> cases = {
        {"200", FakeResponse::json(QJsonObject{}, 200), QStringLiteral("Sent 1 entries"), false, true},
        {"201", FakeResponse::json(QJsonObject{}, 201), QStringLiteral("Sent 1 entries"), false, true},
        {"other success status", FakeResponse::empty(202), QStringLiteral("Error: 202"), false, false},
        {"client error", FakeBackend::error(413, QStringLiteral("too large")), QStringLiteral("Error: "),
         true, false},
        {"server error", FakeResponse::empty(500), QStringLiteral("Error: "), true, false},
        {"no answer", FakeResponse::dropped(), QStringLiteral("Error: "), true, false},
    };
    logger.info(QStringLiteral("app"), QStringLiteral("Tavix starting"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The reply is copied into the handler, so the handler does not refer to the table. Each
        // round installs the reply for its own case before it presses.
        backend.route("POST", kUploadPath, [reply = k.reply](const BackendRequest&) { return reply; });
        // A new container and model for each case, so no status, sending flag or running delay
        // carries over from the one before.
        auto c = start();
        auto model = makeDebugLogViewModel(*c, &logger);
        QSignalSpy closes(model.get(), &DebugLogViewModel::closeRequested);
        auto uploading = model->upload();
        test::waitFor(uploading);
        EXPECT_FALSE(model->sending());
        if (k.prefixOnly)
            EXPECT_TRUE(model->status().startsWith(k.status)) << model->status().toStdString();
        else
            EXPECT_EQ(model->status(), k.status);
        EXPECT_EQ(model->statusIsError(), !k.closes);
        // An error text may quote parts of the failed request, and the access token must not be
        // among them.
        EXPECT_FALSE(model->status().contains(tokens.accessToken));
        // The full delay passes in failed cases too, which shows that they started no timer for
        // closing.
        clock->advance(DebugLogViewModel::kCloseDelay);
        EXPECT_EQ(closes.size(), k.closes ? 1 : 0);
    }
}

// The upload looks up the profile before it sends, so a failure there becomes the status line and
// the backend sees no request.
TEST_F(DebugLogTest, WithoutACurrentProfileNothingIsSent) {
    logger.info(QStringLiteral("app"), QStringLiteral("Tavix starting"));
    // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
    // error is then carried by the task, as with a real provider, instead of leaving the call
    // itself.
    auto c = start(currentProfileProvider.overrideWith([](Ref&) -> QCoro::Task<Profile> {
        throw NoProfileError(QStringLiteral("No profile selected"));
        co_return profile();
    }));
    auto model = makeDebugLogViewModel(*c, &logger);
    auto uploading = model->upload();
    test::waitFor(uploading);
    EXPECT_TRUE(model->statusIsError());
    EXPECT_EQ(model->status(), QStringLiteral("Error: No profile selected"));
    EXPECT_EQ(backend.requests(kUploadPath).size(), 0);

    // The button comes back and the next press tries again.
    EXPECT_FALSE(model->sending());
    // This press also ends with an error, since the override fails each time it is asked. The
    // point is that the first failure does not block a second attempt.
    auto again = model->upload();
    test::waitFor(again);
    EXPECT_TRUE(model->statusIsError());
}

// Covers what may happen between the press and the reply. The entries to send are fixed early, so
// neither a second press nor an emptied log changes the request.
TEST_F(DebugLogTest, ASecondPressAndAClearDuringTheUploadLeaveItsExportAlone) {
    logger.info(QStringLiteral("app"), QStringLiteral("one"));
    logger.info(QStringLiteral("app"), QStringLiteral("two"));
    auto c = start();
    // The profile is resolved beforehand, so the upload does not have to wait for it and has its
    // export ready before clear() is called below.
    auto settling = c->future(currentProfileProvider);
    test::waitFor(settling);
    auto model = makeDebugLogViewModel(*c, &logger);
    // Hides both info entries; the request still has to carry them.
    model->setLevelFilter(QStringLiteral("WRN"));

    auto uploading = model->upload();
    ASSERT_TRUE(model->sending());
    auto second = model->upload();
    test::waitFor(second);
    EXPECT_TRUE(model->sending()) << "the second press ends at once, the first upload goes on";
    // Clearing empties the logger itself and not just the page, as the length check shows.
    model->clear();
    EXPECT_EQ(model->shownCount(), 0);
    EXPECT_EQ(logger.length(), 0);
    test::waitFor(uploading);

    // The line counts the log as it is when the upload ends, 0 after the clear, while the body
    // still carries the 2 entries taken at the press. A single request shows that the second press
    // sent nothing.
    EXPECT_EQ(model->status(), QStringLiteral("Sent 0 entries"));
    const auto requests = backend.requests(kUploadPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().json().object().value("entries").toArray().size(), 2);

    // Clear also takes the status line away.
    model->clear();
    EXPECT_EQ(model->status(), QString());
}

// Destroying the model stands for leaving the page. The delay that was already running must not
// lead to a close request afterwards.
TEST_F(DebugLogTest, APageLeftBeforeTheDelayIsNotClosedAgain) {
    auto c = start();
    auto model = makeDebugLogViewModel(*c, &logger);
    // A counter outside the model, so it can still be read once the model is gone.
    int closes = 0;
    QObject::connect(model.get(), &DebugLogViewModel::closeRequested, [&] { ++closes; });
    auto uploading = model->upload();
    test::waitFor(uploading);
    // Makes sure that the upload succeeded and a close was due; otherwise the test would pass
    // without any delay to cancel. An empty log can be sent too.
    ASSERT_EQ(model->status(), QStringLiteral("Sent 0 entries"));
    model.reset();
    clock->advance(DebugLogViewModel::kCloseDelay);
    EXPECT_EQ(closes, 0);
    // Nothing may stay on the clock on behalf of the destroyed model.
    EXPECT_EQ(clock->pendingTimers(), 0);
}

}  // namespace
}  // namespace tavix

#include "debug_log_view_model_test.moc"
