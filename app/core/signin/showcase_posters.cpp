/*
 * Asks the backend for poster addresses and reduces the answer to those that may be shown. The
 * fetch hands the decoded body to the parser, and a failure on the way ends as an empty list, for
 * which the mosaic layout uses gradient tiles.
 */
#include "core/signin/showcase_posters.h"

#include <QJsonArray>
#include <QJsonObject>

#include "base/logging/console_log.h"
#include "core/api/http_client.h"
#include "core/signin/web_link.h"

namespace tavix::showcase_posters {

QStringList parse(const QJsonValue& body) {
    QStringList posters;
    const QJsonValue list = body.toObject().value(QLatin1String("posters"));
    // An object without a "posters" list yields an undefined value here, which fails the array
    // test like a wrong type does.
    if (!body.isObject() || !list.isArray())
        return posters;
    for (const QJsonValue& item : list.toArray()) {
        // Only web images: a file or other local address must not be read.
        if (item.isString() && webAddress(item.toString()))
            posters.append(item.toString());
    }
    return posters;
}

QCoro::Task<QStringList> fetch(std::shared_ptr<HttpClient> api) {
    try {
        auto request = api->get(QStringLiteral("/public/showcase-posters"));
        const HttpResponse response = co_await request;
        co_return parse(response.json);
    } catch (...) {
        diag("signin") << "showcase posters unavailable; using plain tiles";
    }
    co_return QStringList();
}

}  // namespace tavix::showcase_posters
