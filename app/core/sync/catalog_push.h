#pragma once

#include <QJsonArray>
#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

#include "core/api/request_options.h"

namespace tavix {

class HttpClient;

// Posts the TMDB-matched titles of a source to the account's catalogue. A
// failure is only written to the console as "<what> failed for <source>: …";
// the push never fails its caller.
QCoro::Task<void> postMatchedCatalog(std::shared_ptr<HttpClient> backend, QString path, QJsonArray items,
                                     RequestOptions options, QString sourceId, QString what);

}  // namespace tavix
