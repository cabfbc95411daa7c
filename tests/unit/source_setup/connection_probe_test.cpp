/*
 * Tests the connection check for Xtream accounts and playlists, and the recognition of a guide
 * file's container from its first bytes. The helpers build a target, run the probe to its end
 * against a fake panel and keep the error, if there is one, so that a test can ask for its status
 * or its English text afterwards. Accounts are checked through player_api.php, playlists with a
 * HEAD and, where that does not settle it, a short ranged GET. Guides are read with a ranged GET
 * of 64 bytes.
 */
#include <gtest/gtest.h>

#include "core/api/request_error.h"
#include "core/source_setup/connection_probe.h"
#include "core/sync/sync_error_format.h"
#include "fakes/compression/compression.h"
#include "models/sync_failure.h"
#include "source_setup_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeResponse;
using test::SetupHarness;

ProviderProbeTarget xtreamTarget(const QString& host, const QString& user = test::kPanelUser,
                                 const QString& password = test::kPanelPassword) {
    // Host, user and password make this an Xtream target. The first value is where a playlist's
    // address goes, and the text in it would show up if the probe ever used it here.
    return ProviderProbeTarget{QStringLiteral("unused"), host, user, password};
}

ProviderProbeTarget playlistTarget(const QString& url) {
    // The three empty values are what sets a playlist apart from an Xtream account.
    return ProviderProbeTarget{url, std::nullopt, std::nullopt, std::nullopt};
}

// Runs the probe; the error it ends with, or null.
std::exception_ptr probe(SetupHarness& h, const ProviderProbeTarget& target) {
    try {
        test::waitFor(connection_probe::probeProvider(target, h.providerClient, h.clock));
    } catch (...) {
        // Keeps the thrown object with its real type, so that a later rethrow can still tell a
        // SyncFailure from a RequestError.
        return std::current_exception();
    }
    return nullptr;
}

std::optional<int> statusOf(const std::exception_ptr& error) {
    try {
        // Needs a real error: rethrowing a null pointer is undefined. The rethrow is the way to
        // get from the pointer back to a typed exception.
        std::rethrow_exception(error);
    } catch (const SyncFailure& failure) {
        return failure.status();
    } catch (...) {
        // Other types count as having no status, the same result as a SyncFailure without one.
        return std::nullopt;
    }
}

QString englishText(const std::exception_ptr& error) {
    return formatSyncErrorMessage(error, QStringLiteral("en"));
}

TEST(XtreamConnectionTest, AcceptedAccountPasses) {
    SetupHarness h;
    EXPECT_FALSE(probe(h, xtreamTarget(h.panel->host())));
    const auto requests = h.panel->server().requests(QStringLiteral("/player_api.php"));
    // One request is enough for an accepted account.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().queryValue(QStringLiteral("password")), test::kPanelPassword);
}

TEST(XtreamConnectionTest, PanelFailuresAreTheTestsFailure) {
    struct Case {
        const char* what;
        std::function<void(fakes::FakeXtreamPanel&)> arrange;
        std::optional<int> status;
        const char* textPart;
    };
    // A status is expected only where the HTTP answer itself was the refusal. An unreadable body,
    // a refusal inside the JSON or a lost connection leaves it empty, and the text has to tell
    // them apart.
    const Case cases[] = {
        {"refused with 401",
         [](fakes::FakeXtreamPanel& p) { p.injectAction(QString(), {FakeResponse::empty(401)}); }, 401,
         "(HTTP 401)"},
        {"server error 503",
         [](fakes::FakeXtreamPanel& p) { p.injectAction(QString(), {FakeResponse::empty(503)}); }, 503,
         "(HTTP 503)"},
        {"an HTML page instead of JSON",
         [](fakes::FakeXtreamPanel& p) {
             p.injectAction(QString(),
                            {FakeResponse::bytes("<html><body>Welcome</body></html>", "text/html")});
         },
         std::nullopt, "Unexpected response from provider."},
        {"credentials refused in the reply",
         [](fakes::FakeXtreamPanel& p) { p.userInfo().insert(QStringLiteral("auth"), 0); }, std::nullopt,
         "Authentication failed."},
        {"expired account",
         [](fakes::FakeXtreamPanel& p) {
             p.userInfo().insert(QStringLiteral("status"), QStringLiteral("Expired"));
         },
         std::nullopt, "Account is expired on the provider."},
        {"connection dropped",
         [](fakes::FakeXtreamPanel& p) {
             // Two drops also cover a resend: after a single one, a second try would get the
             // panel's normal answer and the probe would pass.
             p.injectAction(QString(), {FakeResponse::dropped(), FakeResponse::dropped()});
         },
         std::nullopt, "The remote source rejected or interrupted the sync"},
    };
    for (const Case& c : cases) {
        SetupHarness h;
        c.arrange(*h.panel);
        const std::exception_ptr error = probe(h, xtreamTarget(h.panel->host()));
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(statusOf(error), c.status) << c.what;
        EXPECT_TRUE(englishText(error).contains(QString::fromUtf8(c.textPart)))
            << c.what << ": " << englishText(error).toStdString();
    }
}

TEST(XtreamConnectionTest, SilentPanelTimesOut) {
    SetupHarness h;
    h.panel->injectAction(QString(), {FakeResponse::hanging()});
    // Started without waiting for it. The probe() helper would block until the end and leave no
    // chance to move the clock.
    auto probing = connection_probe::probeProvider(xtreamTarget(h.panel->host()), h.providerClient, h.clock);
    // The clock may move only once the request is at the panel; moved earlier, it could run ahead
    // of a timeout that has not been set yet.
    ASSERT_TRUE(SetupHarness::waitUntil([&] { return !h.panel->server().requests().isEmpty(); }));
    // Well past the timeout; the exact limit is not checked here.
    h.clock->advance(std::chrono::minutes(3));
    // Only SyncFailure is caught, so an exception of another type escapes and fails the test as
    // well.
    try {
        test::waitFor(probing);
        FAIL() << "a panel that never answers passed";
    } catch (const SyncFailure& failure) {
        EXPECT_EQ(failure.kind(), QStringLiteral("provider"));
        EXPECT_EQ(failure.message(), QStringLiteral("The request timed out."));
    }
}

TEST(XtreamConnectionTest, PlainHttpPortAnsweringTlsIsRecognised) {
    SetupHarness h;
    const std::exception_ptr error = probe(h, xtreamTarget(h.secureHost()));
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        EXPECT_TRUE(isTlsWrongVersionError(e)) << e.what();
    }
    // Shows that the error came from a real TLS attempt at the port. The lower bound leaves room
    // for more than one try.
    EXPECT_GE(h.front->handshakesRefused(), 1);
    // Over http the same port answers.
    EXPECT_FALSE(probe(h, xtreamTarget(h.plainHost())));
}

TEST(PlaylistConnectionTest, HeadAnswerDecides) {
    struct Case {
        int status;
        bool passes;
    };
    // 399 and 400 sit on either side of the border between passing and failing. 405 is missing
    // because it leads to a GET, which has its own test below.
    const Case cases[] = {{200, true}, {204, true}, {399, true}, {400, false}, {404, false}, {500, false}};
    for (const Case& c : cases) {
        SetupHarness h;
        // Capturing c by reference works because the harness, and the server with it, ends within
        // the same turn of the loop.
        h.panel->server().route("HEAD", QStringLiteral("/list.m3u"),
                                [&](const fakes::RecordedRequest&) { return FakeResponse::empty(c.status); });
        const std::exception_ptr error =
            probe(h, playlistTarget(h.panel->fileUrl(QStringLiteral("/list.m3u"))));
        EXPECT_EQ(error == nullptr, c.passes) << c.status;
        if (!c.passes) {
            EXPECT_EQ(statusOf(error), c.status);
            // A single arg() fills both %1 places, so 404 gives "(HTTP 404)" and "returned HTTP
            // 404".
            EXPECT_EQ(
                englishText(error),
                QStringLiteral("The remote source rejected or interrupted the sync (HTTP %1). Check the URL, "
                               "credentials, and provider availability, then try again. Technical details: "
                               "Provider returned HTTP %1")
                    .arg(c.status));
        }
        // A HEAD answered with any status other than 405 needs no GET.
        EXPECT_TRUE(h.panel->server().requests().size() == 1) << c.status;
        const auto head = h.panel->server().requests().first();
        EXPECT_EQ(head.method, QByteArray("HEAD"));
        EXPECT_EQ(head.header("User-Agent"), QByteArray(connection_probe::kUserAgent));
    }
}

TEST(PlaylistConnectionTest, HeadRefusedAsMethodFallsBackToRangedGet) {
    SetupHarness h;
    const QString path = QStringLiteral("/only-get.m3u");
    h.panel->server().route("HEAD", path,
                            [](const fakes::RecordedRequest&) { return FakeResponse::empty(405); });
    h.panel->server().route("GET", path, [](const fakes::RecordedRequest& request) {
        // Runs inside the server's handler: a wrong range is recorded as a failure, but the answer
        // still goes out. Both ends of a range count, so 0-1023 asks for 1024 bytes.
        EXPECT_EQ(request.header("Range"), QByteArray("bytes=0-1023"));
        return FakeResponse::bytes("#EXTM3U\n", "audio/x-mpegurl", 206);
    });
    EXPECT_FALSE(probe(h, playlistTarget(h.panel->fileUrl(path))));
    const auto requests = h.panel->server().requests(path);
    ASSERT_EQ(requests.size(), 2);
    // Index 0 is the HEAD that was refused with 405.
    EXPECT_EQ(requests.at(1).method, QByteArray("GET"));

    // The GET's own refusal is the test's failure.
    h.panel->server().route("GET", path,
                            [](const fakes::RecordedRequest&) { return FakeResponse::empty(403); });
    // HEAD still answers 405 here, so a 403 can only have come from the GET.
    EXPECT_EQ(statusOf(probe(h, playlistTarget(h.panel->fileUrl(path)))), 403);
}

TEST(PlaylistConnectionTest, NoAnswerToHeadTriesRangedGet) {
    SetupHarness h;
    const QString path = QStringLiteral("/drops-head.m3u");
    // Unlike the 405 case there is no status to go by; a lost connection alone must also lead on
    // to the GET.
    h.panel->server().route("HEAD", path,
                            [](const fakes::RecordedRequest&) { return FakeResponse::dropped(); });
    h.panel->server().route("GET", path, [](const fakes::RecordedRequest&) {
        return FakeResponse::bytes("#EXTM3U\n", "text/plain", 206);
    });
    EXPECT_FALSE(probe(h, playlistTarget(h.panel->fileUrl(path))));

    // Neither answers: the GET's failure is reported.
    h.panel->server().route("GET", path,
                            [](const fakes::RecordedRequest&) { return FakeResponse::dropped(); });
    const std::exception_ptr error = probe(h, playlistTarget(h.panel->fileUrl(path)));
    ASSERT_TRUE(error);
    // With no answer at all the error is a RequestError, whereas a refusal with a status arrives
    // as a SyncFailure.
    EXPECT_THROW(std::rethrow_exception(error), RequestError);
}

TEST(PlaylistConnectionTest, HostedPlaylistPassesWithoutDownloadingIt) {
    SetupHarness h;
    QByteArray big = "#EXTM3U\n";
    // 4 * 1024 * 1024 is 4,194,304 bytes of filler after the header line, a size that would be
    // costly to fetch just for a check.
    big.append(QByteArray(4 * 1024 * 1024, '#'));
    h.panel->hostFile(QStringLiteral("/big.m3u"), big);
    EXPECT_FALSE(probe(h, playlistTarget(h.panel->fileUrl(QStringLiteral("/big.m3u")))));
    // A single HEAD and nothing after it means that the body was never asked for.
    ASSERT_EQ(h.panel->server().requests().size(), 1);
    EXPECT_EQ(h.panel->server().requests().first().method, QByteArray("HEAD"));
}

TEST(GuideContainerProbe, KindOfTheFirstBytes) {
    const QByteArray xml = "<?xml version=\"1.0\"?><tv></tv>";
    struct Case {
        const char* path;
        QByteArray data;
        fakes::Compression packing;
        EpgContainer kind;
    };
    // The 7z row gives its length of 8 because the data contains a zero byte, where a QByteArray
    // made from the bare literal would end. The packed rows all hold the same XML, so only the
    // packing can account for their different kinds.
    const Case cases[] = {
        {"/guide.xml", xml, fakes::Compression::None, EpgContainer::Xml},
        {"/guide.xml.gz", xml, fakes::Compression::Gzip, EpgContainer::Gzip},
        {"/guide.xz", xml, fakes::Compression::Xz, EpgContainer::Xz},
        {"/guide.zip", xml, fakes::Compression::Zip, EpgContainer::Zip},
        {"/guide.7z", QByteArray("7z\xBC\xAF\x27\x1C\x00\x04", 8), fakes::Compression::None,
         EpgContainer::SevenZip},
        {"/guide.bin", QByteArray("hello"), fakes::Compression::None, EpgContainer::Unknown},
    };
    for (const Case& c : cases) {
        SetupHarness h;
        h.panel->hostFile(QString::fromLatin1(c.path), c.data, c.packing);
        const EpgContainer kind = test::waitFor(connection_probe::probeEpgContainer(
            h.providerClient, h.panel->fileUrl(QString::fromLatin1(c.path))));
        EXPECT_EQ(kind, c.kind) << c.path;
        // The range 0-63 is 64 bytes, so the kind has to be settled from the start of the file.
        EXPECT_EQ(h.panel->server().lastRequest().header("Range"), QByteArray("bytes=0-63")) << c.path;
    }
}

TEST(GuideContainerProbe, EmptyBodyIsUnknownAndRefusalsThrow) {
    SetupHarness h;
    h.panel->server().route("GET", QStringLiteral("/empty.xml"),
                            [](const fakes::RecordedRequest&) { return FakeResponse::empty(200); });
    // A successful answer without any bytes is no error: there is nothing to recognise, so the
    // kind is Unknown.
    EXPECT_EQ(test::waitFor(connection_probe::probeEpgContainer(
                  h.providerClient, h.panel->fileUrl(QStringLiteral("/empty.xml")))),
              EpgContainer::Unknown);
    // Nothing is hosted under this path. The refusal must leave as an exception, so that it cannot
    // be taken for an unknown container; its type is left open.
    EXPECT_ANY_THROW(test::waitFor(connection_probe::probeEpgContainer(
        h.providerClient, h.panel->fileUrl(QStringLiteral("/missing.xml")))));
}

}  // namespace
}  // namespace tavix
