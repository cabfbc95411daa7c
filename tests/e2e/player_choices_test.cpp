// The player's own choices in the real app against the dev environment, by
// keyboard only: a film opened from its detail page switches to its French
// sound track in the "Audio & Subtitles" picker, the engine plays that track,
// and the next open of the film picks it again by itself; the "Statistics"
// panel fills with what the engine reads from the playing film.

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>
#include <QDir>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/player/unified_player.h"
#include "data/local/app_database.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_source_routes.h"
#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"
#include "support/silent_sound.h"

namespace tavix::e2e {
namespace {

constexpr int kChoicesStepMs = 30'000;
constexpr int kChoicesSyncMs = 180'000;
constexpr int kChoicesPlayMs = 60'000;

// A few films, each held once, their streams the encoded film (an English
// and a French sound track, English subtitles).
fakes::DevEnvironmentOptions choicesWorld() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 4;
    options.catalogue.liveChannels = 2;
    options.catalogue.series = 1;
    options.catalogue.categoriesPerKind = 1;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 1;
    options.catalogue.qualityCopies = 1;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    options.media = {.folder = QStringLiteral(TAVIX_E2E_MEDIA_DIR), .useFfmpeg = true};
    return options;
}

class PlayerChoicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_soundFolder.isValid());
        ASSERT_TRUE(useSilentSoundDevice(m_soundFolder.path()));
        m_world = std::make_unique<fakes::DevEnvironment>(choicesWorld());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        ASSERT_TRUE(m_world->media().isEncoded()) << m_world->media().problem().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
        m_engine = m_app->start();
        ASSERT_NE(m_engine, nullptr);
        m_window = InProcessApp::windowOf(*m_engine);
        ASSERT_NE(m_window, nullptr);
        m_window->resize(1280, 800);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        ASSERT_TRUE(
            InProcessApp::onboard(m_window,
                                  {m_world->demoEmail(), m_world->demoPassword(), QStringLiteral("Choices"),
                                   m_world->panelUrl(), m_world->panelUsername(), m_world->panelPassword()},
                                  QStringLiteral("player-choices"), kChoicesStepMs, kChoicesSyncMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !film().isEmpty(); }, kChoicesSyncMs))
            << "the boot sync wrote no film";
        QQuickItem* rootItem = InProcessApp::appRootItem(m_window->contentItem());
        ASSERT_NE(rootItem, nullptr);
        m_appRoot = rootItem->property("appRoot").value<QObject*>();
        ASSERT_NE(m_appRoot, nullptr);
    }

    QString film() const {
        return InProcessApp::firstDatabaseValue(
            QDir(m_app->dataDir()).filePath(QLatin1String(AppDatabase::kFileName)),
            "SELECT id FROM local_channels WHERE type = 'movie' ORDER BY id LIMIT 1");
    }
    // The name the profile wizard gave the panel's source.
    QString sourceName() const {
        const QString profile =
            m_world->backend().profiles(m_world->demoAccountId()).first().toObject().value("id").toString();
        const QStringList sources = m_world->sources().profileSourceIds(profile);
        return sources.isEmpty() ? QString()
                                 : m_world->sources().source(sources.first()).value("name").toString();
    }
    QObject* router() const { return m_appRoot->property("router").value<QObject*>(); }
    QString location() const { return router()->property("location").toString(); }
    QString focusedName() const {
        QQuickItem* item = m_window->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    QString focusedText() const {
        QQuickItem* item = m_window->activeFocusItem();
        return item ? item->property("text").toString() : QString();
    }
    std::string shot(const char* name) const {
        return InProcessApp::screenshot(m_window, QString::fromLatin1(name)).toStdString();
    }
    QQuickItem* playerPage() const {
        return findVisible(m_window->contentItem(), QStringLiteral("playerScreen"));
    }
    QObject* session() const {
        QQuickItem* page = playerPage();
        return page ? page->property("viewModel").value<QObject*>() : nullptr;
    }
    bool playingPicture() const {
        QObject* current = session();
        QQuickItem* video = findVisible(m_window->contentItem(), QStringLiteral("playerVideo"));
        return current && current->property("playing").toBool() && video &&
               video->property("pictureShown").toBool();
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
        ASSERT_TRUE(QMetaObject::invokeMethod(
            router(), "push", Q_ARG(QString, QStringLiteral("/channel/") + id), Q_ARG(QVariant, QVariant())));
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailPlayButton"); },
                                    kChoicesStepMs))
            << "focus at " << focusedName().toStdString() << " "
            << shot((std::string(shotPrefix) + "-no-play-button").c_str());
        QQuickItem* page = findVisible(m_window->contentItem(), QStringLiteral("channelDetailScreen"));
        ASSERT_NE(page, nullptr);
        InProcessApp::waitUntilSettled(page);
        // The page asks for its play button again shortly after it took the keys.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !page->property("settlingFocus").toBool(); }, kChoicesStepMs));
        ASSERT_EQ(focusedName(), QStringLiteral("detailPlayButton"));
        QTest::keyClick(m_window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/player"); }, kChoicesStepMs))
            << location().toStdString() << " " << shot((std::string(shotPrefix) + "-no-player").c_str());
        ASSERT_TRUE(QTest::qWaitFor([&] { return playingPicture(); }, kChoicesPlayMs))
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

    // Escape until the player's page has gone (the first one may close
    // something else first) and the stack is still; the detail page is back.
    void leavePlayer() {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (location() == QLatin1String("/player")) {
                    QTest::keyClick(m_window, Qt::Key_Escape);
                    (void)QTest::qWaitFor([&] { return location() != QLatin1String("/player"); }, 300);
                }
                return playerPage() == nullptr;
            },
            kChoicesStepMs))
            << shot("player-choices-player-stuck");
        QQuickItem* stack = findVisible(m_window->contentItem(), QStringLiteral("pageStack"));
        ASSERT_NE(stack, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }, kChoicesStepMs));
        ASSERT_TRUE(location().startsWith(QLatin1String("/channel/"))) << location().toStdString();
    }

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

    QTemporaryDir m_soundFolder;
    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    QObject* m_appRoot = nullptr;
};

TEST_F(PlayerChoicesTest, TheChosenSoundTrackPlaysAndIsChosenAgainOnTheNextOpen) {
    const QString id = film();
    openFilmFromItsPage(id, "player-choices-first");
    if (HasFatalFailure())
        return;
    // Nothing stored yet: the engine plays the film's first (English) track.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return engineProperty("current-tracks/audio/lang") == "eng"; }, kChoicesStepMs))
        << "the engine plays " << engineProperty("current-tracks/audio/lang").toStdString();

    ASSERT_TRUE(tabTo(QStringLiteral("playerAudioSubtitles"))) << shot("player-choices-no-pill");
    QTest::keyClick(m_window, Qt::Key_Return);
    // A dialog is no item of the page: it hangs in the page's object tree.
    QObject* picker = playerPage()->findChild<QObject*>(QStringLiteral("audioSubtitlePicker"));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->property("opened").toBool(); }, kChoicesStepMs))
        << shot("player-choices-no-picker");
    // The keys start on the track playing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("audioRow_0"); }, kChoicesStepMs))
        << "the focus is at " << focusedName().toStdString() << " " << shot("player-choices-picker-focus");
    EXPECT_EQ(focusedText(), QStringLiteral("eng"));
    InProcessApp::screenshot(m_window, QStringLiteral("player-choices-picker"));

    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_EQ(focusedName(), QStringLiteral("audioRow_1"));
    ASSERT_EQ(focusedText(), QStringLiteral("fre"));
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return engineProperty("current-tracks/audio/lang") == "fre"; }, kChoicesStepMs))
        << "the engine plays " << engineProperty("current-tracks/audio/lang").toStdString();
    // The dialog stays open with the mark on the chosen row.
    EXPECT_TRUE(picker->property("opened").toBool());
    EXPECT_EQ(picker->property("markedAudio").toString(), engineProperty("current-tracks/audio/id"));
    InProcessApp::screenshot(m_window, QStringLiteral("player-choices-picked"));

    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->property("visible").toBool(); }, kChoicesStepMs));
    leavePlayer();
    if (HasFatalFailure())
        return;

    // The same film again: the stored choice picks the French track.
    openFilmFromItsPage(id, "player-choices-again");
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return engineProperty("current-tracks/audio/lang") == "fre"; }, kChoicesStepMs))
        << "the engine plays " << engineProperty("current-tracks/audio/lang").toStdString();
    InProcessApp::screenshot(m_window, QStringLiteral("player-choices-again"));
}

TEST_F(PlayerChoicesTest, TheStatisticsPanelFillsFromTheEngine) {
    openFilmFromItsPage(film(), "player-choices-stats");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(tabTo(QStringLiteral("playerStatsButton"))) << shot("player-choices-no-stats-button");
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return findVisible(m_window->contentItem(), QStringLiteral("playerStatsPanel")) != nullptr; },
        kChoicesStepMs))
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
    const bool allFilled = QTest::qWaitFor(filled, kChoicesStepMs);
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
    QQuickItem* list = findVisible(m_window->contentItem(), QStringLiteral("playerStatsRows"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == statsRows().size(); },
                                kChoicesStepMs));

    // Enter on the button again closes the panel.
    ASSERT_TRUE(tabTo(QStringLiteral("playerStatsButton")));
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !session()->property("statsVisible").toBool(); }, kChoicesStepMs));
}

}  // namespace
}  // namespace tavix::e2e
