/*
 * Mirrors one preference as state: load() fills the state from the storage, and dismiss() writes
 * to the storage first and changes the state only on success. Both hold their own reference to the
 * storage, so an access under way can finish after the notifier is gone.
 */
#include "core/signin/dismissed_announcement_hash_notifier.h"

#include <QPointer>

#include "base/logging/console_log.h"
#include "core/auth/token_storage.h"

namespace tavix {

DismissedAnnouncementHashNotifier::DismissedAnnouncementHashNotifier(std::shared_ptr<TokenStorage> tokens,
                                                                     QObject* parent)
    : StateNotifier<DismissedAnnouncementState>(DismissedAnnouncementState{}, parent),
      m_tokens(std::move(tokens)) {}

QCoro::Task<void> DismissedAnnouncementHashNotifier::load() {
    QPointer<DismissedAnnouncementHashNotifier> self(this);
    auto tokens = m_tokens;
    std::optional<QString> stored;
    try {
        auto reading = tokens->getPref(QString::fromLatin1(kPreferenceKey));
        stored = co_await reading;
    } catch (...) {
        diagWarning("announcement") << "dismissed announcement could not be read";
    }
    if (!self)
        co_return;
    if (stored && stored->isEmpty())
        stored.reset();
    // Loaded is set even after a failed read, because the banner stays hidden until then; the
    // announcement then counts as not dismissed.
    setState(DismissedAnnouncementState{true, std::move(stored)});
}

QCoro::Task<void> DismissedAnnouncementHashNotifier::dismiss(QString fingerprint) {
    QPointer<DismissedAnnouncementHashNotifier> self(this);
    auto tokens = m_tokens;
    bool stored = false;
    try {
        auto writing = tokens->setPref(QString::fromLatin1(kPreferenceKey), fingerprint);
        // A write can fail by returning false or by throwing; both end in the branch below.
        stored = co_await writing;
    } catch (...) {
        stored = false;
    }
    if (!stored) {
        diagWarning("announcement") << "dismissal could not be stored";
        co_return;
    }
    if (self)
        setState(DismissedAnnouncementState{true, std::move(fingerprint)});
}

}  // namespace tavix
