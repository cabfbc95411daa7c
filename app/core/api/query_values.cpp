/*
 * Encodes key and value alike, so the value "a&b" enters the query as "a%26b".
 */
#include "core/api/query_values.h"

#include <QUrl>

namespace tavix {

void addQueryValue(QUrlQuery& query, const QString& key, const QString& value) {
    query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                       QString::fromLatin1(QUrl::toPercentEncoding(value)));
}

}  // namespace tavix
