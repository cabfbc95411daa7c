#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "models/source.h"

namespace tavix {

// The 45 s throttle of a live surface (the TV guide, the live catalogue
// view) on refreshing its data.
class GuideRefreshThrottle {
public:
    static constexpr qint64 kMinimumGapMs = 45000;

    explicit GuideRefreshThrottle(std::shared_ptr<Clock> clock) : m_clock(std::move(clock)) {}

    // True when a refresh is to run now (and it is then counted as started):
    // always when forced, else only 45 s or more after the last start.
    bool begin(bool force);

private:
    std::shared_ptr<Clock> m_clock;
    std::optional<qint64> m_lastStartMs;
};

// Asks each active source's guide to refresh itself, without waiting: one
// unforced call per source (the refresh service keeps its own period and
// runs one refresh per source at a time). Nothing happens without a profile
// or a source list. Failures only reach the debug console, redacted and
// starting with `tag` (whose surface asked): a guide address may carry
// provider credentials.
void kickGuideNetworkRefresh(
    const std::optional<QString>& profileId, const std::optional<QList<Source>>& sources,
    const std::function<QCoro::Task<void>(QString sourceId, QString profileId)>& refresh,
    const QString& tag = QStringLiteral("tv-guide"));

}  // namespace tavix
