#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "models/channel.h"
#include "models/epg_program.h"

namespace tavix {

// What the guide's preview banner shows for a channel and, optionally, one
// of its programmes (none: the programme on air, shown as live). Times are
// read from the real clock, not the grid's frozen one.
struct GuideBannerFacts {
    bool hasChannel = false;
    QString title;
    std::optional<QString> logoUrl;
    bool live = false;
    // "LIVE" in the interface language, or the programme's start "HH:mm".
    QString badgeText;
    bool hasProgram = false;
    QString programTitle;
    // "HH:mm - HH:mm"
    QString timeSpan;
    QString description;
    // Only while live and with a programme on air.
    std::optional<double> progress;

    // `liveWord` is the translated "Live"; it is upper-cased with the rules of
    // `language` (Turkish dotted i).
    static GuideBannerFacts of(const std::optional<Channel>& channel,
                               const std::optional<EpgProgram>& program, const QDateTime& now,
                               const QString& language, const QString& liveWord);
};

// Local hour and minute, two digits each.
QString guideTimeText(const QDateTime& time);

}  // namespace tavix
