#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include "core/api/http_request.h"

namespace tavix {

// A response as it leaves the client: status, headers, the raw body and its
// decoded form. JSON bodies (by content type) arrive in `json`, every other
// body as UTF-8 in `text`.
struct HttpResponse {
    // Set in `extra` by the response cache on answers it served from its store
    // instead of the network; such answers do not count as a sign of health.
    static constexpr auto kServedFromStore = "servedFromStore";

    int status = 0;
    HeaderList headers;
    QByteArray body;
    bool isJson = false;
    QJsonValue json;
    QString text;
    QVariantMap extra;
    HttpRequest request;

    QByteArray header(const QByteArray& name) const { return headerIn(headers, name); }
    bool isSuccess() const { return status >= 200 && status <= 299; }
    bool servedFromStore() const { return extra.value(QLatin1String(kServedFromStore)).toBool(); }
};

}  // namespace tavix
