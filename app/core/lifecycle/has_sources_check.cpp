/*
 * Asks the server for the account's sources and remembers the answer, falling back to the
 * remembered one when the request throws or the reply holds no list.
 */
#include "core/lifecycle/has_sources_check.h"

#include <QJsonArray>
#include <QJsonObject>

#include "core/api/http_client.h"
#include "core/startup/startup_cache.h"

namespace tavix {

QCoro::Task<bool> checkHasSources(std::shared_ptr<HttpClient> client, std::shared_ptr<StartupCache> startup) {
    std::optional<bool> answer;
    try {
        auto request = client->get(QStringLiteral("/users/me/sources"));
        const HttpResponse response = co_await request;
        const QJsonValue sources = response.json.toObject().value(QLatin1String("sources"));
        // An empty list is a real answer, false, and gets stored; a missing or non-array value
        // leaves the stored hint untouched.
        if (sources.isArray())
            answer = !sources.toArray().isEmpty();
    } catch (...) {
        // Answered from the hint below.
    }
    if (!answer)
        co_return startup->hasSourcesHint.value_or(true);
    auto storing = startup->setHasSourcesHint(*answer);
    co_await storing;
    co_return *answer;
}

}  // namespace tavix
