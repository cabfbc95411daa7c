#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/source.h"

namespace tavix {

// Notices, in the source list the app already holds, that a catalogue changed
// without this device syncing it (another device or the backend synced, or a
// source was added elsewhere) and then refreshes the catalogue views.
class CatalogueFreshnessService {
public:
    // What one check may act on, supplied by the calling view.
    struct ViewHooks {
        // False once the calling view has left the screen.
        std::function<bool()> isViewAlive;
        // Empties the HTTP response cache; does not fail.
        std::function<QCoro::Task<void>()> clearResponseCache;
        // The holders to recompute, in order; a failing one is skipped.
        QList<std::function<void()>> invalidations;
        // Starts a boot-sync re-evaluation without waiting for it.
        std::function<void()> reevaluateBootSync;
    };

    // The process-wide instance, created on first use.
    static CatalogueFreshnessService& instance();

    // Returns once any refresh it started has finished.
    QCoro::Task<void> checkForExternalSync(ViewHooks hooks, QString profileId, QList<Source> sources);
    // Forgets the baseline profile and sum (not the known ids): the next check
    // re-baselines without refreshing.
    void resetBaseline();

    // The sum of `catalog_version` over the active sources that have one; none
    // when there is no such source.
    static std::optional<qint64> catalogueVersionSum(const QList<Source>& sources);

    const std::optional<QString>& baselineProfileId() const { return m_baselineProfileId; }
    const std::optional<qint64>& baselineVersionSum() const { return m_baselineSum; }
    const QSet<QString>& knownActiveIds() const { return m_knownActiveIds; }
    bool isRefreshing() const { return m_refreshing; }

private:
    QCoro::Task<void> refreshCatalogue(ViewHooks hooks);

    std::optional<QString> m_baselineProfileId;
    std::optional<qint64> m_baselineSum;
    QSet<QString> m_knownActiveIds;
    bool m_refreshing = false;
};

}  // namespace tavix
