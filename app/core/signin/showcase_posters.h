#pragma once

#include <QJsonValue>
#include <QStringList>
#include <memory>

#include <qcoro/qcorotask.h>

namespace tavix {

class HttpClient;

namespace showcase_posters {

// The poster addresses of a GET /public/showcase-posters answer, in order:
// the text items of its "posters" list that are http or https addresses.
// Anything else in the answer gives the empty list.
QStringList parse(const QJsonValue& body);

// Never throws: a failed request is the empty list.
QCoro::Task<QStringList> fetch(std::shared_ptr<HttpClient> api);

}  // namespace showcase_posters
}  // namespace tavix
