/*
 * Forks a child that runs the dev environment and carries its addresses and logins to the parent
 * as key=value lines over a pipe. The child writes either one error line or the whole set, closes
 * its end and, if it started, stays in its event loop. The parent reads until end of file, so that
 * close is what lets the constructor return. The process id kept from the fork then serves the
 * memory reading and the stop in the destructor.
 */
#include "support/dev_server_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <csignal>

namespace tavix::bench {

namespace {

// Values travel one a line; none of them holds a line break.
void writeAll(int fd, const QByteArray& bytes) {
    // write() may take only part of the bytes, so each round goes on from where the last one
    // stopped.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written <= 0)
            return;
        done += written;
    }
}

// Leaves through _exit, so the child does not run the exit handlers or flush the stdio buffers it
// copied from the parent.
[[noreturn]] void runChild(int fd, int argc, char** argv,
                           const tavix::fakes::DevEnvironmentOptions& options) {
    // The servers go with the benchmark, however it ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    tavix::fakes::DevEnvironment world(options);
    if (!world.start()) {
        writeAll(fd, "error=" + world.errorString().toUtf8() + '\n');
        ::close(fd);
        ::_exit(1);
    }
    writeAll(fd, "backend_url=" + world.backendUrl().toUtf8() + "\npanel_url=" + world.panelUrl().toUtf8() +
                     "\npanel_username=" + world.panelUsername().toUtf8() + "\npanel_password=" +
                     world.panelPassword().toUtf8() + "\ndemo_email=" + world.demoEmail().toUtf8() +
                     "\ndemo_password=" + world.demoPassword().toUtf8() + '\n');
    ::close(fd);
    ::_exit(app.exec());
}

}  // namespace

DevServerProcess::DevServerProcess(int argc, char** argv,
                                   const tavix::fakes::DevEnvironmentOptions& options) {
    int fds[2];
    if (::pipe(fds) != 0) {
        m_error = QStringLiteral("no pipe to the dev server");
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], argc, argv, options);
    }
    ::close(fds[1]);
    if (m_pid < 0) {
        ::close(fds[0]);
        m_error = QStringLiteral("the dev server could not be forked");
        return;
    }
    // Only the parent gets here, with its own write end closed: were it still open, read() would
    // never report end of file.
    QByteArray text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, got);
    }
    ::close(fds[0]);
    for (const QByteArray& line : text.split('\n')) {
        // Cuts at the first equals sign, so a value may hold more of them. The empty piece after
        // the last line break has none and is skipped.
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        if (key == "error")
            m_error = value;
        else if (key == "backend_url")
            m_backendUrl = value;
        else if (key == "panel_url")
            m_panelUrl = value;
        else if (key == "panel_username")
            m_panelUsername = value;
        else if (key == "panel_password")
            m_panelPassword = value;
        else if (key == "demo_email")
            m_demoEmail = value;
        else if (key == "demo_password")
            m_demoPassword = value;
    }
    // A child that died before writing leaves no line at all, which would otherwise pass for
    // success.
    if (m_error.isEmpty() && m_backendUrl.isEmpty())
        m_error = QStringLiteral("the dev server stopped before it listened");
}

DevServerProcess::~DevServerProcess() {
    // The id is still -1 when the pipe or the fork failed, and kill(-1) would signal every process
    // this user may signal.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
}

double DevServerProcess::residentMb() const {
    QFile file(QStringLiteral("/proc/%1/status").arg(m_pid));
    if (m_pid <= 0 || !file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The figure is in kB: "VmRSS:   20480 kB" gives 20480 / 1024 = 20 MB.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

}  // namespace tavix::bench
