#pragma once

#include <QObject>
#include <chrono>

#include "base/time/clock.h"
#include "core/onboarding/onboarding_services.h"

namespace tavix {

class ProfileWizardViewModel;

// The page "/onboarding": first makes sure, within 5 s, that the account
// really has no source (it goes home when it has one after all), then shows
// the profile wizard in onboarding mode, which leads from there.
class OnboardingViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QObject* wizard READ wizardObject CONSTANT)
public:
    static constexpr std::chrono::milliseconds kRecheckTimeout{5000};

    explicit OnboardingViewModel(OnboardingServices services, QObject* parent = nullptr);
    ~OnboardingViewModel() override;

    bool ready() const { return m_ready; }
    ProfileWizardViewModel* wizard() const { return m_wizard; }
    QObject* wizardObject() const;

    // After the first frame; runs once.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void readyChanged();
    // Replace the current location with `path` (the wizard's navigation
    // comes through here too).
    void navigate(const QString& path);

private:
    void decide(bool hasSources);

    OnboardingServices m_services;
    ProfileWizardViewModel* m_wizard;
    bool m_started = false;
    bool m_decided = false;
    bool m_ready = false;
    TimerHandle m_timeout;
};

}  // namespace tavix
