/*
 * Runs the player binary as a child process inside a temporary folder tree and gathers what it
 * prints. start() lays out the folders, builds the environment and launches. The two waits then
 * poll through QTest::qWaitFor, whose event loop also delivers the signals that fill the output
 * buffers. Extra variables are read only in start(), so they must be set before it.
 */
#include "support/app_launcher.h"

#include <sys/prctl.h>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>
#include <csignal>

#include "support/x11_windows.h"

namespace tavix::e2e {

AppLauncher::AppLauncher() : m_root(QDir::temp().filePath(QStringLiteral("tavix-e2e-XXXXXX"))) {
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { collectOutput(); });
    QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] { collectOutput(); });
    // Without this a test that crashes or hits its time-out would leave the app running.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

AppLauncher::~AppLauncher() {
    // The child is ended here, before the members, its temporary folder among them, are destroyed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10'000);
    }
}

void AppLauncher::setEnvironment(const QString& name, const QString& value) {
    m_extraEnvironment.insert(name, value);
}

// On false, m_startError holds the reason, which output() puts first.
bool AppLauncher::start() {
    if (!m_root.isValid()) {
        m_startError = QStringLiteral("no temporary folder: ") + m_root.errorString();
        return false;
    }
    const QDir root(m_root.path());
    const QString home = homeDir();
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    const QHash<QString, QString> folders = {
        {QStringLiteral("HOME"), home},
        {QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config")},
        {QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share")},
        {QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state")},
        {QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache")},
        {QStringLiteral("XDG_RUNTIME_DIR"), runtime},
        {QStringLiteral("TAVIX_DATA_DIR"), dataDir()},
        {QStringLiteral("TAVIX_CONFIG_DIR"), configDir()},
        {QStringLiteral("TAVIX_CACHE_DIR"), home + QStringLiteral("/.cache/tavix-player")},
    };
    // Iterating a QHash yields its values, here the paths. mkpath() also accepts a folder that
    // exists, so a second start() finds the files of the first.
    for (const QString& folder : folders) {
        if (!QDir().mkpath(folder)) {
            m_startError = QStringLiteral("cannot create ") + folder;
            return false;
        }
    }
    // Qt refuses a runtime folder that others can read.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // keys() returns a separate list, so removing inside the loop is fine. Variables of these
    // prefixes set in the test's own process don't reach the app; they have to go through
    // setEnvironment().
    for (const QString& name : environment.keys()) {
        if (name.startsWith(QLatin1String("TAVIX_")) || name.startsWith(QLatin1String("XDG_")))
            environment.remove(name);
    }
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // The window lookup works on X11, so the app must use it on a Wayland desktop too.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (auto it = folders.cbegin(); it != folders.cend(); ++it)
        environment.insert(it.key(), it.value());
    // Comes last so that a test's value wins: a TAVIX_DATA_DIR set there replaces the folder
    // above, though dataDir() still returns the default.
    for (auto it = m_extraEnvironment.cbegin(); it != m_extraEnvironment.cend(); ++it)
        environment.insert(it.key(), it.value());

    m_stdout.clear();
    m_stderr.clear();
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(home);
    m_process.start(QStringLiteral(TAVIX_PLAYER_BINARY), m_arguments);
    if (!m_process.waitForStarted(30'000)) {
        m_startError = m_process.errorString();
        return false;
    }
    m_startError.clear();
    return true;
}

bool AppLauncher::isRunning() const {
    return m_process.state() == QProcess::Running;
}

qint64 AppLauncher::pid() const {
    return m_process.processId();
}

// Returns 0 both on time-out and when the app ends early. Call it after start(), as the process id
// is read once, before polling.
xcb_window_t AppLauncher::waitForWindow(const X11Windows& windows, const QString& title,
                                        std::chrono::milliseconds timeout) {
    xcb_window_t found = 0;
    const qint64 processId = pid();
    const bool settled = QTest::qWaitFor(
        [&] {
            // Ends the wait at once: an app that dies after 2 s of a 30 s limit costs 2 s, and
            // found is still 0.
            if (!isRunning())
                return true;
            found = windows.findWindow(processId, title);
            return found != 0;
        },
        static_cast<int>(timeout.count()));
    return settled ? found : 0;
}

bool AppLauncher::waitForExit(std::chrono::milliseconds timeout) {
    const bool ended = QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; },
                                       static_cast<int>(timeout.count()));
    // Picks up last bytes whose ready signal has not been handled yet.
    collectOutput();
    return ended;
}

QString AppLauncher::homeDir() const {
    return QDir(m_root.path()).filePath(QStringLiteral("home"));
}

QString AppLauncher::dataDir() const {
    return QDir(m_root.path()).filePath(QStringLiteral("data"));
}

QString AppLauncher::configDir() const {
    return QDir(m_root.path()).filePath(QStringLiteral("config"));
}

QString AppLauncher::output() const {
    QString text;
    if (!m_startError.isEmpty())
        text += QStringLiteral("start failed: ") + m_startError + QLatin1Char('\n');
    // Decoding the whole buffer keeps a multi-byte character intact even if it arrived in two
    // reads.
    text += QStringLiteral("--- tavix-player stdout ---\n") + QString::fromLocal8Bit(m_stdout);
    text += QStringLiteral("\n--- tavix-player stderr ---\n") + QString::fromLocal8Bit(m_stderr);
    return text;
}

// Each read empties its channel, so extra calls never duplicate text.
void AppLauncher::collectOutput() {
    m_stdout += m_process.readAllStandardOutput();
    m_stderr += m_process.readAllStandardError();
}

}  // namespace tavix::e2e
