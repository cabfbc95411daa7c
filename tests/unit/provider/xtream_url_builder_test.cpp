/*
 * Checks the playback and catch-up addresses that XtreamUrlBuilder makes, and how it fetches,
 * caches and refuses the credentials they need. The fixture gives it a local HTTP backend, a sync
 * state store in a temporary folder and a manual clock. A build asks the backend for the
 * credentials of a profile and source, reads the HLS flag for live rows, and joins encoded parts
 * into an address. Where none can be made, the answer is an empty optional, not an exception. The
 * last test runs finished addresses through redactSecrets().
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrl>
#include <ctime>

#include "base/logging/redaction.h"
#include "core/api/http_client.h"
#include "core/xtream/xtream_url_builder.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_source_sync_state_repository.h"
#include "fakes/http/fake_http_server.h"
#include "fakes/time/manual_clock.h"
#include "message_capture.h"
#include "wait_for.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;
using fakes::FakeResponse;

const QString kUser = QString::fromUtf8("al&ice #1/é@x");
const QString kPass = QString::fromUtf8("p ss+w?d=1");
// Written out by hand, not computed, so that a mistake in the encoder cannot hide in the expected
// values.
const QString kUserEncoded = QStringLiteral("al%26ice%20%231%2F%C3%A9%40x");
const QString kPassEncoded = QStringLiteral("p%20ss%2Bw%3Fd%3D1");
const QString kPrefix = QStringLiteral("http://panel.example:8080");

// The default host ends in a slash while kPrefix does not, so the expected addresses hold only if
// the builder drops it.
QJsonObject credentialsJson(const QString& host = kPrefix + QLatin1Char('/')) {
    return QJsonObject{{"xtream_host", host}, {"xtream_username", kUser}, {"xtream_password", kPass}};
}

// The id depends on the type alone, so rows of one type share it. Stream address and extension
// stay unset unless a test fills them in.
LocalChannel row(const QString& type, std::optional<qint64> xtreamId, const QString& sourceId = "s1") {
    LocalChannel c;
    c.id = QStringLiteral("row-") + type;
    c.sourceId = sourceId;
    c.type = type;
    c.xtreamId = xtreamId;
    return c;
}

// A backend answering credentials on a real local server, a catalogue file for
// the sync states, and a builder over both on virtual time.
class UrlBuilderHarness : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_backend.start());
        // Both profiles get the same answer for both sources. A test that needs another one
        // registers the path again, and the later route takes over.
        for (const char* profile : {"p1", "p2"}) {
            for (const char* source : {"s1", "s2"}) {
                m_backend.route(
                    "GET",
                    QStringLiteral("/api/profiles/%1/sources/%2/credentials")
                        .arg(QLatin1String(profile), QLatin1String(source)),
                    [](const fakes::RecordedRequest&) { return FakeResponse::json(credentialsJson()); });
            }
        }
        HttpClientOptions options;
        options.baseUrl = m_backend.url(QStringLiteral("/api")).toString();
        options.clock = m_clock;
        m_http = std::make_shared<HttpClient>(options);
        m_syncStates = std::make_shared<LocalSourceSyncStateRepository>(m_db);
        m_syncStates->setClock(m_clock);
        // Only s2 is marked as serving HLS; s1 has no stored state and stands for a source never
        // synced.
        test::waitFor(m_syncStates->updateSupportsHls(QStringLiteral("s2"), true));
        m_builder = std::make_shared<XtreamUrlBuilder>(m_http, m_syncStates, m_clock);
    }

    // Runs the asynchronous build to its end; an empty result means no address could be made.
    std::optional<QString> build(const LocalChannel& channel, const QString& profile = "p1") {
        return test::waitFor(m_builder->buildUrl(channel, profile));
    }
    std::optional<QString> catchup(const LocalChannel& channel, std::chrono::milliseconds duration,
                                   const QDateTime& start) {
        return test::waitFor(m_builder->buildCatchupUrl(channel, duration, QStringLiteral("p1"), start));
    }
    // Counts requests for this exact path since the log was last cleared, which shows whether an
    // answer came from the cache.
    qsizetype credentialRequests(const QString& profile = "p1", const QString& source = "s1") const {
        return m_backend
            .requests(QStringLiteral("/api/profiles/%1/sources/%2/credentials").arg(profile, source))
            .size();
    }

    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    fakes::FakeHttpServer m_backend;
    // Declared before the database, which opens a file in this folder. Members are destroyed in
    // reverse order, so the builder, the repository and the database go before the folder is
    // removed.
    QTemporaryDir m_folder;
    std::shared_ptr<AppDatabase> m_db = std::make_shared<AppDatabase>(m_folder.path());
    std::shared_ptr<HttpClient> m_http;
    std::shared_ptr<LocalSourceSyncStateRepository> m_syncStates;
    std::shared_ptr<XtreamUrlBuilder> m_builder;
};

TEST_F(UrlBuilderHarness, PlayableAddressesPerRowKind) {
    const QString account = kUserEncoded + QLatin1Char('/') + kPassEncoded;
    // Takes the row by value and returns the changed copy, so the rows can be written inline in
    // the table.
    auto withExtension = [](LocalChannel c, std::optional<QString> extension) {
        c.containerExtension = std::move(extension);
        return c;
    };
    // It has a panel id as well, so the case shows that a stored address wins over a built one.
    LocalChannel m3u = row("live", 5);
    m3u.streamUrl = QStringLiteral("http://cdn.example/a.m3u8");
    LocalChannel emptyStream = row("movie", 8);
    // Set but empty, which differs from unset: the builder must treat both alike and fall back to
    // the panel address.
    emptyStream.streamUrl = QString();
    struct Case {
        const char* label;
        LocalChannel channel;
        std::optional<QString> expected;
    };
    // Films and series use their own extension, and the address ends at the id, without a dot,
    // when it is missing or empty. For live rows the HLS flag of the source decides between .ts
    // and .m3u8.
    const Case cases[] = {
        {"playlist row keeps its own address", m3u, QStringLiteral("http://cdn.example/a.m3u8")},
        {"film with extension", withExtension(row("movie", 12), "mkv"),
         kPrefix + "/movie/" + account + "/12.mkv"},
        {"film without extension", row("movie", 12), kPrefix + "/movie/" + account + "/12"},
        {"film with empty extension", withExtension(row("movie", 12), QString()),
         kPrefix + "/movie/" + account + "/12"},
        {"empty stream address is no address", emptyStream, kPrefix + "/movie/" + account + "/8"},
        {"series", withExtension(row("series", 77), "mp4"), kPrefix + "/series/" + account + "/77.mp4"},
        {"live of a source never synced", row("live", 9), kPrefix + "/live/" + account + "/9.ts"},
        {"live ignores a container extension", withExtension(row("live", 9), "mkv"),
         kPrefix + "/live/" + account + "/9.ts"},
        {"live of a source serving HLS", row("live", 9, "s2"), kPrefix + "/live/" + account + "/9.m3u8"},
        // A panel's extension cannot add a query, fragment or path segment.
        {"hostile extension", withExtension(row("movie", 3), "mkv?x=1#f/../y"),
         kPrefix + "/movie/" + account + "/3.mkv%3Fx%3D1%23f%2F..%2Fy"},
        {"row without panel id", row("movie", std::nullopt), std::nullopt},
        {"unknown type", row("episode", 4), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(build(c.channel), c.expected);
    }
}

TEST_F(UrlBuilderHarness, HostWithoutTrailingSlashGetsNoneAddedAndOneSlashIsDropped) {
    EXPECT_EQ(XtreamUrlBuilder::normaliseHost(QStringLiteral("http://h:1/")), QStringLiteral("http://h:1"));
    // One slash is dropped, not all of them, so two leave one.
    EXPECT_EQ(XtreamUrlBuilder::normaliseHost(QStringLiteral("http://h:1//")), QStringLiteral("http://h:1/"));
    EXPECT_EQ(XtreamUrlBuilder::normaliseHost(QStringLiteral("http://h:1")), QStringLiteral("http://h:1"));
    EXPECT_EQ(XtreamUrlBuilder::normaliseHost(QString()), QString());
    // Replaces the fixture's answer with a host that has no trailing slash; the finished address
    // must still have a single slash after the port.
    m_backend.route(
        "GET", QStringLiteral("/api/profiles/p2/sources/s1/credentials"),
        [](const fakes::RecordedRequest&) { return FakeResponse::json(credentialsJson(kPrefix)); });
    EXPECT_EQ(build(row("live", 1), "p2"), kPrefix + "/live/" + kUserEncoded + "/" + kPassEncoded + "/1.ts");
}

TEST_F(UrlBuilderHarness, HlsAnswerIsReadOncePerBuilder) {
    // s1 has no stored flag, and even this "not known" is remembered: the change stored below does
    // not alter what this builder answers.
    EXPECT_EQ(build(row("live", 1, "s1"))->right(3), QStringLiteral(".ts"));
    // A later change of the stored flag is seen only by a new builder.
    test::waitFor(m_syncStates->updateSupportsHls(QStringLiteral("s1"), true));
    EXPECT_EQ(build(row("live", 1, "s1"))->right(3), QStringLiteral(".ts"));
    // It shares the store but not the remembered answer, so it reads the flag afresh.
    auto fresh = std::make_shared<XtreamUrlBuilder>(m_http, m_syncStates, m_clock);
    EXPECT_EQ(test::waitFor(fresh->buildUrl(row("live", 1, "s1"), QStringLiteral("p1")))->right(5),
              QStringLiteral(".m3u8"));
}

TEST_F(UrlBuilderHarness, CatchupMinutesAreClampedAndStampIsLocal) {
    const QString prefix = kPrefix + "/timeshift/" + kUserEncoded + "/" + kPassEncoded + "/";
    // Given in local time, so the stamp reads 09-07 whatever zone the machine runs in.
    const QDateTime start(QDate(2024, 3, 5), QTime(9, 7), Qt::LocalTime);
    struct Case {
        const char* label;
        std::chrono::milliseconds duration;
        QString minutes;
    };
    // The length is cut to whole minutes and then held within 1 to 1440. 30 s gives 0 and is
    // raised to 1, 90 min 30 s gives 90, and 25 h gives 1500 and is lowered to 1440.
    const Case cases[] = {
        {"30 s is one minute", 30s, "1"},       {"zero is one minute", 0ms, "1"},
        {"negative is one minute", -5min, "1"}, {"fractions are dropped", 90min + 30s, "90"},
        {"a day at most", 25h, "1440"},         {"exactly a day", 24h, "1440"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(catchup(row("live", 42), c.duration, start),
                  prefix + c.minutes + "/2024-03-05:09-07/42.ts");
    }
    // Catch-up needs a live row with a panel id; a film or a row without an id gets no address.
    EXPECT_EQ(catchup(row("movie", 42), 60min, start), std::nullopt);
    EXPECT_EQ(catchup(row("live", std::nullopt), 60min, start), std::nullopt);
}

// Sets the process time zone for one test and restores it after.
class ScopedTimeZone {
public:
    // The old value is read in the initialisers, before the body overwrites it. The zone belongs
    // to the whole process, and tzset() makes the C library read the variable again.
    explicit ScopedTimeZone(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    // Unset and empty are different settings: an empty TZ commonly means UTC, an unset one the
    // system's zone. Writing back an empty value could therefore change the zone for later tests.
    ~ScopedTimeZone() {
        if (m_had) {
            qputenv("TZ", m_old);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

TEST_F(UrlBuilderHarness, CatchupStartGivenInUtcIsWrittenInLocalTime) {
    // Needs a name: an unnamed temporary would put the old zone back at the end of this line.
    const ScopedTimeZone zone("Asia/Kolkata");  // UTC+05:30 all year
    // 09:07 UTC plus 5:30 is 14:37 local time, the stamp expected below.
    const QDateTime utc(QDate(2024, 3, 5), QTime(9, 7), Qt::UTC);
    EXPECT_EQ(catchup(row("live", 42), 60min, utc),
              kPrefix + "/timeshift/" + kUserEncoded + "/" + kPassEncoded + "/60/2024-03-05:14-37/42.ts");
}

TEST_F(UrlBuilderHarness, CredentialsAreCachedPerProfileAndSourceForADay) {
    ASSERT_TRUE(build(row("movie", 1)).has_value());
    // A different film of the same source: the cache goes by profile and source, not by row.
    ASSERT_TRUE(build(row("movie", 2)).has_value());
    EXPECT_EQ(credentialRequests(), 1);
    // Another profile sharing the source asks for its own copy.
    ASSERT_TRUE(build(row("movie", 1), "p2").has_value());
    EXPECT_EQ(credentialRequests("p2"), 1);

    // One second short of a day the entry still serves; at exactly 24 h it is fetched again. The
    // use in between does not extend its life, since the age counts from the fetch.
    m_clock->advance(24h - 1s);
    ASSERT_TRUE(build(row("movie", 1)).has_value());
    EXPECT_EQ(credentialRequests(), 1);
    m_clock->advance(1s);
    ASSERT_TRUE(build(row("movie", 1)).has_value());
    EXPECT_EQ(credentialRequests(), 2);
}

TEST_F(UrlBuilderHarness, FailedLookupsAnswerNoneAreLoggedWithoutSecretsAndAreRetried) {
    const QString path = QStringLiteral("/api/profiles/p1/sources/s1/credentials");
    struct Case {
        const char* label;
        FakeResponse response;
    };
    // Covers an HTTP error, a reply of the wrong shape, a field of the wrong type and a lost
    // connection. Only the third reply contains the password, so it is the one that could carry it
    // into the log.
    const Case cases[] = {
        {"server error", FakeResponse::text("boom", 500)},
        {"not an object", FakeResponse::json(QJsonArray{1, 2})},
        {"non-text value",
         FakeResponse::json(
             QJsonObject{{"xtream_host", kPrefix}, {"xtream_username", 5}, {"xtream_password", kPass}})},
        {"connection dropped", FakeResponse::dropped()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The handler keeps its own copy of the response, as it stays registered after this step
        // of the loop.
        m_backend.route("GET", path,
                        [response = c.response](const fakes::RecordedRequest&) { return response; });
        m_backend.clearRequests();
        // Created anew for each case and checked before the second build, so the count of one line
        // covers a single lookup.
        test::MessageCapture capture;
        EXPECT_EQ(build(row("movie", 1)), std::nullopt);
        EXPECT_EQ(capture.linesWith(QStringLiteral("[xtream-url-builder] credentials fetch failed: ")).size(),
                  1)
            << capture.joined().toStdString();
        EXPECT_FALSE(capture.joined().contains(kPass));
        // QtNetwork itself may resend a GET whose connection dropped: compare, don't count.
        const qsizetype afterFirst = credentialRequests();
        EXPECT_GE(afterFirst, 1);
        EXPECT_EQ(build(row("movie", 1)), std::nullopt);
        EXPECT_GT(credentialRequests(), afterFirst) << "a failure must not be cached";
    }
    m_backend.route("GET", path,
                    [](const fakes::RecordedRequest&) { return FakeResponse::json(credentialsJson()); });
    // The same builder succeeds without the clock moving, so the failures left nothing behind that
    // blocks a new try.
    EXPECT_TRUE(build(row("movie", 1)).has_value());
}

TEST_F(UrlBuilderHarness, AbsentOrNullKeysReadAsEmptyText) {
    // The host is null and the other two keys are missing; all three must equal the fields of a
    // default object.
    const auto parsed = XtreamPanelCredentials::fromJson(QJsonObject{{"xtream_host", QJsonValue::Null}});
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, XtreamPanelCredentials{});
    // A value of the wrong type is not read as empty: it makes the whole object unusable.
    EXPECT_FALSE(XtreamPanelCredentials::fromJson(QJsonObject{{"xtream_password", true}}).has_value());
}

TEST_F(UrlBuilderHarness, IdsThatWouldClimbOutOfTheirPathAreNotSent) {
    // As path segments, "." and ".." are resolved away and would lead to another endpoint, and an
    // empty id would leave a segment blank. The lookup must end before any request goes out.
    for (const char* id : {"..", ".", ""}) {
        SCOPED_TRACE(id);
        m_backend.clearRequests();
        test::MessageCapture capture;
        EXPECT_EQ(test::waitFor(m_builder->getCredentials(QStringLiteral("p1"), QString::fromLatin1(id))),
                  std::nullopt);
        EXPECT_TRUE(m_backend.requests().isEmpty());
    }
    // Other ids travel as one encoded segment each.
    m_backend.clearRequests();
    // No route matches these ids, so the empty result is expected; the point is the path that was
    // sent.
    EXPECT_EQ(test::waitFor(m_builder->getCredentials(QStringLiteral("p/1"), QStringLiteral("s?1"))),
              std::nullopt);
    ASSERT_EQ(m_backend.requests().size(), 1);
    // Asked for fully encoded, because a decoded path would show %2F as a plain slash and hide the
    // difference.
    EXPECT_EQ(m_backend.lastRequest().url.path(QUrl::FullyEncoded),
              QStringLiteral("/api/profiles/p%2F1/sources/s%3F1/credentials"));
}

TEST_F(UrlBuilderHarness, AnAccountThatIsADotSegmentBuildsNoAddress) {
    // Two accounts with a dot segment, one in the name and one in the password, and "..." as the
    // counter-example: three dots are an ordinary name.
    for (const auto& [user, pass] : {std::pair{"..", "pw"}, std::pair{"bob", "."}, std::pair{"...", "pw"}}) {
        SCOPED_TRACE(std::string(user) + " / " + pass);
        m_backend.route("GET", QStringLiteral("/api/profiles/p2/sources/s1/credentials"),
                        [user, pass](const fakes::RecordedRequest&) {
                            return FakeResponse::json(QJsonObject{{"xtream_host", kPrefix},
                                                                  {"xtream_username", QLatin1String(user)},
                                                                  {"xtream_password", QLatin1String(pass)}});
                        });
        // Credentials are cached per builder for a day, so a kept builder would answer the later
        // cases with the first account.
        m_builder = std::make_shared<XtreamUrlBuilder>(m_http, m_syncStates, m_clock);
        const bool dotSegment = QLatin1String(user) != QLatin1String("...");
        const std::optional<QString> live = build(row("live", 9), QStringLiteral("p2"));
        // Called directly because the catchup() helper always uses profile p1.
        const std::optional<QString> shifted = test::waitFor(m_builder->buildCatchupUrl(
            row("live", 9), 60min, QStringLiteral("p2"), QDateTime(QDate(2024, 1, 1), QTime(10, 0))));
        EXPECT_EQ(live.has_value(), !dotSegment);
        EXPECT_EQ(shifted.has_value(), !dotSegment);
        if (!dotSegment) {
            EXPECT_EQ(live, kPrefix + QStringLiteral("/live/.../pw/9.ts"));
        }
    }
}

TEST_F(UrlBuilderHarness, AddressesLeaveNoCredentialsInRedactedText) {
    std::vector<QString> addresses;
    LocalChannel film = row("movie", 12);
    film.containerExtension = QStringLiteral("mkv");
    for (const LocalChannel& channel : {film, row("series", 3), row("live", 9), row("live", 9, "s2")}) {
        // value() throws when no address was built, so a missing one fails the test here and is
        // not skipped.
        addresses.push_back(build(channel).value());
    }
    addresses.push_back(catchup(row("live", 9), 60min, QDateTime(QDate(2024, 1, 1), QTime(10, 0))).value());
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        // As built, and as Qt shows the address in its own texts (spaces decoded).
        for (const QString& form : {address, QUrl(address).toString(), QUrl(address).toDisplayString()}) {
            // The address is placed between words, as in a log line, so the redaction has to find
            // it within running text.
            const QString redacted =
                redactSecrets(QStringLiteral("open ") + form + QStringLiteral(" failed"));
            EXPECT_FALSE(redacted.contains(kUserEncoded)) << redacted.toStdString();
            EXPECT_FALSE(redacted.contains(kPassEncoded)) << redacted.toStdString();
            // With its space decoded, the password no longer matches kPassEncoded as a whole. A
            // redaction that stopped at the space would leave this tail behind, which the checks
            // above would miss.
            EXPECT_FALSE(redacted.contains(QStringLiteral("ss%2Bw"))) << redacted.toStdString();
            EXPECT_FALSE(redacted.contains(QStringLiteral("al%26ice"))) << redacted.toStdString();
            // Name and password are each replaced and the slash between them stays, so the path
            // keeps its shape.
            EXPECT_TRUE(redacted.contains(QStringLiteral("[REDACTED]/[REDACTED]"))) << redacted.toStdString();
        }
    }
}

}  // namespace
}  // namespace tavix
