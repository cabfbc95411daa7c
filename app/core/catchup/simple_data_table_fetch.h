#pragma once

#include <QDateTime>
#include <chrono>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/catchup/past_programme.h"
#include "core/xtream/xtream_panel_credentials.h"

namespace tavix {

class Clock;

// One archive listing of one stream, asked of the panel with a client of its
// own: no base address, no interceptors, no extra headers, so nothing of the
// backend (its token above all) can reach the panel's host.
class SimpleDataTableFetch {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{10000};
    static constexpr std::chrono::milliseconds kSendTimeout{10000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{20000};
    // A listing of a fortnight is a few hundred kilobytes; far more is no listing.
    static constexpr qint64 kMaxBodyBytes = 16 * 1024 * 1024;

    // The programmes the panel lists that started inside the window and have
    // ended. Never fails: a failed request, a time-out or an answer that is
    // not a listing gives the empty list and one console line that holds
    // neither the user name nor the password.
    static QCoro::Task<std::vector<PastProgramme>> fetch(XtreamPanelCredentials account, qint64 streamId,
                                                         QDateTime windowStart, QDateTime now,
                                                         std::shared_ptr<Clock> clock);
};

}  // namespace tavix
