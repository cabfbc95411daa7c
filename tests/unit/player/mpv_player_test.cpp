// The real libmpv engine without a window: configuration, reads, refusals and
// errors. Playback in a window is covered by the e2e test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <mpv/client.h>

#include "base/media/mpv_library.h"

#include "core/player/create_player.h"
#include "core/player/mpv_player.h"
#include "core/player/player_log_channel.h"
#include "fakes/http/fake_http_server.h"
#include "fakes/http/self_signed_certificate.h"

namespace tavix {
namespace {

constexpr int kDeadlineMs = 20'000;

std::optional<QString> read(UnifiedPlayer& player, const char* name) {
    return QCoro::waitFor(player.getProperty(QString::fromLatin1(name)));
}

TEST(MpvPlayerTest, StartsHardened) {
    const auto player = createPlayer();
    const std::pair<const char*, const char*> options[] = {
        {"options/config", "no"},
        {"options/load-scripts", "no"},
        {"options/ytdl", "no"},
        {"options/input-default-bindings", "no"},
        {"options/input-vo-keyboard", "no"},
        {"options/vo", "libmpv"},
        {"options/load-unsafe-playlists", "no"},
        {"options/sub-visibility", "no"},
        {"options/tls-verify", "yes"},
        {"options/tls-ca-file", "/etc/ssl/certs/ca-certificates.crt"},
    };
    for (const auto& [name, value] : options)
        EXPECT_EQ(read(*player, name), QString::fromLatin1(value)) << name;
}

TEST(MpvPlayerTest, ARefusedPropertyInTheMiddleDoesNotStopTheLaterOnes) {
    MpvPlayer player;
    QCoro::waitFor(
        player.applyConfiguration({{QStringLiteral("sub-font"), QStringLiteral("serif")},
                                   {QStringLiteral("no-such-property"), QStringLiteral("1")},
                                   {QStringLiteral("sub-scale"), QStringLiteral("not a number")},
                                   {QStringLiteral("sub-ass-override"), QStringLiteral("force")}}));
    EXPECT_EQ(read(player, "sub-font"), QStringLiteral("serif"));
    EXPECT_EQ(read(player, "sub-ass-override"), QStringLiteral("force"));
    EXPECT_EQ(read(player, "no-such-property"), std::nullopt);
    EXPECT_EQ(read(player, "video-codec"), std::nullopt) << "nothing is loaded";
}

TEST(MpvPlayerTest, SubtitlesTurnOffWithoutAnyTrackAndUnknownTracksAreIgnored) {
    MpvPlayer player;
    QCoro::waitFor(player.setSubtitleTrack(UnifiedSubtitleTrack{QStringLiteral("no")}));
    EXPECT_EQ(read(player, "sid"), QStringLiteral("no"));
    QCoro::waitFor(player.setSubtitleTrack(UnifiedSubtitleTrack{QStringLiteral("7")}));
    EXPECT_EQ(read(player, "sid"), QStringLiteral("no"));
    QCoro::waitFor(player.setAudioTrack(UnifiedAudioTrack{QStringLiteral("3")}));
    EXPECT_EQ(read(player, "aid"), QStringLiteral("auto"));
}

TEST(MpvPlayerTest, RefusedAddressesNeverReachTheEngine) {
    MpvPlayer player;
    QSignalSpy errors(&player, &UnifiedPlayer::errorStream);
    for (const char* address :
         {"edl://%10%/etc/passwd", "/etc/passwd", "av://lavfi:testsrc", "ftp://host/x"}) {
        errors.clear();
        QCoro::waitFor(player.open(QString::fromLatin1(address)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, kDeadlineMs)) << address;
        EXPECT_EQ(errors.first().first().toString(), QStringLiteral("Refused stream address"));
        EXPECT_EQ(read(player, "path"), std::nullopt) << address;
    }
}

TEST(MpvPlayerTest, AnUnreachableStreamIsReportedOnTheErrorStream) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();  // nothing listens there any more

    MpvPlayer player;
    QSignalSpy errors(&player, &UnifiedPlayer::errorStream);
    QCoro::waitFor(player.open(QStringLiteral("http://127.0.0.1:%1/live/1.ts").arg(port)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, kDeadlineMs));
    // The engine goes idle just after it reports the failed load.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player.isPlaying(); }, kDeadlineMs));
}

// One second of silence as a WAV file: something libmpv plays without ffmpeg.
QByteArray silentWav() {
    constexpr quint32 rate = 8000;
    const QByteArray samples(rate * 2, '\0');
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    wav.append("RIFF");
    u32(36 + samples.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);  // bytes per second
    u16(2);         // block align
    u16(16);        // bits per sample
    wav.append("data");
    u32(samples.size());
    return wav + samples;
}

TEST(MpvPlayerTest, APlaylistFromTheNetworkCannotOpenALocalFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString localPath = dir.filePath(QStringLiteral("private.wav"));
    {
        QFile file(localPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(silentWav());
    }
    fakes::FakeHttpServer server;
    ASSERT_TRUE(server.start());
    server.route("GET", QStringLiteral("/tone.wav"),
                 [](const auto&) { return fakes::FakeResponse::bytes(silentWav(), "audio/wav"); });
    const auto playlist = [](const QString& entry) {
        return [entry](const auto&) {
            return fakes::FakeResponse::bytes(("#EXTM3U\n#EXTINF:-1,x\n" + entry + "\n").toUtf8(),
                                              "audio/x-mpegurl");
        };
    };
    server.route("GET", QStringLiteral("/local.m3u"), playlist(localPath));
    server.route("GET", QStringLiteral("/file-url.m3u"), playlist(QStringLiteral("file://") + localPath));
    server.route("GET", QStringLiteral("/remote.m3u"),
                 playlist(server.url(QStringLiteral("/tone.wav")).toString()));

    const auto play = [&](const QString& path) {
        MpvPlayer player;
        QCoro::waitFor(player.applyConfiguration({{QStringLiteral("ao"), QStringLiteral("null")}}));
        bool played = false;
        bool finished = false;
        QObject::connect(&player, &UnifiedPlayer::positionStream,
                         [&](qint64 ms) { played = played || ms > 0; });
        QObject::connect(&player, &UnifiedPlayer::errorStream, [&] { finished = true; });
        QObject::connect(&player, &UnifiedPlayer::playingStream, [&](bool playing) {
            if (!playing && played)
                finished = true;
        });
        QCoro::waitFor(player.open(server.url(path).toString()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, kDeadlineMs)) << path.toStdString();
        EXPECT_EQ(
            read(player, "demuxer-lavf-o").value_or(QString()).contains(QStringLiteral("protocol_whitelist")),
            true);
        return played;
    };
    EXPECT_TRUE(play(QStringLiteral("/remote.m3u"))) << "a network entry plays";
    EXPECT_FALSE(play(QStringLiteral("/local.m3u")));
    EXPECT_FALSE(play(QStringLiteral("/file-url.m3u")));
}

// Two seconds of a test picture with a tone, as MPEG-TS made by ffmpeg with
// its built-in encoders.
QByteArray pictureWithSound() {
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
         QStringLiteral("-i"), QStringLiteral("testsrc=duration=2:size=64x48:rate=10"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=2"),
         QStringLiteral("-c:v"), QStringLiteral("mpeg2video"), QStringLiteral("-c:a"), QStringLiteral("mp2"),
         QStringLiteral("-f"), QStringLiteral("mpegts"), QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(kDeadlineMs) || ffmpeg.exitCode() != 0)
        return {};
    return ffmpeg.readAllStandardOutput();
}

// A machine without a sound device: the engine cannot open its audio output
// and ends each file with that error. A picture that played is no failure; a
// file with only sound is.
TEST(MpvPlayerTest, AFileWithAPictureIsNoFailureWithoutASoundDevice) {
    const QByteArray video = pictureWithSound();
    ASSERT_FALSE(video.isEmpty()) << "ffmpeg could not make the test stream";
    fakes::FakeHttpServer server;
    ASSERT_TRUE(server.start());
    server.route("GET", QStringLiteral("/picture.ts"),
                 [video](const auto&) { return fakes::FakeResponse::bytes(video, "video/mp2t"); });
    server.route("GET", QStringLiteral("/tone.wav"),
                 [](const auto&) { return fakes::FakeResponse::bytes(silentWav(), "audio/wav"); });

    struct Case {
        const char* path;
        bool failure;
    };
    for (const Case& c : {Case{"/picture.ts", false}, Case{"/tone.wav", true}}) {
        MpvPlayer player;
        // No window here: a picture is decoded for a null video output.
        QCoro::waitFor(player.applyConfiguration(
            {{QStringLiteral("vo"), QStringLiteral("null")},
             {QStringLiteral("ao"), QStringLiteral("alsa")},
             {QStringLiteral("audio-device"), QStringLiteral("alsa/tavix-no-such-device")}}));
        QSignalSpy errors(&player, &UnifiedPlayer::errorStream);
        bool played = false;
        QObject::connect(&player, &UnifiedPlayer::positionStream,
                         [&](qint64 ms) { played = played || ms > 0; });
        QCoro::waitFor(player.open(server.url(QString::fromLatin1(c.path)).toString()));
        // The engine idles once the file has ended; the events it queued
        // before are then handed out.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return (played || !errors.isEmpty()) && read(player, "idle-active") == QStringLiteral("yes");
            },
            kDeadlineMs))
            << c.path;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(!errors.isEmpty(), c.failure) << c.path;
    }
}

// An https server on loopback whose certificate no system trusts (and which
// names another host), serving a playable file on every path.
struct UntrustedStreamServer {
    fakes::FakeHttpServer server;
    bool ready = false;

    UntrustedStreamServer() {
        const auto certificate = fakes::SelfSignedCertificate::make();
        if (!certificate)
            return;
        server.routePrefix("GET", QStringLiteral("/"),
                           [](const auto&) { return fakes::FakeResponse::bytes(silentWav(), "audio/wav"); });
        ready = server.startTls(certificate->certificate, certificate->key);
    }
    QString address(const QString& path) const { return server.url(path).toString(); }
};

TEST(MpvPlayerTest, AStreamBehindAnUntrustedCertificateIsRefusedAndNeverRequested) {
    UntrustedStreamServer https;
    ASSERT_TRUE(https.ready) << "openssl could not make a certificate, or the server did not start";
    const QString address = https.address(QStringLiteral("/bobby/s3cr3t/12345.wav"));

    // The same server and address through an engine on libmpv's defaults:
    // it accepts the certificate and sends the account in the path.
    {
        mpv_handle* plain = mpvlib::mpv_create();
        ASSERT_NE(plain, nullptr);
        for (const auto& [name, value] : {std::pair{"config", "no"}, std::pair{"vo", "null"},
                                          std::pair{"ao", "null"}, std::pair{"terminal", "no"}})
            mpvlib::mpv_set_option_string(plain, name, value);
        ASSERT_GE(mpvlib::mpv_initialize(plain), 0);
        const QByteArray target = address.toUtf8();
        const char* argv[] = {"loadfile", target.constData(), nullptr};
        ASSERT_GE(mpvlib::mpv_command(plain, argv), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !https.server.requests().isEmpty(); }, kDeadlineMs));
        mpvlib::mpv_terminate_destroy(plain);
        ASSERT_FALSE(https.server.requests().isEmpty()) << "the stand-in server is not reachable";
        https.server.clearRequests();
    }

    QStringList logLines;
    const QMetaObject::Connection logging =
        QObject::connect(&PlayerLogChannel::instance(), &PlayerLogChannel::event, [&](const QVariant& event) {
            logLines << event.toMap().value(QStringLiteral("message")).toString();
        });
    MpvPlayer player;
    QCoro::waitFor(player.applyConfiguration({{QStringLiteral("ao"), QStringLiteral("null")}}));
    QSignalSpy errors(&player, &UnifiedPlayer::errorStream);
    bool played = false;
    QObject::connect(&player, &UnifiedPlayer::positionStream, [&](qint64 ms) { played = played || ms > 0; });
    QCoro::waitFor(player.open(address));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, kDeadlineMs));
    // Engine lines reach the channel through the event loop.
    QCoreApplication::sendPostedEvents();
    QObject::disconnect(logging);

    const QString error = errors.first().first().toString();
    EXPECT_TRUE(error.contains(QLatin1String("certificate"), Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_FALSE(error.contains(QLatin1String("s3cr3t"))) << error.toStdString();
    EXPECT_TRUE(https.server.requests().isEmpty()) << "the request went out over an unchecked connection";
    EXPECT_FALSE(played);
    EXPECT_FALSE(logLines.isEmpty());
    for (const QString& line : logLines) {
        EXPECT_FALSE(line.contains(QLatin1String("s3cr3t"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("bobby"))) << line.toStdString();
    }
}

TEST(MpvPlayerTest, EngineLinesAboutAFailedOpenCarryNoAccount) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();

    QStringList logLines;
    const QMetaObject::Connection logging =
        QObject::connect(&PlayerLogChannel::instance(), &PlayerLogChannel::event, [&](const QVariant& event) {
            logLines << event.toMap().value(QStringLiteral("message")).toString();
        });
    MpvPlayer player;
    QSignalSpy errors(&player, &UnifiedPlayer::errorStream);
    for (const QString& address :
         {QStringLiteral("http://bobby:s3cr3t@127.0.0.1:%1/list.ts"),
          QStringLiteral("http://127.0.0.1:%1/bobby/s3cr3t/7.ts"),
          QStringLiteral("http://127.0.0.1:%1/live/bobby/s3cr3t/7.ts"),
          QStringLiteral("http://127.0.0.1:%1/get.php?username=bobby&password=s3cr3t")}) {
        errors.clear();
        QCoro::waitFor(player.open(address.arg(port)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, kDeadlineMs)) << address.toStdString();
        EXPECT_FALSE(errors.first().first().toString().contains(QLatin1String("s3cr3t")));
    }
    // Engine lines reach the channel through the event loop.
    QCoreApplication::sendPostedEvents();
    QObject::disconnect(logging);
    EXPECT_FALSE(logLines.filter(QStringLiteral("127.0.0.1")).isEmpty()) << "the engine named no address";
    for (const QString& line : logLines) {
        EXPECT_FALSE(line.contains(QLatin1String("s3cr3t"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("bobby"))) << line.toStdString();
    }
}

QCoro::Task<> seekAndCount(MpvPlayer* player, qint64 positionMs, int* ended) {
    co_await player->seek(positionMs);
    ++*ended;
}

// The engine answers commands in batches; every command in flight ends once,
// whether the engine or a dispose answers it.
TEST(MpvPlayerTest, CommandsInFlightTogetherEachEndOnce) {
    for (const bool disposeAtOnce : {false, true}) {
        MpvPlayer player;
        int ended = 0;
        for (int i = 0; i < 8; ++i)
            seekAndCount(&player, i * 1000, &ended);
        if (disposeAtOnce)
            QCoro::waitFor(player.dispose());
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended == 8; }, kDeadlineMs))
            << "disposed: " << disposeAtOnce;
        QCoreApplication::processEvents();
        EXPECT_EQ(ended, 8) << "disposed: " << disposeAtOnce;
    }
}

TEST(MpvPlayerTest, NothingHappensAfterDispose) {
    MpvPlayer player;
    QCoro::waitFor(player.dispose());
    EXPECT_EQ(player.renderEngine(), nullptr);
    EXPECT_EQ(read(player, "sid"), std::nullopt);
    QCoro::waitFor(player.applyConfiguration({{QStringLiteral("sub-font"), QStringLiteral("serif")}}));
    QCoro::waitFor(player.seek(1000));
    QCoro::waitFor(player.loadExternalSubtitle(QStringLiteral("/tmp/none.srt")));
}

}  // namespace
}  // namespace tavix
