/*
 * Cuts the requested byte range out of a body held in memory; both ends count as included.
 */
#include "fakes/http/ranged_response.h"

#include <QList>
#include <algorithm>

namespace tavix::fakes {

FakeResponse rangedResponse(const RecordedRequest& request, const QByteArray& body,
                            const QByteArray& contentType) {
    const QByteArray range = request.header("range");
    if (!range.startsWith("bytes=")) {
        return FakeResponse::bytes(body, contentType).withHeader("Accept-Ranges", "bytes");
    }
    const QList<QByteArray> parts = range.mid(6).split('-');
    const qint64 size = body.size();
    qint64 from = 0;
    qint64 to = size - 1;
    if (parts.value(0).isEmpty()) {
        // "bytes=-200" of 1000 bytes gives 800 to 999. Asking for more than there is starts at 0.
        from = std::max<qint64>(0, size - parts.value(1).toLongLong());
    } else {
        from = parts[0].toLongLong();
        if (parts.size() > 1 && !parts[1].isEmpty()) {
            to = std::min<qint64>(parts[1].toLongLong(), size - 1);
        }
    }
    if (from > to) {
        return FakeResponse::empty(416).withHeader("Content-Range",
                                                   QByteArray("bytes */") + QByteArray::number(size));
    }
    return FakeResponse::bytes(body.mid(from, to - from + 1), contentType, 206)
        .withHeader("Content-Range", QByteArray("bytes ") + QByteArray::number(from) + '-' +
                                         QByteArray::number(to) + '/' + QByteArray::number(size));
}

}  // namespace tavix::fakes
