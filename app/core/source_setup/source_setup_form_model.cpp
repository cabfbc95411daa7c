/*
 * Holds the form's typed values and drives a submission from validation to the created source.
 * submit spawns handleSubmit, which checks the input, tests the provider, may pause for the user's
 * answer about plain HTTP, tests the guide file and then posts the request to the backend. The
 * pause works through a Consent object shared by the form and the waiting coroutine:
 * answerHttpFallback or the destructor fires its event. Since the form can be deleted during any
 * await, the coroutine runs on copies of the dependencies and reaches the form through a QPointer.
 */
#include "core/source_setup/source_setup_form_model.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>

#include "base/async/spawn.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/api/request_error.h"
#include "core/source_setup/connection_probe.h"
#include "core/source_setup/source_setup_texts.h"
#include "core/sources/one_shot_event.h"
#include "core/sync/sync_error_format.h"
#include "models/json_read_error.h"

namespace tavix {

namespace {

constexpr int kConflict = 409;

// An exception_ptr cannot be inspected directly, so it is rethrown to get at the exception.
// Anything not derived from std::exception counts as no match.
bool isTlsWrongVersion(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return isTlsWrongVersionError(e);
    } catch (...) {
        return false;
    }
}

bool isAlreadyExists(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const RequestError& e) {
        // The response may be absent, so it is tested before its fields. Another 409, with a
        // different error code or a body that is no object, does not match and is reported like
        // other failures.
        const auto& response = e.response();
        return response && response->status == kConflict && response->json.isObject() &&
               response->json.toObject().value(QLatin1String("error")).toString() ==
                   QLatin1String("source_already_exists");
    } catch (...) {
        return false;
    }
}

ProviderProbeTarget targetOf(const NewSourceRequest& request) {
    return ProviderProbeTarget{request.url, request.xtreamHost, request.xtreamUsername,
                               request.xtreamPassword};
}

// The connection test's failure, if any (a task cannot carry a bare exception_ptr).
struct ProbeOutcome {
    std::exception_ptr error;
};

// Hands the failure back as a value because C++ does not allow co_await inside a catch block, and
// the caller has to await the user's answer and a second test after a failed one.
QCoro::Task<ProbeOutcome> runProbe(ProviderProbeTarget target, std::shared_ptr<HttpClient> http,
                                   std::shared_ptr<Clock> clock) {
    ProbeOutcome outcome;
    try {
        auto probing = connection_probe::probeProvider(std::move(target), std::move(http), std::move(clock));
        co_await probing;
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

}  // namespace

// The user's answer to the plain-HTTP question, for the submission waiting on it.
struct SourceSetupFormModel::Consent {
    OneShotEvent answered;
    // Stays false when the destructor fires the event, which therefore counts as a refusal.
    bool useHttp = false;
};

SourceSetupFormModel::SourceSetupFormModel(SourceSetupFormDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    m_input.name = QStringLiteral("My IPTV");
}

SourceSetupFormModel::~SourceSetupFormModel() {
    // A submission waiting for the answer ends without switching to HTTP.
    if (m_consent && !m_consent->answered.isFired())
        m_consent->answered.fire();
}

AppLocalizations SourceSetupFormModel::texts() const {
    return source_setup_texts::localizationsFor(m_deps.language ? m_deps.language() : QString());
}

QString SourceSetupFormModel::httpQuestion() const {
    return source_setup_texts::httpQuestion(texts());
}

// The old error is cleared even when the mode stays the same.
void SourceSetupFormModel::setXtreamMode(bool xtream) {
    if (xtream != m_input.xtream) {
        m_input.xtream = xtream;
        Q_EMIT xtreamModeChanged();
    }
    setErrorText(QString());
}

// `field` refers to a member of m_input. Equal values are dropped here, so a two-way binding that
// writes the same text back does not signal again.
void SourceSetupFormModel::setField(QString& field, const QString& value) {
    if (field == value)
        return;
    field = value;
    Q_EMIT fieldsChanged();
}

void SourceSetupFormModel::setName(const QString& value) {
    setField(m_input.name, value);
}

void SourceSetupFormModel::setM3uUrl(const QString& value) {
    setField(m_input.m3uUrl, value);
}

void SourceSetupFormModel::setHost(const QString& value) {
    setField(m_input.host, value);
}

void SourceSetupFormModel::setUsername(const QString& value) {
    setField(m_input.username, value);
}

void SourceSetupFormModel::setPassword(const QString& value) {
    setField(m_input.password, value);
}

void SourceSetupFormModel::setEpgUrl(const QString& value) {
    setField(m_input.epgUrl, value);
}

void SourceSetupFormModel::setAutoSyncDays(const QString& value) {
    setField(m_input.autoSyncDays, value);
}

void SourceSetupFormModel::setAutoSync(bool enabled) {
    if (enabled == m_input.autoSync)
        return;
    m_input.autoSync = enabled;
    // Switching on with blank days fills in "7"; a value typed earlier is kept. The field is
    // filled before autoSyncChanged goes out, so listeners find both values up to date.
    if (enabled && m_input.autoSyncDays.trimmed().isEmpty())
        setField(m_input.autoSyncDays, QString::number(source_form_rules::kDefaultAutoSyncDays));
    Q_EMIT autoSyncChanged();
}

void SourceSetupFormModel::togglePasswordHidden() {
    m_passwordHidden = !m_passwordHidden;
    Q_EMIT passwordHiddenChanged();
}

void SourceSetupFormModel::submit() {
    spawn(handleSubmit(), QStringLiteral("source setup form"));
}

void SourceSetupFormModel::answerHttpFallback(bool useHttp) {
    if (!m_consent)
        return;
    // Moving the pointer out first makes awaitingHttpConsent false before the waiter is woken, and
    // a second answer finds no question and returns.
    const auto consent = std::move(m_consent);
    // Must be set before the event fires, because the submission reads it as soon as it resumes.
    consent->useHttp = useHttp;
    consent->answered.fire();
    Q_EMIT awaitingHttpConsentChanged();
}

void SourceSetupFormModel::setSubmitting(bool submitting) {
    if (submitting == m_submitting)
        return;
    m_submitting = submitting;
    Q_EMIT submittingChanged();
}

void SourceSetupFormModel::setErrorText(const QString& text) {
    if (text == m_errorText)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

void SourceSetupFormModel::setProgressText(const QString& text) {
    if (text == m_progressText)
        return;
    m_progressText = text;
    Q_EMIT progressTextChanged();
}

// The common end of a submission that fails after it has started: it releases the form for another
// try, drops the progress text and shows the error.
void SourceSetupFormModel::failWith(const QString& text) {
    setSubmitting(false);
    setProgressText(QString());
    setErrorText(text);
}

QCoro::Task<void> SourceSetupFormModel::handleSubmit() {
    // There is no suspension between this test and setSubmitting(true), so two submissions cannot
    // both get past it. A validation error returns before the flag is raised and has nothing to
    // undo.
    if (m_submitting)
        co_return;
    const AppLocalizations localized = texts();
    auto checked = source_form_rules::validate(m_input, localized);
    if (const QString* error = std::get_if<QString>(&checked)) {
        setErrorText(*error);
        co_return;
    }
    // A snapshot of the input: edits made while the submission runs do not reach the request.
    NewSourceRequest request = std::get<NewSourceRequest>(checked);

    // Everything the submission needs once the form may be gone.
    QPointer<SourceSetupFormModel> self(this);
    const SourceSetupFormDependencies deps = m_deps;
    const QString locale = localized.localeName();
    // The captured references point into this coroutine's frame, so the lambda must not outlive
    // it. Once the form is gone it does nothing.
    auto failure = [&self, &locale](const std::exception_ptr& error) {
        if (self)
            self->failWith(formatSyncErrorMessage(error, locale));
    };

    setSubmitting(true);
    setErrorText(QString());
    setProgressText(source_setup_texts::verifying(localized));

    auto probing = runProbe(targetOf(request), deps.providerHttp, deps.clock);
    const ProbeOutcome probed = co_await probing;
    const std::exception_ptr probeError = probed.error;
    if (probeError) {
        // Only a TLS version mismatch leads to the plain-HTTP question; other failures end the
        // submission here.
        if (!isTlsWrongVersion(probeError)) {
            failure(probeError);
            co_return;
        }
        // For an Xtream account the playlist address was built from the host, so both are switched
        // and keep naming the same server.
        NewSourceRequest plain = request;
        plain.url = source_form_rules::toHttpScheme(request.url);
        if (request.xtreamHost)
            plain.xtreamHost = source_form_rules::toHttpScheme(*request.xtreamHost);
        if (plain.url == request.url && plain.xtreamHost == request.xtreamHost) {
            failure(probeError);
            co_return;
        }
        // The address is only switched to plain HTTP, and stored so, when
        // the user agrees: nobody left to ask means no.
        if (!self)
            co_return;
        // The frame keeps its own reference because answerHttpFallback takes the form's away while
        // this coroutine still has to read the answer.
        auto consent = std::make_shared<Consent>();
        m_consent = consent;
        Q_EMIT awaitingHttpConsentChanged();
        co_await consent->answered;
        if (!self)
            co_return;
        if (!consent->useHttp) {
            // A refusal shows the error of the first test, since no other was made.
            failure(probeError);
            co_return;
        }
        auto retrying = runProbe(targetOf(plain), deps.providerHttp, deps.clock);
        const ProbeOutcome retried = co_await retrying;
        const std::exception_ptr retryError = retried.error;
        if (retryError) {
            failure(retryError);
            co_return;
        }
        if (deps.showNotice)
            deps.showNotice(source_setup_texts::httpNotice(localized), kHttpNoticeMs);
        // Replaced only after the plain address passed its test, so the one that is created is the
        // one that was tested. The guide address keeps its own scheme.
        request = plain;
    }

    if (request.epgUrl) {
        std::optional<EpgContainer> kind;
        try {
            auto checking = connection_probe::probeEpgContainer(deps.providerHttp, *request.epgUrl);
            kind = co_await checking;
        } catch (...) {
            // A guide host that cannot be reached now does not stop the creation.
        }
        // `kind` is empty when the test threw; only a container that was read and is not accepted
        // stops the submission.
        if (kind && !isAcceptedEpgContainer(*kind)) {
            if (self)
                self->failWith(source_setup_texts::unsupportedEpg(localized));
            co_return;
        }
    }

    if (self)
        setProgressText(source_setup_texts::creating(localized));

    std::optional<Source> created;
    try {
        const QString path =
            QStringLiteral("/profiles/") + pathSegment(deps.profileId) + QStringLiteral("/sources");
        auto posting = deps.backend->post(path, request.toJson());
        const HttpResponse response = co_await posting;
        // toObject() gives an empty object for a body of another type, so such an answer ends in
        // the JsonReadError below instead of a source read from nothing.
        const QJsonValue source = response.json.toObject().value(QLatin1String("source"));
        if (!source.isObject())
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("source"),
                                QStringLiteral("not an object"));
        created = Source::fromJson(source.toObject(), QStringLiteral("source"));
        if (deps.afterCreated) {
            auto refreshing = deps.afterCreated();
            co_await refreshing;
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A duplicate gets a text of its own; everything else goes through the general error
        // formatting.
        if (isAlreadyExists(error)) {
            if (self)
                self->failWith(source_setup_texts::alreadyExists(localized));
        } else {
            failure(error);
        }
        co_return;
    }

    if (!self)
        co_return;
    // `created` is set by now, because every failure above has returned.
    setSubmitting(false);
    if (m_onCreated) {
        // Called through a copy, since the callback may replace m_onCreated or delete the form; no
        // member is used after it. `request` holds the values as sent, with the plain-HTTP address
        // if the user agreed to it.
        const CreatedCallback callback = m_onCreated;
        callback(*created, request);
    }
}

}  // namespace tavix
