#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QStringView>
#include <optional>

namespace tavix {

// An XMLTV time, "YYYYMMDDhhmmss" with an optional zone ("Z" or ±hhmm,
// optionally after white space), as milliseconds since the Unix epoch (UTC).
// Nothing for any other form or a field out of range; a day past the end of
// its month runs on into the next (30 February is early March).
std::optional<qint64> parseXmltvTimeMs(QStringView text);
// The same for UTF-8 bytes as the XML reader hands them over.
std::optional<qint64> parseXmltvTimeMs(QByteArrayView utf8);
// As a UTC date-time.
std::optional<QDateTime> parseXmltvTime(QStringView text);

}  // namespace tavix
