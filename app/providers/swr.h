#pragma once

#include <QMap>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/api/http_response.h"

namespace tavix {

class HttpClient;
class Ref;

// The preference key holding the time of the last network answer for a path:
// "swr_ts:" + path, plus "?" and the sorted "name=value" pairs joined by "&".
QString swrTimeKey(const QString& path, const QMap<QString, QString>& query);

// Stale-while-revalidate GET for a holder's computation: answers from the
// response cache when it holds a fresh copy, else from the network. Without
// `revalidateAfter` it then fetches again in the background and recomputes the
// calling holder when the body changed. With it, the background fetch happens
// only when the answer came from the store and the last network answer is at
// least that old. Errors of the first GET reach the caller; those of the
// background fetch are ignored.
QCoro::Task<HttpResponse> swr(Ref& ref, std::shared_ptr<HttpClient> client, QString path,
                              QMap<QString, QString> query = {},
                              std::optional<std::chrono::milliseconds> revalidateAfter = std::nullopt);

}  // namespace tavix
