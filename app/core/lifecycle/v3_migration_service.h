#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include <qcoro/qcorotask.h>

namespace tavix {

class Clock;
class PreferenceStore;

// Removes the cache folders that older versions of the app left behind
// ("tmdb_cache" in the data folder, "poster_cache" in the app's cache folder)
// once, and records when it did. Only those two names inside the app's own
// folders are touched (never inside a shared folder such as the home, the
// documents or the temporary folder); a link in their place is removed as a
// link.
class V3MigrationService {
public:
    static constexpr auto kDoneKey = "v3.migrated_at.v10";

    V3MigrationService(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<Clock> clock,
                       QString dataDir, QString cacheDir);

    // False when it ran before; true after removing what it found. Folders
    // that cannot be removed are logged and skipped; only a failure to store
    // the mark fails the run.
    QCoro::Task<bool> runIfNeeded();

private:
    QStringList candidates() const;

    std::shared_ptr<PreferenceStore> m_preferences;
    std::shared_ptr<Clock> m_clock;
    QString m_dataDir;
    QString m_cacheDir;
};

}  // namespace tavix
