/*
 * Drives the three-step creation of a profile, both as the first one of an account and as a later
 * one. The setters and the source form fill in a draft, goNext() checks the PIN on the way out of
 * step 2, and handleSubmit() turns the draft into one request. That request is sent after an
 * optional probe of the guide address. m_onboarding decides which sources are allowed and how the
 * wizard ends: by navigating itself, or by emitting finished() for its host. The idempotency key
 * outlives a failed attempt, so a retry can send it again.
 */
#include "core/onboarding/profile_wizard_view_model.h"

#include "base/async/spawn.h"
#include "base/time/clock.h"
#include "core/api/api_error.h"
#include "core/api/http_client.h"
#include "core/api/request_error.h"
#include "core/onboarding/onboarding_texts.h"
#include "core/onboarding/screen_notice.h"
#include "core/sources/source_form_model.h"

namespace tavix {

namespace {
const QString kLogin = QStringLiteral("/login");
const QString kHome = QStringLiteral("/home");
const QString kProfiles = QStringLiteral("/profiles");
const QString kSourceAlreadyExists = QStringLiteral("source_already_exists");
const QString kProfileLimit = QStringLiteral("maximum 6 profiles");
}  // namespace

ProfileWizardViewModel::ProfileWizardViewModel(OnboardingServices services, bool onboarding, QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_onboarding(onboarding),
      m_sourceForm(new SourceFormModel(this)) {
    connect(m_sourceForm, &SourceFormModel::reported, this, &ProfileWizardViewModel::onFormReported);
}

ProfileWizardViewModel::~ProfileWizardViewModel() = default;

QString ProfileWizardViewModel::title() const {
    return onboarding_texts::wizardTitle(m_step);
}

void ProfileWizardViewModel::setName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void ProfileWizardViewModel::setAvatarValue(const QString& value) {
    if (value == m_avatarValue)
        return;
    m_avatarValue = value;
    Q_EMIT avatarValueChanged();
}

// Turning the PIN off clears both entries, so turning it on again starts from empty fields.
void ProfileWizardViewModel::setPinEnabled(bool enabled) {
    if (enabled == m_pinEnabled)
        return;
    m_pinEnabled = enabled;
    if (!enabled) {
        m_pin.clear();
        m_pinConfirmation.clear();
    }
    Q_EMIT pinChanged();
}

void ProfileWizardViewModel::setPin(const QString& pin) {
    if (pin == m_pin)
        return;
    m_pin = pin;
    Q_EMIT pinChanged();
}

void ProfileWizardViewModel::setPinConfirmation(const QString& pin) {
    if (pin == m_pinConfirmation)
        return;
    m_pinConfirmation = pin;
    Q_EMIT pinChanged();
}

// The age is kept when the switch goes off and comes back with it; buildRequest() leaves it out
// meanwhile.
void ProfileWizardViewModel::setKids(bool kids) {
    if (kids == m_kids)
        return;
    m_kids = kids;
    Q_EMIT kidsChanged();
}

QString ProfileWizardViewModel::kidsAgeText() const {
    return onboarding_texts::kidsAge(m_kidsAge);
}

void ProfileWizardViewModel::decrementAge() {
    if (!canDecrementAge())
        return;
    --m_kidsAge;
    Q_EMIT kidsChanged();
}

void ProfileWizardViewModel::incrementAge() {
    if (!canIncrementAge())
        return;
    ++m_kidsAge;
    Q_EMIT kidsChanged();
}

// Each side of the choice drops the other's selection. After a switch to an existing source and
// back, the new source stays empty until the form reports again, and sourceValid() is false until
// then. Onboarding ignores the call, as it creates a new source only.
void ProfileWizardViewModel::setUseExistingSource(bool useExisting) {
    if (m_onboarding)
        return;
    m_useExistingSource = useExisting;
    if (useExisting)
        m_newSourceData.reset();
    else
        m_chosenSourceId.reset();
    Q_EMIT sourceChoiceChanged();
    Q_EMIT canCreateChanged();
}

void ProfileWizardViewModel::setChosenSourceId(const QString& id) {
    // An empty id is stored as no choice, because sourceValid() tests just whether a value is
    // present.
    if (id.isEmpty())
        m_chosenSourceId.reset();
    else
        m_chosenSourceId = id;
    Q_EMIT sourceChoiceChanged();
    Q_EMIT canCreateChanged();
}

// Preselects the first known source: with "a" and "b" the choice becomes "a". With none known, or
// in onboarding, the choice stays as it is.
void ProfileWizardViewModel::applyInitialSourceChoice(const QStringList& knownSourceIds) {
    if (m_onboarding || knownSourceIds.isEmpty())
        return;
    setUseExistingSource(true);
    setChosenSourceId(knownSourceIds.first());
}

void ProfileWizardViewModel::setKnownSources(const QVariantList& sources) {
    m_knownSources = sources;
    Q_EMIT sourceChoiceChanged();
}

QObject* ProfileWizardViewModel::sourceFormObject() const {
    return m_sourceForm;
}

void ProfileWizardViewModel::onFormReported() {
    // A report from the form must not bring back the new source that setUseExistingSource(true)
    // dropped.
    if (!m_onboarding && m_useExistingSource)
        return;
    m_newSourceData = m_sourceForm->current();
    Q_EMIT sourceChoiceChanged();
    Q_EMIT canCreateChanged();
}

// Tells whether the chosen kind of source is filled in; the other kind does not count.
// handleSubmit() refuses to start without it.
bool ProfileWizardViewModel::sourceValid() const {
    if (!m_onboarding && m_useExistingSource)
        return m_chosenSourceId.has_value();
    return m_newSourceData.has_value();
}

void ProfileWizardViewModel::setStep(int step) {
    if (step == m_step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
}

void ProfileWizardViewModel::setSubmitting(bool submitting) {
    if (submitting == m_submitting)
        return;
    m_submitting = submitting;
    Q_EMIT submittingChanged();
    // Whether a profile can be created also depends on a running submission, so both signals go
    // out.
    Q_EMIT canCreateChanged();
}

// The format is checked before the match, so one message shows at a time. "12a4" entered twice
// reports the four digits, "1234" with "1243" reports the mismatch. With the PIN off the step
// passes unchecked.
bool ProfileWizardViewModel::validatePinStep() {
    if (!m_pinEnabled)
        return true;
    if (!isValidProfilePin(m_pin)) {
        Q_EMIT notice(onboarding_texts::pinMustBeFourDigits(), notice_duration::kDefault, QString());
        return false;
    }
    if (m_pinConfirmation != m_pin) {
        Q_EMIT notice(onboarding_texts::pinsDoNotMatch(), notice_duration::kDefault, QString());
        return false;
    }
    return true;
}

// Moves on only when the current step passes its check; on step 3 it does nothing, since submit()
// takes over there. Going back to step 2 and forward again repeats the PIN check.
void ProfileWizardViewModel::goNext() {
    if (m_step == 1) {
        if (canContinue())
            setStep(2);
    } else if (m_step == 2) {
        if (validatePinStep())
            setStep(3);
    }
}

void ProfileWizardViewModel::goBack() {
    if (m_step > 1)
        setStep(m_step - 1);
}

void ProfileWizardViewModel::backRequest() {
    if (m_step == 1)
        close();
    else
        goBack();
}

// Leaves without a profile: onboarding navigates to the sign-in page, otherwise the host hears
// finished(false). A created profile is reported by handleSubmit() with finished(true) instead.
void ProfileWizardViewModel::close() {
    // The key belongs to this wizard only.
    m_idempotencyKey.reset();
    if (m_onboarding)
        Q_EMIT navigate(kLogin);
    else
        Q_EMIT finished(false);
}

void ProfileWizardViewModel::submit() {
    spawn(handleSubmit(), QStringLiteral("profile wizard"));
}

// Asks again whether the account has sources, stores the answer as the hint and opens the profile
// list. Members are touched only before the first wait; after it the coroutine works with its own
// copies and checks `self`. A failed check or hint does not stop the navigation.
QCoro::Task<void> ProfileWizardViewModel::leaveOnboardingForProfiles(OnboardingServices services,
                                                                     QPointer<ProfileWizardViewModel> self) {
    m_idempotencyKey.reset();
    bool hasSources = true;
    if (services.recheckHasSources) {
        try {
            auto checking = services.recheckHasSources();
            hasSources = co_await checking;
            if (services.setHasSourcesHint) {
                auto storing = services.setHasSourcesHint(hasSources);
                co_await storing;
            }
        } catch (...) {
        }
    }
    // Invalidated before navigating, so the profile page does not open on the old answers.
    if (services.invalidateWithoutProfile)
        services.invalidateWithoutProfile();
    if (self)
        Q_EMIT self->navigate(kProfiles);
}

// Takes a snapshot of the draft. The name is trimmed, so " Ana " is sent as "Ana", and the age is
// set for a kids profile only. The mode and the source switch pick at most one of `source` and
// `sourceId`.
NewProfileRequest ProfileWizardViewModel::buildRequest() const {
    NewProfileRequest request;
    request.name = m_name.trimmed();
    request.avatarUrl = m_avatarValue;
    request.isKids = m_kids;
    if (m_kids)
        request.kidsAge = m_kidsAge;
    request.pin = m_pinEnabled ? m_pin : QString();
    if (m_onboarding) {
        request.source = m_newSourceData;
    } else if (m_useExistingSource && m_chosenSourceId) {
        request.sourceId = m_chosenSourceId;
    } else if (m_newSourceData) {
        request.source = m_newSourceData;
    }
    return request;
}

// Runs one attempt from the guide probe to the final navigation or message. m_submitting is set
// before the first wait, so a second call during the attempt returns at once. After each wait
// `self` is tested before a member is touched.
QCoro::Task<void> ProfileWizardViewModel::handleSubmit() {
    if (!sourceValid() || m_submitting)
        co_return;
    setSubmitting(true);
    // Fixed before the waits, so edits made while the probe or the request runs do not change what
    // is sent.
    const NewProfileRequest request = buildRequest();
    // A key left by an earlier failed attempt is used again; a new one is made only after a
    // success, a client-kind refusal or closing has cleared it.
    if (!m_idempotencyKey)
        m_idempotencyKey = newIdempotencyKey();
    const QString key = *m_idempotencyKey;
    const bool onboarding = m_onboarding;
    // The services are copied: the wizard may go away while a step waits.
    const OnboardingServices services = m_services;
    QPointer<ProfileWizardViewModel> self(this);

    // Empty for an existing source and for a new one without a guide address; both skip the probe.
    const QString guide = request.source ? request.source->epgUrl.value_or(QString()) : QString();
    if (!guide.isEmpty() && services.probeGuide) {
        bool accepted = true;
        try {
            auto probing = services.probeGuide(guide);
            accepted = isAcceptedEpgContainer(co_await probing);
        } catch (...) {
            // A guide that cannot be read now does not block the creation.
        }
        if (!self)
            co_return;
        // Nothing has been posted yet, so the wizard is simply released for another address and
        // the key stays.
        if (!accepted) {
            setSubmitting(false);
            Q_EMIT notice(onboarding_texts::unsupportedGuideFormat(), notice_duration::kDefault, QString());
            co_return;
        }
    }

    // These two hold three outcomes: a response is a success, a refusal is a RequestError with its
    // details, and neither means some other exception.
    std::optional<HttpResponse> response;
    std::optional<ApiError> refusal;
    try {
        auto posting = postNewProfile(services.api, request, key);
        response = co_await posting;
    } catch (const RequestError& failure) {
        refusal = ApiError::fromRequestError(failure, services.clock->now());
    } catch (...) {
    }
    if (!self)
        co_return;

    if (response) {
        m_idempotencyKey.reset();
        if (!onboarding) {
            // The caller enters this profile: a reloaded list need not put it
            // last.
            m_createdProfileId = tavix::createdProfileId(response->json);
            setSubmitting(false);
            Q_EMIT finished(true);
            co_return;
        }
        bool openHome = false;
        bool failed = false;
        try {
            // The first run gets a liveness test on `self`, so it can stop between its steps once
            // the wizard is gone.
            auto completing = completeFirstRun(services, tavix::createdProfileId(response->json),
                                               [self] { return !self.isNull(); });
            openHome = co_await completing;
        } catch (...) {
            // Only noted here, because the wizard may be gone by now and `self` has to be tested
            // before the message is sent.
            failed = true;
        }
        if (!self)
            co_return;
        if (failed) {
            setSubmitting(false);
            Q_EMIT notice(onboarding_texts::createFailed(), notice_duration::kDefault, QString());
            co_return;
        }
        // m_submitting stays true on this path, so the profile cannot be submitted again while the
        // page is being replaced.
        if (openHome)
            Q_EMIT navigate(kHome);
        co_return;
    }

    setSubmitting(false);
    if (!refusal) {
        Q_EMIT notice(onboarding_texts::createFailed(), notice_duration::kDefault, QString());
        co_return;
    }
    // A client-kind refusal ends the use of this key. Other failures keep it, so the next submit
    // repeats the same key.
    if (refusal->kind() == ApiErrorKind::Client)
        m_idempotencyKey.reset();
    const QString code = refusal->error().value_or(QString());
    // Both the status and the text must fit. The source code is compared exactly, while the limit
    // text may sit inside a longer message. A 409 with another code falls through to the general
    // message at the end, and the wizard stays open.
    const bool sourceExists = refusal->status() == 409 && code == kSourceAlreadyExists;
    const bool limitReached = refusal->status() == 400 && code.contains(kProfileLimit);
    if (sourceExists || limitReached) {
        // Shown before closing: closing may end this object.
        Q_EMIT notice(
            sourceExists ? onboarding_texts::sourceAlreadyExists() : onboarding_texts::profileLimitReached(),
            notice_duration::kDefault, QString());
        if (onboarding) {
            // The account has sources or profiles after all: the sign-in page
            // would only send a signed-in user back here, so the answers are
            // asked again and the user picks a profile instead.
            co_await leaveOnboardingForProfiles(services, self);
            co_return;
        }
        close();
        co_return;
    }
    Q_EMIT notice(onboarding_texts::createFailed(), notice_duration::kDefault, QString());
}

}  // namespace tavix
