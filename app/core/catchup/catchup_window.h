#pragma once

#include <QDateTime>

namespace tavix {

// How far back a channel can be replayed: its archive duration in days, with
// nothing (0 or less) read as a week and anything beyond two weeks capped.
class CatchupWindow {
public:
    static constexpr qint64 kDefaultDays = 7;
    static constexpr qint64 kMaxDays = 14;

    static qint64 days(qint64 archiveDurationDays);
    // `now` minus that many whole days of 24 hours.
    static QDateTime start(qint64 archiveDurationDays, const QDateTime& now);
};

}  // namespace tavix
