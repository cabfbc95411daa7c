#pragma once

#include <sys/stat.h>
#include <QFile>
#include <QString>

namespace tavix::test {

// The permission bits of `path` as the system has them (~0u when absent).
inline unsigned modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return ~0u;
    return info.st_mode & 07777;
}

// The process's umask for the life of this object; files made meanwhile
// follow it.
class Umask {
public:
    explicit Umask(mode_t mask) : m_previous(::umask(mask)) {}
    ~Umask() { ::umask(m_previous); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_previous;
};

}  // namespace tavix::test
