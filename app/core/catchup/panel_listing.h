#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <optional>
#include <vector>

#include "core/catchup/past_programme.h"

namespace tavix {

// What an Xtream panel's get_simple_data_table answer says about one stream's
// archive. Panels differ in how they write it (numbers as text or as reals,
// titles in base64 or plain), so each field is read leniently and an entry
// that cannot be read is skipped alone.
class PanelListing {
public:
    // The latest second a timestamp may name (the end of year 9999): later
    // values lie beyond what a date-time can hold, and their entry is dropped.
    static constexpr qint64 kLatestSecond = 253402300799;

    // Unix seconds as an integer, a real (truncated) or a decimal text
    // (blanks around it allowed), as a local date-time; none for anything
    // else, for 0 or less and beyond kLatestSecond.
    static std::optional<QDateTime> parseUnixSeconds(const QJsonValue& value);
    // The text decoded as strict base64 and then strict UTF-8; the text as it
    // came when either fails; none when absent or empty.
    static std::optional<QString> decodeBase64(const QJsonValue& value);

    // The entries of "epg_listings" that started at or after `windowStart`
    // and ended before `now`, in listing order; none when the body is not a
    // JSON object or "epg_listings" is not a list.
    static std::optional<std::vector<PastProgramme>> read(const QByteArray& body,
                                                          const QDateTime& windowStart, const QDateTime& now);
};

}  // namespace tavix
