/*
 * Decides which view the home page shows from the state of the source list, the cached list and
 * the retry bookkeeping. Source changes, countdown ticks, due retries and the user's retry all end
 * in refresh(), which works the view out again instead of patching it. A settled failure starts a
 * one-shot retry timer and a one-second ticker that share one due time. Once the page has decided
 * to leave, later refreshes do nothing.
 */
#include "core/home/home_gate_view_model.h"

#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <stdexcept>

#include "base/async/spawn.h"
#include "core/api/api_error.h"
#include "core/api/request_error.h"
#include "core/widgets/error_state_look.h"

namespace tavix {

namespace {

// A request error becomes the ApiError it stands for, so the view shows its
// kind; anything that is neither shows the generic view.
ErrorStateLook homeGateErrorLook(std::exception_ptr error, const QDateTime& now) {
    // Rethrowing is the way to learn the type behind an exception_ptr. A null pointer must not be
    // rethrown, so it skips the step and ends in the Unknown look, as does an exception of another
    // type.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        return ErrorStateLook::fromApiError(apiError);
    } catch (const RequestError& failure) {
        return ErrorStateLook::fromApiError(ApiError::fromRequestError(failure, now));
    } catch (...) {
    }
    return ErrorStateLook::fromApiError(ApiError(ApiErrorKind::Unknown));
}

}  // namespace

HomeGateViewModel::HomeGateViewModel(HomeGateDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {}

HomeGateViewModel::~HomeGateViewModel() = default;

void HomeGateViewModel::start() {
    spawn(preloadStoredSources(), QStringLiteral("home stored sources"));
    refresh();
}

QCoro::Task<void> HomeGateViewModel::preloadStoredSources() {
    if (!m_deps.storedSources)
        co_return;
    // The page may be destroyed while the read is suspended, so no member is touched after the
    // co_await until this pointer has been checked.
    QPointer<HomeGateViewModel> self(this);
    auto reading = m_deps.storedSources();
    const std::optional<QList<Source>> stored = co_await reading;
    if (!self || !stored || stored->isEmpty())
        co_return;
    // A list that a successful load brought in the meantime is newer.
    if (!m_cached)
        m_cached = *stored;
    refresh();
}

// The shift doubles from 2: count 0 gives 2, count 3 gives 16, and count 4 gives 32, which is
// capped to 30. The early return keeps large counts from shifting out of range.
int HomeGateViewModel::retryDelaySeconds(int count) {
    if (count >= 5)
        return kMaxDelaySeconds;
    return std::min(2 << count, kMaxDelaySeconds);
}

void HomeGateViewModel::refresh() {
    if (m_leaving)
        return;
    const AsyncValue<QList<Source>> state = m_deps.sources();

    // Only a settled, non-empty list ends the retry cycle. An empty one is a valid answer too, but
    // it leads to onboarding and is not worth caching.
    if (state.status() == AsyncStatus::Data && !state.value().isEmpty()) {
        m_cached = state.value();
        m_retryCount = 0;
        m_retryTimer.cancel();
    }

    // A reload (a retry, the sync polling) keeps the previous outcome in view.
    const bool reloading = state.isReloading();
    // While reloading, the state may still carry an old value or error, so the last settled
    // outcome decides. If none has settled yet, having a value counts as success.
    bool failed = state.hasError();
    if (reloading)
        failed = m_lastSettledFailed.value_or(!state.hasValue());
    else if (state.status() != AsyncStatus::Loading)
        m_lastSettledFailed = failed;
    const bool hasList = state.status() == AsyncStatus::Data || (reloading && state.hasValue());

    if (hasList && !failed) {
        showFromSources(state.value(), reloading);
        return;
    }
    if (failed) {
        const std::exception_ptr error = state.hasError() ? state.error() : nullptr;
        if (error && m_deps.isNoProfileError && m_deps.isNoProfileError(error)) {
            set(QStringLiteral("profileRedirect"));
            leaveOnce(QStringLiteral("/profiles?manual=1"), true);
            return;
        }
        // Only a settled failure counts against the retries: the last retry's
        // own load must end before the gate gives up.
        if (!reloading)
            scheduleRetry();
        // The retry scheduled above keeps running behind the shell, so a cached list hides the
        // failure without ending the attempts.
        if (m_cached && !m_cached->isEmpty()) {
            showFromSources(*m_cached, false);
            return;
        }
        // Zero means that less than a second is left or that no retry is planned; both show the
        // error without a countdown.
        const int seconds = secondsUntilRetry();
        showError(homeGateErrorLook(error, m_deps.clock->now()).toVariantMap(),
                  seconds >= 1 ? std::optional<int>(seconds) : std::nullopt);
        return;
    }
    // A first load.
    if (m_retryCount > 0 && m_nextRetry) {
        showError(ErrorStateLook::fromApiError(ApiError(ApiErrorKind::Server)).toVariantMap(),
                  secondsUntilRetry());
        return;
    }
    if (m_cached && !m_cached->isEmpty()) {
        showFromSources(*m_cached, false);
        return;
    }
    set(QStringLiteral("loading"));
}

// An empty list leaves for onboarding only when it is settled. During a reload the skeleton just
// waits, as the new list may have items.
void HomeGateViewModel::showFromSources(const QList<Source>& list, bool refreshing) {
    if (!list.isEmpty()) {
        set(QStringLiteral("shell"));
        return;
    }
    set(QStringLiteral("skeleton"));
    if (!refreshing)
        leaveOnce(QStringLiteral("/onboarding"), false);
}

void HomeGateViewModel::showError(const QVariantMap& error, std::optional<int> countdown) {
    set(QStringLiteral("error"), error, countdown.value_or(-1));
}

// Refresh runs every second during a countdown, so unchanged values must not emit. The default
// arguments also clear an old error and countdown when another view takes over.
void HomeGateViewModel::set(const QString& view, const QVariantMap& error, int countdown) {
    if (view == m_view && error == m_error && countdown == m_countdown)
        return;
    m_view = view;
    m_error = error;
    m_countdown = countdown;
    Q_EMIT changed();
}

// Whole seconds, rounded down: 1999 ms gives 1. A due time already past gives 0.
int HomeGateViewModel::secondsUntilRetry() const {
    if (!m_nextRetry)
        return 0;
    const qint64 ms = m_deps.clock->now().msecsTo(*m_nextRetry);
    return static_cast<int>(std::clamp<qint64>(ms / 1000, 0, 999));
}

void HomeGateViewModel::leaveOnce(const QString& address, bool clearProfile) {
    if (m_leaving)
        return;
    // Never reset, so the first destination wins and a second redirect cannot be queued behind it.
    m_leaving = true;
    // After the current frame, and only while the page is still there: the
    // queued call is dropped with this object.
    QMetaObject::invokeMethod(
        this,
        [this, address, clearProfile] {
            if (clearProfile && m_deps.clearSelectedProfile)
                m_deps.clearSelectedProfile();
            if (m_deps.go)
                m_deps.go(address);
        },
        Qt::QueuedConnection);
}

void HomeGateViewModel::scheduleRetry() {
    // Each countdown tick comes back here through refresh(). Without this check every tick would
    // move the retry further away.
    if (m_retryTimer.isActive())
        return;
    m_countdownTicker.cancel();
    // The count rises when a retry comes due, so giving up takes the first failure plus five
    // failed retries. Later refreshes land here again, hence the flag that limits the report to
    // one per cycle.
    if (m_retryCount >= kMaxRetries) {
        if (!m_reported) {
            m_reported = true;
            if (m_deps.breadcrumb)
                m_deps.breadcrumb(QStringLiteral("ux"), QStringLiteral("home_stuck_max_retries"));
            if (m_deps.captureException)
                m_deps.captureException(
                    std::make_exception_ptr(std::logic_error("home: exhausted max retries")),
                    QStringLiteral("sources_provider unreachable after 5 retries"));
        }
        m_nextRetry.reset();
        return;
    }
    const int delay = retryDelaySeconds(m_retryCount);
    m_nextRetry = m_deps.clock->now().addSecs(delay);
    m_retryTimer = m_deps.clock->singleShot(std::chrono::seconds(delay), [this] { retryDue(); });
    m_countdownTicker = m_deps.clock->every(std::chrono::seconds(1), [this] { countdownTick(); });
}

// Stops itself once the due time has passed, which also ends a ticker whose retry timer was
// cancelled by a successful load.
void HomeGateViewModel::countdownTick() {
    if (m_nextRetry && m_deps.clock->now() <= *m_nextRetry) {
        refresh();
        return;
    }
    m_countdownTicker.cancel();
}

void HomeGateViewModel::retryDue() {
    // Counted before the reload, so that refresh() sees a retry in progress and the next failure
    // takes the next longer delay.
    ++m_retryCount;
    m_countdownTicker.cancel();
    m_deps.reloadSources();
    refresh();
}

void HomeGateViewModel::retry() {
    m_retryCount = 0;
    m_reported = false;
    m_retryTimer.cancel();
    m_countdownTicker.cancel();
    // With the count at zero and no due time, a plain first load shows "loading" again rather than
    // the server error.
    m_nextRetry.reset();
    m_deps.reloadSources();
    refresh();
}

void HomeGateViewModel::logout() {
    if (m_deps.logout)
        m_deps.logout();
}

}  // namespace tavix
