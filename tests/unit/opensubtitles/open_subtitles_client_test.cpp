/*
 * Tests the OpenSubtitles client over real HTTP requests to a fake service, together with the
 * storage it shares its token with and the user record it parses. The fake service is given pages,
 * files or route answers, a client call is awaited, and then both the result and the recorded
 * requests are checked. The client takes its token from the storage, so saving or clearing one
 * there changes the headers of later requests. Recorded requests and log entries pile up, so tests
 * clear them before counting a new round.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "base/logging/app_logger.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/request_error.h"
#include "core/opensubtitles/open_subtitles_client.h"
#include "fakes/subtitles/fake_subtitle_service.h"
#include "fakes/time/manual_clock.h"
#include "support/wait_for.h"

namespace tavix {
namespace {

using fakes::FakeSubtitleService;

class OpenSubtitlesClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.start());
        // Built after start(), so that the base URL comes from a running service.
        client = makeClient();
    }

    // The client gets the fixture's own storage object, so tests can change the token through
    // `storage` and the client sees it.
    std::unique_ptr<OpenSubtitlesClient> makeClient() {
        return std::make_unique<OpenSubtitlesClient>(
            OpenSubtitlesClient::Settings{
                .baseUrl = service.apiUrl(), .apiKey = FakeSubtitleService::kApiKey, .clock = clock},
            storage);
    }

    // Without arguments this is a film search; season, episode and forced are passed on as they
    // are. The token is new for each call and never cancelled.
    QList<OsSubtitleFile> search(std::optional<int> season = std::nullopt,
                                 std::optional<int> episode = std::nullopt,
                                 std::optional<bool> forced = std::nullopt) {
        return test::waitFor(client->searchSubtitles(603, season, episode, forced, CancelToken()));
    }

    // Hands the failure back as a pointer so that a caller can check its type or its message
    // without logging in twice. A login that succeeds gives nullptr.
    std::exception_ptr loginFailure(const QString& user, const QString& password) {
        try {
            test::waitFor(client->login(user, password));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // The pointer must not be null, because rethrowing a null exception_ptr is undefined. Callers
    // assert that first.
    static QString messageOf(std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }

    FakeSubtitleService service;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secure = std::make_shared<MemorySecureStore>();
    // Members are initialised in the order they are declared, so this has to stay below the stores
    // and the clock that it takes.
    std::shared_ptr<OpenSubtitlesStorage> storage =
        std::make_shared<OpenSubtitlesStorage>(preferences, secure, clock);
    std::unique_ptr<OpenSubtitlesClient> client;
};

// A missing, zero or negative total still means one request, and a total of 35 stops at 20.
TEST_F(OpenSubtitlesClientTest, PageCountFollowsTotalPagesWithinOneToTwenty) {
    struct Case {
        std::optional<qint64> totalPages;
        int expectedRequests;
    };
    const QList<Case> cases{{std::nullopt, 1}, {0, 1}, {-3, 1}, {3, 3}, {35, 20}};
    for (const Case& c : cases) {
        service.server().clearRequests();
        service.totalPages = c.totalPages;
        service.pages.clear();
        // 25 pages are on offer, more than the limit, so the stop at 20 comes from the client and
        // not from a lack of data. With one file on each page, the number of files must equal the
        // number of requests.
        for (int page = 1; page <= 25; ++page)
            service.pages.append(QJsonArray{FakeSubtitleService::item(
                "en", page,
                QJsonArray{FakeSubtitleService::file(page, QStringLiteral("p%1.srt").arg(page))})});
        const QList<OsSubtitleFile> files = search();
        const auto requests = service.server().requests(QStringLiteral("/api/v1/subtitles"));
        // Prints -99 for the case without a total, to tell it from the real values.
        ASSERT_EQ(requests.size(), c.expectedRequests) << c.totalPages.value_or(-99);
        EXPECT_EQ(files.size(), c.expectedRequests);
        // The first request carries no page number; the request at index 1 asks for page 2, and so
        // on.
        EXPECT_TRUE(requests.first().queryValue("page").isEmpty());
        for (int i = 1; i < requests.size(); ++i)
            EXPECT_EQ(requests.at(i).queryValue("page"), QString::number(i + 1));
    }
}

TEST_F(OpenSubtitlesClientTest, SearchSendsTheQueryAndServiceHeaders) {
    service.pages = {QJsonArray{}};
    // Three different values, so that swapped season and episode parameters would show up.
    search(2, 5, true);
    const auto request = service.server().lastRequest();
    EXPECT_EQ(request.queryValue("tmdb_id"), "603");
    EXPECT_EQ(request.queryValue("season_number"), "2");
    EXPECT_EQ(request.queryValue("episode_number"), "5");
    EXPECT_EQ(request.queryValue("forced"), "true");
    EXPECT_EQ(request.queryValue("order_by"), "download_count");
    EXPECT_EQ(request.queryValue("order_direction"), "desc");
    EXPECT_EQ(request.header("Api-Key"), FakeSubtitleService::kApiKey);
    EXPECT_EQ(request.header("User-Agent"), "Tavix v2.0.0");
    EXPECT_EQ(request.header("Accept"), "application/json");

    search();
    const auto film = service.server().lastRequest();
    // An argument that isn't given leaves its parameter out of the query, rather than sending it
    // empty.
    EXPECT_FALSE(film.query.hasQueryItem("season_number"));
    EXPECT_FALSE(film.query.hasQueryItem("episode_number"));
    EXPECT_FALSE(film.query.hasQueryItem("forced"));
}

TEST_F(OpenSubtitlesClientTest, AuthorizationOnlyWithAStoredToken) {
    // Two pages, so that the header is checked on follow-up requests as well as on the first.
    service.totalPages = 2;
    service.pages = {QJsonArray{}, QJsonArray{}};
    search();
    for (const auto& request : service.server().requests())
        EXPECT_FALSE(request.hasHeader("Authorization"));
    // Without a token there is no session to end or user to read, so both calls finish without
    // sending anything.
    test::waitFor(client->logout());
    EXPECT_TRUE(service.server().requests(QStringLiteral("/api/v1/logout")).isEmpty());
    EXPECT_EQ(test::waitFor(client->fetchUser()), std::nullopt);
    EXPECT_TRUE(service.server().requests(QStringLiteral("/api/v1/infos/user")).isEmpty());

    // The client already exists at this point. It has to pick up the new token for its next
    // request without being rebuilt.
    test::waitFor(storage->saveJwt(QStringLiteral("tok-1")));
    service.server().clearRequests();
    search();
    const auto pages = service.server().requests(QStringLiteral("/api/v1/subtitles"));
    ASSERT_EQ(pages.size(), 2);
    for (const auto& request : pages)
        EXPECT_EQ(request.header("Authorization"), "Bearer tok-1");
}

TEST_F(OpenSubtitlesClientTest, ItemsBecomeOneEntryPerFileSortedByDownloads) {
    // Four items that test how tolerant the parser is. The number 7 among the files is skipped
    // while its neighbours are kept, an item without files gives no entry despite its 500
    // downloads, and one without attributes is ignored. The last has an empty language and a
    // fractional count.
    service.pages = {QJsonArray{
        FakeSubtitleService::item(
            "en", 10,
            QJsonArray{FakeSubtitleService::file(1, "a.srt"), 7, FakeSubtitleService::file(2, "b.srt")}),
        QJsonObject{{"attributes", QJsonObject{{"language", "de"}, {"download_count", 500}}}},
        QJsonObject{{"type", "subtitle"}},
        FakeSubtitleService::item("", 12.7, QJsonArray{FakeSubtitleService::file(3, "c.srt")},
                                  QJsonObject{{"forced", true},
                                              {"hearing_impaired", true},
                                              {"release", "Rel"},
                                              {"uploader", QJsonObject{{"name", "up"}}}}),
    }};
    const QList<OsSubtitleFile> files = search();
    // Two files from the first item and one from the last.
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files.at(0).fileId, 3);
    // 12.7 is cut to 12, which still sorts ahead of the two entries with 10.
    EXPECT_EQ(files.at(0).downloadCount, 12);
    // An empty language gets a text to display, while the code stays unset.
    EXPECT_EQ(files.at(0).language, "Unknown");
    EXPECT_EQ(files.at(0).languageCode, std::nullopt);
    EXPECT_TRUE(files.at(0).forced);
    EXPECT_TRUE(files.at(0).hearingImpaired);
    EXPECT_EQ(files.at(0).release, QString("Rel"));
    EXPECT_EQ(files.at(0).uploaderName, QString("up"));
    EXPECT_EQ(files.at(1).languageCode, QString("en"));
    EXPECT_EQ(files.at(1).language, "en");
    EXPECT_EQ(files.at(1).format, QString("srt"));
    // Both files of an item share its download count. Their order among themselves is not checked,
    // since 10 and 10 tie.
    EXPECT_EQ(files.at(1).downloadCount, 10);
    EXPECT_EQ(files.at(2).downloadCount, 10);
}

TEST_F(OpenSubtitlesClientTest, AValueOfTheWrongTypeFailsTheSearch) {
    // The stray 7 in the test above was skipped, but a file object whose id is text makes the
    // whole search fail, even though the item is otherwise complete.
    service.pages = {
        QJsonArray{FakeSubtitleService::item("en", 1, QJsonArray{QJsonObject{{"file_id", "twelve"}}})}};
    EXPECT_THROW(search(), OsFormatError);
}

TEST_F(OpenSubtitlesClientTest, ACancelledSearchStopsAfterTheAnswerInFlight) {
    service.totalPages = 5;
    service.pages = {QJsonArray{}, QJsonArray{}, QJsonArray{}, QJsonArray{}, QJsonArray{}};
    CancelToken cancel;
    // Cancels as soon as the service sees the first request, when the answer is still on its way.
    // The lambda holds a copy of the token, and cancelling the copy also reaches the search.
    QObject::connect(&service.server(), &fakes::FakeHttpServer::requestReceived, &service.server(),
                     [cancel](const fakes::RecordedRequest&) { cancel.cancel(); });
    // The search may either return or throw, depending on when it notices the cancellation. If it
    // throws a RequestError, its kind must be Cancelled; other exceptions escape and fail the
    // test.
    try {
        test::waitFor(client->searchSubtitles(603, std::nullopt, std::nullopt, std::nullopt, cancel));
    } catch (const RequestError& error) {
        EXPECT_EQ(error.kind(), RequestError::Kind::Cancelled);
    }
    // Five pages are announced, so more than one request would mean that the search went on after
    // the cancellation.
    EXPECT_LE(service.server().requests(QStringLiteral("/api/v1/subtitles")).size(), 1);
}

TEST_F(OpenSubtitlesClientTest, LoginOutcomes) {
    struct Case {
        const char* name;
        fakes::FakeResponse answer;
        QString expectedMessage;  // empty: a request error
    };
    // Refusals with 401 or 403 become a readable message, taken from the body if it has one:
    // "Wrong password", then "Unknown error", then the bare status for a body that isn't JSON. A
    // 503 stays a request error even though its body has a message.
    const QList<Case> cases{
        {"401 with a message", fakes::FakeResponse::json(QJsonObject{{"message", "Wrong password"}}, 401),
         "OpenSubtitles: Wrong password"},
        {"401 without a message", fakes::FakeResponse::json(QJsonObject{{"status", 401}}, 401),
         "OpenSubtitles: Unknown error"},
        {"403 without an object", fakes::FakeResponse::text("Forbidden", 403), "OpenSubtitles: HTTP 403"},
        {"200 without token", fakes::FakeResponse::json(QJsonObject{{"user", QJsonObject{}}}),
         "OpenSubtitles: no token in login response"},
        {"503", fakes::FakeResponse::json(QJsonObject{{"message", "down"}}, 503), ""},
    };
    for (const Case& c : cases) {
        // The handler keeps its own copy of the answer and doesn't depend on the loop's data.
        const fakes::FakeResponse answer = c.answer;
        service.server().route("POST", "/api/v1/login",
                               [answer](const fakes::RecordedRequest&) { return answer; });
        const std::exception_ptr error = loginFailure("viewer", "pw");
        // Has to come first, because both branches rethrow the pointer.
        ASSERT_TRUE(error) << c.name;
        if (c.expectedMessage.isEmpty()) {
            EXPECT_THROW(std::rethrow_exception(error), RequestError) << c.name;
        } else {
            EXPECT_EQ(messageOf(error), c.expectedMessage) << c.name;
        }
        // A login that fails in any of these ways must leave neither a token nor a name behind,
        // including the 200 answer that lacks the token.
        EXPECT_EQ(test::waitFor(storage->getJwt()), std::nullopt) << c.name;
        EXPECT_FALSE(preferences->getString("os_username")) << c.name;
    }
}

TEST_F(OpenSubtitlesClientTest, LoginStoresTokenAndNameAndReadsTheUser) {
    const OsUser user = test::waitFor(client->login(service.username, service.password));
    EXPECT_EQ(user.allowedDownloads, 20);
    EXPECT_EQ(user.remainingDownloads, 18);
    EXPECT_EQ(user.userId, 77);
    // Read from the secure store itself, not through the storage, whose memory copy could hide a
    // missing write.
    EXPECT_EQ(test::waitFor(secure->read("os_jwt")), service.token);
    EXPECT_EQ(preferences->getString("os_username"), service.username);
    // The token never lands in the plain preference file.
    for (const QString& key : preferences->keys())
        EXPECT_FALSE(preferences->getString(key)->contains(service.token)) << key.toStdString();
    // The latest request is the one with the name in its body, so the user record came with the
    // login answer and not from a further request.
    const auto request = service.server().lastRequest();
    EXPECT_EQ(request.json().object().value("username").toString(), service.username);
}

TEST_F(OpenSubtitlesClientTest, LogoutClearsTheStoreEvenWhenTheServiceFails) {
    // The failing round comes second because its route stays in place once it is set.
    for (const bool serviceFails : {false, true}) {
        test::waitFor(storage->saveJwt(service.token));
        test::waitFor(storage->saveUsername("viewer"));
        // Writes the quota keys, so that the check for empty preferences below has something to
        // prove. The reset time itself plays no part.
        test::waitFor(storage->saveAnonQuota(5, 1, QDateTime::currentDateTimeUtc()));
        if (serviceFails)
            service.server().route("DELETE", "/api/v1/logout", [](const fakes::RecordedRequest&) {
                return fakes::FakeResponse::empty(500);
            });
        AppLogger::instance().clear();
        service.server().clearRequests();
        test::waitFor(client->logout());
        ASSERT_EQ(service.server().requests(QStringLiteral("/api/v1/logout")).size(), 1);
        // The request must still carry the token, so it has to be read before the store is
        // cleared.
        EXPECT_EQ(service.server().lastRequest().header("Authorization"), "Bearer " + service.token.toUtf8());
        EXPECT_EQ(test::waitFor(storage->getJwt()), std::nullopt);
        // Checked next to getJwt because that one can answer from memory; the token must be gone
        // from the store as well.
        EXPECT_EQ(test::waitFor(secure->read("os_jwt")), std::nullopt);
        EXPECT_EQ(test::waitFor(storage->getUsername()), std::nullopt);
        EXPECT_TRUE(preferences->keys().isEmpty());
        bool warned = false;
        for (const LogEntry& entry : AppLogger::instance().entries())
            warned |= entry.tag() == "os" && entry.message().startsWith("logout failed: ");
        // The failure ends up in the log and nowhere else: the wait on logout above returns
        // normally in both rounds.
        EXPECT_EQ(warned, serviceFails);
    }
}

TEST_F(OpenSubtitlesClientTest, FetchUserReadsTheDataObject) {
    test::waitFor(storage->saveJwt(service.token));
    const std::optional<OsUser> user = test::waitFor(client->fetchUser());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->remainingDownloads, 18);
    // A rejected token throws, unlike a missing one, which gives nullopt. The caller can tell "not
    // logged in" from "could not be read".
    test::waitFor(storage->saveJwt("stale"));
    EXPECT_THROW(test::waitFor(client->fetchUser()), RequestError);
}

TEST_F(OpenSubtitlesClientTest, DownloadRequestAndFileFetch) {
    // The file is registered under its id, which links the two steps: asking for a download of 42
    // returns a link, and fetching that link returns these bytes.
    service.fileBytes.insert(42, QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHello\n"));
    const OsDownloadResult result = test::waitFor(client->requestDownload(42, CancelToken()));
    // Has to be read before the file is fetched, since that fetch becomes the latest request.
    EXPECT_EQ(service.server().lastRequest().json().object().value("file_id").toInteger(), 42);
    EXPECT_EQ(result.link, service.fileUrl(42));
    EXPECT_EQ(result.remaining, 4);
    EXPECT_EQ(result.resetTimeUtc, QDateTime::fromString("2030-01-01T00:00:00Z", Qt::ISODate));
    EXPECT_EQ(test::waitFor(client->downloadFileBytes(result.link, CancelToken())),
              service.fileBytes.value(42));
    // The file host never sees the service's key or the account token.
    const auto fetch = service.server().lastRequest();
    EXPECT_FALSE(fetch.hasHeader("Api-Key"));
    EXPECT_FALSE(fetch.hasHeader("Authorization"));
}

TEST_F(OpenSubtitlesClientTest, RefusedLinksFailAsRequestErrors) {
    service.server().route("POST", "/api/v1/download", [](const fakes::RecordedRequest&) {
        return fakes::FakeResponse::json(QJsonObject{{"remaining", 3}});
    });
    const OsDownloadResult result = test::waitFor(client->requestDownload(1, CancelToken()));
    // An answer without a link is not an error at this stage. It gives an empty link, which then
    // fails in the fetch below.
    EXPECT_EQ(result.link, "");
    // An empty link, two other schemes and a relative path. They fail with the same type as a
    // failed request, so a caller needs one handler for both.
    for (const QString& link : {QString(), QStringLiteral("file:///etc/passwd"),
                                QStringLiteral("ftp://x/y.srt"), QStringLiteral("/relative/path.srt")})
        EXPECT_THROW(test::waitFor(client->downloadFileBytes(link, CancelToken())), RequestError)
            << link.toStdString();
}

TEST_F(OpenSubtitlesClientTest, AnOversizedFileIsRefused) {
    // One byte over the limit, the smallest size that has to be refused.
    service.fileBytes.insert(9, QByteArray(OpenSubtitlesClient::kMaxFileBytes + 1, 'x'));
    EXPECT_THROW(test::waitFor(client->downloadFileBytes(service.fileUrl(9), CancelToken())), RequestError);
}

TEST(OsUserTest, ReadsTheBodyOrItsDataAndCopies) {
    // The same fields are read from the top level and from inside "data", and both must give equal
    // records.
    const QJsonObject flat{{"allowed_downloads", 100},
                           {"remaining_downloads", 90},
                           {"reset_time_utc", "2026-05-01T10:00:00Z"},
                           {"vip", true}};
    const OsUser a = OsUser::fromJson(flat);
    const OsUser b = OsUser::fromJson(QJsonObject{{"data", flat}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.vip, true);
    EXPECT_EQ(a.userId, std::nullopt);
    // A reset time of the wrong type or one that can't be parsed just counts as unknown, while a
    // quota number given as text throws.
    EXPECT_EQ(OsUser::fromJson(QJsonObject{{"reset_time_utc", 5}}).resetTimeUtc, std::nullopt);
    EXPECT_EQ(OsUser::fromJson(QJsonObject{{"reset_time_utc", "soon"}}).resetTimeUtc, std::nullopt);
    EXPECT_THROW(OsUser::fromJson(QJsonObject{{"allowed_downloads", "100"}}), OsFormatError);

    // Without a second argument the reset time is kept; with one it is replaced, as the last check
    // shows.
    const OsUser kept = a.copyWith(3);
    EXPECT_EQ(kept.remainingDownloads, 3);
    EXPECT_EQ(kept.resetTimeUtc, a.resetTimeUtc);
    const QDateTime later = QDateTime::fromString("2026-06-01T00:00:00Z", Qt::ISODate);
    EXPECT_EQ(a.copyWith(2, later).resetTimeUtc, later);
}

class OpenSubtitlesStorageTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secure = std::make_shared<MemorySecureStore>();
    // Declared last because it is built from the three members above.
    OpenSubtitlesStorage storage{preferences, secure, clock};
};

TEST_F(OpenSubtitlesStorageTest, AnonymousQuotaCases) {
    // The fields are allowed, remaining and reset time. Empty preferences give 5 of 5.
    EXPECT_EQ(storage.getAnonQuota(), (OsAnonQuota{5, 5, std::nullopt}));

    // With no remaining count stored, the allowance stands in for it, so 7 allowed means 7 left.
    test::waitFor(preferences->setString("os_anon_allowed", "7"));
    EXPECT_EQ(storage.getAnonQuota(), (OsAnonQuota{7, 7, std::nullopt}));

    const QDateTime reset = clock->now().addSecs(3600);
    test::waitFor(storage.saveAnonQuota(5, 3, reset));
    EXPECT_EQ(preferences->getString("os_anon_remaining"), "3");
    EXPECT_EQ(preferences->getString("os_anon_allowed"), "5");
    EXPECT_EQ(QDateTime::fromString(*preferences->getString("os_anon_reset"), Qt::ISODateWithMs), reset);
    EXPECT_EQ(storage.getAnonQuota(), (OsAnonQuota{5, 3, reset}));

    // Saved without a reset time, the stored one stays.
    test::waitFor(storage.saveAnonQuota(5, 2, std::nullopt));
    EXPECT_EQ(storage.getAnonQuota(), (OsAnonQuota{5, 2, reset}));

    // Past the reset time the full allowance applies; the stored values stay.
    clock->advance(std::chrono::hours(2));
    EXPECT_EQ(storage.getAnonQuota(), (OsAnonQuota{5, 5, std::nullopt}));
    // Reading the quota doesn't write: the old 2 is still stored although the result above says 5.
    EXPECT_EQ(preferences->getString("os_anon_remaining"), "2");

    test::waitFor(storage.clearAnonQuota());
    // The three quota keys are the only ones in this test, so an empty store proves that none was
    // left behind.
    EXPECT_TRUE(preferences->keys().isEmpty());
}

TEST_F(OpenSubtitlesStorageTest, TokenAndNameKeepAMemoryCopy) {
    test::waitFor(secure->write("os_jwt", "from-keychain"));
    EXPECT_EQ(test::waitFor(storage.getJwt()), QString("from-keychain"));
    // Read once: a change behind the store's back is not seen.
    test::waitFor(secure->remove("os_jwt"));
    EXPECT_EQ(test::waitFor(storage.getJwt()), QString("from-keychain"));
    // Clearing must drop the memory copy too, or the old token would still be returned here.
    test::waitFor(storage.clearJwt());
    EXPECT_EQ(test::waitFor(storage.getJwt()), std::nullopt);

    test::waitFor(storage.saveUsername("ann"));
    test::waitFor(storage.saveJwt("t2"));
    // Removes the name and the token together. Both were saved just before, so neither result
    // below can come from an empty start.
    test::waitFor(storage.clear());
    EXPECT_EQ(test::waitFor(storage.getUsername()), std::nullopt);
    EXPECT_EQ(test::waitFor(storage.getJwt()), std::nullopt);
}

}  // namespace
}  // namespace tavix
