/*
 * Settles once whether the wizard shows or the app goes home. start() sets a timer racing the
 * source check, and whichever reaches decide() first wins through the m_decided latch. A true
 * answer stores the hint and then navigates to "/home"; a false one, a failed check or the timeout
 * makes the page ready. The coroutines hold the model through QPointer, so an answer that arrives
 * after its destruction is dropped.
 */
#include "core/onboarding/onboarding_view_model.h"

#include <QPointer>

#include "base/async/spawn.h"
#include "core/onboarding/profile_wizard_view_model.h"

namespace tavix {

namespace {

QCoro::Task<void> askHasSources(QPointer<OnboardingViewModel> model, std::function<QCoro::Task<bool>()> ask,
                                std::function<void(bool)> decide) {
    bool hasSources = false;
    try {
        auto asking = ask();
        hasSources = co_await asking;
    } catch (...) {
        // A failed check counts as no source: the wizard shows.
    }
    if (model)
        decide(hasSources);
}

QCoro::Task<void> goHomeWithHint(QPointer<OnboardingViewModel> model,
                                 std::function<QCoro::Task<void>(bool)> setHint,
                                 std::function<void()> goHome) {
    if (setHint) {
        try {
            auto storing = setHint(true);
            co_await storing;
        } catch (...) {
            // The router reads the answer itself as well; home opens anyway.
        }
    }
    if (model)
        goHome();
}

}  // namespace

// The wizard is built from m_services, not from the parameter, which has been moved from by then.
// It runs in onboarding mode and is owned as a child.
OnboardingViewModel::OnboardingViewModel(OnboardingServices services, QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_wizard(new ProfileWizardViewModel(m_services, true, this)) {
    connect(m_wizard, &ProfileWizardViewModel::navigate, this, &OnboardingViewModel::navigate);
}

OnboardingViewModel::~OnboardingViewModel() = default;

QObject* OnboardingViewModel::wizardObject() const {
    return m_wizard;
}

void OnboardingViewModel::start() {
    if (m_started)
        return;
    m_started = true;
    if (!m_services.recheckHasSources) {
        decide(false);
        return;
    }
    // Set before the check starts, so decide() has a timer to cancel even when the answer comes at
    // once. With 5000 ms, an answer after 6 s finds the page already decided and is ignored, even
    // if it is true.
    m_timeout = m_services.clock->singleShot(kRecheckTimeout, [this] { decide(false); });
    QPointer<OnboardingViewModel> self(this);
    spawn(askHasSources(self, m_services.recheckHasSources,
                        [self](bool hasSources) {
                            if (self)
                                self->decide(hasSources);
                        }),
          QStringLiteral("onboarding source check"));
}

void OnboardingViewModel::decide(bool hasSources) {
    if (m_decided)
        return;
    m_decided = true;
    m_timeout.cancel();
    // Going home leaves m_ready false, so the wizard is not announced while the hint is being
    // stored.
    if (hasSources) {
        QPointer<OnboardingViewModel> self(this);
        spawn(goHomeWithHint(self, m_services.setHasSourcesHint,
                             [self] {
                                 if (self)
                                     Q_EMIT self->navigate(QStringLiteral("/home"));
                             }),
              QStringLiteral("onboarding source check"));
        return;
    }
    m_ready = true;
    Q_EMIT readyChanged();
}

}  // namespace tavix
