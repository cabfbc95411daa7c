// Opening a live station that the dev panel serves in two qualities, in the
// real app against the dev environment: the live quality sheet opens, the
// pick is remembered, "/player" is pushed with the live launch map, and the
// next opening of the station skips the sheet.

#include <QDir>
#include <QFile>
#include <QTest>

#include "base/storage/file_preference_store.h"
#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

fakes::DevEnvironmentOptions smallWorldWithCopies() {
    fakes::DevEnvironmentOptions options =
        sizedWorld({.films = 20, .live = 16, .series = 4, .categories = 3, .seasons = 1, .episodes = 2});
    options.catalogue.qualityCopies = 2;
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

class LiveQualityTest : public AppTest {
protected:
    void SetUp() override {
        m_needPrefix = QStringLiteral("live-quality");
        startWorld(smallWorldWithCopies());
    }
};

TEST_F(LiveQualityTest, TheSheetPicksTheCopyOnceAndTheNextOpeningSkipsIt) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    // Sign in, onboard a profile with the panel as its source, and wait for
    // the landing page and the synced catalogue.
    ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Live"), QStringLiteral("live-quality")))
        << shot("live-quality-home");

    const QString file = catalogueFile();
    QString channelId;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            channelId = stationWithTwoCopies(file);
            return !channelId.isEmpty();
        },
        kSyncMs))
        << "the synced catalogue holds no station in two copies";

    // What a live tile will do: hand the id to a live channel opener.
    ASSERT_NE(appRoot(), nullptr) << "no app root in the window";
    QObject* opener = createViewModel(QStringLiteral("LiveChannelOpener"));
    ASSERT_NE(opener, nullptr);

    ASSERT_TRUE(
        QMetaObject::invokeMethod(opener, "open", Q_ARG(QString, channelId), Q_ARG(QString, QString())));
    QQuickItem* second = need("qualityRow1");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(need("qualityRow0"), nullptr);
    InProcessApp::waitUntilSettled(second);
    InProcessApp::screenshot(m_window, QStringLiteral("live-quality-sheet"));
    InProcessApp::click(m_window, second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return playerPage() != nullptr; }, kStepMs))
        << shot("live-quality-no-player");

    // The live launch map: the picked copy, alone in its zapping list.
    const QVariantMap launch = topArguments();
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
            if (!playerPage())
                return true;
            QTest::keyClick(m_window, Qt::Key_Escape);
            return false;
        },
        kStepMs));
    ASSERT_TRUE(
        QMetaObject::invokeMethod(opener, "open", Q_ARG(QString, channelId), Q_ARG(QString, QString())));
    bool sheetSeen = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            sheetSeen = sheetSeen || visible("qualityRow0");
            return playerPage() != nullptr;
        },
        kStepMs));
    EXPECT_FALSE(sheetSeen);
    EXPECT_EQ(topArguments().value("channelId").toString(), picked);
}

}  // namespace
}  // namespace tavix::e2e
