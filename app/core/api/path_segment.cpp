/*
 * Refuses dot segments before encoding, because percent-encoding leaves "." unchanged and would
 * let them through.
 */
#include "core/api/path_segment.h"

#include <QUrl>

namespace tavix {

QString pathSegment(QStringView text, const QByteArray& keep) {
    if (text == u"." || text == u"..")
        throw UnusablePathSegment();
    return QString::fromLatin1(QUrl::toPercentEncoding(text.toString(), keep));
}

}  // namespace tavix
