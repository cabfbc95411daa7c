// A film held twice switches to its other copy inside the player, in the
// real app against the dev environment, by keyboard: the "Change quality"
// button opens the dialog on the copy playing, the other copy is registered
// and opened, it goes on from where the first one was, and the choice is
// remembered for the title's next start.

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
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusedName().startsWith(QLatin1String("qualityRow")); }, kStepMs))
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
