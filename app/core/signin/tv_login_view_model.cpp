/*
 * Runs the TV sign-in as a chain of coroutines: a code request shows the code and starts a
 * repeating timer, each tick sends one poll, and a confirmed poll saves the tokens, marks the
 * account signed in and navigates. Code requests and polls can overlap, so each carries the
 * generation it was started for and compares it after its wait. Each coroutine also holds a
 * guarded pointer to the page object, which must be tested before any member is touched again.
 */
#include "core/signin/tv_login_view_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "core/api/http_client.h"
#include "core/api/humanize_error.h"
#include "core/api/path_segment.h"
#include "core/api/request_error.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/token_storage.h"
#include "core/signin/signin_texts.h"

namespace tavix {

namespace {

// The decoded body of a failed reply, also when it came without a JSON type.
QJsonValue failedBody(const RequestError& error) {
    // No response means that the request got no answer, so there is no body to read.
    if (!error.response())
        return QJsonValue();
    if (error.response()->isJson)
        return error.response()->json;
    const auto document = QJsonDocument::fromJson(error.response()->body);
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue();
}

// The code goes into the address as one encoded path segment, so whatever
// the backend sent cannot reach another path.
QString pollPath(const QString& code) {
    return QStringLiteral("/auth/device/poll/") + pathSegment(code);
}

}  // namespace

TvLoginViewModel::TvLoginViewModel(TvLoginDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {}

TvLoginViewModel::~TvLoginViewModel() = default;

// The order decides when several flags are set: loading hides an error, and an error hides an
// expired code.
QString TvLoginViewModel::phase() const {
    if (m_loading)
        return QStringLiteral("loading");
    if (m_error)
        return QStringLiteral("error");
    if (m_expired)
        return QStringLiteral("expired");
    return QStringLiteral("code");
}

void TvLoginViewModel::generateCode() {
    spawn(requestCode(), QStringLiteral("TV sign-in code"));
}

QCoro::Task<void> TvLoginViewModel::requestCode() {
    // Raising the counter makes a code request still under way stale, so with two quick requests
    // only the second may change the page.
    const quint64 generation = ++m_generation;
    // Generations start at 1, so 0 matches no poll and answers for the previous code are dropped
    // while the new one is fetched.
    m_pollingGeneration = 0;
    m_poll.cancel();
    m_loading = true;
    m_expired = false;
    m_error.reset();
    Q_EMIT changed();

    QPointer<TvLoginViewModel> self(this);
    auto api = m_deps.api;
    QString code;
    std::optional<QString> failure;
    try {
        auto request = api->post(QStringLiteral("/auth/device/code"));
        const HttpResponse response = co_await request;
        const QJsonValue value = response.json.toObject().value(QLatin1String("code"));
        if (value.isString() && !value.toString().trimmed().isEmpty()) {
            code = value.toString().trimmed();
        } else {
            // A reply the page cannot show would otherwise leave it loading.
            diagWarning("signin") << "device code reply without a code";
            failure = signin_texts::codeFailed();
        }
    } catch (const RequestError& error) {
        const QJsonValue body = failedBody(error);
        const QJsonValue text = body.toObject().value(QLatin1String("error"));
        // The backend's own sentence is preferred, with secrets redacted because it is shown on
        // the page.
        failure =
            body.isObject() && text.isString() ? redactSecrets(text.toString()) : signin_texts::codeFailed();
    } catch (...) {
        failure = signin_texts::codeFailed();
    }
    // The object test must come first, since reading the generation of a destroyed page would be
    // invalid.
    if (!self || generation != self->m_generation)
        co_return;
    if (failure) {
        showError(*failure);
        co_return;
    }
    m_code = code;
    m_loading = false;
    Q_EMIT changed();
    startPolling(generation);
}

void TvLoginViewModel::startPolling(quint64 generation) {
    m_poll.cancel();
    m_pollingGeneration = generation;
    // Ticks carry a copy of the code, so a poll asks for the code its generation was started with
    // even if the member changes.
    const QString code = m_code;
    m_poll = m_deps.clock->every(kPollInterval, [this, generation, code] {
        spawn(pollOnce(generation, code), QStringLiteral("TV sign-in poll"));
    });
}

QCoro::Task<void> TvLoginViewModel::pollOnce(quint64 generation, QString code) {
    QPointer<TvLoginViewModel> self(this);
    // Taken as locals because the coroutine may go on after the page, and its members, are gone.
    auto api = m_deps.api;
    auto tokens = m_deps.tokens;
    QPointer<AuthNotifier> auth = m_deps.auth;
    ++m_pollsInFlight;
    HttpResponse response;
    bool answered = false;
    try {
        auto request = api->get(pollPath(code));
        response = co_await request;
        answered = true;
    } catch (...) {
        // A failed tick changes nothing; the next one asks again.
    }
    if (!self)
        co_return;
    // Counted down before the checks below, so failed and outdated answers leave the count as
    // well.
    --m_pollsInFlight;
    // A request may take longer than the 3 s interval, so several can be open at once; those that
    // come back after polling ended stop here.
    if (!answered || generation != m_pollingGeneration)
        co_return;

    const QJsonObject body = response.json.toObject();
    const QJsonValue status = body.value(QLatin1String("status"));
    // Like any status other than the two handled below, a missing one leaves the timer running for
    // another try.
    if (!status.isString())
        co_return;
    if (status.toString() == QLatin1String("expired")) {
        m_poll.cancel();
        m_pollingGeneration = 0;
        m_expired = true;
        Q_EMIT changed();
        co_return;
    }
    if (status.toString() != QLatin1String("confirmed"))
        co_return;

    m_poll.cancel();
    // Cleared before the first wait below, so a second confirmed answer cannot save tokens and
    // navigate again.
    m_pollingGeneration = 0;
    const QJsonObject pair = body.value(QLatin1String("tokens")).toObject();
    const QJsonValue access = pair.value(QLatin1String("access_token"));
    const QJsonValue refresh = pair.value(QLatin1String("refresh_token"));
    // Both tokens are needed; a half pair ends in the error view with nothing stored, and polling
    // stays stopped.
    if (!access.isString() || !refresh.isString() || access.toString().isEmpty() ||
        refresh.toString().isEmpty()) {
        diagWarning("signin") << "device code confirmed without tokens";
        showError(genericErrorSentence());
        co_return;
    }

    // From here on the sign-in completes whether or not the page stays open.
    auto saving = tokens->saveTokens(access.toString(), refresh.toString());
    co_await saving;
    if (auth) {
        auto signingIn = auth->setAuthenticated();
        co_await signingIn;
    }
    if (self)
        Q_EMIT self->navigate(QStringLiteral("/profiles"));
}

void TvLoginViewModel::showError(const QString& message) {
    m_loading = false;
    m_error = message;
    Q_EMIT changed();
}

}  // namespace tavix
