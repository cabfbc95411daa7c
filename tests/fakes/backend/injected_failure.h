#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <chrono>

#include "fakes/http/fake_response.h"

namespace tavix::fakes {

// A failure a FakeBackend answers instead of its route, e.g.
//     InjectedFailure::status(503).withRetryAfter("120").times(1)
class InjectedFailure {
public:
    // Status with a JSON body; an empty body object gives {"error": "injected"}.
    static InjectedFailure status(int status, const QJsonObject& body = {});
    // A status whose body claims to be JSON but is not.
    static InjectedFailure malformed(int status = 200);
    static InjectedFailure dropped();
    static InjectedFailure hanging();

    InjectedFailure& withRetryAfter(const QByteArray& value);
    InjectedFailure& withHeader(const QByteArray& name, const QByteArray& value);
    InjectedFailure& withDelay(std::chrono::milliseconds delay);
    // Answers this many matching calls, then steps aside; without it, every call.
    InjectedFailure& times(int count);

    const FakeResponse& response() const { return m_response; }
    // Counts one use; false once the failure is used up.
    bool consume();
    bool isUsedUp() const { return m_remaining == 0; }

private:
    explicit InjectedFailure(FakeResponse response) : m_response(std::move(response)) {}

    FakeResponse m_response;
    int m_remaining = -1;
};

}  // namespace tavix::fakes
