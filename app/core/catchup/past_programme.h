#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tavix {

// A past programme while the local guide and the panel's archive listing are
// merged; it becomes a CatchupProgram once it has its address.
struct PastProgramme {
    QString id;
    QString title;
    std::optional<QString> description;
    QDateTime start;
    QDateTime end;

    // The start in UTC as "year-month-day-hour-minute" without leading zeros:
    // the local guide and the panel give the same programme's start with
    // different seconds, so they meet on the minute.
    QString startMinuteKey() const;
};

}  // namespace tavix
