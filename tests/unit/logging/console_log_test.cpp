/*
 * Checks the console side of logging: tagged diagnostic lines, and a Qt message handler that
 * redacts text before passing it on. The fixture first installs a handler that records every
 * message. Redaction is then installed on top of it, so a message passes through redaction and
 * lands in the shared capture list. That order matters, because redaction forwards to whichever
 * handler was in place before it.
 */
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "base/logging/console_log.h"

namespace tavix {
namespace {

struct CapturedLine {
    QtMsgType type;
    QString text;
};

// A Qt message handler is a plain function pointer and cannot carry state, so captured lines go to
// a global that SetUp clears for each test.
std::vector<CapturedLine> g_captured;

void captureHandler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    g_captured.push_back({type, text});
}

// Puts the capturing handler in place for one test and restores the one before.
class ConsoleCapture : public ::testing::Test {
protected:
    void SetUp() override {
        g_captured.clear();
        m_original = qInstallMessageHandler(&captureHandler);
    }
    // Putting the saved handler back also takes out a redaction handler that the test installed on
    // top.
    void TearDown() override { qInstallMessageHandler(m_original); }

    QtMessageHandler m_original = nullptr;
};

TEST_F(ConsoleCapture, DiagStartsTheLineWithTheBracketedTag) {
    diag("sync") << "done" << 5;
    // QDebug puts quotes around a QString by default, but the expected line has none, so diag must
    // turn quoting off.
    diag("db") << QStringLiteral("vacuum took") << 12 << "ms";
    diagWarning("Player") << "stalled";
    diagCritical("db_maintenance") << "failed";

    ASSERT_EQ(g_captured.size(), 4u);
    EXPECT_EQ(g_captured[0].text, "[sync] done 5");
    EXPECT_EQ(g_captured[0].type, QtDebugMsg);
    EXPECT_EQ(g_captured[1].text, "[db] vacuum took 12 ms");
    EXPECT_EQ(g_captured[2].text, "[Player] stalled");
    EXPECT_EQ(g_captured[2].type, QtWarningMsg);
    EXPECT_EQ(g_captured[3].text, "[db_maintenance] failed");
    EXPECT_EQ(g_captured[3].type, QtCriticalMsg);
}

TEST_F(ConsoleCapture, RedactionHandlerRedactsAndForwardsToThePreviousHandlerOnce) {
    installConsoleRedaction();
    installConsoleRedaction();  // a second install must not forward to itself or twice

    qWarning() << "refresh failed for Bearer abc.def";
    qDebug("open http://h/live/bob/pw/1.ts");
    diag("sync") << "GET /get.php?username=bob&password=pw";

    // Three messages must give exactly three lines. Forwarding twice after the double install
    // would show up as extra ones.
    ASSERT_EQ(g_captured.size(), 3u);
    EXPECT_EQ(g_captured[0].type, QtWarningMsg);
    EXPECT_EQ(g_captured[0].text, "refresh failed for Bearer [REDACTED]");
    EXPECT_EQ(g_captured[1].type, QtDebugMsg);
    EXPECT_EQ(g_captured[1].text, "open http://h/live/[REDACTED]/[REDACTED]/1.ts");
    EXPECT_EQ(g_captured[2].text, "[sync] GET /get.php?username=[REDACTED]&password=[REDACTED]");
}

}  // namespace
}  // namespace tavix
