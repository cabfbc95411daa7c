#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"

namespace tavix {

class AppDatabase;
class HttpClient;
class LocalChannelRepository;

// The play-time check of a film's or series' TMDB id: when the id has not
// been confirmed for 7 days, the backend is asked once (waiting at most 3 s)
// and the confirmation or correction is written back; a correction also moves
// the profile's watch history to the new id.
class TmdbValidation {
public:
    struct Dependencies {
        std::shared_ptr<LocalChannelRepository> channels;
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<HttpClient> backend;
        std::shared_ptr<Clock> clock;
        // The current profile's id; may throw.
        std::function<QCoro::Task<QString>()> currentProfileId;
    };

    static constexpr std::chrono::seconds kFreshFor{604800};
    static constexpr std::chrono::milliseconds kAnswerWait{3000};

    explicit TmdbValidation(Dependencies deps);

    // True when a confirmation or correction was written; false in every
    // other case, failures included (one console line). Never throws.
    QCoro::Task<bool> ensureTmdbValidated(QString channelId) const;

private:
    Dependencies m_deps;
};

}  // namespace tavix
