#include "core/lifecycle/v3_migration_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/logging/console_log.h"
#include "core/storage/preference_store.h"
#include "core/time/clock.h"

namespace tavix {

namespace {

void removeLeftover(const QString& parent, const char* name) {
    if (parent.isEmpty())
        return;
    const QString path = QDir(parent).filePath(QLatin1String(name));
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    // A link is removed itself, never followed into what it points at.
    const bool removed =
        info.isSymLink() || !info.isDir() ? QFile::remove(path) : QDir(path).removeRecursively();
    if (!removed)
        diag("bootstrap") << "could not remove" << name;
}

}  // namespace

V3MigrationService::V3MigrationService(std::shared_ptr<PreferenceStore> preferences,
                                       std::shared_ptr<Clock> clock, QString dataDir, QString cacheDir)
    : m_preferences(std::move(preferences)),
      m_clock(std::move(clock)),
      m_dataDir(std::move(dataDir)),
      m_cacheDir(std::move(cacheDir)) {}

QCoro::Task<bool> V3MigrationService::runIfNeeded() {
    if (m_preferences->getString(QLatin1String(kDoneKey)))
        co_return false;
    removeLeftover(m_dataDir, "tmdb_cache");
    removeLeftover(m_cacheDir, "poster_cache");
    const QString now = m_clock->now().toUTC().toString(Qt::ISODateWithMs);
    auto storing = m_preferences->setString(QLatin1String(kDoneKey), now);
    co_await storing;
    co_return true;
}

}  // namespace tavix
