#pragma once

#include <xcb/xcb.h>
#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>

namespace tavix::e2e {

class X11Windows;

// Starts the real tavix-player for a test, in a throw-away home: data, config,
// HOME and the XDG folders all point into a temporary folder, TAVIX_* settings
// from the caller's shell are dropped, and the session bus is withheld, so the
// run neither reads nor touches the user's files, keyring or settings. The
// process is killed when the launcher goes away, and also if the test process
// dies first.
class AppLauncher {
public:
    AppLauncher();
    ~AppLauncher();
    AppLauncher(const AppLauncher&) = delete;
    AppLauncher& operator=(const AppLauncher&) = delete;

    // Extra environment for the next start(), e.g. TAVIX_BACKEND_URL; overrides the defaults.
    void setEnvironment(const QString& name, const QString& value);
    void setArguments(const QStringList& arguments) { m_arguments = arguments; }

    // False (see output()) when the program could not be started.
    bool start();
    bool isRunning() const;
    qint64 pid() const;
    // Waits until the app shows a top-level window titled `title`, or the process
    // ends, or the timeout passes; 0 unless the window appeared.
    xcb_window_t waitForWindow(const X11Windows& windows, const QString& title,
                               std::chrono::milliseconds timeout);
    // Waits for the process to end by itself; false when it is still running at the deadline.
    bool waitForExit(std::chrono::milliseconds timeout);
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    int exitCode() const { return m_process.exitCode(); }

    QString homeDir() const;
    QString dataDir() const;
    QString configDir() const;
    // All the program printed so far, each stream under its own heading, for failure messages.
    QString output() const;
    QByteArray standardError() const { return m_stderr; }

private:
    void collectOutput();

    QTemporaryDir m_root;
    QProcess m_process;
    QStringList m_arguments;
    QHash<QString, QString> m_extraEnvironment;
    QByteArray m_stdout;
    QByteArray m_stderr;
    QString m_startError;
};

}  // namespace tavix::e2e
