// A film held twice switches to its other copy inside the player, in the
// real app against the dev environment, by keyboard: the "Change quality"
// button opens the dialog on the copy playing, the other copy is registered
// and opened, it goes on from where the first one was, and the choice is
// remembered for the title's next start.

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTest>

#include "base/storage/file_preference_store.h"
#include "support/media_folder.h"
#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

// A few films, each held twice, their streams the encoded film.
fakes::DevEnvironmentOptions filmsInTwoCopies() {
    fakes::DevEnvironmentOptions options =
        sizedWorld({.films = 4, .live = 2, .series = 1, .categories = 1, .seasons = 1, .episodes = 1});
    options.catalogue.qualityCopies = 2;
    options.media = {.folder = mediaFolder(), .useFfmpeg = true};
    return options;
}

class FilmQualityTest : public AppTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startWorld(filmsInTwoCopies()));
        ASSERT_NO_FATAL_FAILURE(openWindow());
        ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Copies"), QStringLiteral("film-quality")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !heldFilm().isEmpty(); }, kSyncMs))
            << "the boot sync wrote no film held twice";
        m_opener = createViewModel(QStringLiteral("ChannelPlayOpener"));
        ASSERT_NE(m_opener, nullptr);
    }

    QString heldFilm() const {
        return catalogueValue(
            "SELECT id FROM local_channels WHERE type = 'movie' AND tmdb_id IN (SELECT tmdb_id FROM "
            "local_channels WHERE type = 'movie' AND tmdb_id IS NOT NULL GROUP BY tmdb_id HAVING COUNT(*) = "
            "2) "
            "ORDER BY id LIMIT 1");
    }

    QObject* m_opener = nullptr;
};

TEST_F(FilmQualityTest, TheOtherCopyPlaysOnFromTheSamePosition) {
    const QString film = heldFilm();
    ASSERT_TRUE(QMetaObject::invokeMethod(m_opener, "play", Q_ARG(QString, film)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return playingPicture(); }, kPlaybackMs))
        << shot("film-quality-not-playing");
    const qsizetype registrations = registeredChannels().size();
    ASSERT_GE(registrations, 1);
    const QString first = registeredChannels().last();

    // 30 s in, by the seek bar's keys.
    QQuickItem* seekBar = nullptr;
    for (int step = 1; step <= 3; ++step) {
        QMetaObject::invokeMethod(session(), "showControlsAndResetTimer");
        ASSERT_TRUE(QTest::qWaitFor([&] { return (seekBar = visible("playerSeekBar")); }, kStepMs));
        seekBar->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownSeconds() >= step * 10 - 1; }, kStepMs))
            << "seek " << step << " ended at " << shownSeconds() << " s";
    }

    // The button shows once the copies are known; Enter on it opens the
    // dialog on the copy playing.
    QQuickItem* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QMetaObject::invokeMethod(session(), "showControlsAndResetTimer");
            button = visible("playerQualityButton");
            return button != nullptr;
        },
        kStepMs))
        << shot("film-quality-no-button");
    button->forceActiveFocus();
    const double before = shownSeconds();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusedName().startsWith(QLatin1String("qualityRow")); }, kStepMs))
        << "the focus is at " << focusedName().toStdString() << " " << shot("film-quality-no-dialog");
    InProcessApp::screenshot(m_window, QStringLiteral("film-quality-dialog"));
    QTest::keyClick(m_window, focusedName() == QLatin1String("qualityRow0") ? Qt::Key_Down : Qt::Key_Up);
    InProcessApp::tapKey(m_window, Qt::Key_Return);

    // The other copy is registered and opened; it goes on from where the
    // first one was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return registeredChannels().size() > registrations; }, kStepMs))
        << shot("film-quality-no-switch");
    const QString second = registeredChannels().last();
    EXPECT_NE(second, first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return playingPicture(); }, kPlaybackMs))
        << shot("film-quality-copy-not-playing");
    QTest::qWait(2000);
    EXPECT_GE(shownSeconds(), before - 2) << "the copy started over";
    EXPECT_LE(shownSeconds(), before + 15);
    InProcessApp::screenshot(m_window, QStringLiteral("film-quality-switched"));

    // The choice is remembered for the next start of the title.
    const QString preferences =
        QDir(m_app->configDir()).filePath(QLatin1String(FilePreferenceStore::kFileName));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile stored(preferences);
            if (!stored.open(QIODevice::ReadOnly))
                return false;
            const QByteArray text = stored.readAll();
            return text.contains("last_variant_movie_") && text.contains(second.toUtf8());
        },
        kStepMs))
        << "the copy is not remembered in " << preferences.toStdString();
}

}  // namespace
}  // namespace tavix::e2e
