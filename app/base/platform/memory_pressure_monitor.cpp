#include "base/platform/memory_pressure_monitor.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

#include "base/logging/console_log.h"

namespace tavix {

namespace {

constexpr auto kSystemPressureFile = "/proc/pressure/memory";

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The unified-hierarchy cgroup of this process ("0::/user.slice/…"), or an
// empty text at the root or without cgroup v2.
QString ownCgroup() {
    QFile file(QStringLiteral("/proc/self/cgroup"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("0::/") && line.size() > 4)
            return QString::fromUtf8(line.mid(3));
    }
    return QString();
}

}  // namespace

MemoryPressureMonitor::MemoryPressureMonitor(QObject* parent) : QObject(parent) {}

MemoryPressureMonitor::~MemoryPressureMonitor() {
    stop();
}

QString MemoryPressureMonitor::defaultPressureFile() {
    const QString cgroup = ownCgroup();
    if (!cgroup.isEmpty() && !cgroup.contains(QLatin1String(".."))) {
        const QString file = QStringLiteral("/sys/fs/cgroup") + cgroup + QStringLiteral("/memory.pressure");
        if (QFileInfo(file).isWritable())
            return file;
    }
    return QString::fromLatin1(kSystemPressureFile);
}

bool MemoryPressureMonitor::start(const QString& pressureFile) {
    stop();
    const QString path = pressureFile.isEmpty() ? defaultPressureFile() : pressureFile;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_problem = path + QStringLiteral(": ") + errnoText(errno);
    } else if (::write(fd, kTrigger, std::strlen(kTrigger) + 1) < 0) {
        m_problem = path + QStringLiteral(" takes no trigger: ") + errnoText(errno);
        ::close(fd);
    } else {
        m_problem.clear();
        watchDescriptor(fd);
        return true;
    }
    diag("app") << "memory pressure is not watched (" + m_problem + ")";
    return false;
}

void MemoryPressureMonitor::watchDescriptor(int fd) {
    stop();
    m_fd = fd;
    // The kernel reports a trigger as POLLPRI, which Qt calls an exception.
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &MemoryPressureMonitor::pressure);
}

void MemoryPressureMonitor::stop() {
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

}  // namespace tavix
