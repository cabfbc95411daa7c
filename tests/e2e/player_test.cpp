// The real MpvPlayer in a real window: a short clip made with ffmpeg at test
// time is served over HTTP by a stand-in server, plays in the Tavix module's
// VideoView, and an external subtitle file shows its cue in the overlay.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <clocale>
#include <iostream>

#include "base/platform/platform_registry.h"
#include "base/platform/platform_services.h"
#include "core/player/create_player.h"
#include "core/player/player_config.h"
#include "fakes/http/fake_http_server.h"
#include "support/frame_swap_counter.h"
#include "support/image_stats.h"
#include "support/screenshots.h"

using namespace std::chrono_literals;

namespace tavix::e2e {
namespace {

constexpr int kDeadlineMs = 60'000;
constexpr int kClipSeconds = 20;
const QString kCue = QStringLiteral("Hello from the stand-in stream");

QString qmlModuleDir() {
    return QDir(QFileInfo(QStringLiteral(TAVIX_PLAYER_BINARY)).absolutePath())
        .filePath(QStringLiteral("../qml"));
}

// A colourful test picture with a tone, short enough to play in a few seconds.
bool makeClip(const QString& path, QString& output) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        output = QStringLiteral("ffmpeg not found");
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ffmpeg,
                  {QStringLiteral("-hide_banner"),
                   QStringLiteral("-loglevel"),
                   QStringLiteral("error"),
                   QStringLiteral("-f"),
                   QStringLiteral("lavfi"),
                   QStringLiteral("-i"),
                   QStringLiteral("testsrc2=size=320x240:rate=25:duration=%1").arg(kClipSeconds),
                   QStringLiteral("-f"),
                   QStringLiteral("lavfi"),
                   QStringLiteral("-i"),
                   QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(kClipSeconds),
                   QStringLiteral("-c:v"),
                   QStringLiteral("libx264"),
                   QStringLiteral("-preset"),
                   QStringLiteral("ultrafast"),
                   QStringLiteral("-pix_fmt"),
                   QStringLiteral("yuv420p"),
                   QStringLiteral("-c:a"),
                   QStringLiteral("aac"),
                   QStringLiteral("-movflags"),
                   QStringLiteral("+faststart"),
                   QStringLiteral("-y"),
                   path});
    const bool ok = process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    output = QString::fromLocal8Bit(process.readAll());
    return ok;
}

bool writeSubtitle(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("1\n00:00:00,000 --> 00:00:%1,000\n%2\n\n")
                   .arg(kClipSeconds - 1, 2, 10, QLatin1Char('0'))
                   .arg(kCue)
                   .toUtf8());
    return true;
}

// The picture is drawn: many colours, none covering nearly everything, and
// bright pixels (not a black or blank frame).
bool showsPicture(const QImage& shot, const QRect& region) {
    if (shot.isNull())
        return false;
    const ImageStats stats = ImageStats::of(shot, region);
    return stats.distinctColours >= 32 && stats.dominantShare < 0.6;
}

// Waits until the window shows a picture in `region`; `shot` keeps the last screenshot.
bool waitForPicture(QQuickView& view, const QRect& region, QImage& shot) {
    return QTest::qWaitFor(
        [&] {
            shot = Screenshots::grab(view.winId());
            return showsPicture(shot, region);
        },
        kDeadlineMs);
}

// Stands in for the desktop's screen saver service; the video view finds it by
// name in the registry, as it finds the host's.
class FakeWakeLock : public QObject, public WakeLockService {
    Q_OBJECT
    Q_INTERFACES(tavix::WakeLockService)
public:
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    bool isEnabled() const override { return m_enabled; }

private:
    bool m_enabled = false;
};

class PlayerE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        // libmpv refuses to start under a locale that writes numbers otherwise.
        std::setlocale(LC_NUMERIC, "C");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        ASSERT_TRUE(m_dir.isValid());
        QString output;
        m_clipPath = m_dir.filePath(QStringLiteral("clip.mp4"));
        ASSERT_TRUE(makeClip(m_clipPath, output)) << output.toStdString();
        QFile clip(m_clipPath);
        ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
        m_clip = clip.readAll();
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
        m_server.route("GET", QStringLiteral("/movie/u/p/42.mp4"),
                       [this](const auto&) { return fakes::FakeResponse::bytes(m_clip, "video/mp4"); });
        m_wakeLock = new FakeWakeLock;
        PlatformRegistry::registerService(QString::fromLatin1(platform::kWakeLock), m_wakeLock);
    }

    void TearDown() override { PlatformRegistry::clear(); }

    // A 640x400 VideoView of `player` in its own window, not shown yet.
    std::unique_ptr<QQuickView> makeVideoView(UnifiedPlayer* player) {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(qmlModuleDir());
        view->setTitle(QStringLiteral("Tavix player e2e"));
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setInitialProperties({{QStringLiteral("player"), QVariant::fromValue<QObject*>(player)}});
        const QString page = m_dir.filePath(QStringLiteral("page.qml"));
        QFile file(page);
        if (file.open(QIODevice::WriteOnly))
            file.write(
                "import QtQuick\nimport Tavix\nVideoView { width: 640; height: 400; fit: VideoFit.Contain "
                "}\n");
        file.close();
        view->setSource(QUrl::fromLocalFile(page));
        return view;
    }

    FakeWakeLock* m_wakeLock = nullptr;
    QTemporaryDir m_dir;
    QString m_clipPath;
    QByteArray m_clip;
    fakes::FakeHttpServer m_server;
};

TEST_F(PlayerE2eTest, PlaysAnHttpStreamInAWindowWithItsSubtitleCue) {
    std::unique_ptr<UnifiedPlayer> player = createPlayer();
    QSignalSpy errors(player.get(), &UnifiedPlayer::errorStream);
    qint64 position = -1;
    qint64 duration = -1;
    std::optional<int> width;
    UnifiedAudioParams audio;
    UnifiedTracks tracks;
    UnifiedActiveTrack active;
    QObject::connect(player.get(), &UnifiedPlayer::positionStream, [&](qint64 ms) { position = ms; });
    QObject::connect(player.get(), &UnifiedPlayer::durationStream, [&](qint64 ms) { duration = ms; });
    QObject::connect(player.get(), &UnifiedPlayer::widthStream, [&](std::optional<int> w) { width = w; });
    QObject::connect(player.get(), &UnifiedPlayer::audioParamsStream,
                     [&](const UnifiedAudioParams& p) { audio = p; });
    QObject::connect(player.get(), &UnifiedPlayer::tracksStream, [&](const UnifiedTracks& t) { tracks = t; });
    QObject::connect(player.get(), &UnifiedPlayer::activeTrackStream,
                     [&](const UnifiedActiveTrack& a) { active = a; });

    std::unique_ptr<QQuickView> view = makeVideoView(player.get());
    ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // The view makes its render context while it prepares a frame (opens wait for
    // it). The first swap seen may be of a frame already under way before the
    // engine was attached; the one after it was prepared with the engine.
    const FrameSwapCounter swapped(view.get());
    view->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return swapped.count() > 0; }, kDeadlineMs)) << "the view never drew";
    view->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return swapped.count() > 1; }, kDeadlineMs))
        << "the view drew once only";

    // No sound card under Xvfb: the null output still decodes, so audio parameters are known.
    QCoro::waitFor(player->applyConfiguration({{QStringLiteral("ao"), QStringLiteral("null")}}));
    SubtitleStyle style;
    style.textColor = QStringLiteral("yellow");
    style.background = QStringLiteral("solid");
    QCoro::waitFor(PlayerConfig::applySubtitleStyleToPlayer(*player, style));
    QCoro::waitFor(player->open(m_server.url(QStringLiteral("/movie/u/p/42.mp4")).toString(),
                                {{QStringLiteral("User-Agent"), QStringLiteral("TiviMate/5.1.0")}}));

    ASSERT_TRUE(QTest::qWaitFor([&] { return player->isPlaying() && position > 0; }, kDeadlineMs))
        << "the stream did not start; errors: " << errors.size();
    EXPECT_EQ(m_server.requests(QStringLiteral("/movie/u/p/42.mp4")).value(0).header("User-Agent"),
              QByteArray("TiviMate/5.1.0"));

    QCoro::waitFor(player->loadExternalSubtitle(m_dir.filePath(QStringLiteral("cue.srt")),
                                                QStringLiteral("en"),
                                                QStringLiteral("OpenSubtitles")));  // missing: nothing breaks
    ASSERT_TRUE(writeSubtitle(m_dir.filePath(QStringLiteral("cue.srt"))));
    QCoro::waitFor(player->loadExternalSubtitle(m_dir.filePath(QStringLiteral("cue.srt")),
                                                QStringLiteral("en"), QStringLiteral("OpenSubtitles")));

    const qint64 firstPosition = position;
    ASSERT_TRUE(QTest::qWaitFor([&] { return position >= firstPosition + 1000; }, kDeadlineMs))
        << "position stuck at " << position;
    EXPECT_NEAR(duration, kClipSeconds * 1000, 200);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(audio.channelCount, 1);
    EXPECT_EQ(audio.sampleRate, 48000);
    EXPECT_EQ(audio.channelLayout, QStringLiteral("1"));
    EXPECT_EQ(active.video.id, QStringLiteral("auto"));
    EXPECT_EQ(active.subtitle.title, QStringLiteral("OpenSubtitles"));
    EXPECT_FALSE(active.audio.id.isEmpty());
    ASSERT_EQ(tracks.subtitle.size(), 1);
    EXPECT_EQ(tracks.subtitle.first().title, QStringLiteral("OpenSubtitles"));
    EXPECT_EQ(tracks.subtitle.first().language, QStringLiteral("en"));

    QObject* overlayText = view->rootObject()->findChild<QObject*>(QStringLiteral("subtitleText"));
    ASSERT_NE(overlayText, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return overlayText->property("text").toString() == kCue; }, kDeadlineMs))
        << "overlay text: " << overlayText->property("text").toString().toStdString();
    EXPECT_EQ(overlayText->property("color").value<QColor>(), QColor(QStringLiteral("#FFFFFF00")));

    // The 320x240 picture, contained in 640x400, spans x 53..587; the cue sits at the bottom.
    const QRect picture(80, 20, 480, 260);
    QImage shot;
    const bool drawn = waitForPicture(*view, picture, shot);
    const QString shotPath = Screenshots::save(shot, QStringLiteral("player"));
    ASSERT_TRUE(drawn) << "no picture in the window; screenshot: " << shotPath.toStdString();
    const ImageStats left = ImageStats::of(shot, QRect(0, 100, 40, 200));
    EXPECT_GE(left.dominantShare, 0.99) << "black bars beside a contained picture";

    // Cover fills the whole view, cutting the picture instead of framing it in black.
    view->rootObject()->setProperty("fit", 1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = Screenshots::grab(view->winId());
            return showsPicture(shot, QRect(0, 0, 640, 300)) &&
                   ImageStats::of(shot, QRect(0, 100, 40, 200)).dominantShare < 0.99;
        },
        kDeadlineMs))
        << "cover left black bars; screenshot: "
        << Screenshots::save(shot, QStringLiteral("player-cover")).toStdString();

    // A new key (a channel switch) keeps the one picture surface, which goes on drawing.
    const QPointer<QObject> oldSurface =
        view->rootObject()->findChild<QObject*>(QStringLiteral("videoSurface"));
    ASSERT_TRUE(oldSurface);
    view->rootObject()->setProperty("viewKey", 2);
    EXPECT_TRUE(waitForPicture(*view, picture, shot));
    EXPECT_EQ(view->rootObject()->findChild<QObject*>(QStringLiteral("videoSurface")), oldSurface.data())
        << "the surface was replaced";

    // Style changes restyle the overlay while the picture keeps playing.
    QCoro::waitFor(PlayerConfig::applySubtitleStyleToPlayer(*player, SubtitleStyle()));
    EXPECT_EQ(overlayText->property("color").value<QColor>(), QColor(Qt::white));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0).value(0).toString().toStdString();
    EXPECT_TRUE(m_wakeLock->isEnabled()) << "the screen stays awake while the video plays";

    // Minimised or hidden: playback pauses and the screen may sleep; showing the
    // window again does not resume it.
    view->showMinimized();
    view->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player->isPlaying(); }, kDeadlineMs));
    EXPECT_FALSE(m_wakeLock->isEnabled());
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(QCoro::waitFor(player->getProperty(QStringLiteral("pause"))), QStringLiteral("yes"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(m_wakeLock->isEnabled());

    QCoro::waitFor(player->dispose());
    view.reset();
    player.reset();
}

// The engine makes its video output as soon as a file has video and drops the
// video track for good when no view holds a render context at that moment.
// Neither a file opened before the window first draws nor the view's new keys
// (one per channel switch of the player) may lose the picture or end the file
// with an error.
TEST_F(PlayerE2eTest, KeepsThePictureWhenOpenedBeforeTheViewAndAcrossSurfaceSwaps) {
    std::unique_ptr<UnifiedPlayer> player = createPlayer();
    QSignalSpy errors(player.get(), &UnifiedPlayer::errorStream);
    qint64 position = -1;
    qint64 duration = -1;
    QObject::connect(player.get(), &UnifiedPlayer::positionStream, [&](qint64 ms) { position = ms; });
    QObject::connect(player.get(), &UnifiedPlayer::durationStream, [&](qint64 ms) { duration = ms; });
    QCoro::waitFor(player->applyConfiguration({{QStringLiteral("ao"), QStringLiteral("null")}}));

    std::unique_ptr<QQuickView> view = makeVideoView(player.get());
    ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
    // Opened while the window has never drawn: the open waits for the view.
    QSignalSpy firstFrames(view->rootObject(), SIGNAL(firstFrameDrawn()));
    EXPECT_FALSE(view->rootObject()->property("pictureShown").toBool());
    QCoro::Task<> opening = player->open(m_server.url(QStringLiteral("/movie/u/p/42.mp4")).toString());
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QCoro::waitFor(std::move(opening));
    // The view's first-frame notice, then the frame itself on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstFrames.count() > 0; }, kDeadlineMs))
        << "no first frame; position " << position
        << ", error: " << errors.value(0).value(0).toString().toStdString();
    EXPECT_TRUE(view->rootObject()->property("pictureShown").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->isPlaying() && position > 500; }, kDeadlineMs))
        << "the stream did not start; position " << position
        << ", error: " << errors.value(0).value(0).toString().toStdString();
    EXPECT_EQ(firstFrames.count(), 1) << "later frames are no first frames";
    const QRect picture(80, 20, 480, 260);
    QImage shot;
    ASSERT_TRUE(waitForPicture(*view, picture, shot))
        << "no picture after the view appeared; screenshot: "
        << Screenshots::save(shot, QStringLiteral("player-opened-early")).toStdString();

    const QPointer<QObject> surface = view->rootObject()->findChild<QObject*>(QStringLiteral("videoSurface"));
    const FrameSwapCounter swapped(view.get());
    for (int key = 1; key <= 6; ++key) {
        view->rootObject()->setProperty("viewKey", key);
        const qsizetype seen = swapped.count();
        ASSERT_TRUE(QTest::qWaitFor([&] { return swapped.count() > seen; }, kDeadlineMs)) << "swap " << key;
    }
    EXPECT_TRUE(waitForPicture(*view, picture, shot))
        << "no picture after the new keys; screenshot: "
        << Screenshots::save(shot, QStringLiteral("player-new-keys")).toStdString();
    // The same surface, still showing the same file: no new first frame.
    EXPECT_EQ(view->rootObject()->findChild<QObject*>(QStringLiteral("videoSurface")), surface.data());
    EXPECT_TRUE(view->rootObject()->property("pictureShown").toBool());
    EXPECT_EQ(firstFrames.count(), 1);

    // Opened again, the view waits for the new address's first frame.
    const qsizetype framesBeforeReopen = firstFrames.count();
    QCoro::waitFor(player->open(m_server.url(QStringLiteral("/movie/u/p/42.mp4")).toString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstFrames.count() > framesBeforeReopen; }, kDeadlineMs))
        << "no first frame after the reopen";
    EXPECT_TRUE(view->rootObject()->property("pictureShown").toBool());
    EXPECT_NE(QCoro::waitFor(player->getProperty(QStringLiteral("vid"))), QStringLiteral("no"));

    // The end of the file tells whether the engine still counts a failed output.
    ASSERT_GT(duration, 2000);
    QCoro::waitFor(player->seek(duration - 1000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player->isPlaying(); }, kDeadlineMs)) << "the file did not end";
    EXPECT_TRUE(errors.isEmpty()) << errors.value(0).value(0).toString().toStdString();

    QCoro::waitFor(player->dispose());
    view.reset();
    player.reset();
}

}  // namespace
}  // namespace tavix::e2e

#include "player_test.moc"
