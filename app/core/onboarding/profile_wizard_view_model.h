#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/onboarding/onboarding_services.h"
#include "core/onboarding/profile_creation.h"

namespace tavix {

class SourceFormModel;

// The three-step profile creation wizard: identity, restrictions, source.
// In onboarding mode it is the first-run page's body: the source step always
// creates a new source, and a success makes the new profile the selected and
// default one and opens "/home". In dialog mode it offers the account's
// existing sources too and ends with `finished(true)`.
//
// The idempotency key of the creation request lives here: made at the first
// attempt, sent again by every later one, forgotten after a success, a
// client-kind refusal or when the wizard goes away.
class ProfileWizardViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool onboarding READ onboarding CONSTANT)
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString title READ title NOTIFY stepChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY nameChanged)
    Q_PROPERTY(QString avatarValue READ avatarValue WRITE setAvatarValue NOTIFY avatarValueChanged)
    Q_PROPERTY(QString avatarBaseUrl READ avatarBaseUrl CONSTANT)
    Q_PROPERTY(bool pinEnabled READ pinEnabled WRITE setPinEnabled NOTIFY pinChanged)
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY pinChanged)
    Q_PROPERTY(QString pinConfirmation READ pinConfirmation WRITE setPinConfirmation NOTIFY pinChanged)
    Q_PROPERTY(bool kids READ kids WRITE setKids NOTIFY kidsChanged)
    Q_PROPERTY(int kidsAge READ kidsAge NOTIFY kidsChanged)
    Q_PROPERTY(QString kidsAgeText READ kidsAgeText NOTIFY kidsChanged)
    Q_PROPERTY(bool canDecrementAge READ canDecrementAge NOTIFY kidsChanged)
    Q_PROPERTY(bool canIncrementAge READ canIncrementAge NOTIFY kidsChanged)
    Q_PROPERTY(
        bool useExistingSource READ useExistingSource WRITE setUseExistingSource NOTIFY sourceChoiceChanged)
    Q_PROPERTY(
        QString chosenSourceId READ chosenSourceIdForView WRITE setChosenSourceId NOTIFY sourceChoiceChanged)
    Q_PROPERTY(QObject* sourceForm READ sourceFormObject CONSTANT)
    // Dialog mode: the account's sources, each {id, name}.
    Q_PROPERTY(QVariantList knownSources READ knownSources NOTIFY sourceChoiceChanged)
    Q_PROPERTY(bool sourceValid READ sourceValid NOTIFY sourceChoiceChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY canCreateChanged)
public:
    static constexpr int kMinKidsAge = 3;
    static constexpr int kMaxKidsAge = 17;
    static constexpr int kInitialKidsAge = 8;

    ProfileWizardViewModel(OnboardingServices services, bool onboarding, QObject* parent = nullptr);
    ~ProfileWizardViewModel() override;

    bool onboarding() const { return m_onboarding; }
    int step() const { return m_step; }
    QString title() const;
    QString name() const { return m_name; }
    void setName(const QString& name);
    bool canContinue() const { return !m_name.trimmed().isEmpty(); }
    QString avatarValue() const { return m_avatarValue; }
    QString avatarBaseUrl() const { return m_services.avatarBaseUrl; }
    void setAvatarValue(const QString& value);
    bool pinEnabled() const { return m_pinEnabled; }
    // Turning it off empties both entries.
    void setPinEnabled(bool enabled);
    QString pin() const { return m_pin; }
    void setPin(const QString& pin);
    QString pinConfirmation() const { return m_pinConfirmation; }
    void setPinConfirmation(const QString& pin);
    bool kids() const { return m_kids; }
    // The age stays as it was while kids is off.
    void setKids(bool kids);
    int kidsAge() const { return m_kidsAge; }
    QString kidsAgeText() const;
    bool canDecrementAge() const { return m_kidsAge > kMinKidsAge; }
    bool canIncrementAge() const { return m_kidsAge < kMaxKidsAge; }
    Q_INVOKABLE void decrementAge();
    Q_INVOKABLE void incrementAge();

    bool useExistingSource() const { return m_useExistingSource; }
    // Dialog mode: choosing either card forgets what the other held.
    void setUseExistingSource(bool useExisting);
    const std::optional<QString>& chosenSourceId() const { return m_chosenSourceId; }
    QString chosenSourceIdForView() const { return m_chosenSourceId.value_or(QString()); }
    void setChosenSourceId(const QString& id);
    // Dialog mode, after the first frame: the account's sources as known now
    // (ids in list order); a non-empty list preselects its first source.
    void applyInitialSourceChoice(const QStringList& knownSourceIds);
    QVariantList knownSources() const { return m_knownSources; }
    void setKnownSources(const QVariantList& sources);

    SourceFormModel* sourceForm() const { return m_sourceForm; }
    QObject* sourceFormObject() const;
    bool sourceValid() const;
    bool submitting() const { return m_submitting; }
    bool canCreate() const { return sourceValid() && !m_submitting; }

    // Dialog mode, after a success: the id of the created profile, when the
    // answer named one.
    const std::optional<QString>& createdProfileId() const { return m_createdProfileId; }

    // The idempotency key the next attempt sends; none before the first one.
    const std::optional<QString>& idempotencyKey() const { return m_idempotencyKey; }

    Q_INVOKABLE void goNext();
    Q_INVOKABLE void goBack();
    // System back or Escape: closes at step 1, else one step back.
    Q_INVOKABLE void backRequest();
    // Onboarding mode: to "/login"; dialog mode: `finished(false)`.
    Q_INVOKABLE void close();
    Q_INVOKABLE void submit();

    // The creation request; returns when done.
    QCoro::Task<void> handleSubmit();

Q_SIGNALS:
    void stepChanged();
    void nameChanged();
    void avatarValueChanged();
    void pinChanged();
    void kidsChanged();
    void sourceChoiceChanged();
    void submittingChanged();
    void canCreateChanged();
    // Replace the current location with `path`.
    void navigate(const QString& path);
    // Dialog mode: the wizard closes; true when a profile was created.
    void finished(bool created);
    // A short message; see notice_duration for `durationMs`. No action here.
    void notice(const QString& text, int durationMs, const QString& actionLabel);

private:
    bool validatePinStep();
    void setStep(int step);
    void setSubmitting(bool submitting);
    NewProfileRequest buildRequest() const;
    QCoro::Task<void> leaveOnboardingForProfiles(OnboardingServices services,
                                                 QPointer<ProfileWizardViewModel> self);
    void onFormReported();

    OnboardingServices m_services;
    bool m_onboarding;
    int m_step = 1;
    QString m_name;
    QString m_avatarValue = QString::fromLatin1(kDefaultAvatarValue);
    bool m_pinEnabled = false;
    QString m_pin;
    QString m_pinConfirmation;
    bool m_kids = false;
    int m_kidsAge = kInitialKidsAge;
    bool m_useExistingSource = false;
    std::optional<QString> m_chosenSourceId;
    SourceFormModel* m_sourceForm;
    // The form's last report while the new-source card is chosen.
    std::optional<SourceFormData> m_newSourceData;
    bool m_submitting = false;
    std::optional<QString> m_idempotencyKey;
    std::optional<QString> m_createdProfileId;
    QVariantList m_knownSources;
};

}  // namespace tavix
