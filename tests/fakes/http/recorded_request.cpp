/*
 * Decodes query items and parses the JSON body on each call, caching nothing.
 */
#include "fakes/http/recorded_request.h"

namespace tavix::fakes {

QString RecordedRequest::queryValue(const QString& key) const {
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

QJsonDocument RecordedRequest::json() const {
    return QJsonDocument::fromJson(body);
}

}  // namespace tavix::fakes
