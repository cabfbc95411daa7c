#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <tuple>

#include "base/state/async_notifier_provider.h"
#include "core/catalogue/platform_preferences.h"
#include "core/catalogue/platform_provider.h"

namespace tavix {

// The key of a platform list: the content type (none asks for every type)
// and the country.
struct PlatformListKey {
    std::optional<QString> channelType;
    QString country;

    bool operator<(const PlatformListKey& other) const {
        return std::tie(channelType, country) < std::tie(other.channelType, other.country);
    }
};

// The de-duplicated streaming platforms of one key, in the backend's order,
// for the whole run: each computation waits 2 s first (the tab's own rows go
// first), then reads through the response cache and recomputes when the
// network's answer differs. A failed or malformed answer is the holder's
// error; readers treat it as an empty list.
extern const Family<PlatformListKey, Provider<QList<PlatformProvider>>> platformProvidersProvider;

// The user's order and hidden set of the platform cards, loaded from
// `platform_slider_hidden` and `platform_slider_order`. Every edit shows at
// once, then stores the hidden ids and after them the order.
class PlatformPreferencesNotifier : public AsyncNotifier<PlatformPreferences> {
public:
    explicit PlatformPreferencesNotifier(ProviderContainer& container) : m_container(&container) {}

    // The value shown; the default before the first load.
    PlatformPreferences current() const { return valueOrNull().value_or(PlatformPreferences()); }

    QCoro::Task<void> toggle(qint64 id);
    QCoro::Task<void> hide(qint64 id);
    QCoro::Task<void> show(qint64 id);
    // `ids` is the full list as the management sheet shows it, so the order
    // stored names every listed platform and none the list lacks.
    QCoro::Task<void> reorder(QList<qint64> ids, int oldIndex, int newIndex);
    QCoro::Task<void> setOrder(QList<qint64> ids);
    QCoro::Task<void> reset();

protected:
    QCoro::Task<PlatformPreferences> build(Ref& ref) override;

private:
    QCoro::Task<void> persist(PlatformPreferences preferences);

    ProviderContainer* m_container;
};

extern const AsyncNotifierProvider<PlatformPreferencesNotifier> platformPreferencesProvider;

}  // namespace tavix
