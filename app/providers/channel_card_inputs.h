#pragma once

#include <QHash>
#include <QString>

#include "base/state/provider_container.h"
#include "core/favorites/favorites_list.h"
#include "core/history/watch_history_item.h"
#include "core/widgets/channel_card_inputs_source.h"

namespace tavix {

// The poster cards' state from the app's holders: the current profile's
// history by channel id and by title, whether several sources are active,
// the sources' names and the favourites list. Listening keeps the holders
// alive for as long as the cards may ask.
class HolderChannelCardInputs : public ChannelCardInputsSource {
    Q_OBJECT
public:
    explicit HolderChannelCardInputs(ProviderContainer& container, QObject* parent = nullptr);

    void fill(const Channel& channel, ChannelCardInputs& inputs) const override;

private:
    void reload();

    ProviderContainer* m_container;
    QHash<QString, WatchHistoryItem> m_historyById;
    QHash<QString, WatchHistoryItem> m_historyByTitle;
    bool m_hasMultipleSources = false;
    QHash<QString, QString> m_sourceNames;
    FavoritesList m_favorites;
    std::vector<ProviderSubscription> m_subscriptions;
};

}  // namespace tavix
