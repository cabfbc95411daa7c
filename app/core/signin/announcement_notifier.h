#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/state_notifier.h"
#include "core/signin/announcement_info.h"

namespace tavix {

class HttpClient;

// The announcement as the banner sees it: nothing until the first fetch
// finished, then the announcement or none.
struct AnnouncementState {
    bool loaded = false;
    std::optional<AnnouncementInfo> info;

    bool operator==(const AnnouncementState& other) const = default;
};

// Holds the backend's current announcement for the run. Every fetch failure
// reads as "no announcement"; a refresh keeps the previous value until its
// answer is in, and only the newest refresh publishes.
class AnnouncementNotifier : public StateNotifier<AnnouncementState> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTimeout{5000};

    explicit AnnouncementNotifier(std::shared_ptr<HttpClient> api, QObject* parent = nullptr);

    QCoro::Task<void> refresh();
    // GET /announcement; never throws.
    static QCoro::Task<std::optional<AnnouncementInfo>> fetch(std::shared_ptr<HttpClient> api);

private:
    std::shared_ptr<HttpClient> m_api;
    quint64 m_generation = 0;
};

}  // namespace tavix
