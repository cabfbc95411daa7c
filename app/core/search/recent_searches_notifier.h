#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/state_notifier.h"

namespace tavix {

class TokenStorage;

// The current profile's recent searches, newest first. The stored list keeps
// 10 entries; the list held here is not cut, so entries added in this run stay
// shown until the list is read again from the preference. Nothing is recorded
// before a profile's list was loaded.
class RecentSearchesNotifier : public StateNotifier<QStringList> {
    Q_OBJECT
public:
    explicit RecentSearchesNotifier(std::shared_ptr<TokenStorage> storage);
    ~RecentSearchesNotifier() override;

    // Each completes once the preference is written (or read).
    QCoro::Task<void> loadFor(QString profileId);
    QCoro::Task<void> add(QString query);
    QCoro::Task<void> remove(QString query);
    QCoro::Task<void> clear();

    const std::optional<QString>& profileId() const { return m_profileId; }

private:
    std::shared_ptr<TokenStorage> m_storage;
    std::optional<QString> m_profileId;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tavix
