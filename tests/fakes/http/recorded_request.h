#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QJsonDocument>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include "fakes/http/http_headers.h"

namespace tavix::fakes {

// One request as a FakeHttpServer received it, kept for the test to inspect.
struct RecordedRequest {
    QByteArray method;  // "GET", "POST", ...; "UNKNOWN" for verbs the parser does not name
    QUrl url;
    QString path;  // fully decoded
    QUrlQuery query;
    HttpHeaders headers;
    QByteArray body;
    QDateTime receivedAt;  // UTC

    // The first header of that name, compared without regard to case; empty when absent.
    QByteArray header(QByteArrayView name) const { return headerValue(headers, name); }
    bool hasHeader(QByteArrayView name) const { return findHeader(headers, name) != nullptr; }
    // A query item fully decoded; empty when absent.
    QString queryValue(const QString& key) const;
    // The body parsed as JSON; a null document when it is not JSON.
    QJsonDocument json() const;
};

}  // namespace tavix::fakes
