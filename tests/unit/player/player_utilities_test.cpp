/*
 * Checks the pure helpers around the player: telling local addresses from network ones, deciding
 * which addresses may be played, forming subtitle addresses, picking tracks and placing the
 * picture in the view. The tests are mostly tables of input and expected result run through one
 * static call. The exception is the local file test, which builds a real folder tree, because its
 * answers depend on what exists on disk and where links lead.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/player/mpv_player.h"
#include "core/player/player_utilities.h"
#include "core/player/stream_address_policy.h"
#include "core/player/video_fit.h"

namespace tavix {
namespace {

// Absolute paths and the file, content and asset schemes count as local, with the scheme compared
// regardless of case. A bare relative name does not count, nor does an empty string.
TEST(PlayerUtilitiesTest, IsLocalFile) {
    const std::pair<const char*, bool> cases[] = {
        {"/home/me/Movies/film.mkv", true},
        {"file:///tmp/a.mp4", true},
        {"FILE:///tmp/a.mp4", true},
        {"content://media/1", true},
        {"asset:///clip.mp4", true},
        {"http://host/live/1.ts", false},
        {"https://host/a.m3u8", false},
        {"rtmp://host/app", false},
        {"film.mkv", false},
        {"", false},
        {"htt p://bad url", false},
    };
    for (const auto& [address, local] : cases)
        EXPECT_EQ(NativePlayerLauncher::isLocalFile(QString::fromLatin1(address)), local) << address;
    EXPECT_FALSE(PlayerSideSliders::shouldRender);
}

TEST(StreamAddressPolicyTest, NetworkSchemesOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"http://host:8080/live/u/p/1.ts", true},
        {"HTTPS://host/x.m3u8", true},
        {"rtmp://host/app/stream", true},
        {"rtmps://host/app/stream", true},
        {"rtsp://cam.local/stream", true},
        {"udp://@239.0.0.1:1234", true},
        {"rtp://239.0.0.1:5004", true},
        {"edl://%10%/etc/passwd", false},
        {"av://lavfi:testsrc", false},
        {"memory://text", false},
        {"fd://3", false},
        {"concat:/etc/passwd", false},
        {"ftp://host/file", false},
        {"smb://host/share/x.mkv", false},
        {"http:///nohost", false},
        {"-config=yes", false},
        {"relative/path.ts", false},
        {" http://host/1.ts", false},
        {"", false},
    };
    for (const auto& [address, allowed] : cases)
        EXPECT_EQ(StreamAddressPolicy::admit(QString::fromLatin1(address), QString()).has_value(), allowed)
            << address;
}

TEST(StreamAddressPolicyTest, LocalFilesOnlyInsideTheDownloadFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("downloads/sub")));
    const QString downloads = dir.filePath(QStringLiteral("downloads"));
    // Opening for writing creates an empty file, and the destructor closes it; only its existence
    // and place matter here.
    const auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    ASSERT_TRUE(touch(downloads + QStringLiteral("/film.mp4")));
    ASSERT_TRUE(touch(downloads + QStringLiteral("/sub/ep.mkv")));
    ASSERT_TRUE(touch(dir.filePath(QStringLiteral("secret.mp4"))));
    // Shares its leading text with the download folder's path but lies beside it, so a comparison
    // of plain string prefixes would wrongly admit it.
    ASSERT_TRUE(touch(dir.filePath(QStringLiteral("downloads-evil.mp4"))));
    // The link itself sits inside the folder while its target lies outside; the answer must follow
    // the target.
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("secret.mp4")), downloads + QStringLiteral("/link.mp4")));

    struct Case {
        QString address;
        bool allowed;
    };
    // The path with ".." has to be resolved before it is compared, since as text it begins with
    // the folder. The folder itself is no playable file, and a file address naming another host is
    // refused even though the path after the host exists here.
    const Case cases[] = {
        {downloads + QStringLiteral("/film.mp4"), true},
        {QStringLiteral("file://") + downloads + QStringLiteral("/sub/ep.mkv"), true},
        {downloads + QStringLiteral("/../secret.mp4"), false},
        {downloads + QStringLiteral("-evil.mp4"), false},
        {downloads + QStringLiteral("/link.mp4"), false},
        {downloads + QStringLiteral("/missing.mp4"), false},
        {downloads, false},
        {QStringLiteral("file://otherhost") + downloads + QStringLiteral("/film.mp4"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StreamAddressPolicy::admit(c.address, downloads).has_value(), c.allowed)
            << c.address.toStdString();
    EXPECT_FALSE(StreamAddressPolicy::admit(downloads + QStringLiteral("/film.mp4"), QString()))
        << "no download folder: no local file";
}

TEST(PlayerUtilitiesTest, ExternalSubtitleAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/subs/film en.srt", "file:///data/subs/film en.srt"},
        {"file:///data/a.srt", "file:///data/a.srt"},
        {"https://subs.example/a.srt", "https://subs.example/a.srt"},
        {"http://subs.example/a.srt", "http://subs.example/a.srt"},
        {"relative.srt", "file://relative.srt"},
    };
    for (const auto& [path, address] : cases)
        EXPECT_EQ(MpvPlayer::externalSubtitleAddress(QString::fromLatin1(path)),
                  QString::fromLatin1(address));
}

TEST(PlayerUtilitiesTest, TrackSelection) {
    const QStringList listed{QStringLiteral("1"), QStringLiteral("2")};
    // "no" and "auto" are accepted with an empty track list, while a numbered track must be
    // listed: "3" is not, so the result is empty.
    EXPECT_EQ(MpvPlayer::selectableTrackId(QStringLiteral("no"), {}, true), QStringLiteral("no"));
    EXPECT_EQ(MpvPlayer::selectableTrackId(QStringLiteral("auto"), {}, true), QStringLiteral("auto"));
    EXPECT_EQ(MpvPlayer::selectableTrackId(QStringLiteral("2"), listed, true), QStringLiteral("2"));
    EXPECT_EQ(MpvPlayer::selectableTrackId(QStringLiteral("3"), listed, true), std::nullopt);
}

TEST(VideoFitTest, PlacementByMode) {
    const QSizeF view(1600, 1000);
    const QSizeF wide(1920, 800);  // 2.4 : 1
    struct Case {
        VideoFit::Mode mode;
        QSizeF video;
        QRectF expected;
    };
    // The scale is a ratio of view to video, and the result is centred. For the 1920x800 video,
    // Contain takes 1600/1920, giving a height of 666.67 and a top margin of (1000 - 666.67) / 2 =
    // 166.67. Cover takes 1000/800 = 1.25, giving a width of 2400 and x = (1600 - 2400) / 2 =
    // -400. A negative offset means the picture is cropped on both sides. A video of unknown size
    // fills the view.
    const Case cases[] = {
        {VideoFit::Contain, wide, QRectF(0, 166.66666666666666, 1600, 666.6666666666667)},
        {VideoFit::Cover, wide, QRectF(-400, 0, 2400, 1000)},
        {VideoFit::FitHeight, wide, QRectF(-400, 0, 2400, 1000)},
        {VideoFit::FitWidth, wide, QRectF(0, 166.66666666666666, 1600, 666.6666666666667)},
        {VideoFit::Contain, QSizeF(800, 800), QRectF(300, 0, 1000, 1000)},
        {VideoFit::Cover, QSizeF(800, 800), QRectF(0, -300, 1600, 1600)},
        {VideoFit::FitWidth, QSizeF(800, 800), QRectF(0, -300, 1600, 1600)},
        {VideoFit::Cover, QSizeF(), QRectF(0, 0, 1600, 1000)},
    };
    for (const Case& c : cases) {
        const QRectF r = VideoFit::placement(c.mode, view, c.video);
        // The scale is not exact in binary, so the edges are compared with a small tolerance.
        EXPECT_NEAR(r.x(), c.expected.x(), 1e-6) << c.mode;
        EXPECT_NEAR(r.y(), c.expected.y(), 1e-6) << c.mode;
        EXPECT_NEAR(r.width(), c.expected.width(), 1e-6) << c.mode;
        EXPECT_NEAR(r.height(), c.expected.height(), 1e-6) << c.mode;
    }
    EXPECT_EQ(videoFitFor(VideoScaleMode::Fit), VideoFit::Contain);
    EXPECT_EQ(videoFitFor(VideoScaleMode::Zoom), VideoFit::Cover);
    EXPECT_EQ(videoFitFor(VideoScaleMode::FixedWidth), VideoFit::FitWidth);
}

}  // namespace
}  // namespace tavix
