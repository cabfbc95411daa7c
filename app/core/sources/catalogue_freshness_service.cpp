/*
 * Compares a source list with a baseline of active ids and summed catalogue versions, and
 * refreshes the views when an id is new or the sum has grown. The first check for a profile only
 * records the baseline. Both triggers share one refresh routine, which clears the response cache
 * before it invalidates the holders, so that they do not recompute from old responses.
 */
#include "core/sources/catalogue_freshness_service.h"

#include <QStringList>
#include <algorithm>

#include "base/logging/console_log.h"

namespace tavix {

CatalogueFreshnessService& CatalogueFreshnessService::instance() {
    static CatalogueFreshnessService service;
    return service;
}

// Starts as none rather than zero, so a list without versions differs from a sum of 0. Active
// versions 3 and 4 beside an inactive 9 give 7.
std::optional<qint64> CatalogueFreshnessService::catalogueVersionSum(const QList<Source>& sources) {
    std::optional<qint64> sum;
    for (const Source& source : sources) {
        if (source.isActive() && source.catalogVersion())
            sum = sum.value_or(0) + *source.catalogVersion();
    }
    return sum;
}

void CatalogueFreshnessService::resetBaseline() {
    m_baselineProfileId.reset();
    m_baselineSum.reset();
}

QCoro::Task<void> CatalogueFreshnessService::checkForExternalSync(ViewHooks hooks, QString profileId,
                                                                  QList<Source> sources) {
    QSet<QString> activeIds;
    for (const Source& source : sources) {
        if (source.isActive())
            activeIds.insert(source.id());
    }

    // An empty baseline id, as after resetBaseline(), differs from every profile id, so a reset
    // also lands here.
    if (m_baselineProfileId != profileId) {
        m_baselineProfileId = profileId;
        m_baselineSum = catalogueVersionSum(sources);
        m_knownActiveIds = activeIds;
        co_return;
    }

    QStringList newIds;
    for (const Source& source : sources) {
        if (source.isActive() && !m_knownActiveIds.contains(source.id()) && !newIds.contains(source.id()))
            newIds.append(source.id());
    }
    if (!newIds.isEmpty()) {
        diag("catalogue_freshness").noquote()
            << QStringLiteral("new source(s) detected: %1 → kicking reevaluate + refreshing catalogue")
                   .arg(newIds.join(QStringLiteral(", ")));
        try {
            if (hooks.reevaluateBootSync)
                hooks.reevaluateBootSync();
        } catch (...) {
            // The re-evaluation is a courtesy; the refresh below still runs.
        }
        auto refreshing = refreshCatalogue(hooks);
        co_await refreshing;
    }
    // Replaced only now: a check that starts during the refresh above sees the
    // same new ids again.
    m_knownActiveIds = activeIds;

    const std::optional<qint64> sum = catalogueVersionSum(sources);
    if (!sum)
        co_return;
    if (!m_baselineSum) {
        m_baselineSum = sum;
        co_return;
    }
    if (*sum > *m_baselineSum) {
        const qint64 previous = *m_baselineSum;
        // Moved before the await, so a check that runs during the refresh compares with the new
        // sum.
        m_baselineSum = sum;
        diag("catalogue_freshness").noquote()
            << QStringLiteral("external sync detected (was v%1 → now v%2) → refreshing catalogue")
                   .arg(previous)
                   .arg(*sum);
        auto refreshing = refreshCatalogue(hooks);
        co_await refreshing;
    }
}

QCoro::Task<void> CatalogueFreshnessService::refreshCatalogue(ViewHooks hooks) {
    // An overlapping call returns at once; it does not wait for the running refresh.
    if (m_refreshing)
        co_return;
    m_refreshing = true;
    try {
        if (hooks.clearResponseCache) {
            auto clearing = hooks.clearResponseCache();
            co_await clearing;
        }
        for (const auto& invalidate : hooks.invalidations) {
            // Asked before each holder, as the view may leave while the cache is cleared. Without
            // the hook, all holders run.
            if (hooks.isViewAlive && !hooks.isViewAlive())
                break;
            try {
                invalidate();
            } catch (...) {
                // One holder that cannot recompute must not keep the others stale.
            }
        }
    } catch (...) {
        // If the flag stayed set after a throw, every later refresh would return at once.
        m_refreshing = false;
        throw;
    }
    m_refreshing = false;
}

}  // namespace tavix
