/*
 * Creates folders and narrows folders and files to their owner. An existing path's mode is
 * compared first, so one that is already right is not changed again. A failed permission change is
 * logged; it does not fail a folder call, whose result tells only whether the folder exists, but
 * restrictFile reports it.
 */
#include "base/storage/private_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "base/logging/console_log.h"

namespace tavix::private_files {

namespace {

constexpr QFile::Permissions kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

// QFile's owner flags come with the matching "user" flags on Unix; only the
// owner bits are compared.
bool hasMode(const QString& path, QFile::Permissions wanted) {
    // The mask drops the "user" flags but keeps group and other bits: 0600 equals kOwnerOnlyFile,
    // while 0640 differs by its group-read bit.
    constexpr QFile::Permissions kAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return (QFile::permissions(path) & kAll) == wanted;
}

}  // namespace

bool ensureFolder(const QString& folder, Existing existing) {
    const QFileInfo info(folder);
    if (info.isDir()) {
        if (existing == Existing::Keep || hasMode(folder, kOwnerOnlyFolder))
            return true;
        if (!QFile::setPermissions(folder, kOwnerOnlyFolder))
            diagWarning("files") << "could not make" << folder << "private to its owner";
        return true;
    }
    // The mkdir below makes one level only, so the parents must exist before it.
    const QString parent = info.absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    // The umask can only take bits away from 0700; the mode is set again
    // below so that it is exactly that.
    const bool created = QDir().mkdir(folder, kOwnerOnlyFolder);
    // The disk is asked instead of `created`, because mkdir also returns false when something else
    // made the folder since the check above, and that still counts as success.
    if (!QFileInfo(folder).isDir())
        return false;
    if ((created || existing == Existing::Tighten) && !QFile::setPermissions(folder, kOwnerOnlyFolder))
        diagWarning("files") << "could not make" << folder << "private to its owner";
    return true;
}

bool ensureSubFolder(const QString& folder) {
    return ensureFolder(QFileInfo(folder).absolutePath(), Existing::Keep) && ensureFolder(folder);
}

bool restrictFile(const QString& path) {
    if (!QFileInfo::exists(path) || hasMode(path, kOwnerOnlyFile))
        return true;
    if (QFile::setPermissions(path, kOwnerOnlyFile))
        return true;
    diagWarning("files") << "could not make" << path << "private to its owner";
    return false;
}

void restrictFilesIn(const QString& folder) {
    // Hidden and System bring in dot files and special entries, which the default listing would
    // leave out. One failure does not stop the rest.
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System); it.hasNext();)
        restrictFile(it.next());
}

}  // namespace tavix::private_files
