#pragma once

// The dev environment in a process of its own, for benchmarks whose memory
// figures must not count the stand-in servers (their generated guide, the
// picture cache, the request logs) as the app's: forked before the
// benchmark makes its QGuiApplication, it starts the same DevEnvironment
// there and hands back the addresses and logins the app needs.

#include <sys/types.h>
#include <QString>

#include "fakes/dev/dev_environment.h"

namespace tavix::bench {

class DevServerProcess {
public:
    // Forks and waits until the servers listen (or failed). Call before any
    // QCoreApplication exists: the child makes its own.
    DevServerProcess(int argc, char** argv, const tavix::fakes::DevEnvironmentOptions& options);
    // Stops the child (by its process id) and reaps it.
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    bool isRunning() const { return m_pid > 0 && m_error.isEmpty(); }
    const QString& errorString() const { return m_error; }

    const QString& backendUrl() const { return m_backendUrl; }
    const QString& panelUrl() const { return m_panelUrl; }
    const QString& panelUsername() const { return m_panelUsername; }
    const QString& panelPassword() const { return m_panelPassword; }
    const QString& demoEmail() const { return m_demoEmail; }
    const QString& demoPassword() const { return m_demoPassword; }

    // The child's resident memory, in MB (0 once it has gone).
    double residentMb() const;

private:
    pid_t m_pid = -1;
    QString m_error;
    QString m_backendUrl;
    QString m_panelUrl;
    QString m_panelUsername;
    QString m_panelPassword;
    QString m_demoEmail;
    QString m_demoPassword;
};

}  // namespace tavix::bench
