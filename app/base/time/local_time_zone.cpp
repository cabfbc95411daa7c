/*
 * Points TZ at the system's zone file; a TZ that is set, even to nothing, stays.
 */
#include "base/time/local_time_zone.h"

#include <time.h>
#include <QFileInfo>
#include <QtGlobal>

namespace tavix {

void pinLocalTimeZone() {
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

}  // namespace tavix
