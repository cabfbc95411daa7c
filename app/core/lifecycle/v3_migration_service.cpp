#include "core/lifecycle/v3_migration_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

#include "base/logging/console_log.h"
#include "base/storage/preference_store.h"
#include "base/time/clock.h"

namespace tavix {

namespace {

// Folders other programs and the user share: a leftover name inside one of
// them may well be someone else's, so the migration never deletes there.
QString sharedFolderReason(const QString& base) {
    const QString canonical = QFileInfo(base).canonicalFilePath();
    if (canonical.isEmpty())
        return QStringLiteral("no such folder");
    const QStringList shared = {
        QDir::rootPath(),
        QDir::homePath(),
        QDir::tempPath(),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
    };
    for (const QString& folder : shared) {
        if (!folder.isEmpty() && QFileInfo(folder).canonicalFilePath() == canonical)
            return QStringLiteral("shared folder refused");
    }
    return {};
}

void removeLeftover(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    // A link is removed itself, never followed into what it points at; the
    // recursive removal does not follow links inside either.
    const bool removed =
        info.isSymLink() || !info.isDir() ? QFile::remove(path) : QDir(path).removeRecursively();
    if (removed)
        diag("v3-migration") << "wiped" << path;
    else
        diag("v3-migration") << "failed to wipe" << path + QLatin1Char(':') << "could not delete";
}

}  // namespace

V3MigrationService::V3MigrationService(std::shared_ptr<PreferenceStore> preferences,
                                       std::shared_ptr<Clock> clock, QString dataDir, QString cacheDir)
    : m_preferences(std::move(preferences)),
      m_clock(std::move(clock)),
      m_dataDir(std::move(dataDir)),
      m_cacheDir(std::move(cacheDir)) {}

QStringList V3MigrationService::candidates() const {
    struct Base {
        const QString& folder;
        const char* unavailable;
        const char* leftover;
    };
    const Base bases[] = {
        {m_dataDir, "documents dir unavailable:", "tmdb_cache"},
        {m_cacheDir, "temp dir unavailable:", "poster_cache"},
    };
    QStringList paths;
    for (const Base& base : bases) {
        const QString reason =
            base.folder.isEmpty() ? QStringLiteral("not set") : sharedFolderReason(base.folder);
        if (!reason.isEmpty()) {
            diag("v3-migration") << base.unavailable << reason;
            continue;
        }
        paths << QDir(base.folder).filePath(QLatin1String(base.leftover));
    }
    return paths;
}

QCoro::Task<bool> V3MigrationService::runIfNeeded() {
    if (m_preferences->getString(QLatin1String(kDoneKey)))
        co_return false;
    for (const QString& path : candidates())
        removeLeftover(path);
    const QString now = m_clock->now().toUTC().toString(Qt::ISODateWithMs);
    auto storing = m_preferences->setString(QLatin1String(kDoneKey), now);
    const bool stored = co_await storing;
    // Without the mark on disk the run does not count: the bootstrap step
    // shows the failure, and the value the store still holds in memory is
    // dropped so that the next run tries again.
    if (!stored) {
        auto forgetting = m_preferences->remove(QLatin1String(kDoneKey));
        co_await forgetting;
        throw std::runtime_error("could not store the catalogue migration mark");
    }
    co_return true;
}

}  // namespace tavix
