#pragma once

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/state_notifier.h"

namespace tavix {

class TokenStorage;

struct DismissedAnnouncementState {
    bool loaded = false;
    std::optional<QString> fingerprint;

    bool operator==(const DismissedAnnouncementState& other) const = default;
};

// The fingerprint of the last dismissed announcement, kept in the
// preferences so that it survives restarts. Only one is remembered.
class DismissedAnnouncementHashNotifier : public StateNotifier<DismissedAnnouncementState> {
    Q_OBJECT
public:
    static constexpr auto kPreferenceKey = "announcement_banner_dismissed_hash";

    explicit DismissedAnnouncementHashNotifier(std::shared_ptr<TokenStorage> tokens,
                                               QObject* parent = nullptr);

    QCoro::Task<void> load();
    // Published only once stored: a dismissal that could not be kept leaves
    // the banner up.
    QCoro::Task<void> dismiss(QString fingerprint);

private:
    std::shared_ptr<TokenStorage> m_tokens;
};

}  // namespace tavix
