#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/onboarding/onboarding_services.h"
#include "core/onboarding/profile_creation.h"

namespace tavix {

class ApiError;

// The page "/onboarding/profile": the first profile of an account that
// already has a source, optionally linked to that source. Checks the PIN
// locally, probes the backend, then creates the profile with an idempotency
// key that every retry sends again until a success or a client-kind refusal.
class OnboardingProfileViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY pinChanged)
    Q_PROPERTY(bool pinEnabled READ pinEnabled WRITE setPinEnabled NOTIFY pinChanged)
    Q_PROPERTY(bool kids READ kids WRITE setKids NOTIFY kidsChanged)
    Q_PROPERTY(int kidsAge READ kidsAge NOTIFY kidsChanged)
    Q_PROPERTY(QString kidsAgeText READ kidsAgeText NOTIFY kidsChanged)
    Q_PROPERTY(bool canDecrementAge READ canDecrementAge NOTIFY kidsChanged)
    Q_PROPERTY(bool canIncrementAge READ canIncrementAge NOTIFY kidsChanged)
    Q_PROPERTY(QString avatarValue READ avatarValue WRITE setAvatarValue NOTIFY avatarValueChanged)
    Q_PROPERTY(QString avatarBaseUrl READ avatarBaseUrl CONSTANT)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
public:
    static constexpr int kInitialKidsAge = 7;
    static constexpr int kMinKidsAge = 3;
    static constexpr int kMaxKidsAge = 17;

    // `sourceId`: the "source" query parameter, when given.
    OnboardingProfileViewModel(OnboardingServices services, std::optional<QString> sourceId,
                               QObject* parent = nullptr);
    ~OnboardingProfileViewModel() override;

    QString name() const { return m_name; }
    void setName(const QString& name);
    QString pin() const { return m_pin; }
    void setPin(const QString& pin);
    bool pinEnabled() const { return m_pinEnabled; }
    // Turning it off empties the PIN.
    void setPinEnabled(bool enabled);
    bool kids() const { return m_kids; }
    void setKids(bool kids);
    int kidsAge() const { return m_kidsAge; }
    QString kidsAgeText() const;
    bool canDecrementAge() const { return m_kidsAge >= kMinKidsAge + 1; }
    bool canIncrementAge() const { return m_kidsAge <= kMaxKidsAge - 1; }
    Q_INVOKABLE void decrementAge();
    Q_INVOKABLE void incrementAge();
    QString avatarValue() const { return m_avatarValue; }
    QString avatarBaseUrl() const { return m_services.avatarBaseUrl; }
    void setAvatarValue(const QString& value);
    bool submitting() const { return m_submitting; }
    const std::optional<QString>& sourceId() const { return m_sourceId; }
    const std::optional<QString>& idempotencyKey() const { return m_idempotencyKey; }

    // The button, either field's done key, and the "Retry" action. The done
    // keys submit even while a request runs (only the button is disabled).
    Q_INVOKABLE void submit();
    QCoro::Task<void> handleSubmit();

Q_SIGNALS:
    void nameChanged();
    void pinChanged();
    void kidsChanged();
    void avatarValueChanged();
    void submittingChanged();
    // Replace the current location with `path`.
    void navigate(const QString& path);
    // A short message; see notice_duration for `durationMs`. A non-empty
    // `actionLabel` is "Retry", whose action runs submit() again.
    void notice(const QString& text, int durationMs, const QString& actionLabel);

private:
    void setSubmitting(bool submitting);
    void refused(const ApiError& error);

    OnboardingServices m_services;
    std::optional<QString> m_sourceId;
    QString m_name;
    QString m_pin;
    bool m_pinEnabled = false;
    bool m_kids = false;
    int m_kidsAge = kInitialKidsAge;
    QString m_avatarValue = QString::fromLatin1(kDefaultAvatarValue);
    bool m_submitting = false;
    std::optional<QString> m_idempotencyKey;
};

}  // namespace tavix
