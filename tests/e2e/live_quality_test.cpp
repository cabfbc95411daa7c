// Opening a live station that the dev panel serves in two qualities, in the
// real app against the dev environment: the live quality sheet opens, the
// pick is remembered, "/player" is pushed with the live launch map, and the
// next opening of the station skips the sheet. Then a film held twice
// switches to its other copy inside the player, by keyboard, and goes on
// from where it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <memory>

#include "base/storage/file_preference_store.h"
#include "data/local/app_database.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"

namespace tavix::e2e {
namespace {

constexpr int kStepMs = 30'000;
constexpr int kSyncMs = 180'000;

fakes::DevEnvironmentOptions smallWorldWithCopies() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 20;
    options.catalogue.liveChannels = 16;
    options.catalogue.series = 4;
    options.catalogue.categoriesPerKind = 3;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 2;
    options.catalogue.qualityCopies = 2;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    return options;
}

// A live channel whose station has exactly two copies, read from the file.
QString stationWithTwoCopies(const QString& file) {
    return InProcessApp::firstDatabaseValue(
        file,
        "SELECT id FROM local_channels WHERE type = 'live' AND live_group_key IN "
        "(SELECT live_group_key FROM local_channels WHERE type = 'live' GROUP BY live_group_key "
        "HAVING COUNT(*) = 2) ORDER BY id LIMIT 1");
}

// The arguments of the router's top page.
QVariantMap playerArguments(QObject* appRoot) {
    QObject* router = appRoot->property("router").value<QObject*>();
    if (!router)
        return {};
    const QVariantList pages = router->property("pages").toList();
    return pages.isEmpty() ? QVariantMap() : pages.last().toMap().value("arguments").toMap();
}

class LiveQualityTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(smallWorldWithCopies());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
    }

    QQuickItem* need(QQuickWindow* window, const char* name, int timeoutMs = kStepMs) {
        return InProcessApp::requireItem(window, QString::fromLatin1(name), QStringLiteral("live-quality"),
                                         timeoutMs);
    }

    // Sign in, onboard a profile with the panel as its source, and wait for
    // the landing page and the synced catalogue.
    bool reachHome(QQuickWindow* window) {
        QQuickItem* accept = need(window, "disclaimerAcceptButton");
        if (!accept)
            return false;
        InProcessApp::click(window, accept);
        QQuickItem* email = need(window, "emailField");
        if (!email || !InProcessApp::type(window, email, m_world->demoEmail()))
            return false;
        QQuickItem* password = need(window, "passwordField");
        if (!password || !InProcessApp::type(window, password, m_world->demoPassword()))
            return false;
        QTest::keyClick(window, Qt::Key_Return);
        QQuickItem* profileName = need(window, "profileNameField");
        if (!profileName || !InProcessApp::type(window, profileName, QStringLiteral("Live")))
            return false;
        QQuickItem* server = nullptr;
        for (int step = 0; step < 4 && !server; ++step) {
            if (QQuickItem* next =
                    InProcessApp::waitForItem(window, QStringLiteral("wizardNextButton"), 2'000))
                InProcessApp::click(window, next);
            server = InProcessApp::waitForItem(window, QStringLiteral("serverUrlField"), 2'000);
        }
        if (!server || !InProcessApp::type(window, server, m_world->panelUrl()))
            return false;
        QQuickItem* username = need(window, "usernameField");
        if (!username || !InProcessApp::type(window, username, m_world->panelUsername()))
            return false;
        QQuickItem* panelPassword = need(window, "passwordField");
        if (!panelPassword || !InProcessApp::type(window, panelPassword, m_world->panelPassword()))
            return false;
        QQuickItem* create = need(window, "createProfileButton");
        if (!create)
            return false;
        InProcessApp::click(window, create);
        return QTest::qWaitFor(
            [&] {
                if (QQuickItem* recap = findVisible(window->contentItem(), QStringLiteral("recapContinue")))
                    InProcessApp::click(window, recap);
                return InProcessApp::homeShown(window);
            },
            kSyncMs);
    }

    bool onPlayerRoute(QQuickWindow* window) {
        return findVisible(window->contentItem(), QStringLiteral("playerScreen")) != nullptr;
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
};

TEST_F(LiveQualityTest, TheSheetPicksTheCopyOnceAndTheNextOpeningSkipsIt) {
    auto engine = m_app->start();
    ASSERT_NE(engine, nullptr);
    QQuickWindow* window = InProcessApp::windowOf(*engine);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(reachHome(window))
        << InProcessApp::screenshot(window, QStringLiteral("live-quality-home")).toStdString();

    const QString file = QDir(m_app->dataDir()).filePath(QLatin1String(AppDatabase::kFileName));
    QString channelId;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            channelId = stationWithTwoCopies(file);
            return !channelId.isEmpty();
        },
        kSyncMs))
        << "the synced catalogue holds no station in two copies";

    // What a live tile will do: hand the id to a live channel opener.
    QQuickItem* root = InProcessApp::appRootItem(window->contentItem());
    ASSERT_NE(root, nullptr) << "no app root in the window";
    QObject* appRoot = root->property("appRoot").value<QObject*>();
    QObject* opener = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(appRoot, "createViewModel", Q_RETURN_ARG(QObject*, opener),
                                          Q_ARG(QString, QStringLiteral("LiveChannelOpener")),
                                          Q_ARG(QVariantMap, QVariantMap()), Q_ARG(QObject*, root)));
    ASSERT_NE(opener, nullptr);

    ASSERT_TRUE(
        QMetaObject::invokeMethod(opener, "open", Q_ARG(QString, channelId), Q_ARG(QString, QString())));
    QQuickItem* second = need(window, "qualityRow1");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(need(window, "qualityRow0"), nullptr);
    InProcessApp::waitUntilSettled(second);
    InProcessApp::screenshot(window, QStringLiteral("live-quality-sheet"));
    InProcessApp::click(window, second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return onPlayerRoute(window); }, kStepMs))
        << InProcessApp::screenshot(window, QStringLiteral("live-quality-no-player")).toStdString();

    // The live launch map: the picked copy, alone in its zapping list.
    const QVariantMap launch = playerArguments(appRoot);
    EXPECT_TRUE(launch.value("isLive").toBool());
    const QString picked = launch.value("channelId").toString();
    EXPECT_FALSE(picked.isEmpty());
    EXPECT_EQ(launch.value("liveInitialIndex").toInt(), 0);
    EXPECT_TRUE(launch.contains("liveChannels"));

    // The pick is remembered in the preference file.
    const QString preferences =
        QDir(m_app->configDir()).filePath(QLatin1String(FilePreferenceStore::kFileName));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile stored(preferences);
            return stored.open(QIODevice::ReadOnly) && stored.readAll().contains("live_quality_");
        },
        kStepMs))
        << "no remembered live quality in " << preferences.toStdString();

    // Back home, the same station opens without the sheet.
    // The first Back only hides the player's controls; the next one leaves.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!onPlayerRoute(window))
                return true;
            QTest::keyClick(window, Qt::Key_Escape);
            return false;
        },
        kStepMs));
    ASSERT_TRUE(
        QMetaObject::invokeMethod(opener, "open", Q_ARG(QString, channelId), Q_ARG(QString, QString())));
    bool sheetSeen = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            sheetSeen = sheetSeen || findVisible(window->contentItem(), QStringLiteral("qualityRow0"));
            return onPlayerRoute(window);
        },
        kStepMs));
    EXPECT_FALSE(sheetSeen);
    EXPECT_EQ(playerArguments(appRoot).value("channelId").toString(), picked);
}

// A few films, each held twice, their streams the encoded film.
fakes::DevEnvironmentOptions filmsInTwoCopies() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 4;
    options.catalogue.liveChannels = 2;
    options.catalogue.series = 1;
    options.catalogue.categoriesPerKind = 1;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 1;
    options.catalogue.qualityCopies = 2;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    options.media = {.folder = QStringLiteral(TAVIX_E2E_MEDIA_DIR), .useFfmpeg = true};
    return options;
}

class FilmQualityTest : public ::testing::Test {
protected:
    static constexpr int kPlayMs = 60'000;

    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(filmsInTwoCopies());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        ASSERT_TRUE(m_world->media().isEncoded()) << m_world->media().problem().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
        m_engine = m_app->start();
        ASSERT_NE(m_engine, nullptr);
        m_window = InProcessApp::windowOf(*m_engine);
        ASSERT_NE(m_window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        ASSERT_TRUE(
            InProcessApp::onboard(m_window,
                                  {m_world->demoEmail(), m_world->demoPassword(), QStringLiteral("Copies"),
                                   m_world->panelUrl(), m_world->panelUsername(), m_world->panelPassword()},
                                  QStringLiteral("film-quality"), kStepMs, kSyncMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !heldFilm().isEmpty(); }, kSyncMs))
            << "the boot sync wrote no film held twice";
        QQuickItem* rootItem = InProcessApp::appRootItem(m_window->contentItem());
        ASSERT_NE(rootItem, nullptr);
        QObject* appRoot = rootItem->property("appRoot").value<QObject*>();
        ASSERT_NE(appRoot, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(appRoot, "createViewModel", Q_RETURN_ARG(QObject*, m_opener),
                                              Q_ARG(QString, QStringLiteral("ChannelPlayOpener")),
                                              Q_ARG(QVariantMap, QVariantMap()), Q_ARG(QObject*, rootItem)));
        ASSERT_NE(m_opener, nullptr);
    }

    QString heldFilm() const {
        return InProcessApp::firstDatabaseValue(
            QDir(m_app->dataDir()).filePath(QLatin1String(AppDatabase::kFileName)),
            "SELECT id FROM local_channels WHERE type = 'movie' AND tmdb_id IN (SELECT tmdb_id FROM "
            "local_channels WHERE type = 'movie' AND tmdb_id IS NOT NULL GROUP BY tmdb_id HAVING COUNT(*) = "
            "2) "
            "ORDER BY id LIMIT 1");
    }
    QObject* session() const {
        QQuickItem* page = findVisible(m_window->contentItem(), QStringLiteral("playerScreen"));
        return page ? page->property("viewModel").value<QObject*>() : nullptr;
    }
    double shownSeconds() const {
        QObject* playing = session();
        return playing ? playing->property("shownPositionMs").toDouble() / 1000.0 : -1;
    }
    bool playingPicture() const {
        QObject* current = session();
        QQuickItem* video = findVisible(m_window->contentItem(), QStringLiteral("playerVideo"));
        return current && current->property("playing").toBool() && video &&
               video->property("pictureShown").toBool();
    }
    QStringList registeredChannels() const {
        QStringList channels;
        for (const fakes::RecordedRequest& request :
             m_world->backend().requests(QStringLiteral("/streams/start")))
            channels << QJsonDocument::fromJson(request.body)
                            .object()
                            .value(QStringLiteral("channel_id"))
                            .toString();
        return channels;
    }
    QString focusedName() const {
        QQuickItem* item = m_window->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    std::string shot(const char* name) const {
        return InProcessApp::screenshot(m_window, QString::fromLatin1(name)).toStdString();
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    QObject* m_opener = nullptr;
};

TEST_F(FilmQualityTest, TheOtherCopyPlaysOnFromTheSamePosition) {
    const QString film = heldFilm();
    ASSERT_TRUE(QMetaObject::invokeMethod(m_opener, "play", Q_ARG(QString, film)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return playingPicture(); }, kPlayMs))
        << shot("film-quality-not-playing");
    const qsizetype registrations = registeredChannels().size();
    ASSERT_GE(registrations, 1);
    const QString first = registeredChannels().last();

    // 30 s in, by the seek bar's keys.
    QQuickItem* seekBar = nullptr;
    for (int step = 1; step <= 3; ++step) {
        QMetaObject::invokeMethod(session(), "showControlsAndResetTimer");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (seekBar = findVisible(m_window->contentItem(), QStringLiteral("playerSeekBar"))); },
            kStepMs));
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
            button = findVisible(m_window->contentItem(), QStringLiteral("playerQualityButton"));
            return button != nullptr;
        },
        kStepMs))
        << shot("film-quality-no-button");
    button->forceActiveFocus();
    const double before = shownSeconds();
    QTest::keyClick(m_window, Qt::Key_Return);
    QQuickItem* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            dialog = findVisible(m_window->contentItem(), QStringLiteral("playerQualityDialog"));
            return dialog && focusedName().startsWith(QLatin1String("qualityRow"));
        },
        kStepMs))
        << "the focus is at " << focusedName().toStdString() << " " << shot("film-quality-no-dialog");
    InProcessApp::screenshot(m_window, QStringLiteral("film-quality-dialog"));
    QTest::keyClick(m_window, focusedName() == QLatin1String("qualityRow0") ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(m_window, Qt::Key_Return);

    // The other copy is registered and opened; it goes on from where the
    // first one was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return registeredChannels().size() > registrations; }, kStepMs))
        << shot("film-quality-no-switch");
    const QString second = registeredChannels().last();
    EXPECT_NE(second, first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return playingPicture(); }, kPlayMs))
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
