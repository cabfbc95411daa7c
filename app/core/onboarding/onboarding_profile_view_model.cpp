/*
 * Holds the fields of the first-profile form and carries out its submission: local checks, an
 * optional probe of the backend, the post, the completion of the first run and the signal to open
 * the home page. Failures end as notices. One idempotency key is kept across repeated attempts
 * until a success or a client error ends its use. The object may be destroyed during any wait, so
 * after each one the guarded pointer is tested before a member is touched.
 */
#include "core/onboarding/onboarding_profile_view_model.h"

#include <QPointer>

#include "base/async/spawn.h"
#include "base/logging/redaction.h"
#include "base/time/clock.h"
#include "core/api/api_error.h"
#include "core/api/request_error.h"
#include "core/onboarding/onboarding_texts.h"
#include "core/onboarding/screen_notice.h"

namespace tavix {

namespace {
const QString kHomeRoute = QStringLiteral("/home");
const QString kSourceExistsCode = QStringLiteral("source_already_exists");
}  // namespace

OnboardingProfileViewModel::OnboardingProfileViewModel(OnboardingServices services,
                                                       std::optional<QString> sourceId, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_sourceId(std::move(sourceId)) {}

OnboardingProfileViewModel::~OnboardingProfileViewModel() = default;

void OnboardingProfileViewModel::setName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void OnboardingProfileViewModel::setPin(const QString& pin) {
    if (pin == m_pin)
        return;
    m_pin = pin;
    Q_EMIT pinChanged();
}

// Switching the PIN off also forgets the digits, so switching it on again starts empty. One signal
// covers both the switch and the digits.
void OnboardingProfileViewModel::setPinEnabled(bool enabled) {
    if (enabled == m_pinEnabled)
        return;
    m_pinEnabled = enabled;
    if (!enabled)
        m_pin.clear();
    Q_EMIT pinChanged();
}

void OnboardingProfileViewModel::setKids(bool kids) {
    if (kids == m_kids)
        return;
    m_kids = kids;
    Q_EMIT kidsChanged();
}

QString OnboardingProfileViewModel::kidsAgeText() const {
    return onboarding_texts::kidsAge(m_kidsAge);
}

// The age has no signal of its own: kidsChanged stands for the flag and the age together.
void OnboardingProfileViewModel::decrementAge() {
    if (!canDecrementAge())
        return;
    --m_kidsAge;
    Q_EMIT kidsChanged();
}

void OnboardingProfileViewModel::incrementAge() {
    if (!canIncrementAge())
        return;
    ++m_kidsAge;
    Q_EMIT kidsChanged();
}

void OnboardingProfileViewModel::setAvatarValue(const QString& value) {
    if (value == m_avatarValue)
        return;
    m_avatarValue = value;
    Q_EMIT avatarValueChanged();
}

void OnboardingProfileViewModel::setSubmitting(bool submitting) {
    if (submitting == m_submitting)
        return;
    m_submitting = submitting;
    Q_EMIT submittingChanged();
}

void OnboardingProfileViewModel::submit() {
    spawn(handleSubmit(), QStringLiteral("first profile"));
}

QCoro::Task<void> OnboardingProfileViewModel::handleSubmit() {
    const QString name = m_name.trimmed();
    // A blank name ends the attempt without a notice.
    if (name.isEmpty())
        co_return;
    // Spaces around the PIN are ignored, so " 1234 " is sent as 1234. With the PIN switched off,
    // digits are neither checked nor sent.
    const QString pin = m_pinEnabled ? m_pin.trimmed() : QString();
    if (m_pinEnabled && !isValidProfilePin(pin)) {
        Q_EMIT notice(onboarding_texts::pinMustBeFourDigits(), notice_duration::kDefault, QString());
        co_return;
    }

    NewProfileRequest request;
    request.name = name;
    request.avatarUrl = m_avatarValue;
    request.isKids = m_kids;
    if (m_kids)
        request.kidsAge = m_kidsAge;
    request.pin = pin;
    request.sourceId = m_sourceId;

    // The services are copied: the page may close while a step waits.
    const OnboardingServices services = m_services;
    QPointer<OnboardingProfileViewModel> self(this);

    // Without a probe function the backend counts as reachable and the post itself shows whether
    // it is.
    bool reachable = true;
    if (services.ping) {
        auto probing = services.ping();
        reachable = co_await probing;
    }
    if (!self)
        co_return;
    if (!reachable) {
        Q_EMIT notice(onboarding_texts::temporarilyUnavailable(), notice_duration::kDefault, QString());
        co_return;
    }

    // Made once and reused: if a post times out after reaching the server, the next attempt
    // carries the same key and can be recognised as a repeat, not as a second profile.
    if (!m_idempotencyKey)
        m_idempotencyKey = newIdempotencyKey();
    const QString key = *m_idempotencyKey;
    setSubmitting(true);

    std::optional<ApiError> refusal;
    bool failed = false;
    // The handlers below only record what went wrong, so that the test of the page and the reset
    // of the submitting state are written once for both kinds of failure.
    try {
        auto posting = postNewProfile(services.api, request, key);
        const HttpResponse response = co_await posting;
        const std::optional<QString> profileId = createdProfileId(response.json);
        if (!self)
            co_return;
        // The callback holds the guarded pointer and not the object, so it can be asked at any
        // time whether the page still exists.
        auto completing = completeFirstRun(services, profileId, [self] { return !self.isNull(); });
        const bool openHome = co_await completing;
        if (!self || !openHome)
            co_return;
        // This key belongs to the profile just created; another submission needs its own.
        m_idempotencyKey.reset();
        setSubmitting(false);
        // Emitted last, because a receiver may close the page; no member is used after it.
        Q_EMIT navigate(kHomeRoute);
        co_return;
    } catch (const RequestError& failure) {
        refusal = ApiError::fromRequestError(failure, services.clock->now());
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    setSubmitting(false);
    if (refusal) {
        refused(*refusal);
        co_return;
    }
    if (failed)
        Q_EMIT notice(onboarding_texts::createFailed(), notice_duration::kDefault, QString());
}

void OnboardingProfileViewModel::refused(const ApiError& error) {
    if (error.kind() == ApiErrorKind::Cancelled)
        return;
    // After a client error the user is likely to change the form, and the changed request must not
    // pass for a repeat of the refused one. Other kinds, such as a timeout, keep the key for the
    // next attempt.
    if (error.kind() == ApiErrorKind::Client)
        m_idempotencyKey.reset();
    // The same text serves as a code to compare with and, in the default case below, as the
    // message to show.
    const QString code = error.error().value_or(QString());
    // Tested ahead of the switch, whose default case could otherwise show the bare code to the
    // user.
    if (error.status() == 409 && code == kSourceExistsCode) {
        Q_EMIT notice(onboarding_texts::sourceAlreadyExists(), notice_duration::kDefault, QString());
        return;
    }
    QString text;
    switch (error.kind()) {
        case ApiErrorKind::Network:
            text = onboarding_texts::noInternet();
            break;
        case ApiErrorKind::Timeout:
            text = onboarding_texts::takingLonger();
            break;
        case ApiErrorKind::Server:
            text = onboarding_texts::temporarilyUnavailable();
            break;
        case ApiErrorKind::Maintenance:
            text = onboarding_texts::inMaintenance();
            break;
        case ApiErrorKind::RateLimited:
            text = onboarding_texts::tooManyAttempts();
            break;
        default:
            // The server's own words, never with a secret in them.
            text = code.trimmed().isEmpty() ? onboarding_texts::createFailed() : redactSecrets(code);
            break;
    }
    // A failure worth repeating stays on screen with a retry label until dismissed; the others go
    // away by themselves and offer no action.
    if (error.isRetryable())
        Q_EMIT notice(text, notice_duration::kUntilDismissed, onboarding_texts::retry());
    else
        Q_EMIT notice(text, notice_duration::kLong, QString());
}

}  // namespace tavix
