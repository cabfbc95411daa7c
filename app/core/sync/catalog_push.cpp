/*
 * Sends matched items in one POST and turns a failed request into a diagnostic line instead of an
 * exception.
 */
#include "core/sync/catalog_push.h"

#include <QJsonObject>
#include <exception>

#include "core/api/http_client.h"
#include "core/sync/sync_diagnostics.h"

namespace tavix {

QCoro::Task<void> postMatchedCatalog(std::shared_ptr<HttpClient> backend, QString path, QJsonArray items,
                                     RequestOptions options, QString sourceId, QString what) {
    std::exception_ptr error;
    try {
        const QJsonObject body{{QStringLiteral("items_matched"), items},
                               {QStringLiteral("items_unmatched"), QJsonArray()}};
        auto request = backend->post(path, body, options);
        co_await request;
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        co_return;
    HttpFailureParts parts;
    if (httpFailureParts(error, parts)) {
        // One arg() call fills all five places in a single pass, so a "%2" inside the response
        // body is left as it is. Chained calls would replace it.
        syncDiag("sync", QStringLiteral("%1 failed for %2: %3 (status=%4, body=%5)")
                             .arg(what, sourceId, parts.message, parts.status, parts.body));
    } else {
        syncDiag("sync", QStringLiteral("%1 failed for %2: %3").arg(what, sourceId, syncErrorText(error)));
    }
}

}  // namespace tavix
