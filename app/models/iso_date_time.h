#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tavix {

// Reads an ISO-8601 date or date-time: extended or basic form, "T", "t" or a blank
// between date and time, optional minutes, seconds and a fraction ("." or ","),
// and an optional "Z" or +hh[:mm] offset. A text with a zone gives a UTC instant;
// one without gives local time. Fractions finer than a millisecond are dropped.
// Out-of-range fields (month 13, 25 o'clock) and surrounding blanks do not parse.
std::optional<QDateTime> parseIsoDateTime(const QString& text);

// The instant as ISO-8601 UTC text with milliseconds, e.g. 2024-01-15T09:30:00.000Z.
QString toIsoDateTime(const QDateTime& instant);

}  // namespace tavix
