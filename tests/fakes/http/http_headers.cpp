/*
 * Looks headers up by name from the front of the list, so the first of several equal names wins.
 */
#include "fakes/http/http_headers.h"

#include <algorithm>

namespace tavix::fakes {

const QPair<QByteArray, QByteArray>* findHeader(const HttpHeaders& headers, QByteArrayView name) {
    const auto it = std::find_if(headers.cbegin(), headers.cend(), [name](const auto& header) {
        return QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0;
    });
    // Points into `headers`, so it is valid only while that list is unchanged.
    return it == headers.cend() ? nullptr : &*it;
}

QByteArray headerValue(const HttpHeaders& headers, QByteArrayView name) {
    const auto* header = findHeader(headers, name);
    return header ? header->second : QByteArray();
}

}  // namespace tavix::fakes
