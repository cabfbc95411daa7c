/*
 * Decides when a guide refresh may start and launches one detached call per active source. Each
 * call is awaited inside its own catching coroutine, so one source's failure there leaves the
 * others running.
 */
#include "core/guide/guide_refresh.h"

#include <QDebug>
#include <exception>

#include "base/async/spawn.h"
#include "base/logging/redaction.h"

namespace tavix {

namespace {

QString guideRefreshErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Takes its arguments by value because it can outlive the function that spawns it; references to
// the caller's strings could dangle once it suspends.
QCoro::Task<void> refreshGuideOfSource(QCoro::Task<void> call, QString sourceId, QString tag) {
    try {
        co_await std::move(call);
    } catch (...) {
        qDebug().noquote() << redactSecrets(tag + QStringLiteral(" EPG refresh failed for ") + sourceId +
                                            QStringLiteral(": ") +
                                            guideRefreshErrorText(std::current_exception()));
    }
}

}  // namespace

bool GuideRefreshThrottle::begin(bool force) {
    const qint64 now = m_clock->nowMs();
    // After a start at 0 ms, a call at 44999 is refused and one at 45000 runs. A refusal leaves
    // the stamp alone, while a forced start moves it too.
    if (!force && m_lastStartMs && now - *m_lastStartMs < kMinimumGapMs)
        return false;
    m_lastStartMs = now;
    return true;
}

void kickGuideNetworkRefresh(const std::optional<QString>& profileId,
                             const std::optional<QList<Source>>& sources,
                             const std::function<QCoro::Task<void>(QString, QString)>& refresh,
                             const QString& tag) {
    if (!profileId || !sources)
        return;
    try {
        for (const Source& source : *sources) {
            if (!source.isActive())
                continue;
            spawn(refreshGuideOfSource(refresh(source.id(), *profileId), source.id(), tag),
                  tag + QStringLiteral(" EPG refresh"));
        }
    } catch (...) {
        // Reached when `refresh` throws before it returns a task, which also ends the loop.
        qDebug().noquote() << redactSecrets(tag + QStringLiteral(" EPG refresh kick skipped: ") +
                                            guideRefreshErrorText(std::current_exception()));
    }
}

}  // namespace tavix
