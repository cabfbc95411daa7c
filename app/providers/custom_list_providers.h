#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "base/state/providers.h"
#include "models/channel.h"
#include "models/custom_list.h"

namespace tavix {

// The current profile's lists, in the backend's order. Lives for the run;
// reloads on a profile switch, a client change or an invalidation.
extern const Provider<QList<CustomList>> customListsProvider;
// One list's items (first page of 50): its channels, then its references
// resolved in the profile's catalogue (unresolved ones left out).
extern const Family<QString, Provider<QList<Channel>>> customListItemsProvider;
// The lists that hold a title, by its channel id; the backend matches the
// title's identity as the local catalogue knows it.
extern const Family<QString, Provider<QList<CustomList>>> listsForChannelProvider;
// The picture that stands for a list: its own preview, else the first item
// with a poster, cover or logo; none for an unknown list.
extern const Family<QString, Provider<std::optional<QString>>> listPreviewUrlProvider;

}  // namespace tavix
