#pragma once

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/state/providers.h"
#include "models/channel.h"
#include "models/custom_list.h"

namespace tavix {

// The list writes the title screens make. Each refuses while the backend is
// marked degraded (OfflineActionException, before any request), sends one
// change, then reloads what it changed (see invalidateListMembership). Every
// failure reaches the caller; nothing is retried or shown here.
class CustomListActions {
public:
    explicit CustomListActions(ProviderContainer& container) : m_container(&container) {}

    // By the channel's identity body; by its id alone when the body is empty.
    QCoro::Task<void> addItemForChannel(QString listId, Channel channel);
    QCoro::Task<void> removeItemForChannel(QString listId, Channel channel);
    // Creates a list named `name` (the caller trims it) and adds the title:
    // with the channel's body when one is given and not empty, else by
    // `channelId`. Returns the new list.
    QCoro::Task<CustomList> createAndAddItem(QString name, QString channelId,
                                             std::optional<Channel> channel = std::nullopt);

private:
    QCoro::Task<void> changeItem(QByteArray method, QString listId, Channel channel);
    void assertHealthy() const;

    ProviderContainer* m_container;
};

extern const ValueProvider<std::shared_ptr<CustomListActions>> customListActionsProvider;

// Reloads what a membership change touches: the list's items, the profile's
// lists and the lists that hold the channel.
void invalidateListMembership(ProviderContainer& container, const QString& listId, const QString& channelId);

}  // namespace tavix
