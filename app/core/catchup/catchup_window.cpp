#include "core/catchup/catchup_window.h"

namespace tavix {

qint64 CatchupWindow::days(qint64 archiveDurationDays) {
    if (archiveDurationDays < 1)
        return kDefaultDays;
    return archiveDurationDays > kMaxDays ? kMaxDays : archiveDurationDays;
}

QDateTime CatchupWindow::start(qint64 archiveDurationDays, const QDateTime& now) {
    // Days of 24 h, not calendar days: a daylight-saving change inside the
    // window does not move its start.
    return now.addMSecs(-days(archiveDurationDays) * 86400 * 1000);
}

}  // namespace tavix
