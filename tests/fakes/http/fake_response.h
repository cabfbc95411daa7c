#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <chrono>

#include "fakes/http/http_headers.h"

namespace tavix::fakes {

// What a FakeHttpServer route answers. Built with the factories and refined
// with the with*() calls, e.g.
//     FakeResponse::json(object, 201).withHeader("ETag", "\"v2\"").withDelay(500ms)
struct FakeResponse {
    enum class Outcome {
        Answer,  // write status, headers and body
        Drop,    // close the connection without a byte of answer
        Hang,    // keep the connection open and never answer
    };

    int status = 200;
    // Sent as given and in this order. The server adds Content-Length unless one is
    // given here; announcing more than `body` holds makes the server close the
    // connection after the body, i.e. a transfer cut short. With
    // "Transfer-Encoding: chunked" the body goes in chunks and no length is sent.
    HttpHeaders headers;
    QByteArray body;
    // The answer (or the drop) happens this long after the request arrived.
    std::chrono::milliseconds delay{0};
    Outcome outcome = Outcome::Answer;

    static FakeResponse json(const QJsonDocument& document, int status = 200);
    static FakeResponse json(const QJsonObject& object, int status = 200);
    static FakeResponse json(const QJsonArray& array, int status = 200);
    static FakeResponse text(const QString& text, int status = 200);
    static FakeResponse bytes(QByteArray body, const QByteArray& contentType, int status = 200);
    // A status with no body, e.g. empty(204) or empty(500).
    static FakeResponse empty(int status);
    static FakeResponse dropped();
    static FakeResponse hanging();

    FakeResponse& withHeader(const QByteArray& name, const QByteArray& value) &;
    FakeResponse withHeader(const QByteArray& name, const QByteArray& value) &&;
    FakeResponse& withDelay(std::chrono::milliseconds after) &;
    FakeResponse withDelay(std::chrono::milliseconds after) &&;
};

}  // namespace tavix::fakes
