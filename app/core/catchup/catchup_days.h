#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <vector>

#include "models/catchup_program.h"

namespace tavix {

// One day of the replay sheet: its chip label and the positions of its
// programmes in the list it was grouped from (newest first, as listed).
struct CatchupDay {
    QString label;
    std::vector<int> programmes;
};

class CatchupDays {
public:
    // The local day of a start as the full weekday name, two-digit day, "/"
    // and two-digit month in the locale's language, its first letter
    // upper-cased ("Lundi 05/01" in French).
    static QString label(const QDateTime& start, const QLocale& locale);
    // Programmes by the local day of their start, days in order of first
    // appearance: a programme from 23:30 to 00:30 belongs to its start's day.
    static std::vector<CatchupDay> group(const std::vector<CatchupProgram>& programmes,
                                         const QLocale& locale);
};

}  // namespace tavix
