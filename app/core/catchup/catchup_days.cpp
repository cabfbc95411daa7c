/*
 * Splits a programme list into local days, each holding a label and positions in the caller's
 * list, so a result is only usable with that same list in the same order.
 */
#include "core/catchup/catchup_days.h"

#include <algorithm>
#include <iterator>

namespace tavix {

QString CatchupDays::label(const QDateTime& start, const QLocale& locale) {
    QString text = locale.toString(start.toLocalTime(), QStringLiteral("dddd dd/MM"));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

std::vector<CatchupDay> CatchupDays::group(const std::vector<CatchupProgram>& programmes,
                                           const QLocale& locale) {
    std::vector<CatchupDay> days;
    for (int i = 0; i < int(programmes.size()); ++i) {
        // The label itself is the grouping key, so days returning later in the list rejoin their
        // first entry.
        const QString dayLabel = label(programmes[size_t(i)].start(), locale);
        auto day =
            std::find_if(days.begin(), days.end(), [&](const CatchupDay& d) { return d.label == dayLabel; });
        if (day == days.end()) {
            days.push_back(CatchupDay{dayLabel, {}});
            // The push may have reallocated the vector, so the iterator is taken again.
            day = std::prev(days.end());
        }
        day->programmes.push_back(i);
    }
    return days;
}

}  // namespace tavix
