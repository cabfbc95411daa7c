// The player's own choices in the real app against the dev environment, by
// keyboard only: a film opened from its detail page switches to its French
// sound track in the "Audio & Subtitles" picker, the engine plays that track,
// and the next open of the film picks it again by itself; the "Statistics"
// panel fills with what the engine reads from the playing film.

#include <qcoro/qcorotask.h>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include "core/player/unified_player.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_source_routes.h"
#include "support/media_folder.h"
#include "support/app_test_base.h"
#include "support/silent_sound.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

// A few films, each held once, their streams the encoded film (an English
// and a French sound track, English subtitles).
fakes::DevEnvironmentOptions choicesWorld() {
    fakes::DevEnvironmentOptions options =
        sizedWorld({.films = 4, .live = 2, .series = 1, .categories = 1, .seasons = 1, .episodes = 1});
    options.catalogue.qualityCopies = 1;
    options.media = {.folder = mediaFolder(), .useFfmpeg = true};
    return options;
}

class PlayerChoicesTest : public AppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_soundFolder.isValid());
        ASSERT_TRUE(useSilentSoundDevice(m_soundFolder.path()));
        ASSERT_NO_FATAL_FAILURE(startWorld(choicesWorld()));
        // The subtitle service stand-in, as `make run` hands it to the app.
        qputenv("TAVIX_SUBTITLES_URL", m_world->subtitlesUrl().toUtf8());
        qputenv("TAVIX_SUBTITLES_API_KEY", m_world->subtitlesApiKey().toUtf8());
        ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1280, 800)));
        ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Choices"), QStringLiteral("player-choices")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !film().isEmpty(); }, kSyncMs))
            << "the boot sync wrote no film";
        ASSERT_NE(appRoot(), nullptr);
    }

    QString film() const {
        return catalogueValue("SELECT id FROM local_channels WHERE type = 'movie' ORDER BY id LIMIT 1");
    }
    // The name the profile wizard gave the panel's source.
    QString sourceName() const {
        const QStringList sources = m_world->sources().profileSourceIds(profileId());
        return sources.isEmpty() ? QString()
                                 : m_world->sources().source(sources.first()).value("name").toString();
    }
    QString focusedText() const {
        QQuickItem* item = m_window->activeFocusItem();
        return item ? item->property("text").toString() : QString();
    }
    // What the page's engine reports for `name` right now ("" when it
    // cannot be read).
    QString engineProperty(const char* name) const {
        QObject* current = session();
        UnifiedPlayer* player =
            current ? UnifiedPlayer::from(current->property("player").value<QObject*>()) : nullptr;
        if (!player)
            return {};
        return QCoro::waitFor(player->getProperty(QString::fromLatin1(name))).value_or(QString());
    }

    // The film's detail page, by the router; Enter on its play button (which
    // has the keys by itself) opens the player, which plays.
    void openFilmFromItsPage(const QString& id, const char* shotPrefix) {
        ASSERT_TRUE(push(QStringLiteral("/channel/") + id));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailPlayButton"); }, kStepMs))
            << "focus at " << focusedName().toStdString() << " "
            << shot((std::string(shotPrefix) + "-no-play-button").c_str());
        QQuickItem* page = visible("channelDetailScreen");
        ASSERT_NE(page, nullptr);
        InProcessApp::waitUntilSettled(page);
        // The page asks for its play button again shortly after it took the keys.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->property("settlingFocus").toBool(); }, kStepMs));
        ASSERT_EQ(focusedName(), QStringLiteral("detailPlayButton"));
        InProcessApp::tapKey(m_window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/player"); }, kStepMs))
            << location().toStdString() << " " << shot((std::string(shotPrefix) + "-no-player").c_str());
        ASSERT_TRUE(QTest::qWaitFor([&] { return playingPicture(); }, kPlaybackMs))
            << "nothing plays " << shot((std::string(shotPrefix) + "-not-playing").c_str());
    }

    // Brings the controls up by a key press if they hid, then Tab through
    // them until the control named `name` holds the keys.
    bool tabTo(const QString& name) {
        QString walk = focusedName();
        for (int i = 0; i < 30; ++i) {
            if (focusedName() == name)
                return true;
            if (!session()->property("controlsVisible").toBool()) {
                // A key the page's table turns into "show the controls".
                QTest::keyClick(m_window, Qt::Key_Down);
                (void)QTest::qWaitFor([&] { return session()->property("controlsVisible").toBool(); }, 2000);
            }
            QTest::keyClick(m_window, Qt::Key_Tab);
            walk += QStringLiteral(" > ") + focusedName();
        }
        ADD_FAILURE() << "Tab never reached " << name.toStdString() << ": " << walk.toStdString();
        return false;
    }

    void leavePlayer() { leavePlayerToDetail("player-choices-player-stuck", false); }

    // The panel's rows as key → value.
    QMap<QString, QString> statsRows() const {
        QMap<QString, QString> rows;
        QObject* current = session();
        if (!current)
            return rows;
        for (const QVariant& row : current->property("statsRows").toList())
            rows.insert(row.toMap().value("key").toString(), row.toMap().value("value").toString());
        return rows;
    }

    // The app, gone in TearDown, plays sound into it until then.
    QTemporaryDir m_soundFolder;
};

TEST_F(PlayerChoicesTest, TheChosenSoundTrackPlaysAndIsChosenAgainOnTheNextOpen) {
    const QString id = film();
    openFilmFromItsPage(id, "player-choices-first");
    if (HasFatalFailure())
        return;
    // Nothing stored yet: the engine plays the film's first (English) track.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return engineProperty("current-tracks/audio/lang") == "eng"; }, kStepMs))
        << "the engine plays " << engineProperty("current-tracks/audio/lang").toStdString();

    ASSERT_TRUE(tabTo(QStringLiteral("playerAudioSubtitles"))) << shot("player-choices-no-pill");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    // A dialog is no item of the page: it hangs in the page's object tree.
    QObject* picker = playerPage()->findChild<QObject*>(QStringLiteral("audioSubtitlePicker"));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->property("opened").toBool(); }, kStepMs))
        << shot("player-choices-no-picker");
    // The keys start on the track playing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("audioRow_0"); }, kStepMs))
        << "the focus is at " << focusedName().toStdString() << " " << shot("player-choices-picker-focus");
    EXPECT_EQ(focusedText(), QStringLiteral("eng"));
    InProcessApp::screenshot(m_window, QStringLiteral("player-choices-picker"));

    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_EQ(focusedName(), QStringLiteral("audioRow_1"));
    ASSERT_EQ(focusedText(), QStringLiteral("fre"));
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return engineProperty("current-tracks/audio/lang") == "fre"; }, kStepMs))
        << "the engine plays " << engineProperty("current-tracks/audio/lang").toStdString();
    // The dialog stays open with the mark on the chosen row.
    EXPECT_TRUE(picker->property("opened").toBool());
    EXPECT_EQ(picker->property("markedAudio").toString(), engineProperty("current-tracks/audio/id"));
    InProcessApp::screenshot(m_window, QStringLiteral("player-choices-picked"));

    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->property("visible").toBool(); }, kStepMs));
    leavePlayer();
    if (HasFatalFailure())
        return;

    // The same film again: the stored choice picks the French track.
    openFilmFromItsPage(id, "player-choices-again");
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return engineProperty("current-tracks/audio/lang") == "fre"; }, kStepMs))
        << "the engine plays " << engineProperty("current-tracks/audio/lang").toStdString();
    InProcessApp::screenshot(m_window, QStringLiteral("player-choices-again"));
}

TEST_F(PlayerChoicesTest, ASubtitlePackFoundInThePickerPlaysAsASubtitleTrack) {
    openFilmFromItsPage(film(), "player-choices-packs");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(tabTo(QStringLiteral("playerAudioSubtitles"))) << shot("player-choices-packs-no-pill");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    QObject* picker = playerPage()->findChild<QObject*>(QStringLiteral("audioSubtitlePicker"));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->property("opened").toBool(); }, kStepMs))
        << shot("player-choices-packs-no-picker");
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return focusedName() == QLatin1String("subtitlePacksButton"); }, 12))
        << "Down never reached the subtitle packs: " << m_walk.toStdString() << " "
        << shot("player-choices-packs-no-button");
    InProcessApp::tapKey(m_window, Qt::Key_Return);

    // The sheet searches the service for the film and lists what it found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("subtitleRow_0") != nullptr; }, kStepMs))
        << shot("player-choices-packs-no-results");
    InProcessApp::screenshot(m_window, QStringLiteral("player-choices-packs"));
    // The box names the language of the files listed.
    QQuickItem* languageBox = visible("subtitleLanguageBox");
    ASSERT_NE(languageBox, nullptr);
    EXPECT_FALSE(languageBox->property("displayText").toString().isEmpty())
        << shot("player-choices-packs-no-language");
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return focusedName().startsWith(QLatin1String("subtitleRow_")); }, 6))
        << "Down never reached a result: " << m_walk.toStdString() << " "
        << shot("player-choices-packs-no-row");
    InProcessApp::tapKey(m_window, Qt::Key_Return);

    // Downloaded, stored and handed to the engine, which shows it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return engineProperty("current-tracks/sub/title") == QLatin1String("OpenSubtitles"); },
        kStepMs))
        << "the engine shows the subtitle track \""
        << engineProperty("current-tracks/sub/title").toStdString() << "\" "
        << shot("player-choices-packs-not-loaded");
    EXPECT_TRUE(QTest::qWaitFor([&] { return visible("subtitlePacksSheet") == nullptr; }, kStepMs))
        << shot("player-choices-packs-sheet-stays");
    InProcessApp::screenshot(m_window, QStringLiteral("player-choices-packs-loaded"));
}

TEST_F(PlayerChoicesTest, TheStatisticsPanelFillsFromTheEngine) {
    openFilmFromItsPage(film(), "player-choices-stats");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(tabTo(QStringLiteral("playerStatsButton"))) << shot("player-choices-no-stats-button");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("playerStatsPanel") != nullptr; }, kStepMs))
        << shot("player-choices-no-stats");

    // What the encoded film is made of, as the engine reads it; the rows that
    // depend on the machine need only be filled.
    const QMap<QString, QString> expected{
        {QStringLiteral("Resolution"), QStringLiteral("640x360")},
        {QStringLiteral("Video codec"), QString()},
        {QStringLiteral("FPS"), QString()},
        {QStringLiteral("Frames dropped"), QString()},
        {QStringLiteral("HDR"), QStringLiteral("No")},
        {QStringLiteral("Container"), QString()},
        {QStringLiteral("Audio codec"), QStringLiteral("aac")},
        {QStringLiteral("Channels"), QString()},
        {QStringLiteral("Sample rate"), QStringLiteral("48.0 kHz")},
        {QStringLiteral("Bitrate"), QString()},
        {QStringLiteral("Buffer"), QString()},
        {QStringLiteral("Color space"), QString()},
        {QStringLiteral("Color range"), QString()},
        {QStringLiteral("Decoder"), QString()},
        {QStringLiteral("Source"), QString()},
        {QStringLiteral("Device"), QString()},
    };
    const auto filled = [&] {
        const QMap<QString, QString> rows = statsRows();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QString value = rows.value(it.key());
            if (value.isEmpty() || value.contains(QLatin1Char('?')) ||
                (!it.value().isEmpty() && value != it.value()))
                return false;
        }
        return true;
    };
    const bool allFilled = QTest::qWaitFor(filled, kStepMs);
    InProcessApp::screenshot(m_window, QStringLiteral("player-choices-stats"));
    if (!allFilled) {
        QString shown;
        const QMap<QString, QString> rows = statsRows();
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            shown += it.key() + QStringLiteral(" = ") + it.value() + QStringLiteral("; ");
        ADD_FAILURE() << "the panel shows: " << shown.toStdString();
    }
    const QMap<QString, QString> rows = statsRows();
    EXPECT_TRUE(rows.value(QStringLiteral("Bitrate")).endsWith(QLatin1String(" Mb/s")))
        << rows.value(QStringLiteral("Bitrate")).toStdString();
    EXPECT_TRUE(rows.value(QStringLiteral("Buffer")).endsWith(QLatin1String(" s")))
        << rows.value(QStringLiteral("Buffer")).toStdString();
    EXPECT_EQ(rows.value(QStringLiteral("Source")), sourceName());

    // The panel lays out every row the session built.
    QQuickItem* list = visible("playerStatsRows");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return list->property("count").toInt() == statsRows().size(); }, kStepMs));

    // Enter on the button again closes the panel.
    ASSERT_TRUE(tabTo(QStringLiteral("playerStatsButton")));
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session()->property("statsVisible").toBool(); }, kStepMs));
}

}  // namespace
}  // namespace tavix::e2e
