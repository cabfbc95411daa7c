/*
 * Builds the answers that handlers return. The json() and text() factories serialise their input
 * and end in bytes(), which sets status, Content-Type and body; dropped() and hanging() set only
 * the outcome, since no status or body is sent for them.
 */
#include "fakes/http/fake_response.h"

#include <utility>

namespace tavix::fakes {

FakeResponse FakeResponse::json(const QJsonDocument& document, int status) {
    return bytes(document.toJson(QJsonDocument::Compact), "application/json", status);
}

FakeResponse FakeResponse::json(const QJsonObject& object, int status) {
    return json(QJsonDocument(object), status);
}

FakeResponse FakeResponse::json(const QJsonArray& array, int status) {
    return json(QJsonDocument(array), status);
}

FakeResponse FakeResponse::text(const QString& text, int status) {
    return bytes(text.toUtf8(), "text/plain; charset=utf-8", status);
}

FakeResponse FakeResponse::bytes(QByteArray body, const QByteArray& contentType, int status) {
    FakeResponse response;
    response.status = status;
    response.headers.append({QByteArrayLiteral("Content-Type"), contentType});
    response.body = std::move(body);
    return response;
}

FakeResponse FakeResponse::empty(int status) {
    FakeResponse response;
    response.status = status;
    return response;
}

FakeResponse FakeResponse::dropped() {
    FakeResponse response;
    response.outcome = Outcome::Drop;
    return response;
}

FakeResponse FakeResponse::hanging() {
    FakeResponse response;
    response.outcome = Outcome::Hang;
    return response;
}

FakeResponse& FakeResponse::withHeader(const QByteArray& name, const QByteArray& value) & {
    // Appends without replacing: a name given twice goes out as two lines, while findHeader() sees
    // the first.
    headers.append({name, value});
    return *this;
}

FakeResponse FakeResponse::withHeader(const QByteArray& name, const QByteArray& value) && {
    // *this is an lvalue here, so the call picks the & overload and does not recurse. Returning by
    // value keeps a chain on a temporary from ending in a dangling reference.
    return std::move(withHeader(name, value));
}

FakeResponse& FakeResponse::withDelay(std::chrono::milliseconds after) & {
    delay = after;
    return *this;
}

FakeResponse FakeResponse::withDelay(std::chrono::milliseconds after) && {
    return std::move(withDelay(after));
}

}  // namespace tavix::fakes
