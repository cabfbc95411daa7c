#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/cancel_token.h"
#include "models/channel.h"

namespace tavix {

class Clock;
class LocalChannelRepository;
class LocalEpgRepository;

// What the local leg of one search reads, as known when it starts.
struct SearchLocalInputs {
    std::shared_ptr<LocalChannelRepository> channels;
    std::shared_ptr<LocalEpgRepository> epg;
    std::shared_ptr<Clock> clock;
    QStringList sourceIds;
    // The kids age of a kids profile.
    std::optional<qint64> kidsAge;
    // Local ids of channels in hidden categories.
    QSet<QString> hiddenChannelIds;
};

// Whether a search step failed only because a newer keystroke (or the
// page going) cancelled it.
bool isSearchCancellation(std::exception_ptr error);

// The search page's local results for `text` (trimmed, at least two
// characters): with no type filter, the films and series of the name search
// grouped by title, then the live groups; with "live", the live groups only;
// with another type, that type's titles. Hidden channels are left out, a
// kids profile sees only the live groups whose first row passes the
// catalogue's rule, and live channels carry their guide entries on air and
// next. A failing live leg leaves the titles alone; `cancel` stops the reads
// (CancelledError).
QCoro::Task<QList<Channel>> searchLocalResults(SearchLocalInputs inputs, QString text,
                                               std::optional<QString> kind, CancelToken cancel);

}  // namespace tavix
