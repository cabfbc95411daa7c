/*
 * Pairs a prepared response with a count of remaining uses. The factories create the response, and
 * the with... methods and times() change the same object and return it, so calls can be chained.
 * Whoever serves the failure calls consume() for each use and stops when it returns false.
 */
#include "fakes/backend/injected_failure.h"

namespace tavix::fakes {

InjectedFailure InjectedFailure::status(int status, const QJsonObject& body) {
    return InjectedFailure(FakeResponse::json(
        body.isEmpty() ? QJsonObject{{QStringLiteral("error"), QStringLiteral("injected")}} : body, status));
}

InjectedFailure InjectedFailure::malformed(int status) {
    return InjectedFailure(
        FakeResponse::bytes(QByteArrayLiteral("{\"tokens\": [unterminated"), "application/json", status));
}

InjectedFailure InjectedFailure::dropped() {
    return InjectedFailure(FakeResponse::dropped());
}

InjectedFailure InjectedFailure::hanging() {
    return InjectedFailure(FakeResponse::hanging());
}

InjectedFailure& InjectedFailure::withRetryAfter(const QByteArray& value) {
    return withHeader("Retry-After", value);
}

InjectedFailure& InjectedFailure::withHeader(const QByteArray& name, const QByteArray& value) {
    m_response.withHeader(name, value);
    return *this;
}

InjectedFailure& InjectedFailure::withDelay(std::chrono::milliseconds delay) {
    m_response.withDelay(delay);
    return *this;
}

// Zero makes the failure used up from the start; a negative count sets no limit.
InjectedFailure& InjectedFailure::times(int count) {
    m_remaining = count;
    return *this;
}

bool InjectedFailure::consume() {
    if (m_remaining == 0)
        return false;
    // A negative count is left alone, so the default of -1 lasts. After times(2), consume() gives
    // true, true, then false.
    if (m_remaining > 0)
        --m_remaining;
    return true;
}

}  // namespace tavix::fakes
