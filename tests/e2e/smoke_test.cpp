// The app starts in a clean home, shows its main window with something drawn in
// it, and ends cleanly when the user closes that window.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include "support/app_launcher.h"
#include "support/image_stats.h"
#include "support/launched_app_test.h"
#include "support/screenshots.h"
#include "support/x11_windows.h"

using namespace std::chrono_literals;

namespace tavix::e2e {
namespace {

constexpr auto kDeadline = 30s;
const QString kWindowTitle = QStringLiteral("Tavix Player");

// A blank, black or single-colour window fails this; the start page (text on a
// gradient) passes with a wide margin.
bool looksDrawn(const QImage& shot) {
    if (shot.isNull())
        return false;
    const ImageStats whole = ImageStats::of(shot);
    const QRect centre(shot.width() / 4, shot.height() / 4, shot.width() / 2, shot.height() / 2);
    const ImageStats middle = ImageStats::of(shot, centre);
    return whole.distinctColours >= 16 && whole.dominantShare < 0.95 && middle.contrastingPixels >= 500;
}

QStringList qmlWarnings(const QByteArray& output) {
    static const QRegularExpression qmlLocation(QStringLiteral(R"(\.qml:\d+)"));
    return QString::fromLocal8Bit(output).split(QLatin1Char('\n')).filter(qmlLocation);
}

using SmokeTest = LaunchedAppTest;

TEST_F(SmokeTest, ShowsTheMainWindowAndQuitsWhenItIsClosed) {
    const X11Windows windows;
    ASSERT_TRUE(m_app.start());

    const xcb_window_t window = m_app.waitForWindow(windows, kWindowTitle, kDeadline);
    ASSERT_NE(window, 0u) << "no window titled \"" << kWindowTitle.toStdString() << "\" appeared; windows:\n"
                          << windows.describeTopLevelWindows().toStdString();

    // Mapped is not yet painted: the first frame follows, so keep looking until it is there.
    QImage shot;
    const bool drawn = QTest::qWaitFor(
        [&] {
            shot = Screenshots::grab(window);
            return looksDrawn(shot) || !m_app.isRunning();
        },
        static_cast<int>(std::chrono::milliseconds(kDeadline).count()));
    const QString shotPath = Screenshots::save(shot, QStringLiteral("smoke"));
    ASSERT_TRUE(drawn && looksDrawn(shot))
        << "the window stayed blank; last screenshot: " << shotPath.toStdString();

    ASSERT_TRUE(windows.requestClose(window)) << "the window does not accept WM_DELETE_WINDOW";
    ASSERT_TRUE(m_app.waitForExit(kDeadline)) << "the app kept running after its window was closed";
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_app.exitCode(), 0);
    EXPECT_EQ(qmlWarnings(m_app.standardError()), QStringList());
}

}  // namespace
}  // namespace tavix::e2e
