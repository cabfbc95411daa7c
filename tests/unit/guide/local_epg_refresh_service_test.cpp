// The guide refresher against a real catalogue file and a fake Xtream panel:
// where the guide comes from, when a refresh is due, joining a running
// refresh, what a success stores and drops, and that every failure leaves the
// stored guide and the refresh mark as they were.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSemaphore>
#include <atomic>
#include <chrono>
#include <functional>

#include "fakes/guide/xmltv_generator.h"
#include "guide_test_support.h"
#include "message_capture.h"
#include "refresh_test_support.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;
using fakes::Compression;
using fakes::FakeResponse;
using test::MessageCapture;
using test::RefreshFixture;

using test::kGuideSource;

// Start and stop carry the same time, so each programme built here lasts no time at all. The rows
// the tests compare hold only channel, title and start, so the stop time never shows in a result.
QByteArray programme(const char* channel, const char* start, const char* title) {
    return QByteArray("<programme channel=\"") + channel + "\" start=\"" + start + " +0000\" stop=\"" +
           start + " +0000\"><title>" + title + "</title></programme>";
}

// Declares the single channel c1 whatever the programmes name, which is why the first test expects
// its log to say one channel for two programmes.
QByteArray channelGuide(const QByteArray& programmes) {
    return "<?xml version=\"1.0\"?><tv><channel id=\"c1\"/>" + programmes + "</tv>";
}

const QByteArray kGuide =
    channelGuide(programme("c1", "20260105060000", "Matin") + programme("c1", "20260105070000", "Midi"));
// These are kGuide's two programmes in the form RefreshFixture::stored returns: 20260105060000
// +0000 becomes 2026-01-05T06:00:00Z. The list must stay in start order, because stored sorts its
// rows that way.
const QStringList kGuideRows = {"c1|Matin|2026-01-05T06:00:00Z", "c1|Midi|2026-01-05T07:00:00Z"};

TEST(LocalEpgRefresh, PanelGuideIsFetchedWithEncodedAccountAndStored) {
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    f.m_panel.setGuide(kGuide, Compression::Gzip);
    // A signal for the right source adds 1 and one for any other source adds 100. The later
    // comparison with 1 therefore fails on a missing signal, a repeated one and a wrong source id
    // alike.
    int emitted = 0;
    QObject::connect(&f.service(), &LocalEpgRefreshService::guideRefreshed,
                     [&emitted](const QString& sourceId) { emitted += sourceId == kGuideSource ? 1 : 100; });
    MessageCapture console;

    f.refresh(kGuideSource);

    EXPECT_EQ(f.stored(kGuideSource), kGuideRows);
    // An assertion that ends the test here, since taking the first element of an empty request
    // list below would be invalid.
    ASSERT_EQ(f.guideRequests(), 1);
    // Cutting the address at each "/" leaves the scheme, an empty part and the host as parts 0 to
    // 2, so part 3 onwards is path and query. If the host's trailing "/" were kept, the compared
    // text would begin with another "/" and differ.
    const fakes::RecordedRequest request = f.m_panel.server().requests(QStringLiteral("/xmltv.php")).first();
    // One trailing "/" of the host dropped, the account encoded as URI components.
    EXPECT_EQ(request.url.toString(QUrl::FullyEncoded).section(QLatin1Char('/'), 3),
              QStringLiteral("xmltv.php?username=user%20name&password=p%26ss"));
    // The account travels in the query alone; the request must not repeat it as a header.
    EXPECT_FALSE(request.hasHeader("authorization"));
    // The mark is the clock's milliseconds written as decimal text, the same form
    // RefreshFixture::setMark writes.
    EXPECT_EQ(f.mark(kGuideSource), QString::number(f.m_clock->nowMs()));
    EXPECT_EQ(f.m_callbacks, 1);
    EXPECT_EQ(emitted, 1);
    EXPECT_FALSE(f.service().isRefreshing(kGuideSource));

    const QStringList lines = console.linesWith(QStringLiteral("[local_epg_refresh] "));
    EXPECT_FALSE(lines.filter(QStringLiteral("src-1: XMLTV downloaded ")).isEmpty())
        << lines.join('\n').toStdString();
    // The sizes are matched as any digits because they depend on the compressor; the second test
    // log line only has to exist, not to give a fixed ratio.
    EXPECT_FALSE(
        lines.filter(QRegularExpression(QStringLiteral("src-1: decompressed \\d+ → \\d+ bytes"))).isEmpty());
    EXPECT_FALSE(lines.filter(QStringLiteral("src-1: parsed 2 programmes (1 channels) in ")).isEmpty());
    EXPECT_FALSE(lines.filter(QStringLiteral("src-1: complete in ")).isEmpty());
    // The panel password never reaches the console.
    EXPECT_FALSE(console.joined().contains(QStringLiteral("p&ss")));
    // The raw and the percent-encoded password are checked separately: a logged request address
    // would contain p%26ss, which a search for p&ss does not find.
    EXPECT_FALSE(console.joined().contains(QStringLiteral("p%26ss")));
}

struct ContainerCase {
    const char* name;
    Compression compression;
};

class RefreshContainers : public testing::TestWithParam<ContainerCase> {};

// No credentials are given, so the custom address is the only place the guide can come from. All
// the kinds are hosted under the same .xml name, so a gzip, xz or zip body has to be recognised
// without help from the file extension.
TEST_P(RefreshContainers, CustomAddressOfEveryKindIsStored) {
    RefreshFixture f;
    f.m_panel.hostFile(QStringLiteral("/guide/epg.xml"), kGuide, GetParam().compression);
    // The blanks around the address are deliberate: the refresh has to trim them before it makes
    // the request.
    f.m_addresses.insert(
        kGuideSource,
        QStringLiteral("  ") + f.m_panel.fileUrl(QStringLiteral("/guide/epg.xml")) + QStringLiteral(" "));
    MessageCapture console;
    f.refresh(kGuideSource);
    EXPECT_EQ(f.stored(kGuideSource), kGuideRows) << GetParam().name;
    EXPECT_EQ(console.linesWith(QStringLiteral("src-1: using custom epg_url")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefreshContainers,
                         testing::Values(ContainerCase{"xml", Compression::None},
                                         ContainerCase{"gzip", Compression::Gzip},
                                         ContainerCase{"xz", Compression::Xz},
                                         ContainerCase{"zip", Compression::Zip}));

// Both sources have an address made only of blanks, which must count as no address. The source
// with an account then uses the panel, and the one without has nowhere to fetch from and is
// skipped.
TEST(LocalEpgRefresh, BlankCustomAddressFallsBackToPanelOrSkips) {
    RefreshFixture f;
    f.m_panel.setGuide(kGuide);
    const QString xtream = QStringLiteral("xtream-src");
    const QString m3u = QStringLiteral("m3u-src");
    f.giveCredentials(xtream);
    f.m_addresses.insert(xtream, QStringLiteral("   "));
    f.m_addresses.insert(m3u, QStringLiteral("   "));
    MessageCapture console;

    f.refresh(xtream);
    f.refresh(m3u);

    EXPECT_EQ(f.stored(xtream), kGuideRows);
    EXPECT_TRUE(f.stored(m3u).isEmpty());
    // The count covers both refreshes, so a total of 1 shows that the skipped source sent nothing
    // to the panel.
    EXPECT_EQ(f.guideRequests(), 1);
    EXPECT_EQ(console.linesWith(QStringLiteral("m3u-src: skip — no custom epg_url and no Xtream credentials"))
                  .size(),
              1);
    // A skip must not write a mark, or a source given an account later would be held back as
    // recently refreshed.
    EXPECT_FALSE(f.mark(m3u));
}

struct DueCase {
    const char* name;
    // Subtracted from the clock to place the mark, so -2h puts it two hours ahead of now.
    std::chrono::milliseconds age;  // negative: a mark in the future
    bool force;
    bool refreshed;
};

class RefreshDueRule : public testing::TestWithParam<DueCase> {};

// Each case sets a mark of a given age and checks the request count, the stored rows and the mark
// together. A refresh that is not due must leave the mark at its old value; moving it would
// postpone the next refresh each time one is skipped.
TEST_P(RefreshDueRule, SixHoursUnlessForced) {
    const DueCase& c = GetParam();
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    f.m_panel.setGuide(kGuide);
    const qint64 markMs = f.m_clock->nowMs() - c.age.count();
    f.setMark(kGuideSource, markMs);
    MessageCapture console;

    f.refresh(kGuideSource, c.force);

    EXPECT_EQ(f.guideRequests(), c.refreshed ? 1 : 0) << c.name;
    // Nothing is seeded, so a skipped refresh leaves the store empty and a run one leaves the two
    // programmes of kGuide.
    EXPECT_EQ(f.stored(kGuideSource).size(), c.refreshed ? 2 : 0) << c.name;
    EXPECT_EQ(f.mark(kGuideSource), QString::number(c.refreshed ? f.m_clock->nowMs() : markMs)) << c.name;
    if (!c.refreshed) {
        // The age is given in whole minutes: 5 h 59 min is 21,540,000 ms and reads 359m. A mark in
        // the future gives a negative number, -120m for two hours ahead.
        const QString skip = QStringLiteral("src-1: skip — last refresh %1m ago").arg(c.age.count() / 60000);
        EXPECT_EQ(console.linesWith(skip).size(), 1) << c.name << " " << console.joined().toStdString();
    }
}

// The first two rows pin the limit from both sides: 359 minutes is too young and exactly 360 is
// due. A mark in the future counts as recent, so it holds a refresh back unless the call is
// forced.
INSTANTIATE_TEST_SUITE_P(Ages, RefreshDueRule,
                         testing::Values(DueCase{"5 h 59 min", 5h + 59min, false, false},
                                         DueCase{"6 h 0 min", 6h, false, true},
                                         DueCase{"one day", 24h, false, true},
                                         DueCase{"one minute, forced", 1min, true, true},
                                         DueCase{"mark in the future", -2h, false, false}));

TEST(LocalEpgRefresh, SecondCallJoinsTheRunningRefresh) {
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    f.m_panel.setGuide(kGuide);
    LocalEpgRefreshService& service = f.service();

    // A QCoro task starts running when it is called, not when it is awaited, so the source is
    // already marked as refreshing on the next line.
    auto first = service.refreshIfNeeded(kGuideSource, QStringLiteral("profile-1"), false);
    EXPECT_TRUE(service.isRefreshing(kGuideSource));
    // Forced on purpose: even a forced call must join the run in progress instead of starting a
    // second download.
    auto joined = service.refreshIfNeeded(kGuideSource, QStringLiteral("profile-1"), true);
    // The joined task is awaited first, so it has to finish along with the run it joined and not
    // depend on the first caller's await.
    test::waitFor(std::move(joined));
    test::waitFor(std::move(first));
    EXPECT_EQ(f.guideRequests(), 1);
    EXPECT_EQ(f.m_callbacks, 1);
    EXPECT_FALSE(service.isRefreshing(kGuideSource));

    // Once it ended, a new call starts a new run, subject to the due rule.
    f.refresh(kGuideSource);
    // The mark written moments ago makes the unforced call not due, so the count stays at 1. Only
    // the forced call that follows raises it to 2, which also shows that the finished run no
    // longer takes in new callers.
    EXPECT_EQ(f.guideRequests(), 1);
    f.refresh(kGuideSource, true);
    EXPECT_EQ(f.guideRequests(), 2);
}

struct FailureCase {
    const char* name;
    // Runs after the account, the old programme and the old mark are in place, and before the
    // refresh.
    std::function<void(RefreshFixture&)> arrange;
    const char* line;  // the console line after "src-1"
};

class RefreshFailures : public testing::TestWithParam<FailureCase> {};

// One programme and a mark are put in place first, so that a failure which clears or rewrites
// either is noticed. The refresh callback must not run either, as nothing new was stored.
TEST_P(RefreshFailures, LeaveStoredGuideAndMarkAlone) {
    const FailureCase& c = GetParam();
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    f.seed(kGuideSource, QStringLiteral("old"), QStringLiteral("Kept"),
           QStringLiteral("2026-01-01T10:00:00Z"));
    // 86,400,000 ms is 24 hours, well past the six-hour limit, so the unforced refresh below
    // really runs into the failure and is not skipped.
    const qint64 markMs = f.m_clock->nowMs() - 86400000;
    f.setMark(kGuideSource, markMs);
    c.arrange(f);
    MessageCapture console;

    f.refresh(kGuideSource);

    EXPECT_EQ(f.stored(kGuideSource), QStringList{"old|Kept|2026-01-01T10:00:00Z"}) << c.name;
    EXPECT_EQ(f.mark(kGuideSource), QString::number(markMs)) << c.name;
    EXPECT_EQ(f.m_callbacks, 0) << c.name;
    // Exactly one console line may match, so a failure has to be reported once. The expected text
    // is decoded as UTF-8 because the "no programme" case contains a long dash.
    EXPECT_EQ(
        console.linesWith(QStringLiteral("[local_epg_refresh] src-1") + QString::fromUtf8(c.line)).size(), 1)
        << c.name << "\n"
        << console.joined().toStdString();
}

// All programmes belong to one channel, so the argument is the total count. The tests use it to
// pick how much data comes before a cut or goes past a limit.
QByteArray bigGuide(int programmes) {
    fakes::XmltvGuideSpec spec;
    spec.channels = 1;
    spec.programmesPerChannel = programmes;
    return fakes::XmltvGenerator::generate(spec);
}

// The mask is not zero, so the byte always changes. The array is taken by value, which leaves the
// caller's copy intact; the position must lie inside it.
QByteArray flipped(QByteArray bytes, qsizetype at) {
    bytes[at] = char(bytes.at(at) ^ 0x5A);
    return bytes;
}

// Needs four readable bytes at p and puts no demand on alignment. Going through unsigned char
// keeps bytes above 0x7F from being sign-extended: 01 02 00 00 gives 1 + 2 * 256 = 513.
quint32 littleEndian32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

// An xz stream whose block check no longer matches: the check is the last
// field before the index, whose size the stream footer gives.
QByteArray xzWithBadCheck(const QByteArray& xz) {
    const qsizetype size = xz.size();
    // The footer is the last 12 bytes and its size field starts 8 bytes from the end. That field
    // holds the index length in units of four bytes, less one, so a stored 1 means (1 + 1) * 4 = 8
    // bytes. This relies on the stream ending with its footer, without padding after it.
    const qsizetype indexSize = (qsizetype(littleEndian32(xz.constData() + size - 8)) + 1) * 4;
    // Steps back over footer and index to the last byte of the check. With 1000 bytes and an index
    // of 8, that is 1000 - 12 - 8 - 1 = 979. The compressed data stays whole, so decoding succeeds
    // up to the comparison.
    return flipped(xz, size - 12 - indexSize - 1);
}

// A zip whose recorded CRC-32 is wrong everywhere it is written (local
// header, data descriptor, central directory), so that only the data tells.
QByteArray zipWithBadCrc(QByteArray zip) {
    // Each offset counts from the first byte of the record's signature to its CRC field, and
    // differs because the three records place that field differently.
    const struct {
        QByteArray signature;
        qsizetype crcAt;
    } places[] = {
        {QByteArray("PK\x03\x04"), 14}, {QByteArray("PK\x07\x08"), 4}, {QByteArray("PK\x01\x02"), 16}};
    for (const auto& place : places) {
        // The same mask is applied at each place, so records that agreed before still agree
        // afterwards and comparing them with each other reveals nothing. The search resumes 4
        // bytes on, past the signature just handled, so no record is changed twice, which would
        // undo the change.
        for (qsizetype at = zip.indexOf(place.signature); at >= 0; at = zip.indexOf(place.signature, at + 4))
            zip[at + place.crcAt] = char(zip.at(at + place.crcAt) ^ 0x5A);
    }
    return zip;
}

// The cases follow the stages of a refresh: fetching, unpacking, parsing. The last one passes all
// three, but a guide without programmes still counts as a failure, since storing it would trade a
// usable guide for nothing. Where only the start of a message is given, the rest is left open.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshFailures,
    testing::Values(
        FailureCase{"server error",
                    [](RefreshFixture& f) {
                        f.m_panel.injectPath(QStringLiteral("/xmltv.php"), {FakeResponse::empty(500)});
                    },
                    ": XMLTV fetch failed: "},
        // Qt sends a GET again once when the connection closes without an answer.
        FailureCase{"connection dropped",
                    [](RefreshFixture& f) {
                        // The list holds one dropped connection for the first attempt and one for
                        // the repeated one, so that both fail.
                        f.m_panel.injectPath(QStringLiteral("/xmltv.php"),
                                             {FakeResponse::dropped(), FakeResponse::dropped()});
                    },
                    ": XMLTV fetch failed: "},
        FailureCase{"empty body",
                    [](RefreshFixture& f) {
                        // The status is a success, so this has to be caught by looking at the
                        // body, and it gets a message of its own instead of the fetch failure one.
                        f.m_panel.injectPath(QStringLiteral("/xmltv.php"), {FakeResponse::empty(200)});
                    },
                    ": empty XMLTV response, skip"},
        FailureCase{
            "7-zip",
            [](RefreshFixture& f) {
                // The length 8 is passed explicitly because the signature bytes include a zero;
                // without it the array would end after the first 6. The filler makes the body more
                // than a bare header, and the format is still refused by name.
                f.m_panel.injectPath(
                    QStringLiteral("/xmltv.php"),
                    {FakeResponse::bytes(QByteArray("7z\xBC\xAF\x27\x1C\x00\x04", 8) + QByteArray(100, '\1'),
                                         "application/x-7z-compressed")});
            },
            ": decompress failed: 7-Zip EPG archives are not supported; use the .zip or .xml.gz variant"},
        FailureCase{"truncated gzip with whole programmes before the cut",
                    [](RefreshFixture& f) {
                        // Two thirds of the compressed data still unpacks to many whole programmes
                        // before it breaks off. None of them may reach the store, so the refresh
                        // has to know that the stream ended properly before it writes.
                        const QByteArray gzip = fakes::gzipCompress(bigGuide(3000));
                        f.m_panel.injectPath(
                            QStringLiteral("/xmltv.php"),
                            {FakeResponse::bytes(gzip.left(gzip.size() * 2 / 3), "application/gzip")});
                    },
                    ": decompress failed: "},
        FailureCase{"gzip with a flipped CRC byte",
                    [](RefreshFixture& f) {
                        // A gzip stream ends with a 4-byte CRC followed by a 4-byte length. The
                        // byte 8 from the end is therefore the first of the CRC, and the length
                        // stays correct.
                        const QByteArray gzip = fakes::gzipCompress(bigGuide(200));
                        f.m_panel.injectPath(
                            QStringLiteral("/xmltv.php"),
                            {FakeResponse::bytes(flipped(gzip, gzip.size() - 8), "application/gzip")});
                    },
                    ": decompress failed: the gzip CRC-32 does not match"},
        FailureCase{"gzip with a wrong length trailer",
                    [](RefreshFixture& f) {
                        // The byte 3 from the end is the second of the length field, so the
                        // recorded length is wrong while the CRC still matches. The CRC check
                        // alone would let this guide through.
                        const QByteArray gzip = fakes::gzipCompress(bigGuide(200));
                        f.m_panel.injectPath(
                            QStringLiteral("/xmltv.php"),
                            {FakeResponse::bytes(flipped(gzip, gzip.size() - 3), "application/gzip")});
                    },
                    ": decompress failed: the gzip length trailer does not match"},
        FailureCase{"xz with a damaged check",
                    [](RefreshFixture& f) {
                        f.m_panel.injectPath(
                            QStringLiteral("/xmltv.php"),
                            {FakeResponse::bytes(xzWithBadCheck(fakes::xzCompress(bigGuide(200))),
                                                 "application/x-xz")});
                    },
                    ": decompress failed: "},
        FailureCase{"zip with a bad CRC",
                    [](RefreshFixture& f) {
                        // The guide inside unpacks without trouble; only a CRC computed over the
                        // unpacked data and compared with the recorded one can expose this
                        // archive.
                        f.m_panel.injectPath(
                            QStringLiteral("/xmltv.php"),
                            {FakeResponse::bytes(
                                zipWithBadCrc(fakes::zipArchive(QStringLiteral("guide.xml"), bigGuide(200))),
                                "application/zip")});
                    },
                    ": decompress failed: "},
        FailureCase{
            "not a guide",
            [](RefreshFixture& f) { f.m_panel.setGuide("<html><body>Panel maintenance</body></html>"); },
            ": XMLTV parse failed: malformed XMLTV: expected root element <tv>"},
        FailureCase{"broken markup after whole programmes",
                    [](RefreshFixture& f) { f.m_panel.setGuide(bigGuide(50).left(9000)); },
                    ": XMLTV parse failed: "},
        FailureCase{"no programme",
                    [](RefreshFixture& f) { f.m_panel.setGuide("<tv><channel id=\"c1\"/></tv>"); },
                    ": parsed 0 programmes — keeping last good EPG, will retry on next trigger"}));

TEST(LocalEpgRefresh, GuideLargerThanTheLimitIsRefused) {
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    // The tweak has to come before the first refresh, because the fixture builds its service once
    // and later calls return that one. 64 * 1024 is the 65536 named in the expected message.
    f.service([](LocalEpgRefreshService::Dependencies& deps) { deps.maxUnpackedBytes = 64 * 1024; });
    // Compresses to a few KiB, unpacks past the limit; its first programmes
    // are complete, and still none is written.
    f.m_panel.setGuide(bigGuide(2000), Compression::Gzip);
    MessageCapture console;
    f.refresh(kGuideSource);
    EXPECT_TRUE(f.stored(kGuideSource).isEmpty());
    // Without a mark the source stays due, so a refused guide does not hold back the next attempt.
    EXPECT_FALSE(f.mark(kGuideSource));
    EXPECT_EQ(
        console.linesWith(QStringLiteral("src-1: decompress failed: guide exceeds the limit of 65536 bytes"))
            .size(),
        1)
        << console.joined().toStdString();
}

// The new guide covers the starts from 5 January 06:00 to 9 January 23:00. Stored programmes of
// the same source that start outside that span are dropped, those inside stay even if the guide no
// longer lists them, and other sources are not touched.
TEST(LocalEpgRefresh, KeepsOnlyTheNewSpanOfTheSourceAndLeavesOtherSources) {
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    const QString other = QStringLiteral("src-2");
    // Starts one minute before the span but, as seeded programmes last 30 minutes, ends at 06:29
    // inside it. It is dropped all the same, so overlapping the span is not enough to be kept.
    f.seed(kGuideSource, QStringLiteral("c1"), QStringLiteral("Too early"),
           QStringLiteral("2026-01-05T05:59:00Z"));
    f.seed(kGuideSource, QStringLiteral("c9"), QStringLiteral("Inside, no longer listed"),
           QStringLiteral("2026-01-07T12:00:00Z"));
    // One minute after the last start of the new guide, which tests the far end of the span as
    // closely as the near end.
    f.seed(kGuideSource, QStringLiteral("c1"), QStringLiteral("Too late"),
           QStringLiteral("2026-01-09T23:01:00Z"));
    f.seed(other, QStringLiteral("c1"), QStringLiteral("Other source"),
           QStringLiteral("2025-12-01T00:00:00Z"));
    // Monday 06:00 to Friday 23:00; the programme at the same channel and
    // start as before overwrites its title.
    f.seed(kGuideSource, QStringLiteral("c1"), QStringLiteral("Old title"),
           QStringLiteral("2026-01-05T06:00:00Z"));
    // The later programme is listed first, so the span has to come from the smallest and largest
    // start, not from the first and last entry.
    f.m_panel.setGuide(channelGuide(programme("c1", "20260109230000", "Friday late") +
                                    programme("c1", "20260105060000", "Monday early")));
    MessageCapture console;

    f.refresh(kGuideSource);

    // Three rows remain of four seeded and two delivered: two seeded ones were evicted and one was
    // overwritten. The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(f.stored(kGuideSource), (QStringList{"c1|Monday early|2026-01-05T06:00:00Z",
                                                   "c9|Inside, no longer listed|2026-01-07T12:00:00Z",
                                                   "c1|Friday late|2026-01-09T23:00:00Z"}));
    EXPECT_EQ(f.stored(other), QStringList{"c1|Other source|2025-12-01T00:00:00Z"});
    EXPECT_EQ(
        console.linesWith(QStringLiteral("src-1: evicted 2 orphan programmes outside new feed span")).size(),
        1);
}

// What happens between two refreshes of a source, and whether the second
// parses and writes its guide again: only a guide byte for byte the stored
// one, over programmes as its refresh left them, is taken as stored. The
// panel validates its guide with an entity tag; `requests` counts its
// answers over both refreshes.
struct RepeatCase {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(RefreshFixture&)> between;
    bool parsedAgain;
    // The rows expected after the second refresh, whether or not it parsed the guide.
    QStringList rows;
    // Three where the stored programmes were altered but the panel's guide was not: the second
    // request is answered as unchanged, yet the rows can't be relied on, so a third has to bring
    // the guide itself.
    int requests = 2;
    // Whether the second refresh asks for the guide only if it changed.
    bool conditional = true;
    // Lets GoogleTest print the case by name; without it a failure would show the raw bytes of the
    // struct.
    friend void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.name; }
};

class RepeatedGuide : public testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedGuide, IsParsedAgainUnlessTheSameGuideIsStored) {
    const RepeatCase& c = GetParam();
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    f.m_panel.setGuide(kGuide, Compression::Gzip);
    // Atomic because the hook that counts runs on the parsing side, while the test reads the count
    // from its own thread.
    std::atomic<int> parses = 0;
    f.service([&parses](LocalEpgRefreshService::Dependencies& deps) {
        deps.beforeParse = [&parses](const QString&) { ++parses; };
    });
    int emitted = 0;
    QObject::connect(&f.service(), &LocalEpgRefreshService::guideRefreshed, [&emitted] { ++emitted; });
    f.refresh(kGuideSource);
    // Fixes the starting point: if the first refresh had not parsed exactly once, the counts below
    // would mean nothing.
    ASSERT_EQ(parses, 1);

    c.between(f);
    // Moves the clock so that the second mark differs from the first. Otherwise a refresh that
    // forgot to write the mark would pass unnoticed.
    f.m_clock->advance(1min);
    MessageCapture console;
    // Forced, because the mark is only a minute old and an ordinary call would be skipped as not
    // due.
    f.refresh(kGuideSource, true);

    EXPECT_EQ(parses, c.parsedAgain ? 2 : 1);
    EXPECT_EQ(f.stored(kGuideSource), c.rows);
    EXPECT_EQ(f.guideRequests(), c.requests);
    // Index 1 is the first request of the second refresh, as the first refresh made exactly one.
    EXPECT_EQ(f.m_panel.server().requests(QStringLiteral("/xmltv.php")).at(1).hasHeader("if-none-match"),
              c.conditional);
    // Either way the guide is current as of now.
    EXPECT_EQ(f.mark(kGuideSource), QString::number(f.m_clock->nowMs()));
    // Views reload only for programmes written.
    EXPECT_EQ(emitted, c.parsedAgain ? 2 : 1);
    // The callback follows the same rule as the signal: it runs after programmes were written, not
    // after every refresh that succeeds.
    EXPECT_EQ(f.m_callbacks, c.parsedAgain ? 2 : 1);
    EXPECT_EQ(console.linesWith(QStringLiteral("src-1: complete in ")).size(), 1)
        << console.joined().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatedGuide,
    testing::Values(RepeatCase{"nothing_changed", [](RefreshFixture&) {}, false, kGuideRows},
                    RepeatCase{"another_sources_guide_stored",
                               [](RefreshFixture& f) {
                                   // Same channel and start as a programme of the refreshed
                                   // source, so this fails if the check for altered programmes
                                   // looks beyond its own source.
                                   f.seed(QStringLiteral("src-2"), QStringLiteral("c1"),
                                          QStringLiteral("Autre"), QStringLiteral("2026-01-05T06:00:00Z"));
                               },
                               false, kGuideRows},
                    RepeatCase{"a_programme_deleted",
                               [](RefreshFixture& f) {
                                   // Deletes behind the service's back. The second refresh has to
                                   // notice the missing row and bring it back from a guide that
                                   // has not changed.
                                   test::waitFor(f.m_db->execute(QStringLiteral(
                                       "DELETE FROM local_epg_programs WHERE title = 'Midi'")));
                               },
                               true, kGuideRows, 3},
                    RepeatCase{"a_programme_added",
                               [](RefreshFixture& f) {
                                   // The added programme starts between the two of the guide, so
                                   // it lies inside the span and survives the rewrite as a third
                                   // row.
                                   f.seed(kGuideSource, QStringLiteral("c1"), QStringLiteral("Extra"),
                                          QStringLiteral("2026-01-05T06:30:00Z"));
                               },
                               true,
                               {"c1|Matin|2026-01-05T06:00:00Z", "c1|Extra|2026-01-05T06:30:00Z",
                                "c1|Midi|2026-01-05T07:00:00Z"},
                               3},
                    RepeatCase{"another_guide_served",
                               [](RefreshFixture& f) {
                                   // The new programme has the channel and start of "Midi" and
                                   // replaces it. As the guide differs, the conditional request
                                   // brings it at once and two requests are enough. The next case
                                   // shows that the bytes as served are compared: the same guide
                                   // without gzip is parsed again.
                                   f.m_panel.setGuide(
                                       channelGuide(programme("c1", "20260105060000", "Matin") +
                                                    programme("c1", "20260105070000", "Soir")),
                                       Compression::Gzip);
                               },
                               true,
                               {"c1|Matin|2026-01-05T06:00:00Z", "c1|Soir|2026-01-05T07:00:00Z"}},
                    RepeatCase{"the_same_guide_packed_otherwise",
                               [](RefreshFixture& f) { f.m_panel.setGuide(kGuide, Compression::None); }, true,
                               kGuideRows},
                    RepeatCase{"what_was_kept_of_it_lost",
                               [](RefreshFixture& f) {
                                   // Without this entry there is nothing to make the request
                                   // conditional and nothing to compare the download with, so the
                                   // guide is fetched whole and parsed, although the stored
                                   // programmes are intact.
                                   test::waitFor(f.m_preferences->remove(
                                       LocalEpgRefreshService::storedGuideKey(kGuideSource)));
                               },
                               true, kGuideRows, 2, false}),
    [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

// Hosts that give no entity tag: one that tells the time the guide last
// changed is asked with it, and one that tells nothing sends the whole guide,
// which is then compared with the stored one.
TEST(LocalEpgRefresh, AGuideFromAHostWithoutEntityTagsIsNotParsedTwice) {
    for (const bool datesIt : {true, false}) {
        SCOPED_TRACE(datesIt);
        RefreshFixture f;
        const QString path = QStringLiteral("/guide/epg.xml");
        f.m_panel.hostFile(path, kGuide);
        f.m_addresses.insert(kGuideSource, f.m_panel.fileUrl(path));
        const QByteArray changed = "Mon, 05 Jan 2026 05:00:00 GMT";
        if (datesIt) {
            // The two answers are used in turn: the first refresh gets the guide with its date,
            // the second only a 304 without a body. In the undated round nothing is injected and
            // the hosted file answers both requests in full.
            f.m_panel.injectPath(
                path, {FakeResponse::bytes(kGuide, "application/xml").withHeader("Last-Modified", changed),
                       FakeResponse::empty(304)});
        }
        std::atomic<int> parses = 0;
        f.service([&parses](LocalEpgRefreshService::Dependencies& deps) {
            deps.beforeParse = [&parses](const QString&) { ++parses; };
        });
        f.refresh(kGuideSource);
        MessageCapture console;
        f.refresh(kGuideSource, true);

        EXPECT_EQ(parses, 1);
        EXPECT_EQ(f.stored(kGuideSource), kGuideRows);
        const QList<fakes::RecordedRequest> requests = f.m_panel.server().requests(path);
        ASSERT_EQ(requests.size(), 2);
        // The date has to come back exactly as the host wrote it. In the undated round the header
        // is missing, which reads as an empty array.
        EXPECT_EQ(requests.at(1).header("if-modified-since"), datesIt ? changed : QByteArray());
        EXPECT_FALSE(requests.at(1).hasHeader("if-none-match"));
        // The two messages tell the ways apart: a 304 means the guide was not sent at all, the
        // other that it was downloaded and found equal to the stored one.
        EXPECT_EQ(console
                      .linesWith(datesIt ? QStringLiteral("the guide host has nothing newer")
                                         : QStringLiteral("the same guide as stored"))
                      .size(),
                  1)
            << console.joined().toStdString();
    }
}

TEST(LocalEpgRefresh, ValidatorsGoOnlyToTheAddressThatGaveThem) {
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    f.m_panel.setGuide(kGuide, Compression::Gzip);
    // Leaves the panel's entity tag stored along with the guide, which is what the second refresh
    // could wrongly send to the new address.
    f.refresh(kGuideSource);
    // The source now names a guide address of its own, with the same guide.
    const QString path = QStringLiteral("/guide/epg.xml.gz");
    f.m_panel.hostFile(path, kGuide, Compression::Gzip);
    f.m_addresses.insert(kGuideSource, f.m_panel.fileUrl(path));
    MessageCapture console;
    f.refresh(kGuideSource, true);

    const QList<fakes::RecordedRequest> requests = f.m_panel.server().requests(path);
    ASSERT_EQ(requests.size(), 1);
    // An entity tag means something only to the host that issued it; sent elsewhere, it could
    // match by chance and pass off a different guide as unchanged.
    EXPECT_FALSE(requests.at(0).hasHeader("if-none-match"));
    EXPECT_EQ(f.stored(kGuideSource), kGuideRows);
    // The guide is still recognised as the stored one, because that comparison looks at the
    // downloaded bytes and not at the address they came from.
    EXPECT_EQ(console.linesWith(QStringLiteral("the same guide as stored")).size(), 1)
        << console.joined().toStdString();
}

TEST(LocalEpgRefresh, CallbackFailureStillLeavesTheMark) {
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    f.m_panel.setGuide(kGuide);
    f.m_callbackThrows = true;
    MessageCapture console;
    f.refresh(kGuideSource);
    EXPECT_EQ(f.stored(kGuideSource), kGuideRows);
    // The programmes are already stored when the callback fails, so the refresh counts as done;
    // without the mark the same guide would be fetched again at the next trigger.
    EXPECT_EQ(f.mark(kGuideSource), QString::number(f.m_clock->nowMs()));
    EXPECT_EQ(console
                  .linesWith(
                      QStringLiteral("[local_epg_refresh] post-refresh callback failed: live catalogue gone"))
                  .size(),
              1);
}

TEST(LocalEpgRefresh, ManyProgrammesAreAllWritten) {
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    fakes::XmltvGuideSpec spec;
    spec.channels = 5;
    spec.programmesPerChannel = 500;
    f.m_panel.setGuide(fakes::XmltvGenerator::generate(spec), Compression::Xz);
    f.refresh(kGuideSource);
    // 5 channels with 500 programmes each make 2500. A batch lost during writing, or two
    // programmes sharing an id, would lower the count.
    EXPECT_EQ(f.stored(kGuideSource).size(), 2500);
}

// Waits, running the event loop, until `done` holds or 20 s pass.
bool spinUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more instead of reporting the timeout, so a condition that came true during the
    // last round still counts.
    return done();
}

// Runs the event loop for a moment, so that work that could start does.
void settle() {
    // Nothing signals that something did not happen, so the full 300 ms are always waited.
    QDeadlineTimer deadline(300);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(LocalEpgRefresh, AtMostTwoGuidesAreParsedAtOnce) {
    RefreshFixture f;
    std::atomic<int> active{0};
    std::atomic<int> peak{0};
    std::atomic<int> entered{0};
    // Starts without permits, so each parse that reaches the hook blocks there until the test
    // releases it.
    QSemaphore gate;
    f.service([&](LocalEpgRefreshService::Dependencies& deps) {
        deps.beforeParse = [&](const QString&) {
            const int now = ++active;
            // Raises the peak without a lock. When another thread changes it first, the failed
            // exchange reloads seen and the loop compares again, so a lower number never replaces
            // a higher one.
            int seen = peak.load();
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {
            }
            // Counted only after the peak is recorded, so once the test sees two entries, both are
            // reflected in the peak.
            ++entered;
            // Blocks a worker thread, not the event loop, which the test keeps running so that the
            // third download can finish meanwhile.
            gate.acquire();
            --active;
        };
    });
    const QStringList sources{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    for (const QString& source : sources) {
        f.m_panel.hostFile("/" + source + ".xml", kGuide);
        f.m_addresses.insert(source, f.m_panel.fileUrl("/" + source + ".xml"));
    }
    std::vector<QCoro::Task<void>> runs;
    // Each call starts its refresh at once, so all three are under way before any is awaited.
    // Different sources are needed here, as calls for the same one would join.
    for (const QString& source : sources)
        runs.push_back(f.service().refreshIfNeeded(source, QStringLiteral("profile-1")));

    ASSERT_TRUE(spinUntil([&] { return entered.load() >= 2; }));
    // Every download is done and waiting; the third parse must not start
    // while two hold the workers.
    ASSERT_TRUE(spinUntil([&] { return f.m_panel.server().requests().size() >= 3; }));
    settle();
    EXPECT_EQ(entered.load(), 2);
    // One permit for each parse: two free the waiting ones and the third lets the last source pass
    // without blocking. With fewer, a parse would hang and the waits below with it.
    gate.release(3);
    for (auto& run : runs)
        test::waitFor(std::move(run));
    EXPECT_EQ(entered.load(), 3);
    // Exactly 2 shows both halves of the rule: two guides are parsed side by side, and a third is
    // never added.
    EXPECT_EQ(peak.load(), 2);
    for (const QString& source : sources)
        EXPECT_EQ(f.stored(source), kGuideRows) << source.toStdString();
}

}  // namespace
}  // namespace tavix
